// The test program's fwrite and fsync: the C library's (or a sanitizer's in front of it), after what a test armed
// for the call (file_call_hooks.h).
#include "tests/support/file_call_hooks.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

std::atomic<void (*)()> on_counted_write{nullptr};
std::atomic<int> writes_before_action{0};

std::atomic<void (*)()> on_file_call{nullptr};
std::atomic<FileCall> armed_call{FileCall::kWrite};
std::atomic<uint64_t> armed_device{0}, armed_inode{0};

// Whether the descriptor is open on the armed file.
bool is_armed_file(int descriptor) {
  struct stat st{};
  return descriptor >= 0 && fstat(descriptor, &st) == 0 && static_cast<uint64_t>(st.st_dev) == armed_device.load() &&
         static_cast<uint64_t>(st.st_ino) == armed_inode.load();
}

// Runs the action armed for the call when the call is for the armed file (once). errno is kept: the caller may look
// at it after its call.
template <typename Descriptor>
void at_file_call(FileCall call, Descriptor descriptor) {
  if (!on_file_call.load() || armed_call.load() != call) return;
  const int error_number = errno;
  const bool armed_file = is_armed_file(descriptor());
  errno = error_number;
  if (!armed_file) return;
  if (auto armed = on_file_call.exchange(nullptr)) armed();
}

template <typename Function>
Function next_of(const char* name) {
  auto next = reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
  if (!next) {
    std::fprintf(stderr, "file_call_hooks: the library's %s cannot be found\n", name);
    std::abort();
  }
  return next;
}

}  // namespace

void arm_at_write(int writes_before, void (*action)()) {
  writes_before_action.store(writes_before);
  on_counted_write.store(action);
}

bool write_armed() { return on_counted_write.load() != nullptr; }

void arm_at_file_call(FileCall call, const std::string& path, void (*action)()) {
  struct stat st{};
  if (stat(path.c_str(), &st) != 0) std::abort();  // a test arms only a file that is there
  armed_call.store(call);
  armed_device.store(static_cast<uint64_t>(st.st_dev));
  armed_inode.store(static_cast<uint64_t>(st.st_ino));
  on_file_call.store(action);
}

bool file_call_armed() { return on_file_call.load() != nullptr; }

extern "C" size_t fwrite(const void* data, size_t size, size_t count, FILE* stream) noexcept {
  using Write = size_t (*)(const void*, size_t, size_t, FILE*);
  static const auto next = next_of<Write>("fwrite");
  if (on_counted_write.load() && writes_before_action.fetch_sub(1) == 0) {
    if (auto armed = on_counted_write.exchange(nullptr)) armed();
  }
  at_file_call(FileCall::kWrite, [stream] { return stream ? fileno(stream) : -1; });
  return next(data, size, count, stream);
}

extern "C" int fsync(int descriptor) {
  using Sync = int (*)(int);
  static const auto next = next_of<Sync>("fsync");
  at_file_call(FileCall::kSync, [descriptor] { return descriptor; });
  return next(descriptor);
}
