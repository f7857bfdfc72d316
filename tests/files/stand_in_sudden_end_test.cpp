// A second interrupting signal that comes the moment a hidden stand-in has been made, before anything else has
// happened to it, still leaves no stand-in behind: the program ends by that signal and the folder is as it was. One
// that comes while a new file is copied in place into a file of several names (hard links) ends the program only once
// the copy is whole: every name then holds the new file, never part of the old and part of the new, and no stand-in
// of it is left.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/files/stand_in_file.h"
#include "engine/host/interrupt_signals.h"
#include "tests/files/image_test_support.h"
#include "tests/support/child_process.h"
#include "tests/support/default_signal_actions.h"
#include "tests/support/file_call_hooks.h"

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

// The signal sent last may still be on its way to the thread that takes it when the step under test returns: the
// process waits for it to end the process (a few seconds at most), and exits with code only if it does not.
[[noreturn]] void wait_for_the_end(int code) {
  for (int waited = 0; waited < 3000; ++waited) usleep(10000);
  _exit(code);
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
      wait_for_the_end(1);  // the second signal ends the process before this
    });
    EXPECT_TRUE(ended_by(end, SIGTERM)) << end.status << " " << end.err;
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(c.folder)) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{});
    for (const std::string& name : left) std::filesystem::remove(c.folder + "/" + name);
  }
}

namespace {

std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Bytes of a pattern of its own for each seed.
std::string pattern(size_t size, int seed) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + static_cast<size_t>(seed) * 17) >> 3);
  return bytes;
}

}  // namespace

// A file of two names is replaced by copying the new file into it in place. Two signals come in the middle of the
// copy: as its room past the old end is written first (a new file larger than the old), or as its blocks replace the
// old ones (larger, smaller, of the same size), sent to the copying thread or to the process. The program ends by the
// second signal once the copy is done: both names hold the new file whole, and no stand-in is left, neither a hidden
// one nor an animation's working file ("<name>.partial"), by then only a second copy of the new file. So it is where
// other files held every registration for removal at a sudden end that anyone may take as the stand-in was made.
TEST(StandInSuddenEnd, ASecondSignalDuringACopyInPlaceEndsTheProgramOnlyWithTheNewFileWhole) {
  constexpr size_t kBlock = size_t{1} << 16;
  const struct {
    const char* what;
    int32_t naming;
    size_t old_size, new_size;
    int writes_before;  // the stream writes of the copy before the one the signals come at
    void (*send)();
    bool registrations_taken = false;  // by other files, from before the stand-in is made
  } cases[] = {
      {"larger, at the room past the old end, to this thread", kStandInHidden, 3 * kBlock, 5 * kBlock + 77, 0,
       signal_this_thread},
      {"larger, in the middle of the old data, to the process", kStandInHidden, 3 * kBlock, 5 * kBlock + 77, 2,
       signal_the_process},
      {"smaller, in the middle, to this thread", kStandInHidden, 6 * kBlock + 5, 4 * kBlock, 2, signal_this_thread},
      {"smaller, in the middle, to the process", kStandInHidden, 6 * kBlock + 5, 4 * kBlock, 2, signal_the_process},
      {"same size, at the last block, to the process", kStandInHidden, 4 * kBlock, 4 * kBlock, 3, signal_the_process},
      {"working file, in the middle, to this thread", kStandInPartial, 3 * kBlock, 5 * kBlock + 77, 2,
       signal_this_thread},
      {"working file, at the last block, to the process", kStandInPartial, 4 * kBlock, 4 * kBlock, 3,
       signal_the_process},
      {"hidden, every registration taken, in the middle, to the process", kStandInHidden, 3 * kBlock,
       5 * kBlock + 77, 2, signal_the_process, true},
      {"working file, every registration taken, in the middle, to this thread", kStandInPartial, 3 * kBlock,
       5 * kBlock + 77, 2, signal_this_thread, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string target = dir.path() + "/l.tga", link = dir.path() + "/lnk.tga";
    const std::string old_bytes = pattern(c.old_size, 1), new_bytes = pattern(c.new_size, 2);
    std::ofstream(target, std::ios::binary) << old_bytes;
    std::filesystem::create_hard_link(target, link);
    const ChildEnd end = run_child_process("stand_in_copy_sudden_end", [&] {
      const DefaultSignalActions foreground;
      install_interrupt_signals();
      std::thread([] {
        for (;;) pause();
      }).detach();
      // Each of the other files' registrations is for a file no longer there, which a sudden end leaves alone.
      while (c.registrations_taken && remove_on_sudden_end((dir.path() + "/gone").c_str(), 0, 0) >= 0) {
      }
      StandInFile s;
      if (stand_in_open(&s, target.c_str(), c.naming) != 1 || s.mode != kStandInCopy) _exit(2);
      if (std::fwrite(new_bytes.data(), 1, new_bytes.size(), s.file) != new_bytes.size()) _exit(3);
      if (stand_in_close(&s) != 1) _exit(4);
      arm_at_write(c.writes_before, c.send);
      stand_in_place(&s);
      if (write_armed()) _exit(5);  // the copy never came to the write armed
      wait_for_the_end(1);  // the second signal ends the process before this
    });
    EXPECT_TRUE(ended_by(end, SIGTERM)) << end.status << " " << end.err;
    EXPECT_TRUE(file_bytes(target) == new_bytes) << "the file is not the new one whole: "
                                                  << std::filesystem::file_size(target) << " bytes";
    EXPECT_TRUE(std::filesystem::equivalent(target, link));
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
      const std::string name = e.path().filename().string();
      if (name != "l.tga" && name != "lnk.tga") left.push_back(name);
    }
    EXPECT_EQ(left, std::vector<std::string>{});
  }
}
