// A second interrupting signal that comes the moment a hidden stand-in has been made, before anything else has
// happened to it, still leaves no stand-in behind: the program ends by that signal and the folder is as it was.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/files/stand_in_file.h"
#include "engine/host/interrupt_signals.h"
#include "tests/files/image_test_support.h"
#include "tests/support/child_process.h"
#include "tests/support/default_signal_actions.h"

using imgtest::TempDir;

namespace {

// What a test does the moment a file has been made and is being opened as a stream (null: nothing).
std::atomic<void (*)()> on_stream_opened{nullptr};

// Both signals sent to the thread that makes the stand-in.
void signal_this_thread() {
  raise(SIGINT);
  raise(SIGTERM);
}

// Both signals sent to the process, which has another thread to take them; the second only once the first has been
// taken (the stop descriptor is readable from then on), so that it is the second.
void signal_the_process() {
  kill(getpid(), SIGINT);
  pollfd stop{interrupt_stop_descriptor(), POLLIN, 0};
  while (poll(&stop, 1, -1) != 1) {
  }
  kill(getpid(), SIGTERM);
}

// A folder whose whole path leaves one byte of the longest the system takes (4,095 bytes) for a name in it: a stand-in
// there takes a short name, made otherwise than the usual one.
std::string deepest_folder(const TempDir& dir) {
  std::string folder = dir.path();
  while (4095 - 1 - folder.size() > 203) folder.append(1, '/').append(200, 'd');
  folder.append(1, '/').append(4095 - 1 - folder.size() - 1, 'e');
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace

// The test program's fdopen: the C library's (or a sanitizer's in front of it), after what a test armed. A stand-in is
// opened as a stream right after it is made, so an armed signal comes just then.
extern "C" FILE* fdopen(int descriptor, const char* modes) noexcept {
  using Open = FILE* (*)(int, const char*);
  static const auto next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "fdopen"));
  if (!next) {
    std::fputs("stand_in_sudden_end_test: the library's fdopen cannot be found\n", stderr);
    std::abort();
  }
  if (auto armed = on_stream_opened.exchange(nullptr)) armed();
  return next(descriptor, modes);
}

// Signals sent to the thread that makes the stand-in, or to the process while another thread of it takes them, the
// moment the stand-in is made, under its usual hidden name or under a short name where the usual one does not fit.
TEST(StandInSuddenEnd, ASecondSignalTheMomentAStandInIsMadeLeavesNoStandIn) {
  TempDir dir;
  const std::string deep = deepest_folder(dir);
  const struct {
    const char* what;
    std::string folder;
    std::string name;
    void (*send)();
  } cases[] = {
      {"usual name, to this thread", dir.path() + "/pics", "pic.tga", signal_this_thread},
      {"usual name, to the process", dir.path() + "/pics", "pic.tga", signal_the_process},
      {"short name, to this thread", deep, "a", signal_this_thread},
      {"short name, to the process", deep, "a", signal_the_process},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::create_directories(c.folder);
    const std::string target = c.folder + "/" + c.name;
    const ChildEnd end = run_child_process("stand_in_sudden_end", [&] {
      const DefaultSignalActions foreground;
      install_interrupt_signals();
      // A thread that does nothing but take the signals that reach the process while this one holds them off.
      std::thread([] {
        for (;;) pause();
      }).detach();
      on_stream_opened.store(c.send);
      StandInFile s;
      stand_in_open(&s, target.c_str(), kStandInHidden);
      _exit(1);  // the second signal should have ended the process by now
    });
    EXPECT_TRUE(ended_by(end, SIGTERM)) << end.status << " " << end.err;
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(c.folder)) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{});
    for (const std::string& name : left) std::filesystem::remove(c.folder + "/" + name);
  }
}
