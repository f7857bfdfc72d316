// The program ended by a fatal signal while it runs a script says so, with the script line it was running, and
// ends with the signal's usual exit status.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/app/program_run_fixture.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

class ProgramCrashReport : public ProgramRun {
 protected:
  // Runs the program unattended on the script; the status as the shell gives it, with the program's standard error
  // in err_.
  int run_status(const std::string& script_name) {
    const std::string command = "cd '" + dir_.string() + "' && SHELL=/bin/sh '" DALVENOR_PROGRAM "' -b " +
                                script_name + " 2>err.txt";
    const int status = std::system(command.c_str());
    err_ = read_text(dir_ / "err.txt");
    return status;
  }
};

// The script has the program send itself the signal from its fourth line: the report names that line.
TEST_F(ProgramCrashReport, AFatalSignalDuringAScriptNamesTheScriptLine) {
  struct Case {
    const char* signal;
    const char* headline;
    int number;
    bool sanitizer_takes_it;
  };
  const Case cases[] = {
      {"ABRT", "signal SIGABRT (abort)", 6, false},
      {"SEGV", "signal SIGSEGV (invalid memory access)", 11, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.signal);
    const std::string line = std::string("Spawn CMD /c kill -") + c.signal + " $PPID";
    script("crash.scr", "ImageSize 32 24\n" + line + "\nRender\nSaveTarga never.tga\n");
    const int status = run_status("crash.scr");
    const std::string expected = std::string("dalvenor: ends abnormally: ") + c.headline +
                                 "\ndalvenor: running: script \"" + (dir_ / "crash.scr").string() + "\" line 4: " +
                                 line + "\n";
    EXPECT_NE(err_.find(expected), std::string::npos) << err_;
    EXPECT_FALSE(std::filesystem::exists(dir_ / "never.tga"));
    if (kAddressSanitizer && c.sanitizer_takes_it) {
      EXPECT_NE(err_.find("ERROR: AddressSanitizer: SEGV"), std::string::npos) << err_;
      EXPECT_NE(status, 0);
      continue;
    }
    // The shell gives the status of a program ended by a signal as 128 and the signal's number.
    const bool by_signal = (WIFSIGNALED(status) && WTERMSIG(status) == c.number) ||
                           (WIFEXITED(status) && WEXITSTATUS(status) == 128 + c.number);
    EXPECT_TRUE(by_signal) << status;
  }
}

}  // namespace
