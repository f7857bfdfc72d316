// A named pipe as the movie, FLC or frame-sequence file of a run, with real readers and real signals: the pipe is
// opened for writing only and gets one whole file at the run's end, the run ends with status 0 only when its reader
// took all of it, a reader that goes ends the run at once with status 1 and a message that says what it got in whole
// frames, and the first SIGINT or SIGTERM ends a wait for a reader, or for the reader to take the file, at once or
// within a few seconds however steadily a slow reader reads, saying what the reader got. A picture saved onto a pipe
// says the same of its reader, in bytes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "engine/files/dan_writer.h"
#include "engine/files/flc_writer.h"
#include "tests/app/started_program.h"
#include "tests/files/image_test_support.h"
#include "tests/files/movie_test_support.h"

namespace {

namespace fs = std::filesystem;

const char* signal_name(int number) { return number == SIGINT ? "SIGINT" : "SIGTERM"; }

// An output kind: its option and the extension of its file.
struct Kind {
  const char* option;
  const char* extension;
};
constexpr Kind kDan{"-tv", "DAN"}, kFlc{"-tf", "FLC"}, kAvi{"-ta", "AVI"};
// The interrupted runs into a pipe: each kind, ended by the signal given.
struct InterruptedRun {
  Kind kind;
  int signal;
};
constexpr InterruptedRun kInterruptedRuns[] = {{kFlc, SIGINT}, {kAvi, SIGTERM}, {kDan, SIGINT}};

class ProgramPipeOutputs : public StartedProgram {
 protected:
  void SetUp() override {
    StartedProgram::SetUp();
    std::string frames = "GenerateFractal 7\n";
    for (int32_t k = 0; k < 3000; ++k) {
      frames += "3000, 600, 900, 0, " + std::to_string(k % 360) + ", -10\n";
      // Three frames each: small ones, whose file a pipe holds whole, and large ones, whose file it does not.
      if (k == 2) {
        script("three.scr", "ImageSize 96 72\n" + frames);
        script("large.scr", "ImageSize 320 240\n" + frames);
      }
    }
    script("slow.scr", "ImageSize 96 72\n" + frames);
    script("tiny.scr", "ImageSize 32 24\n" + frames);
    // A frame that takes a while to render: a reader has time to go before it is made.
    script("big_frame.scr", "ImageSize 1600 1200\n" + frames.substr(0, frames.find('\n', frames.find('\n') + 1) + 1));
  }
  void TearDown() override {
    if (reader_ >= 0) ::close(reader_);
    for (pid_t p : readers_) {
      kill(p, SIGKILL);
      waitpid(p, nullptr, 0);
    }
    StartedProgram::TearDown();
  }

  // Makes the named pipe "m.<extension>" in the run's folder; its whole path.
  std::string pipe(const Kind& kind) {
    const std::string path = here_ + "m." + kind.extension;
    fs::remove(path);
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
    return path;
  }
  // The test holds the pipe's reading end open and reads only when asked: a reader that does not read.
  void hold_reader(const std::string& path) {
    // Not handed down to the program: it would then hold a reading end of its own pipe.
    reader_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader_, 0) << path;
  }
  // Bytes that lie in the pipe unread.
  int unread() const {
    int n = 0;
    return ::ioctl(reader_, FIONREAD, &n) == 0 ? n : -1;
  }
  int capacity() const { return ::fcntl(reader_, F_GETPIPE_SZ); }
  // Reads what the held reading end has, up to the total of want bytes; the bytes read so far.
  size_t read_some(size_t want) {
    char block[4096];
    while (taken_ < want) {
      const ssize_t n = ::read(reader_, block, std::min(sizeof block, want - taken_));
      if (n <= 0) break;
      taken_ += static_cast<size_t>(n);
    }
    return taken_;
  }
  void let_reader_go() {
    ::close(reader_);
    reader_ = -1;
  }
  // A reader of its own (a process, as "cat pipe > file" is) that copies what the pipe gives into the file until the
  // pipe's end.
  void start_copying_reader(const std::string& pipe_path, const std::string& file) {
    std::fflush(nullptr);
    const pid_t p = fork();
    ASSERT_GE(p, 0);
    if (p == 0) {
      const int in = ::open(pipe_path.c_str(), O_RDONLY);
      const int out = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (in < 0 || out < 0) _exit(1);
      char block[65536];
      for (ssize_t n; (n = ::read(in, block, sizeof block)) > 0;) {
        if (::write(out, block, static_cast<size_t>(n)) != n) _exit(2);
      }
      _exit(0);
    }
    readers_.push_back(p);
  }
  // A reader of its own that is slow but steady: it takes 2 bytes every 250 ms until the pipe's end, in a pipe it
  // makes as large as the system lets it (so that the run's whole file lies in it, waiting to be taken).
  void start_slow_reader(const std::string& pipe_path) {
    std::fflush(nullptr);
    const pid_t p = fork();
    ASSERT_GE(p, 0);
    if (p == 0) {
      const int in = ::open(pipe_path.c_str(), O_RDONLY);
      if (in < 0) _exit(1);
      (void)!::fcntl(in, F_SETPIPE_SZ, 1 << 20);
      char two[2];
      while (::read(in, two, sizeof two) > 0) ::usleep(250000);
      _exit(0);
    }
    readers_.push_back(p);
  }
  // True when the program holds the file at path open for writing only: the pipe's writing end, not a look at what
  // the name is.
  bool program_writes_to(const std::string& path) const {
    const std::string process = "/proc/" + std::to_string(pid_);
    std::error_code error;
    for (const auto& e : fs::directory_iterator(process + "/fd", error)) {
      if (fs::read_symlink(e.path(), error) != path) continue;
      std::ifstream info(process + "/fdinfo/" + e.path().filename().string());
      std::string field;
      int flags = 0;
      while (info >> field && field != "flags:") {
      }
      if (info >> std::oct >> flags && (flags & O_ACCMODE) == O_WRONLY) return true;
    }
    return false;
  }
  // Waits for the copying readers to reach their pipes' ends; true when each ended so.
  bool readers_done() {
    bool all = true;
    for (pid_t p : readers_) {
      int status = 0;
      all = waitpid(p, &status, 0) == p && WIFEXITED(status) && WEXITSTATUS(status) == 0 && all;
    }
    readers_.clear();
    return all;
  }

  int reader_ = -1;
  size_t taken_ = 0;
  std::vector<pid_t> readers_;
};

// The number in "<text><number>" in the program's standard error; -1 when it is not there.
int number_after(const std::string& err, const std::string& text) {
  const size_t at = err.find(text);
  return at == std::string::npos ? -1 : std::atoi(err.c_str() + at + text.size());
}

// A reader that takes the first 1000 bytes and goes, as "head -c 1000" does: the run ends at once with status 1 and
// says that the reader has gone with no whole frame. Both whether the pipe holds the whole file (the reader goes
// while the program waits for it to take the rest) and whether it does not (the program's write fails).
TEST_F(ProgramPipeOutputs, AReaderThatGoesEndsTheRunWithStatusOne) {
  const struct {
    Kind kind;
    const char* script;
  } cases[] = {{kFlc, "three.scr"}, {kDan, "large.scr"}, {kAvi, "three.scr"}, {kFlc, "large.scr"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind.option) + " " + c.script);
    const std::string path = pipe(c.kind);
    hold_reader(path);
    taken_ = 0;
    start({c.kind.option, "-om", c.script});
    ASSERT_TRUE(wait_for([&] { return read_some(1000) == 1000; })) << err_;
    let_reader_go();
    ASSERT_TRUE(wait_for_end());
    EXPECT_TRUE(exited_with(1)) << status_ << "\n" << err_;
    const std::string gone = "\" Its reader has gone: it got 0 of the 3 frames made. [OK]";
    EXPECT_NE(err_.find("Error writing file: \"" + path + gone), std::string::npos) << err_;
    EXPECT_TRUE(fs::is_fifo(path));
    EXPECT_EQ(hidden_files(), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(path + ".partial"));
  }
}

// A picture saved onto a pipe whose reader takes its first 1000 bytes and then goes, or whose reader takes them and no
// more until a signal comes: the save fails saying what the reader got of the picture, whatever its kind, and the
// pipe stays a pipe. The run goes on after the reader has gone (and fails), and ends by the signal.
TEST_F(ProgramPipeOutputs, APictureSavedOntoAPipeSaysWhatItsReaderGot) {
  const struct {
    const char* save;
    const char* extension;
    int signal;  // 0: the reader goes
  } cases[] = {{"SaveTarga", "tga", 0}, {"SaveBMP", "bmp", SIGINT}, {"SaveJPG", "jpg", 0},
               {"SavePCX", "pcx", SIGTERM}, {"SaveTarga", "tga", SIGINT}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.save) + (c.signal ? std::string(" ") + signal_name(c.signal) : ""));
    const std::string picture = "ImageSize 160 120\nGenerateFractal 7\nAutoSaveOff\nRender\n" + std::string(c.save);
    // The same picture saved into a file tells how large it is.
    script("file.scr", picture + " file." + c.extension + "\n");
    ASSERT_EQ(run("-b file.scr"), 0) << err_;
    const uint64_t size = fs::file_size(here_ + "file." + c.extension);
    ASSERT_GT(size, 1000u);
    const Kind kind{"", c.extension};
    const std::string path = pipe(kind);
    script("pipe.scr", picture + " m." + c.extension + "\n");
    hold_reader(path);
    taken_ = 0;
    start({"pipe.scr"});
    ASSERT_TRUE(wait_for([&] { return read_some(1000) == 1000; })) << err_;
    if (c.signal) {
      ASSERT_EQ(kill(pid_, c.signal), 0);
    } else {
      let_reader_go();
    }
    ASSERT_TRUE(wait_for_end());
    const std::string got = "1000 of its " + std::to_string(size) + " bytes.";
    if (c.signal) {
      EXPECT_TRUE(ended_by(c.signal)) << status_ << "\n" << err_;
      EXPECT_NE(err_.find("Error writing file: \"" + path + "\" Interrupted by " + signal_name(c.signal) +
                          ": its reader got only " + got + " [OK]"),
                std::string::npos)
          << err_;
      let_reader_go();
    } else {
      EXPECT_TRUE(exited_with(1)) << status_ << "\n" << err_;
      EXPECT_NE(err_.find("Error writing file: \"" + path + "\" Its reader has gone: it got " + got + " [OK]"),
                std::string::npos)
          << err_;
    }
    EXPECT_TRUE(fs::is_fifo(path));
    EXPECT_EQ(hidden_files(), std::vector<std::string>{});
  }
}

// A reader that leaves early is told what it got, counted in whole frames and said plainly: one that takes all but the
// last byte of a movie got every frame but not the movie's end (its index), of an FLC all frames but the last; one that
// goes before the first frame is made is told so.
TEST_F(ProgramPipeOutputs, AReaderThatLeavesEarlyIsToldWhatItGotInWholeFrames) {
  const struct {
    Kind kind;
    const char* script;
    bool at_once;  // the reader goes as soon as the program has opened the pipe, else after all but the last byte
    const char* told;
  } cases[] = {{kAvi, "three.scr", false,
                "Its reader has gone: it got all 3 frames made, but not the end of the file."},
               {kFlc, "three.scr", false, "Its reader has gone: it got 2 of the 3 frames made."},
               {kAvi, "big_frame.scr", true, "Its reader has gone before the first frame was made."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind.option) + " " + c.script);
    // The same run into a file tells how large the piped file is.
    size_t size = 0;
    if (!c.at_once) {
      ASSERT_EQ(run(std::string("-b ") + c.kind.option + " -owhole " + c.script), 0) << err_;
      size = fs::file_size(here_ + "whole." + c.kind.extension);
    }
    const std::string path = pipe(c.kind);
    hold_reader(path);
    taken_ = 0;
    start({c.kind.option, "-om", c.script});
    if (c.at_once) {
      ASSERT_TRUE(wait_for([&] { return program_writes_to(path); })) << err_;
    } else {
      ASSERT_TRUE(wait_for([&] { return read_some(size - 1) == size - 1; })) << err_;
    }
    let_reader_go();
    ASSERT_TRUE(wait_for_end());
    EXPECT_TRUE(exited_with(1)) << status_ << "\n" << err_;
    EXPECT_NE(err_.find("Error writing file: \"" + path + "\" " + c.told + " [OK]"), std::string::npos) << err_;
    EXPECT_EQ(err_.find(" of the 0 frames"), std::string::npos) << err_;
  }
}

// A reader that goes while the frames are being made ends the run at its next frame, not at the end of its 3000. The
// reader goes while the program is held, so that the frames it has made by then are known however busy the machine.
TEST_F(ProgramPipeOutputs, AReaderThatGoesWhileTheFramesAreMadeEndsTheRunAtOnce) {
  for (const Kind& kind : {kFlc, kAvi}) {
    SCOPED_TRACE(kind.option);
    const std::string path = pipe(kind);
    hold_reader(path);
    start({kind.option, "-om", "slow.scr"});
    ASSERT_TRUE(wait_for_message("Frame 2 of 3000 took")) << err_;
    ASSERT_TRUE(hold()) << err_;
    // The last frame said to be done while the program is held: "Frame <n> of 3000 took" counts them from 0.
    const std::string said = read_text(dir_ / "err.txt");
    const int last = number_after(said.substr(said.rfind("Frame ")), "Frame ");
    let_reader_go();
    let_go();
    ASSERT_TRUE(wait_for_end());
    EXPECT_TRUE(exited_with(1)) << status_ << "\n" << err_;
    const std::string gone = "Error writing file: \"" + path + "\" Its reader has gone: it got 0 of the ";
    const int made = number_after(err_, gone);
    EXPECT_GE(made, 2) << err_;
    // The frames done when the reader went and, at most, the one then under way.
    EXPECT_LE(made, last + 2) << err_;
    EXPECT_NE(err_.find("Error running script! (frame " + std::to_string(made + 1) + " of 3000) [OK]"),
              std::string::npos)
        << err_;
  }
}

// A movie into a pipe is one whole movie at the script's image size (not the size before its ImageSize line), the
// same bytes as the same run makes into a file; the run ends with status 0. So are an FLC and a frame-sequence file
// larger than the pipe holds.
TEST_F(ProgramPipeOutputs, APipeGetsOneWholeFileAndTheRunEndsWithStatusZero) {
  const struct {
    Kind kind;
    const char* script;
    int width, height;
  } cases[] = {{kAvi, "three.scr", 96, 72}, {kAvi, "large.scr", 320, 240}, {kFlc, "large.scr", 320, 240},
               {kDan, "large.scr", 320, 240}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind.option) + " " + c.script);
    const std::string path = pipe(c.kind);
    const std::string got = here_ + "got." + c.kind.extension;
    start_copying_reader(path, got);
    start({c.kind.option, "-om", c.script});
    ASSERT_TRUE(wait_for_end());
    EXPECT_TRUE(exited_with(0)) << status_ << "\n" << err_;
    ASSERT_TRUE(readers_done());
    EXPECT_TRUE(fs::is_fifo(path));
    const std::vector<uint8_t> piped = imgtest::read_bytes(got);
    ASSERT_EQ(run(std::string("-b ") + c.kind.option + " -onew " + c.script), 0) << err_;
    std::vector<uint8_t> made = imgtest::read_bytes(here_ + "new." + c.kind.extension);
    EXPECT_EQ(movietest::frame_count(got), 3u);
    if (c.kind.option == kFlc.option) {
      // An FLC's header holds the times it was made and added to.
      int32_t w = 0, h = 0;
      EXPECT_EQ(flc_file_fit(got.c_str(), c.width, c.height, &w, &h), kFlcFileFits);
      ASSERT_EQ(piped.size(), made.size());
      std::copy(piped.begin() + 22, piped.begin() + 34, made.begin() + 22);
    } else if (c.kind.option == kDan.option) {
      EXPECT_EQ(dan_file_fit(got.c_str(), c.width, c.height), kDanFileFits);
    } else {
      auto probe = movietest::probe(got);
      EXPECT_EQ(probe["width"], std::to_string(c.width));
      EXPECT_EQ(probe["height"], std::to_string(c.height));
    }
    EXPECT_TRUE(piped == made) << piped.size() << " bytes through the pipe, " << made.size() << " into a file";
  }
}

// A reader that does not read: the first signal of either kind ends the wait for it to take the file, whether the
// program waits to write (the pipe is full) or for the reader to take what the pipe holds; the run ends by the signal
// and says that the reader got no frame.
TEST_F(ProgramPipeOutputs, TheFirstSignalEndsTheWaitForTheReaderToTakeTheFile) {
  const struct {
    Kind kind;
    const char* script;
    bool full;  // the file is larger than the pipe holds
    int signal;
  } cases[] = {{kDan, "large.scr", true, SIGINT},  {kDan, "large.scr", true, SIGTERM},
               {kFlc, "large.scr", true, SIGINT},  {kAvi, "large.scr", false, SIGTERM},
               {kFlc, "three.scr", false, SIGINT}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind.option) + " " + c.script + " " + signal_name(c.signal));
    const std::string path = pipe(c.kind);
    hold_reader(path);
    start({c.kind.option, "-om", c.script});
    ASSERT_TRUE(wait_for([&] { return c.full ? unread() == capacity() : unread() > 0; })) << err_;
    const auto sent = Clock::now();
    ASSERT_EQ(kill(pid_, c.signal), 0);
    ASSERT_TRUE(wait_for_end());
    EXPECT_LT(Clock::now() - sent, std::chrono::seconds(60));
    EXPECT_TRUE(ended_by(c.signal)) << status_ << "\n" << err_;
    EXPECT_NE(err_.find(std::string("Interrupted by ") + signal_name(c.signal) + ": the reader of \"" + path +
                        "\" got only 0 of the 3 frames made so far. [OK]"),
              std::string::npos)
        << err_;
    let_reader_go();
  }
}

// A reader that is slow but steady (2 bytes every 250 ms) does not hold an interrupted run: after the first signal the
// frames made so far go to it for a few seconds at most, and the run ends by the signal, saying what the reader got.
TEST_F(ProgramPipeOutputs, TheFirstSignalEndsTheRunWithinSecondsWhateverTheReader) {
  for (const auto& c : kInterruptedRuns) {
    SCOPED_TRACE(c.kind.option);
    const std::string path = pipe(c.kind);
    start_slow_reader(path);
    start({c.kind.option, "-om", "tiny.scr"});
    ASSERT_TRUE(wait_for_message("Frame 3 of 3000 took")) << err_;
    ASSERT_TRUE(program_writes_to(path));
    const auto sent = Clock::now();
    ASSERT_EQ(kill(pid_, c.signal), 0);
    // The hand-over ends when the program lets go of the pipe's writing end (what it does after that, its leak check
    // at its end above all, takes longer the busier the machine): a few seconds after the signal, on a busy machine
    // too; the reader, at 8 bytes a second, would have gone on for minutes.
    wait_for([&] { return !program_writes_to(path); });
    EXPECT_LT(Clock::now() - sent, std::chrono::seconds(10));
    ASSERT_TRUE(wait_for_end());
    EXPECT_TRUE(ended_by(c.signal)) << status_ << "\n" << err_;
    const int made = number_after(err_, std::string("Interrupted by ") + signal_name(c.signal) + ": the reader of \"" +
                                            path + "\" got only 0 of the ");
    EXPECT_GE(made, 3) << err_;
    EXPECT_LT(made, 3000) << err_;
    EXPECT_NE(err_.find(" frames made so far. [OK]"), std::string::npos) << err_;
    for (pid_t p : readers_) kill(p, SIGKILL);
    readers_done();
  }
}

// The program's main thread waits in poll(), as it does only for a pipe's reader: the kernel's name for where it
// sleeps, or the number of the call it is in.
bool program_waits_in_poll(pid_t pid) {
  const std::string task = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/";
  std::string where;
  std::ifstream(task + "wchan") >> where;
  if (where.find("poll") != std::string::npos) return true;
  long call = -1;
  std::ifstream(task + "syscall") >> call;
#ifdef SYS_poll
  if (call == SYS_poll) return true;
#endif
  return call == SYS_ppoll;
}

// No reader opens the pipe: the run waits for one at its first frame, and the first signal ends the wait.
TEST_F(ProgramPipeOutputs, TheFirstSignalEndsTheWaitForAReader) {
  const struct {
    Kind kind;
    int signal;
  } cases[] = {{kFlc, SIGINT}, {kDan, SIGTERM}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind.option);
    const std::string path = pipe(c.kind);
    start({c.kind.option, "-om", "three.scr"});
    ASSERT_TRUE(wait_for([&] { return program_waits_in_poll(pid_); })) << err_;
    ASSERT_EQ(kill(pid_, c.signal), 0);
    ASSERT_TRUE(wait_for_end());
    EXPECT_TRUE(ended_by(c.signal)) << status_ << "\n" << err_;
    EXPECT_NE(err_.find(std::string("Interrupted by ") + signal_name(c.signal) + ": no reader opened \"" + path +
                        "\", so it got no frames. [OK]"),
              std::string::npos)
        << err_;
    EXPECT_NE(err_.find("User aborted script! [OK]"), std::string::npos) << err_;
    EXPECT_EQ(err_.find("Frame 1 of 3 took"), std::string::npos) << err_;
  }
}

// A run into a pipe interrupted while its frames are made gives its reader the frames made so far, as a whole file
// that every frame of reads, and says how many it got.
TEST_F(ProgramPipeOutputs, AnInterruptedRunGivesItsReaderTheFramesMadeSoFar) {
  for (const auto& c : kInterruptedRuns) {
    SCOPED_TRACE(c.kind.option);
    const std::string path = pipe(c.kind);
    const std::string got = here_ + "got." + c.kind.extension;
    start_copying_reader(path, got);
    start({c.kind.option, "-om", "slow.scr"});
    ASSERT_TRUE(wait_for_message("Frame 3 of 3000 took")) << err_;
    ASSERT_EQ(kill(pid_, c.signal), 0);
    ASSERT_TRUE(wait_for_end());
    EXPECT_TRUE(ended_by(c.signal)) << status_ << "\n" << err_;
    ASSERT_TRUE(readers_done());
    const int made = number_after(err_, std::string("Interrupted by ") + signal_name(c.signal) + ": the reader of \"" +
                                            path + "\" got only the ");
    EXPECT_GE(made, 3) << err_;
    EXPECT_LT(made, 3000) << err_;
    EXPECT_NE(err_.find(" frames made so far. [OK]"), std::string::npos) << err_;
    EXPECT_EQ(movietest::frame_count(got), static_cast<size_t>(made));
    if (c.kind.option == kDan.option) {
      EXPECT_EQ(dan_file_fit(got.c_str(), 96, 72), kDanFileFits);
    } else {
      EXPECT_EQ(movietest::probe(got)["nb_read_frames"], std::to_string(made));
    }
  }
}

}  // namespace
