// The system host, and the choice of the host in force.
#include "engine/host/system_host.h"

#include "engine/host/interrupt_signals.h"
#include "engine/host/memory_give_back.h"
#include "engine/host/memory_pages.h"
#include "engine/host/system.h"

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace {
// How long the opener of a file is watched for an immediate failure.
constexpr int kOpenerFailureWaitMs = 1000;
Host* current_host = nullptr;
Host* default_host = nullptr;

SystemHost& system_host() {
  static SystemHost host;
  return host;
}

// The text without the blanks that centre it, and with its line breaks as blanks.
std::string one_line(const char* s) {
  std::string t = s ? s : "";
  for (char& c : t)
    if (c == '\n' || c == '\r') c = ' ';
  const size_t first = t.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return t.substr(first, t.find_last_not_of(' ') - first + 1);
}
}  // namespace

Host& host() {
  if (current_host) return *current_host;
  if (default_host) return *default_host;
  return system_host();
}
void set_host(Host* h) { current_host = h; }
void set_default_host(Host* h) { default_host = h; }

int SystemHost::ask_yes_no(const char* message, const char* button1, const char* button2, bool,
                           int unattended_answer) {
  const int answer = button2 && unattended_answer == 0 ? 0 : 1;
  std::fprintf(stderr, "%s [%s]\n", one_line(message).c_str(), one_line(answer ? button1 : button2).c_str());
  return answer;
}

int SystemHost::ask_value(const char* message, const char* button1, const char*, int32_t* value, bool) {
  std::fprintf(stderr, "%s [%s] %d\n", one_line(message).c_str(), one_line(button1).c_str(), value ? *value : 0);
  return 1;
}

void SystemHost::echo_line(const char* text) {
  const std::string line = one_line(text);
  if (line.empty() || line == last_line_) return;
  last_line_ = line;
  std::fprintf(stderr, "%s\n", line.c_str());
}

uint32_t SystemHost::tick_count() {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  return static_cast<uint32_t>(static_cast<uint64_t>(ms));  // wraps at 32 bits
}

void SystemHost::sleep_ms(int32_t ms) {
  if (ms <= 0) return;
  // The first interrupting signal ends the sleep: its descriptor becomes readable then and stays so.
  const int stop = interrupt_stop_descriptor();
  if (stop < 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return;
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    pollfd fd{stop, POLLIN, 0};
    const int ready = poll(&fd, 1, static_cast<int>(left.count()));
    if (ready > 0) return;  // a signal came
    if (ready < 0 && errno != EINTR) {
      std::this_thread::sleep_for(left);
      return;
    }
  }
}

void SystemHost::pointer_position(int32_t* x, int32_t* y) {
  if (x) *x = 0;
  if (y) *y = 0;
}

int32_t SystemHost::set_engine_priority(int32_t low) { return system_set_low_priority(low != 0) ? 1 : 0; }

int SystemHost::open_with_program(const char* path) {
  if (!path || !*path) return -1;
  // The desktop's opener. It fails at once when it finds no program for the file; otherwise it may run as long as
  // the program it started, so it is waited for only briefly.
  char opener[] = "xdg-open";
  std::string file = path;
  char* argv[] = {opener, file.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) != 0) return 0;
  for (int waited = 0; waited < kOpenerFailureWaitMs; waited += 20) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 1 : -1;
    if (done < 0) return 1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Still running: a thread of its own waits for it, so that it never stays behind as a defunct process.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return 1;
}

void* SystemHost::alloc_zeroed(size_t size) {
  // Large blocks (grids and frame buffers) come straight from the system, zero-filled and on huge pages where it
  // has them: the allocator would otherwise clear memory it takes back from its own free room. A block refused is
  // asked for again once what is kept for speed was given back.
  for (bool retry = false;; retry = true) {
    if (size >= kLargeBlockBytes) {
      if (void* block = take_large_block(size)) return block;
    }
    if (void* block = std::calloc(size ? size : 1, 1)) return block;
    if (retry || !give_back_kept_memory()) return nullptr;
  }
}

void SystemHost::free_block(void* block) {
  if (!give_back_large_block(block)) std::free(block);
}
