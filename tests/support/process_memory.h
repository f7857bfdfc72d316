// The process's own memory figures, as the system reports them in /proc/self/status.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace memtest {

// A value of /proc/self/status in kilobytes ("VmHWM": the peak resident memory, "VmRSS": what it holds); -1 when
// it cannot be read.
inline long status_kb(const char* name) {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  long kb = -1;
  const size_t n = std::strlen(name);
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, name, n) == 0 && line[n] == ':') kb = std::atol(line + n + 1);
  std::fclose(f);
  return kb;
}

}  // namespace memtest
