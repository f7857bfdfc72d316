// Starting the user's shell and waiting for it; priority and quit through the host.
#include "engine/ui/programs.h"

#include <string>

#include "engine/host/host.h"
#include "engine/host/system.h"
#include "engine/ui/requesters.h"

int32_t run_and_wait(char* const* argv) { return system_run_and_wait(argv); }

bool take_slash_c(std::string* text) {
  size_t start = text->find_first_not_of(' ');
  if (start == std::string::npos) start = text->size();
  const bool found = text->size() >= start + 2 && (*text)[start] == '/' &&
                     ((*text)[start + 1] == 'c' || (*text)[start + 1] == 'C') &&
                     (text->size() == start + 2 || (*text)[start + 2] == ' ');
  if (found) start += 2;
  const size_t rest = text->find_first_not_of(' ', start);
  text->erase(0, found ? (rest == std::string::npos ? text->size() : rest) : start);
  return found;
}

namespace {

// The current folder is put back after the program ended, whatever the program did.
class KeepCurrentFolder {
 public:
  KeepCurrentFolder() { ok_ = system_current_folder(folder_, sizeof folder_); }
  ~KeepCurrentFolder() {
    if (ok_ && !system_change_folder(folder_)) ok_ = false;
  }
  KeepCurrentFolder(const KeepCurrentFolder&) = delete;
  KeepCurrentFolder& operator=(const KeepCurrentFolder&) = delete;

 private:
  char folder_[4096];
  bool ok_;
};

}  // namespace

const char* user_shell() {
  const char* shell = system_environment("SHELL");
  return (shell && *shell) ? shell : "/bin/sh";
}

int32_t dos_shell() {
  KeepCurrentFolder keep;
  std::string shell = user_shell();
  char* argv[] = {shell.data(), nullptr};
  return run_and_wait(argv);
}

int32_t dos_command(const char* text) {
  KeepCurrentFolder keep;
  std::string command = text ? text : "";
  take_slash_c(&command);
  std::string shell = user_shell();
  std::string flag = "-c";
  char* argv[] = {shell.data(), flag.data(), command.data(), nullptr};
  return run_and_wait(argv);
}

// The system may refuse a change of priority: an ordinary user can lower a program's priority but not raise it
// again. The program's work goes on either way, at the priority it has; the message says which that is.
void priority_low() {
  if (host().set_engine_priority(1) != 1) requester(kPriorityNotLowered, "  OK  ", nullptr);
}
void priority_normal() {
  if (host().set_engine_priority(0) != 1) requester(kPriorityNotRaised, "  OK  ", nullptr);
}

void priority_dialog() {
  if (requester("Select priority level", "Low", "Normal") == 1) {
    priority_low();
  } else {
    priority_normal();
  }
}

void post_quit() { host().post_quit(); }
