// The program's priority as a script sets it: "SetPriorityLow" lowers each of its threads (the engine's and the render
// workers'), "SetPriorityNormal" gives each its level back, or, for an ordinary user whom the system refuses that,
// says so while the run goes on at low priority. An outside program the script starts reads the levels of the
// program's threads from /proc.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ui/programs.h"
#include "tests/app/program_run_fixture.h"

namespace {

// Writes the nice level of each thread of the process $1 (the 19th field of its stat line) into the file $2.
constexpr char kProbe[] =
    "pid=$1 out=$2\n"
    "for t in /proc/$pid/task/*; do read -r s < \"$t/stat\"; s=${s##*) }; set -- $s; echo \"${17}\"; done > \"$out\"\n";

// A render at normal priority (the render workers start then), one at low priority and one at normal again, with
// the levels of the threads read after the second and after the third.
constexpr char kScript[] =
    "ImageSize 320 240\nAutoSaveOff\nRender\nSetPriorityLow\nRender\nSpawn CMD /c sh probe.sh $PPID low.txt\n"
    "SetPriorityNormal\nRender\nSpawn CMD /c sh probe.sh $PPID normal.txt\n";

// The run with four render workers, through the command prefix given (which may drop the privilege to raise a
// priority).
constexpr char kEnv[] = "SHELL=/bin/sh DALVENOR_RENDER_WORKERS=4 ";

class ProgramPriority : public ProgramRun {
 protected:
  void SetUp() override {
    ProgramRun::SetUp();
    std::ofstream(dir_ / "probe.sh") << kProbe;
    script("priority.scr", kScript);
  }
  std::vector<int> levels(const char* name) {
    std::vector<int> out;
    std::istringstream in(read_text(dir_ / name));
    for (int level; in >> level;) out.push_back(level);
    return out;
  }
  // The level the program starts at: this process's, which it inherits.
  static int start_level() {
    std::ifstream in("/proc/self/stat");
    std::string line;
    std::getline(in, line);
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 19 && fields >> field; ++i) {
      if (i == 19) return std::stoi(field);
    }
    return 0;
  }
  static bool may_raise_priority() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind("CapEff:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> 23) & 1;
    }
    return false;
  }
  static bool has_tool(const char* name) {
    return std::system(("command -v " + std::string(name) + " >/dev/null").c_str()) == 0;
  }
  static bool all_at(const std::vector<int>& levels, int level) {
    return std::all_of(levels.begin(), levels.end(), [&](int l) { return l == level; });
  }
};

TEST_F(ProgramPriority, LowLowersEveryThreadAndNormalGivesItsLevelBack) {
  if (!may_raise_priority()) GTEST_SKIP() << "the tests run without the capability to raise a priority";
  const int normal = start_level(), low = std::min(normal + 10, 19);
  EXPECT_EQ(run_program(DALVENOR_PROGRAM, kEnv, "-b priority.scr"), 0) << err_;
  const std::vector<int> lowered = levels("low.txt"), raised = levels("normal.txt");
  EXPECT_GE(lowered.size(), 4u);  // the engine's thread and three render workers at least
  EXPECT_TRUE(all_at(lowered, low)) << read_text(dir_ / "low.txt");
  EXPECT_GE(raised.size(), 4u);
  EXPECT_TRUE(all_at(raised, normal)) << read_text(dir_ / "normal.txt");
  EXPECT_EQ(err_.find(kPriorityNotRaised), std::string::npos) << err_;
}

// The system lets an ordinary user lower a priority but not raise it again: normal priority is refused with a
// message, the threads stay low, and the run goes on and succeeds (its pictures are as they would be).
TEST_F(ProgramPriority, AnOrdinaryUserIsToldThatNormalPriorityCannotComeBack) {
  if (!has_tool("prlimit") || (::geteuid() == 0 && !has_tool("setpriv")))
    GTEST_SKIP() << "prlimit or setpriv missing";
  // No allowance to raise a priority, and for the superuser no capability to.
  std::string prefix = std::string(kEnv) + "prlimit --nice=0:0 ";
  if (::geteuid() == 0) prefix += "setpriv --inh-caps=-sys_nice --bounding-set=-sys_nice ";
  const int low = std::min(start_level() + 10, 19);
  EXPECT_EQ(run_program(DALVENOR_PROGRAM, prefix, "-b priority.scr"), 0) << err_;
  const std::vector<int> lowered = levels("low.txt"), kept = levels("normal.txt");
  EXPECT_GE(lowered.size(), 4u);
  EXPECT_TRUE(all_at(lowered, low)) << read_text(dir_ / "low.txt");
  EXPECT_GE(kept.size(), 4u);
  EXPECT_TRUE(all_at(kept, low)) << read_text(dir_ / "normal.txt");
  EXPECT_NE(err_.find(std::string(kPriorityNotRaised) + " [OK]"), std::string::npos) << err_;
}

}  // namespace
