// The writing end of a named pipe: opened for writing only once a reader came, written whole while the reader reads,
// a reader that goes ending a write or the wait for the reader to take the rest (never the process, by SIGPIPE), and
// the first interrupting signal ending each wait; after that signal a finishing writer waits only for a reader that
// takes data.
#include "engine/host/writing_end.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/host/interrupt_signals.h"
#include "tests/support/default_signal_actions.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Long enough for any state a test waits for, on a busy machine and under the sanitizers.
constexpr auto kPatience = std::chrono::seconds(120);

class WritingEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "writing_end_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    fifo_ = (dir_ / "pipe").string();
    ASSERT_EQ(::mkfifo(fifo_.c_str(), 0600), 0);
  }
  void TearDown() override {
    if (child_ > 0) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    if (reader_ >= 0) ::close(reader_);
    fs::remove_all(dir_);
  }

  // Runs body in a child process with SIGPIPE's, SIGINT's and SIGTERM's default actions; the child's exit status is
  // body's result. The test's own reading end, if any, is closed in the child.
  void start_child(const std::function<int()>& body) {
    std::fflush(nullptr);
    child_ = fork();
    ASSERT_GE(child_, 0);
    if (child_ == 0) {
      if (reader_ >= 0) ::close(reader_);
      signal(SIGPIPE, SIG_DFL);
      const DefaultSignalActions defaults;
      _exit(body());
    }
  }
  // Waits for the child's end; its exit status, or -1 when it did not exit (a signal ended it) in time.
  int child_status() {
    const auto until = Clock::now() + kPatience;
    int status = 0;
    while (Clock::now() < until) {
      if (waitpid(child_, &status, WNOHANG) == child_) {
        child_ = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1000 - (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return -1;
  }
  bool wait_until(const std::function<bool()>& ready) {
    const auto until = Clock::now() + kPatience;
    while (Clock::now() < until) {
      if (ready()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  void hold_reader() {
    reader_ = ::open(fifo_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader_, 0);
  }
  int unread() const {
    int n = 0;
    return ::ioctl(reader_, FIONREAD, &n) == 0 ? n : -1;
  }
  // Reads everything the pipe gives until a writer came and went (until then the pipe has no end to read).
  std::vector<char> read_all() {
    std::vector<char> got;
    char block[65536];
    const auto until = Clock::now() + kPatience;
    while (Clock::now() < until) {
      pollfd in{reader_, POLLIN, 0};
      if (::poll(&in, 1, 100) <= 0) continue;
      const ssize_t n = ::read(reader_, block, sizeof block);
      if (n > 0) got.insert(got.end(), block, block + n);
      if (n == 0 && (in.revents & POLLHUP)) break;
    }
    return got;
  }

  fs::path dir_;
  std::string fifo_;
  int reader_ = -1;
  pid_t child_ = 0;
};

// A file of 300000 bytes, more than a pipe holds.
std::vector<char> bytes_of_a_file() {
  std::vector<char> data(300000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7 + i / 251);
  return data;
}

// With a reader that reads, the whole file goes, and the end is open for writing only; a regular file, a folder and
// a name that is nothing are never opened.
TEST_F(WritingEnd, AReaderGetsTheWholeFileFromAnEndOpenForWritingOnly) {
  const std::vector<char> data = bytes_of_a_file();
  start_child([&] {
    int32_t result = 0;
    const int end = writing_end_open(fifo_.c_str(), &result);
    if (end < 0 || result != kEndWritten) return 1;
    if ((::fcntl(end, F_GETFL) & O_ACCMODE) != O_WRONLY) return 2;
    uint64_t written = 0;
    if (writing_end_write(end, data.data(), data.size(), kEndNotFinishing, &written) != kEndWritten) return 3;
    if (writing_end_drain(end, kEndNotFinishing, &written) != kEndWritten || written != data.size()) return 4;
    writing_end_close(end);
    return 0;
  });
  // The child waits for a reader until this one comes.
  ASSERT_TRUE(wait_until([&] { return (reader_ = ::open(fifo_.c_str(), O_RDONLY | O_NONBLOCK)) >= 0; }));
  EXPECT_EQ(read_all(), data);
  EXPECT_EQ(child_status(), 0);

  std::ofstream(dir_ / "plain") << "old";
  fs::create_directories(dir_ / "folder");
  for (const char* name : {"plain", "folder", "nothing"}) {
    int32_t result = 0;
    EXPECT_EQ(writing_end_open((dir_ / name).c_str(), &result), -1) << name;
    EXPECT_EQ(result, kEndFailed) << name;
  }
  std::ostringstream plain;
  plain << std::ifstream(dir_ / "plain").rdbuf();
  EXPECT_EQ(plain.str(), "old");
}

// Where readers are not waited for (the desktop program), a pipe without a reader fails at once, and one with a reader
// opens as ever.
TEST_F(WritingEnd, WithoutWaitsForReadersAPipeWithoutOneFailsAtOnce) {
  writing_end_wait_for_readers(false);
  int32_t result = 0;
  errno = 0;
  EXPECT_EQ(writing_end_open(fifo_.c_str(), &result), -1);
  EXPECT_EQ(errno, ENXIO);
  EXPECT_EQ(result, kEndFailed);
  reader_ = ::open(fifo_.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader_, 0);
  const int end = writing_end_open(fifo_.c_str(), &result);
  EXPECT_GE(end, 0);
  EXPECT_EQ(result, kEndWritten);
  writing_end_close(end);
  writing_end_wait_for_readers(true);
}

// A reader that goes makes the next write fail, or the wait for it to take what the pipe holds end, with what it took
// counted; the process is not ended by SIGPIPE, whose action is the default here.
TEST_F(WritingEnd, AReaderThatGoesEndsTheWriteAndTheProcessGoesOn) {
  for (const bool while_writing : {true, false}) {
    SCOPED_TRACE(while_writing ? "while writing" : "while the pipe holds the rest");
    hold_reader();
    const std::vector<char> data = bytes_of_a_file();
    const size_t size = while_writing ? data.size() : 1000;
    start_child([&] {
      int32_t result = 0;
      const int end = writing_end_open(fifo_.c_str(), &result);
      if (end < 0) return 1;
      uint64_t written = 0;
      int32_t r = writing_end_write(end, data.data(), size, kEndNotFinishing, &written);
      if (r == kEndWritten) r = writing_end_drain(end, kEndNotFinishing, &written);
      if (r != kEndReaderGone) return 2;
      return written == 100 ? 0 : 3;
    });
    ASSERT_TRUE(wait_until([&] { return unread() >= static_cast<int>(std::min<size_t>(size, 65536)); }));
    char taken[100];
    ASSERT_EQ(::read(reader_, taken, sizeof taken), 100);
    ::close(reader_);
    reader_ = -1;
    EXPECT_EQ(child_status(), 0);
  }
}

// A reader that does not read: the first signal ends the wait for room in the pipe, and the wait for the reader to
// take what it holds; a pipe without a reader is waited for until that signal.
TEST_F(WritingEnd, TheFirstSignalEndsEachWait) {
  const struct {
    const char* wait;
    size_t size;      // bytes written: more than the pipe holds, or fewer
    bool reader;      // a reader is there
  } cases[] = {{"for room", 300000, true}, {"for the reader to take them", 1000, true}, {"for a reader", 1000, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wait);
    if (c.reader) hold_reader();
    const std::vector<char> data = bytes_of_a_file();
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    start_child([&] {
      install_interrupt_signals();
      ::close(ready[0]);
      ::close(ready[1]);  // the handlers are in: the test may send the signal
      int32_t result = 0;
      const int end = writing_end_open(fifo_.c_str(), &result);
      if (end < 0) return result == kEndInterrupted && !c.reader ? 0 : 1;
      uint64_t written = 0;
      int32_t r = writing_end_write(end, data.data(), c.size, kEndNotFinishing, &written);
      if (r == kEndWritten) r = writing_end_drain(end, kEndNotFinishing, &written);
      return r == kEndInterrupted && written == 0 ? 0 : 2;
    });
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 0);  // the child closed its end
    ::close(ready[0]);
    const int held = static_cast<int>(std::min<size_t>(c.size, 65536));
    if (c.reader) {
      ASSERT_TRUE(wait_until([&] { return unread() >= held; }));
    }
    ASSERT_EQ(kill(child_, SIGINT), 0);
    EXPECT_EQ(child_status(), 0);
    if (reader_ >= 0) ::close(reader_);
    reader_ = -1;
  }
}

// Once the signal has come, a finishing writer goes on while its reader reads, and gives up a reader that takes
// nothing after the patience; a writer that is not finishing stops at once.
TEST_F(WritingEnd, AfterTheSignalAFinishingWriterWaitsOnlyForAReaderThatReads) {
  const struct {
    bool finishing, reads;
    int32_t result;
  } cases[] = {{true, true, kEndWritten}, {true, false, kEndStalled}, {false, true, kEndInterrupted}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.finishing) + " " + std::to_string(c.reads));
    hold_reader();
    const std::vector<char> data = bytes_of_a_file();
    start_child([&] {
      install_interrupt_signals();
      raise(SIGTERM);
      int32_t result = 0;
      const int end = writing_end_open(fifo_.c_str(), &result);
      if (end < 0) return 1;
      const auto began = Clock::now();
      const int64_t limit = c.finishing ? writing_end_finish_limit() : kEndNotFinishing;
      uint64_t written = 0;
      int32_t r = writing_end_write(end, data.data(), data.size(), limit, &written);
      if (r == kEndWritten) r = writing_end_drain(end, limit, &written);
      if (r != c.result) return 10 + r;
      if (r == kEndStalled && Clock::now() - began < std::chrono::milliseconds(kEndFinishPatienceMs)) return 3;
      if (r == kEndWritten && written != data.size()) return 4;
      return 0;
    });
    if (c.reads) {
      EXPECT_EQ(read_all().size(), c.result == kEndWritten ? data.size() : 0u);
    }
    EXPECT_EQ(child_status(), 0);
    ::close(reader_);
    reader_ = -1;
  }
}

// Once the signal has come, a finishing writer whose reader takes the data slowly but steadily stops at its time
// limit, however long the reader would go on: both while it waits for room in the pipe (a reader that takes a page at
// a time) and while it waits for the reader to take what the pipe holds (a reader that takes two bytes at a time). It
// counts what the reader took.
TEST_F(WritingEnd, AfterTheSignalAFinishingWriterStopsAtItsTimeLimit) {
  const struct {
    const char* wait;
    size_t size;   // bytes written: more than the pipe holds, or fewer
    size_t chunk;  // what the reader takes every 100 ms
  } cases[] = {{"for room", 300000, 4096}, {"for the reader to take them", 30000, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wait);
    hold_reader();
    const std::vector<char> data = bytes_of_a_file();
    int told[2];
    ASSERT_EQ(::pipe(told), 0);
    start_child([&] {
      ::close(told[0]);
      install_interrupt_signals();
      raise(SIGTERM);
      int32_t result = 0;
      const int end = writing_end_open(fifo_.c_str(), &result);
      if (end < 0) return 1;
      const auto began = Clock::now();
      uint64_t written = 0;
      const int64_t limit = writing_end_finish_limit();
      int32_t r = writing_end_write(end, data.data(), c.size, limit, &written);
      if (r == kEndWritten) r = writing_end_drain(end, limit, &written);
      const auto took = Clock::now() - began;
      if (::write(told[1], &written, sizeof written) != sizeof written) return 2;
      if (r != kEndStalled) return 10 + r;
      if (took < std::chrono::milliseconds(kEndFinishMostMs)) return 3;
      // The limit, and no more than a look at the pipe after it: well before the reader could have taken it all.
      return took < std::chrono::milliseconds(kEndFinishMostMs + 1000) ? 0 : 4;
    });
    ::close(told[1]);
    // The reader takes its chunk every 100 ms until the writer tells what it counted.
    size_t taken = 0;
    std::vector<char> block(c.chunk);
    const auto until = Clock::now() + kPatience;
    pollfd counted{told[0], POLLIN, 0};
    while (Clock::now() < until && ::poll(&counted, 1, 0) == 0) {
      const ssize_t n = ::read(reader_, block.data(), block.size());
      if (n > 0) taken += static_cast<size_t>(n);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(child_status(), 0);
    uint64_t written = 0;
    ASSERT_EQ(::read(told[0], &written, sizeof written), static_cast<ssize_t>(sizeof written));
    ::close(told[0]);
    // What the writer counted is what the reader took (a chunk taken while the writer counted may be missing).
    EXPECT_LE(written, taken);
    EXPECT_LE(taken, written + c.chunk);
    EXPECT_LT(taken, c.size);
    ::close(reader_);
    reader_ = -1;
  }
}

}  // namespace
