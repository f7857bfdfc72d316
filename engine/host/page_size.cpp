// The system's page size, on POSIX.
#include "engine/host/page_size.h"

#include <unistd.h>

size_t system_page_bytes() {
  static const size_t page = [] {
    constexpr size_t kUsualPage = 4096;
    const long bytes = sysconf(_SC_PAGESIZE);
    return bytes > 0 ? static_cast<size_t>(bytes) : kUsualPage;
  }();
  return page;
}
