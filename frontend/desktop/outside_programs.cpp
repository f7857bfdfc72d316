// Opening files with the desktop's programs through the toolkit's process service.
#include "frontend/desktop/outside_programs.h"

#include <deque>
#include <string>

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/process.h>
#include <wx/utils.h>

#include "engine/script/quality_scripts.h"
#include "frontend/desktop/desktop_state.h"

namespace {
constexpr char kOpener[] = "xdg-open";

// Files whose opener ended with a failure, not yet told.
std::deque<std::string>& failed_files() {
  static std::deque<std::string> files;
  return files;
}

// One running opener. The toolkit reaps it when it ends and calls OnTerminate from its event loop.
class OpenerProcess : public wxProcess {
 public:
  explicit OpenerProcess(const char* path) : path_(path) {}
  void OnTerminate(int, int status) override {
    if (status != 0 && !quit_requested) {
      failed_files().push_back(path_);
      wxWakeUpIdle();  // the message comes with the next idle time
    }
    delete this;
  }

 private:
  std::string path_;
};
}  // namespace

int open_with_desktop_program(const char* path) {
  if (!path || !*path) return -1;
  wxPathList folders;
  folders.AddEnvList("PATH");
  if (folders.FindAbsoluteValidPath(kOpener).empty()) return 0;
  auto* process = new OpenerProcess(path);
  const char* argv[] = {kOpener, path, nullptr};
  if (wxExecute(argv, wxEXEC_ASYNC, process) <= 0) {
    delete process;
    return -1;
  }
  return 1;
}

void say_failed_openers() {
  while (!failed_files().empty() && !engine_in_use() && !quit_requested) {
    const std::string path = failed_files().front();
    failed_files().pop_front();
    EngineCall call;
    opener_failure_message(path.c_str(), -1);
  }
}
