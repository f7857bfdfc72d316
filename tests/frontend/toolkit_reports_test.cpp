// The desktop's reports of the toolkit's faults, each made by a small program with the same report code in a
// child process: an assertion of the toolkit, a fatal GLib message, an exception leaving an event handler.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/text_file.h"

namespace {

#ifdef DALVENOR_TOOLKIT_PROBE

struct ProbeEnd {
  int status = 0;
  std::string err;
};

ProbeEnd run_probe(const std::string& fault) {
  const std::filesystem::path err_path =
      std::filesystem::temp_directory_path() / ("toolkit_probe_" + std::to_string(::getpid()) + ".err");
  const std::string command = "'" DALVENOR_TOOLKIT_PROBE "' " + fault + " 2>'" + err_path.string() + "'";
  ProbeEnd end;
  end.status = std::system(command.c_str());
  end.err = read_text_file(err_path);
  std::filesystem::remove(err_path);
  return end;
}

// The shell gives a program ended by a signal as 128 and the signal's number, or passes the signal on.
bool ended_by_signal(int status) {
  return WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) > 128);
}

// The assertion is printed in the toolkit's own form with what runs, and the program goes on as the toolkit's
// check does.
TEST(ToolkitReports, AnAssertionIsPrintedWithWhatRunsAndTheProgramGoesOn) {
  const ProbeEnd end = run_probe("assertion");
  EXPECT_TRUE(WIFEXITED(end.status) && WEXITSTATUS(end.status) == 0) << end.status << "\n" << end.err;
  const size_t at = end.err.find("dalvenor: toolkit assertion: ");
  ASSERT_NE(at, std::string::npos) << end.err;
  const std::string line = end.err.substr(at, end.err.find('\n', at) - at);
  EXPECT_NE(line.find("toolkit_probe.cpp("), std::string::npos) << line;
  EXPECT_NE(line.find("): assert \"argc < 0\" failed in "), std::string::npos) << line;
  EXPECT_NE(line.find("(): the probe's assertion"), std::string::npos) << line;
  EXPECT_NE(end.err.find(line + "\ndalvenor: running: command 1160 (x 3, y 4) from panel \"Light\"; script "
                                "\"/home/me/a.scr\" line 7: Render\nwent on after the assertion\n"),
            std::string::npos)
      << end.err;
}

// GLib prints its message as before; the report of the end follows, once.
TEST(ToolkitReports, AFatalGlibMessageIsReportedBeforeTheEnd) {
  const ProbeEnd end = run_probe("glib");
  EXPECT_TRUE(ended_by_signal(end.status)) << end.status << "\n" << end.err;
  EXPECT_NE(end.err.find("Probe-ERROR **"), std::string::npos) << end.err;
  EXPECT_NE(end.err.find("dalvenor: ends abnormally: fatal GLib message (Probe): the probe's fatal message\n"
                         "dalvenor: running: command 1160 (x 3, y 4) from panel \"Light\"\n"),
            std::string::npos)
      << end.err;
  EXPECT_EQ(end.err.find("signal SIG"), std::string::npos) << end.err;
}

// An exception leaving an event handler ends the program by abort, named with what ran where it was thrown.
TEST(ToolkitReports, AnExceptionLeavingAnEventHandlerIsNamedWithWhatRan) {
  const ProbeEnd end = run_probe("event");
  EXPECT_TRUE(ended_by_signal(end.status)) << end.status << "\n" << end.err;
  EXPECT_NE(end.err.find("dalvenor: ends abnormally: exception in an event handler: std::runtime_error: "
                         "\"thrown by an event handler\"\n"
                         "dalvenor: running where the exception was thrown: command 1201 (x 5, y 6) from panel "
                         "\"Sky\"\n"),
            std::string::npos)
      << end.err;
  EXPECT_EQ(end.err.find("signal SIG"), std::string::npos) << end.err;
}

#endif

}  // namespace
