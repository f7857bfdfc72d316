// SIGINT, SIGTERM and SIGHUP: the first is only recorded, a second ends the process at once (a SIGHUP after a SIGHUP
// is the same hang-up), the end after a clean stop is a death by the signal received; a signal ignored from the start
// stays ignored, and the fatal signals' reports stay.
#include "engine/host/interrupt_signals.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <fstream>
#include <iterator>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "engine/host/crash_report.h"
#include "tests/support/default_signal_actions.h"
#include "tests/support/child_process.h"

namespace {

// Runs body in a child process whose SIGINT, SIGTERM and SIGHUP have their default actions, as a program started from a
// terminal has; its exit status (0 when body returns) and its standard error.
ChildEnd run_in_child(const std::function<void()>& body) {
  return run_child_process("interrupt_signals", [&body] {
    const DefaultSignalActions foreground;
    body();
  });
}

bool exited_with(const ChildEnd& end, int code) { return WIFEXITED(end.status) && WEXITSTATUS(end.status) == code; }

}  // namespace

// The first signal of either kind is recorded with its name and wakes a loop that waits on the wake descriptor, and
// the process goes on; the handlers are given back.
TEST(InterruptSignals, TheFirstSignalIsRecordedAndTheProcessGoesOn) {
  for (const int number : {SIGINT, SIGTERM, SIGHUP}) {
    const ChildEnd end = run_in_child([number] {
      install_interrupt_signals();
      if (interrupt_signal() != 0 || std::string(interrupt_signal_name()) != "") _exit(1);
      end_by_interrupt_signal();  // no signal yet: returns
      if (interrupt_wake_descriptor() < 0) _exit(6);
      char byte = 0;
      if (read(interrupt_wake_descriptor(), &byte, 1) != -1) _exit(7);  // nothing to wake on yet
      raise(number);
      if (interrupt_signal() != number) _exit(2);
      if (read(interrupt_wake_descriptor(), &byte, 1) != 1) _exit(8);  // an event loop that waits wakes
      drain_interrupt_wake();
      const std::string name = interrupt_signal_name();
      if (name != (number == SIGINT ? "SIGINT" : number == SIGTERM ? "SIGTERM" : "SIGHUP")) _exit(3);
      remove_interrupt_signals();
      if (interrupt_signal() != 0) _exit(4);
      raise(number);  // the default action again
      _exit(5);
    });
    EXPECT_TRUE(ended_by(end, number)) << number << " " << end.status;
  }
}

// After the clean stop the process ends by the signal it received, so that a shell sees status 128 + its number.
TEST(InterruptSignals, TheEndIsADeathByTheSignalReceived) {
  for (const int number : {SIGINT, SIGTERM, SIGHUP}) {
    const ChildEnd end = run_in_child([number] {
      install_interrupt_signals();
      raise(number);
      std::fputs("stopped cleanly\n", stderr);
      end_by_interrupt_signal();
      _exit(1);
    });
    EXPECT_TRUE(ended_by(end, number)) << number << " " << end.status;
    EXPECT_EQ(end.err, "stopped cleanly\n");
  }
}

// A second signal, of either kind, ends the process at once, by that signal.
TEST(InterruptSignals, ASecondSignalEndsTheProcessAtOnce) {
  const struct {
    int first, second;
  } cases[] = {{SIGINT, SIGINT}, {SIGTERM, SIGINT}, {SIGINT, SIGTERM}, {SIGHUP, SIGTERM}, {SIGINT, SIGHUP}};
  for (const auto& c : cases) {
    const ChildEnd end = run_in_child([c] {
      install_interrupt_signals();
      raise(c.first);
      raise(c.second);
      std::fputs("went on\n", stderr);
      _exit(1);
    });
    EXPECT_TRUE(ended_by(end, c.second)) << c.first << " " << c.second << " " << end.status;
    EXPECT_EQ(end.err, "");
  }
}

// A closing terminal tells its hang-up twice (the terminal, then the shell): the second SIGHUP ends nothing, and the
// stop the first asked for goes on to its clean end by SIGHUP; a signal of another kind after it still ends the
// process at once.
TEST(InterruptSignals, ASecondHangUpIsTheSameSignal) {
  const ChildEnd end = run_in_child([] {
    install_interrupt_signals();
    raise(SIGHUP);
    raise(SIGHUP);
    if (interrupt_signal() != SIGHUP) _exit(1);
    std::fputs("stopped cleanly\n", stderr);
    end_by_interrupt_signal();
    _exit(2);
  });
  EXPECT_TRUE(ended_by(end, SIGHUP)) << end.status;
  EXPECT_EQ(end.err, "stopped cleanly\n");
  const ChildEnd other = run_in_child([] {
    install_interrupt_signals();
    raise(SIGHUP);
    raise(SIGHUP);
    raise(SIGINT);
    _exit(1);
  });
  EXPECT_TRUE(ended_by(other, SIGINT)) << other.status;
}

// A signal that whoever started the process ignores (SIGINT for a job in the background, SIGHUP under nohup) stays
// ignored.
TEST(InterruptSignals, ASignalIgnoredFromTheStartStaysIgnored) {
  for (const int number : {SIGINT, SIGHUP}) {
    const ChildEnd end = run_in_child([number] {
      signal(number, SIG_IGN);
      install_interrupt_signals();
      raise(number);
      _exit(interrupt_signal() == 0 ? 0 : 1);
    });
    EXPECT_TRUE(exited_with(end, 0)) << number << " " << end.status;
  }
}

// The reports of the fatal signals work as before beside these handlers.
TEST(InterruptSignals, TheFatalSignalsAreStillReported) {
  const ChildEnd end = run_in_child([] {
    install_crash_reports();
    install_interrupt_signals();
    raise(SIGINT);
    raise(SIGABRT);
  });
  EXPECT_NE(end.err.find("dalvenor: ends abnormally: signal SIGABRT (abort)\n"), std::string::npos) << end.err;
  EXPECT_TRUE(ended_by(end, SIGABRT)) << end.status;
}

// From the first signal on, the stop descriptor is readable for any wait, and stays so: an event loop draining its wake
// descriptor does not take it away.
TEST(InterruptSignals, TheStopDescriptorStaysReadableFromTheFirstSignalOn) {
  const ChildEnd end = run_in_child([] {
    install_interrupt_signals();
    pollfd stop{interrupt_stop_descriptor(), POLLIN, 0};
    if (stop.fd < 0) _exit(1);
    if (poll(&stop, 1, 0) != 0) _exit(2);  // nothing to end yet
    raise(SIGTERM);
    drain_interrupt_wake();
    if (poll(&stop, 1, 0) != 1 || poll(&stop, 1, 0) != 1) _exit(3);
    remove_interrupt_signals();
    install_interrupt_signals();
    if (poll(&stop, 1, 0) != 0) _exit(4);  // a new installation starts without a signal
    _exit(0);
  });
  EXPECT_TRUE(exited_with(end, 0)) << end.status;
}

// A write into a pipe whose reader has gone fails with EPIPE instead of ending the process; a program started from
// here gets SIGPIPE's default action all the same (a handler is not handed down, an ignored signal would be).
TEST(InterruptSignals, AWriteIntoAPipeWithoutItsReaderFailsAndTheProcessGoesOn) {
  const ChildEnd end = run_in_child([] {
    signal(SIGPIPE, SIG_DFL);
    install_interrupt_signals();
    int ends[2];
    if (pipe(ends) != 0) _exit(1);
    close(ends[0]);
    errno = 0;
    if (write(ends[1], "x", 1) != -1 || errno != EPIPE) _exit(2);
    // SIGPIPE is bit 13 of the mask of ignored signals that the started shell reports.
    const int status = std::system("test $(( 0x$(awk '/^SigIgn/{print $2}' /proc/$$/status) & 0x1000 )) -eq 0");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) _exit(3);
    _exit(0);
  });
  EXPECT_TRUE(exited_with(end, 0)) << end.status << " " << end.err;
}

// A second signal removes each file registered for a sudden end while its name still leads to the file registered,
// and no other: not one whose registration ended, nor a file that has taken a registered name since.
TEST(InterruptSignals, ASecondSignalRemovesTheFilesRegisteredForIt) {
  const std::string dir =
      (std::filesystem::temp_directory_path() / ("sudden_end_" + std::to_string(getpid()))).string();
  std::filesystem::create_directories(dir);
  const auto make = [&](const std::string& name) {
    std::ofstream(dir + "/" + name) << name;
    struct stat st {};
    stat((dir + "/" + name).c_str(), &st);
    return st;
  };
  const struct stat part = make("part"), kept = make("kept"), replaced = make("replaced");
  const ChildEnd end = run_in_child([&] {
    install_interrupt_signals();
    if (remove_on_sudden_end((dir + "/part").c_str(), part.st_dev, part.st_ino) < 0) _exit(1);
    const int32_t k = remove_on_sudden_end((dir + "/kept").c_str(), kept.st_dev, kept.st_ino);
    keep_on_sudden_end(k);
    if (remove_on_sudden_end((dir + "/replaced").c_str(), replaced.st_dev, replaced.st_ino) < 0) _exit(2);
    // Moved aside, not removed, so that the new file cannot be given the old one's inode.
    std::filesystem::rename(dir + "/replaced", dir + "/replaced.old");
    std::ofstream(dir + "/replaced") << "another file of that name";
    raise(SIGINT);
    raise(SIGINT);
    _exit(3);
  });
  EXPECT_TRUE(ended_by(end, SIGINT)) << end.status;
  EXPECT_FALSE(std::filesystem::exists(dir + "/part"));
  EXPECT_TRUE(std::filesystem::exists(dir + "/kept"));
  EXPECT_TRUE(std::filesystem::exists(dir + "/replaced"));
  std::filesystem::remove_all(dir);
}

// A second signal that another thread takes while a file for a sudden end is being made (and not yet registered)
// ends the process only once the making is over, and the file, registered by then, goes with it.
TEST(InterruptSignals, ASecondSignalDuringTheMakingOfAFileEndsTheProcessOnceItIsRegistered) {
  const std::string dir =
      (std::filesystem::temp_directory_path() / ("sudden_making_" + std::to_string(getpid()))).string();
  std::filesystem::create_directories(dir);
  const std::string part = dir + "/part";
  const ChildEnd end = run_in_child([&] {
    install_interrupt_signals();
    // A thread that does not hold the signals off (one started during the making would) takes both while the file is
    // not registered yet.
    std::atomic<bool> made{false};
    std::thread other([&made] {
      while (!made.load()) std::this_thread::yield();
      raise(SIGINT);
      raise(SIGTERM);
    });
    {
      const SuddenEndHold making;
      const int descriptor = open(part.c_str(), O_RDWR | O_CREAT | O_EXCL, S_IRUSR | S_IWUSR);
      if (descriptor < 0) _exit(1);
      made.store(true);
      other.join();
      std::fputs("still here\n", stderr);
      struct stat st {};
      if (fstat(descriptor, &st) != 0 || remove_on_sudden_end(part.c_str(), st.st_dev, st.st_ino) < 0) _exit(2);
    }
    _exit(3);
  });
  EXPECT_TRUE(ended_by(end, SIGTERM)) << end.status;
  EXPECT_EQ(end.err, "still here\n");
  EXPECT_FALSE(std::filesystem::exists(part));
  std::filesystem::remove_all(dir);
}

// A registration taken beforehand (for a step that may not fail to register its file) is had while every other one
// is taken: unfilled, it removes nothing; filled, a second signal removes its file, of a path as long as the system
// takes (4,095 bytes, 4,096 with its end), beside the files of the other registrations.
TEST(InterruptSignals, ARegistrationTakenBeforehandIsHadWhenEveryOtherIsTaken) {
  const std::string dir =
      (std::filesystem::temp_directory_path() / ("sudden_reserve_" + std::to_string(getpid()))).string();
  // A file of the longest path, in folders of 255-byte names (one a byte shorter where the file would have no name
  // left), its own name what they leave of the 4,095 bytes.
  constexpr size_t kLongestPath = 4095;
  std::string folder = dir;
  while (kLongestPath - folder.size() - 1 > 255) {
    const size_t left = kLongestPath - folder.size() - 1;
    folder.append(1, '/').append(left > 256 ? 255 : 254, 'd');
  }
  const std::string part = std::string(folder).append(1, '/').append(kLongestPath - folder.size() - 1, 'p');
  ASSERT_EQ(part.size(), kLongestPath);
  std::filesystem::create_directories(folder);
  const auto make = [](const std::string& path) {
    std::ofstream(path) << "frames";
    struct stat st {};
    stat(path.c_str(), &st);
    return st;
  };
  const struct stat other = make(dir + "/other"), reserved = make(dir + "/reserved"), made = make(part);
  const ChildEnd end = run_in_child([&] {
    install_interrupt_signals();
    int taken = 0;
    while (remove_on_sudden_end((dir + "/other").c_str(), other.st_dev, other.st_ino) >= 0) ++taken;
    if (taken == 0) _exit(1);
    // Taken, not filled: its file stays.
    const int32_t unfilled = reserve_sudden_end();
    if (unfilled < 0) _exit(2);
    // A path without room is not registered; the registration stays as it was.
    if (register_for_sudden_end(unfilled, std::string(4096, 'x').c_str(), reserved.st_dev, reserved.st_ino)) _exit(3);
    keep_on_sudden_end(unfilled);
    const int32_t filled = reserve_sudden_end();
    if (filled < 0 || !register_for_sudden_end(filled, part.c_str(), made.st_dev, made.st_ino)) _exit(4);
    raise(SIGINT);
    raise(SIGTERM);
    _exit(5);
  });
  EXPECT_TRUE(ended_by(end, SIGTERM)) << end.status;
  EXPECT_FALSE(std::filesystem::exists(part));
  EXPECT_FALSE(std::filesystem::exists(dir + "/other"));
  EXPECT_TRUE(std::filesystem::exists(dir + "/reserved"));
  std::filesystem::remove_all(dir);
}

// Of two steps that take a registration beforehand while every other one is taken, the second waits until the first
// gives its registration back, and then has it.
TEST(InterruptSignals, ARegistrationTakenBeforehandIsWaitedForWhileAnotherStepHoldsIt) {
  const ChildEnd end = run_in_child([] {
    while (remove_on_sudden_end("/nowhere/taken", 0, 0) >= 0) {
    }
    const int32_t first = reserve_sudden_end();
    if (first < 0) _exit(1);
    std::atomic<pid_t> waiter{0};
    std::atomic<bool> given_back{false};
    std::atomic<int32_t> second{-1};
    std::atomic<bool> had_after_given_back{false};
    std::thread other([&] {
      waiter.store(gettid());
      const int32_t r = reserve_sudden_end();
      had_after_given_back.store(given_back.load());
      second.store(r);
      keep_on_sudden_end(r);
    });
    // The other step goes to sleep in its wait ("S" in its thread's state), and stays there.
    const auto sleeping = [&waiter] {
      if (waiter.load() == 0) return false;
      std::ifstream stat("/proc/self/task/" + std::to_string(waiter.load()) + "/stat");
      const std::string line((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
      const size_t name_end = line.rfind(')');
      return name_end != std::string::npos && line.compare(name_end, 4, ") S ") == 0;
    };
    for (int tries = 0; !sleeping(); ++tries) {
      if (tries == 10000) _exit(2);  // ten seconds
      usleep(1000);
    }
    if (second.load() != -1) _exit(3);
    given_back.store(true);
    keep_on_sudden_end(first);
    other.join();
    _exit(second.load() == first && had_after_given_back.load() ? 0 : 4);
  });
  EXPECT_TRUE(exited_with(end, 0)) << end.status << " " << end.err;
}

// A process forked from one that has installed the handlers (a test's child, a helper started by fork alone) makes
// pipes of its own when it installs them: a signal it receives wakes none of the waits of the process it came from, and
// its installation drains nothing of that process's either.
TEST(InterruptSignals, AForkedProcessSignalsThroughPipesOfItsOwn) {
  install_interrupt_signals();
  remove_interrupt_signals();
  const int stop = interrupt_stop_descriptor();
  const int wake = interrupt_wake_descriptor();
  ASSERT_GE(stop, 0);
  ASSERT_GE(wake, 0);
  const ChildEnd end = run_in_child([] {
    install_interrupt_signals();
    raise(SIGINT);
    pollfd own{interrupt_stop_descriptor(), POLLIN, 0};
    _exit(interrupt_signal() == SIGINT && poll(&own, 1, 0) == 1 ? 0 : 1);
  });
  EXPECT_TRUE(exited_with(end, 0)) << end.status;
  pollfd mine[2] = {{stop, POLLIN, 0}, {wake, POLLIN, 0}};
  EXPECT_EQ(poll(mine, 2, 0), 0) << "the child's signal woke this process's waits";
  EXPECT_EQ(interrupt_signal(), 0);
}
