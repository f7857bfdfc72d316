// The scheduling priority of the process's threads: low lowers each of them, those started later too, and normal
// gives each its level back where the system allows it; an ordinary user is refused that, and the threads stay low.
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/host/system.h"
#include "tests/support/child_process.h"

namespace {

// The nice level of each thread of this process, as the system shows it in /proc (the 19th field of a thread's
// stat line).
std::vector<int> thread_levels() {
  std::vector<int> levels;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream in(entry.path() / "stat");
    std::string line;
    if (!std::getline(in, line)) continue;
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 19 && fields >> field; ++i) {
      if (i == 19) levels.push_back(std::stoi(field));
    }
  }
  return levels;
}

// True when this process may raise a priority: it holds the capability for it (CAP_SYS_NICE, bit 23).
bool may_raise_priority() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("CapEff:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> 23) & 1;
  }
  return false;
}

// Makes this process an ordinary user's: no capability, and no allowance to raise a priority.
bool become_ordinary_user() {
  if (::geteuid() == 0) {
    constexpr uid_t kNobody = 65534;
    if (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
        ::setresuid(kNobody, kNobody, kNobody) != 0)
      return false;
  }
  const rlimit none{0, 0};
  return ::setrlimit(RLIMIT_NICE, &none) == 0 && !may_raise_priority();
}

bool all_at(const std::vector<int>& levels, int level) {
  return !levels.empty() && std::all_of(levels.begin(), levels.end(), [&](int l) { return l == level; });
}

// In a child process with three threads waiting (as parked render workers wait): low priority, a thread started
// then, and normal priority. Exit codes say which step went wrong.
void lower_and_raise(bool privileged) {
  if (!privileged && !become_ordinary_user()) _exit(9);
  std::mutex m;
  std::condition_variable wake;
  bool done = false;
  const auto wait_to_end = [&] {
    std::unique_lock<std::mutex> lock(m);
    wake.wait(lock, [&] { return done; });
  };
  std::vector<std::thread> threads;
  for (int i = 0; i < 3; ++i) threads.emplace_back(wait_to_end);
  const std::vector<int> before = thread_levels();
  if (before.size() != 4 || !all_at(before, before[0])) _exit(10);
  const int normal = before[0], low = std::min(normal + 10, 19);
  if (!system_set_low_priority(true)) _exit(11);
  if (!all_at(thread_levels(), low)) _exit(12);
  // A thread started by a lowered thread runs low from its start.
  std::atomic<int> late_level{-100};
  std::thread([&] { late_level = ::getpriority(PRIO_PROCESS, 0); }).join();
  if (late_level != low) _exit(13);
  if (!system_set_low_priority(true) || !all_at(thread_levels(), low)) _exit(14);
  const bool raised = system_set_low_priority(false);
  if (raised != privileged) _exit(15);
  if (!all_at(thread_levels(), privileged ? normal : low)) _exit(16);
  {
    std::lock_guard<std::mutex> lock(m);
    done = true;
  }
  wake.notify_all();
  for (std::thread& t : threads) t.join();
  _exit(0);
}

TEST(SystemPriority, LowLowersEveryThreadAndNormalGivesItsLevelBack) {
  if (!may_raise_priority()) GTEST_SKIP() << "the tests run without the capability to raise a priority";
  const ChildEnd end = run_child_process("priority_privileged", [] { lower_and_raise(true); });
  EXPECT_TRUE(WIFEXITED(end.status)) << end.err;
  EXPECT_EQ(WEXITSTATUS(end.status), 0) << end.err;
}

TEST(SystemPriority, AnOrdinaryUserIsRefusedNormalAndStaysLow) {
  const ChildEnd end = run_child_process("priority_ordinary", [] { lower_and_raise(false); });
  EXPECT_TRUE(WIFEXITED(end.status)) << end.err;
  EXPECT_EQ(WEXITSTATUS(end.status), 0) << end.err;
}

}  // namespace
