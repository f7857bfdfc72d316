// The working file of an animation: its name beside the target, and the copy that a continued animation starts from.
#include "engine/files/working_file.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/files/file_open.h"

namespace {
constexpr char kWorkingSuffix[] = ".partial";
}  // namespace

int32_t working_file_path(const char* target, char* out, size_t out_size) {
  if (!target || !out || out_size == 0) return 0;
  out[0] = 0;
  const size_t n = resolve_path(target, out, out_size);
  if (n == 0 || n + sizeof kWorkingSuffix > out_size) {
    out[0] = 0;
    return 0;
  }
  std::memcpy(out + n, kWorkingSuffix, sizeof kWorkingSuffix);
  return 1;
}

int32_t working_file_copy(const char* from, const char* to) {
  FILE* in = open_file(from, "rb");
  if (!in) return kWorkingCopyReadFailed;
  FILE* out = open_file(to, "wb");
  if (!out) {
    std::fclose(in);
    return kWorkingCopyWriteFailed;
  }
  int32_t result = kWorkingCopyDone;
  std::vector<uint8_t> block(size_t{1} << 16);
  size_t got = 0;
  while (result == kWorkingCopyDone && (got = std::fread(block.data(), 1, block.size(), in)) > 0) {
    if (std::fwrite(block.data(), 1, got, out) != got) result = kWorkingCopyWriteFailed;
  }
  if (result == kWorkingCopyDone && std::ferror(in)) result = kWorkingCopyReadFailed;
  std::fclose(in);
  if (std::fclose(out) != 0 && result == kWorkingCopyDone) result = kWorkingCopyWriteFailed;
  if (result != kWorkingCopyDone) remove_file(to);
  return result;
}
