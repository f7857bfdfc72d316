// Stand-in files: made exclusively beside the file they replace, given its permissions, and put in its place.
#include "engine/files/stand_in_file.h"

#include <cstring>

#include "engine/files/file_open.h"

namespace {

constexpr char kPartialSuffix[] = ".partial";
constexpr int32_t kMostPartialNames = 9999;

// Creates every folder named before a "/" of a resolved path; failures (exists, root) are ignored.
void make_folders(const char* resolved) {
  char work[4096];
  const size_t n = std::strlen(resolved);
  if (n >= sizeof work) return;
  for (size_t i = 1; i < n; ++i) {
    if (resolved[i] != '/') continue;
    std::memcpy(work, resolved, i);
    work[i] = 0;
    system_make_folder(work);
  }
}

void clear(StandInFile* s) {
  s->file = nullptr;
  s->mode = kStandInRename;
  s->made = 0;
  s->id = SystemFileId{};
  s->target[0] = 0;
  s->temp[0] = 0;
}

// ".<name>.XXXXXX" in the target's folder, so that the rename stays on one file system.
FILE* open_hidden(StandInFile* s) {
  const char* slash = std::strrchr(s->target, '/');
  const size_t folder_len = slash ? static_cast<size_t>(slash - s->target) + 1 : 0;
  const char* name = s->target + folder_len;
  if (folder_len + 1 + std::strlen(name) + 8 > sizeof s->temp) return nullptr;
  std::memcpy(s->temp, s->target, folder_len);
  std::snprintf(s->temp + folder_len, sizeof s->temp - folder_len, ".%s.XXXXXX", name);
  return system_open_temp_file(s->temp);
}

// "<target>.partial", or the first of "<target>.2.partial", "<target>.3.partial", ... that nothing has.
FILE* open_partial(StandInFile* s) {
  for (int32_t k = 1; k <= kMostPartialNames; ++k) {
    const int n = k == 1 ? std::snprintf(s->temp, sizeof s->temp, "%s%s", s->target, kPartialSuffix)
                         : std::snprintf(s->temp, sizeof s->temp, "%s.%d%s", s->target, k, kPartialSuffix);
    if (n < 0 || static_cast<size_t>(n) >= sizeof s->temp) return nullptr;
    bool taken = false;
    if (FILE* f = system_create_new_file(s->temp, &taken)) return f;
    if (!taken) return nullptr;
  }
  return nullptr;
}

// Copies the complete stand-in into the target in place; 1 done.
int32_t copy_into_target(FILE* in, const char* target) {
  FILE* out = std::fopen(target, "r+b");
  if (!out) return 0;
  int32_t ok = 1;
  uint8_t block[65536];
  size_t got = 0;
  uint64_t total = 0;
  while (ok && (got = std::fread(block, 1, sizeof block, in)) > 0) {
    if (std::fwrite(block, 1, got, out) != got) ok = 0;
    total += got;
  }
  if (std::ferror(in)) ok = 0;
  if (std::fflush(out) != 0) ok = 0;
  // The old data beyond the new end go; the size is cut only once the new data are all in place.
  if (ok && !system_truncate_file(out, total)) ok = 0;
  if (ok && !system_sync_file(out)) ok = 0;
  if (std::fclose(out) != 0) ok = 0;
  return ok;
}

// Removes the stand-in when its name still leads to the file this record made.
void remove_own(StandInFile* s) {
  if (s->made && s->temp[0] && system_path_is_file(s->temp, s->id)) system_remove_file(s->temp);
  s->made = 0;
}

}  // namespace

int32_t stand_in_open(StandInFile* s, const char* path, int32_t naming) {
  if (!s) return 0;
  clear(s);
  if (!path || !*path) return 0;
  char resolved[sizeof s->target];
  if (!resolve_path(path, resolved, sizeof resolved)) return 0;
  // A symbolic link is written through: the end of its chain is the file to replace.
  if (!system_link_target(resolved, s->target, sizeof s->target)) return 0;
  const size_t n = std::strlen(s->target);
  if (n == 0 || s->target[n - 1] == '/') return 0;
  const SystemFileStatus status = system_file_status(s->target);
  if (naming == kStandInHidden) {
    if (status.kind == kSystemFolder) return 0;
    if (status.kind != kSystemNothing && !system_can_write(s->target)) return 0;
  }
  if (status.kind == kSystemOther) {
    // A device or a pipe cannot be replaced, only written to.
    s->mode = kStandInDirect;
    s->file = std::fopen(s->target, "w+b");
    return s->file ? 1 : 0;
  }
  make_folders(s->target);
  FILE* f = naming == kStandInPartial ? open_partial(s) : open_hidden(s);
  if (!f) {
    s->temp[0] = 0;
    return 0;
  }
  s->file = f;
  s->made = system_open_file_id(f, &s->id) ? 1 : 0;
  if (!s->made) {
    std::fclose(f);
    s->file = nullptr;
    system_remove_file(s->temp);
    s->temp[0] = 0;
    return 0;
  }
  // The stand-in is private until here; it now takes the permissions (and owner) of the file it replaces, or those
  // of a new file, before anything is written into it.
  if (status.kind == kSystemRegular) {
    system_copy_permissions(f, status.mode, s->target);
    if (status.links > 1) s->mode = kStandInCopy;
  } else {
    system_copy_permissions(f, system_new_file_mode(), nullptr);
  }
  return 1;
}

int32_t stand_in_close(StandInFile* s) {
  if (!s || !s->file) return 0;
  int32_t ok = std::fflush(s->file) == 0 && !std::ferror(s->file) ? 1 : 0;
  if (ok && !system_sync_file(s->file)) ok = 0;
  if (std::fclose(s->file) != 0) ok = 0;
  s->file = nullptr;
  return ok;
}

int32_t stand_in_place(StandInFile* s) {
  if (!s || s->file) return 0;
  if (s->mode == kStandInDirect) return 1;
  if (!s->made || !s->temp[0] || !system_path_is_file(s->temp, s->id)) return 0;
  if (s->mode == kStandInCopy) {
    FILE* in = std::fopen(s->temp, "rb");
    if (!in) return 0;
    const int32_t ok = copy_into_target(in, s->target);
    std::fclose(in);
    if (!ok) return 0;
    remove_own(s);
  } else if (!system_rename_file(s->temp, s->target)) {
    return 0;
  }
  s->made = 0;
  s->temp[0] = 0;
  return 1;
}

void stand_in_discard(StandInFile* s) {
  if (!s) return;
  if (s->file) std::fclose(s->file);
  s->file = nullptr;
  remove_own(s);
  s->temp[0] = 0;
}

void stand_in_keep(StandInFile* s) {
  if (!s) return;
  if (s->file) std::fclose(s->file);
  s->file = nullptr;
  s->made = 0;
}
