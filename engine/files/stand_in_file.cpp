// Stand-in files: made exclusively beside the file they replace, given its permissions, and put in its place.
#include "engine/files/stand_in_file.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <string>

#include "engine/core/text.h"
#include "engine/files/file_failures.h"
#include "engine/files/file_open.h"
#include "engine/host/file_handles.h"
#include "engine/host/host_block.h"
#include "engine/host/interrupt_signals.h"
#include "engine/host/writing_end.h"

namespace {

constexpr char kPartialSuffix[] = ".partial";
constexpr int32_t kMostStandInNames = 9999;
// The longest path the system takes, in bytes.
constexpr size_t kMostPathBytes = sizeof(StandInFile::temp) - 1;
// A UTF-8 character has at most three bytes after its first.
constexpr int32_t kMostContinuationBytes = 3;
// Bytes copied at a time into a file of several names.
constexpr size_t kCopyBlock = size_t{1} << 16;

bool is_continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Notes why the file failed, for its message (file_failures.h); 0.
int32_t failed_because(const char* path, const char* reason) {
  note_file_failure(path, reason);
  return 0;
}

// Notes the system's error number of the call that failed (taken at once, before anything else can change it); 0.
int32_t failed_with(const char* path, int error_number) {
  note_file_error(path, error_number, FileUse::kWrite);
  return 0;
}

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
  s->sudden_end = -1;
  s->end = -1;
  s->aside = nullptr;
  s->delivery = 0;
  s->delivered = 0;
}

// The folder part of a resolved path ("/" for the root's files).
std::string folder_of(const char* resolved) {
  const char* slash = std::strrchr(resolved, '/');
  return !slash ? "." : slash == resolved ? "/" : std::string(resolved, slash);
}

// Direct mode: the writing end of the pipe or device, and the file without a name that the new file is made in.
int32_t open_direct(StandInFile* s) {
  s->mode = kStandInDirect;
  errno = 0;
  s->end = writing_end_open(s->target, &s->delivery);
  if (s->end < 0 && s->delivery == kEndInterrupted) {
    return failed_because(s->target, (std::string("Interrupted by ") + interrupt_signal_name() +
                                      ": no reader opened it.").c_str());
  }
  if (s->end < 0) return failed_with(s->target, errno != 0 ? errno : EIO);
  // Beside it where the system allows, so that a large file does not fill a small temporary folder.
  s->file = system_open_unnamed_file(folder_of(s->target).c_str());
  if (s->file) return 1;
  failed_with(s->target, errno != 0 ? errno : EIO);
  writing_end_close(s->end);
  s->end = -1;
  s->delivery = kEndFailed;
  return 0;
}

// Only a record in direct mode holds a writing end: any other closes no descriptor, whatever its end field says.
void close_direct(StandInFile* s) {
  if (s->aside) std::fclose(s->aside);
  s->aside = nullptr;
  if (s->mode == kStandInDirect) writing_end_close(s->end);
  s->end = -1;
}

// Notes why the pipe or device did not get the whole new file of size bytes (a WritingEndResult other than
// kEndWritten), with what its reader took of it; error_number is the system's, for a failure of another kind.
void note_not_delivered(const StandInFile* s, int32_t result, int error_number, int64_t size) {
  const std::string got = format_text("%llu of its %lld bytes", static_cast<unsigned long long>(s->delivered),
                                      static_cast<long long>(size));
  switch (result) {
    case kEndReaderGone: note_file_failure(s->target, "Its reader has gone: it got " + got + "."); break;
    case kEndInterrupted:
      note_file_failure(s->target, format_text("Interrupted by %s: its reader got only %s.", interrupt_signal_name(),
                                               got.c_str()));
      break;
    case kEndStalled:
      note_file_failure(s->target, format_text("Interrupted by %s: its reader took too long and got only %s.",
                                               interrupt_signal_name(), got.c_str()));
      break;
    default: note_file_error(s->target, error_number != 0 ? error_number : EIO, FileUse::kWrite); break;
  }
}

// Copies the new file whole into the writing end. Begun after the first interrupting signal, it goes on while the
// reader takes the data (the frames made before the signal are the reader's), for a few seconds at most; begun
// before, that signal ends it. A copy that fails leaves why, with what the reader got.
int32_t deliver(StandInFile* s) {
  const int64_t finish_limit = interrupt_signal() != 0 ? writing_end_finish_limit() : kEndNotFinishing;
  int32_t r = kEndFailed;
  const HostBlock<uint8_t> block(kCopyBlock);
  if (!block.ok()) note_file_out_of_memory(s->target);
  const int64_t size = s->aside ? open_file_size(s->aside) : -1;
  errno = 0;
  if (block.ok() && size >= 0 && std::fseek(s->aside, 0, SEEK_SET) == 0) {
    r = kEndWritten;
    size_t got = 0;
    while (r == kEndWritten && (got = std::fread(block.data(), 1, block.size(), s->aside)) > 0) {
      r = writing_end_write(s->end, block.data(), got, finish_limit, &s->delivered);
    }
    if (r == kEndWritten && std::ferror(s->aside)) r = kEndFailed;
    // Only a reader that took every byte got the file.
    if (r == kEndWritten) r = writing_end_drain(s->end, finish_limit, &s->delivered);
    if (r != kEndWritten) note_not_delivered(s, r, errno, size);
  } else if (block.ok()) {
    note_file_error(s->target, errno != 0 ? errno : EIO, FileUse::kWrite);
  }
  s->delivery = r;
  close_direct(s);
  return r == kEndWritten ? 1 : 0;
}

// The stand-in's name goes in the target's folder, so that the rename stays on one file system. Its room: the
// longest name the folder's file system takes, and no more than what the whole path leaves.
size_t folder_length(const StandInFile* s) {
  const char* slash = std::strrchr(s->target, '/');
  return slash ? static_cast<size_t>(slash - s->target) + 1 : 0;
}

size_t name_room(const StandInFile* s, size_t folder_len) {
  std::string folder(s->target, folder_len);
  const size_t limit = system_name_limit(folder.c_str());
  const size_t path_room = kMostPathBytes > folder_len ? kMostPathBytes - folder_len : 0;
  return limit < path_room ? limit : path_room;
}

// How many of name's first bytes fit in room bytes without splitting a UTF-8 character.
size_t whole_characters(const char* name, size_t room) {
  const size_t n = std::strlen(name);
  if (room >= n) return n;
  size_t cut = room;
  for (int32_t back = 0; back < kMostContinuationBytes && cut > 0 && is_continuation_byte(name[cut]); ++back) --cut;
  return cut;
}

// Writes into s->temp the folder followed by prefix, the target's name (cut at its end when the whole would not fit
// in room bytes) and suffix; false when not one byte of the name would be left.
bool name_around(StandInFile* s, size_t folder_len, size_t room, const char* prefix, const char* suffix) {
  const char* name = s->target + folder_len;
  const size_t added = std::strlen(prefix) + std::strlen(suffix);
  if (room <= added) return false;
  const size_t kept = whole_characters(name, room - added);
  if (kept == 0) return false;
  const int n = std::snprintf(s->temp, sizeof s->temp, "%.*s%s%.*s%s", static_cast<int>(folder_len), s->target, prefix,
                              static_cast<int>(kept), name, suffix);
  return n > 0 && static_cast<size_t>(n) < sizeof s->temp;
}

// The k-th of the short names taken when the usual ones do not fit: the target's name cut to leave room for "~<k>"
// (for "<k>" alone when only that fits); false when not even that fits.
bool short_name(StandInFile* s, size_t folder_len, size_t room, int32_t k) {
  char tag[16];
  std::snprintf(tag, sizeof tag, "~%d", k);
  const char* suffix = std::strlen(tag) < room ? tag : std::strlen(tag) - 1 <= room ? tag + 1 : nullptr;
  if (!suffix) return false;
  const char* name = s->target + folder_len;
  const size_t kept = whole_characters(name, room - std::strlen(suffix));
  const int n = std::snprintf(s->temp, sizeof s->temp, "%.*s%.*s%s", static_cast<int>(folder_len), s->target,
                              static_cast<int>(kept), name, suffix);
  return n > 0 && static_cast<size_t>(n) < sizeof s->temp;
}

// Creates the first short name that nothing has.
FILE* open_short(StandInFile* s, size_t folder_len, size_t room) {
  for (int32_t k = 1; k <= kMostStandInNames && short_name(s, folder_len, room, k); ++k) {
    bool taken = false;
    if (FILE* f = system_create_new_file(s->temp, &taken)) return f;
    if (!taken) return nullptr;
  }
  return nullptr;
}

// Takes the identity of the file made; 1, or 0 when the system cannot tell it.
int32_t take_identity(StandInFile* s, FILE* f) {
  s->made = f && system_open_file_id(f, &s->id) ? 1 : 0;
  return s->made;
}

// ".<name>.XXXXXX" (the name cut to fit), else a short name. Nobody would want a picture's or a landscape's part: a
// sudden end removes it, and it is registered for that before a second interrupting signal can end the program.
FILE* open_hidden(StandInFile* s) {
  const size_t folder_len = folder_length(s), room = name_room(s, folder_len);
  const bool usual = name_around(s, folder_len, room, ".", ".XXXXXX");
  const SuddenEndHold making;
  FILE* f = usual ? system_open_temp_file(s->temp) : open_short(s, folder_len, room);
  if (take_identity(s, f)) s->sudden_end = remove_on_sudden_end(s->temp, s->id.device, s->id.inode);
  return f;
}

// "<name>.partial", or the first of "<name>.2.partial", "<name>.3.partial", ... that nothing has (the name cut to
// fit), else a short name.
FILE* open_partial(StandInFile* s) {
  const size_t folder_len = folder_length(s), room = name_room(s, folder_len);
  for (int32_t k = 1; k <= kMostStandInNames; ++k) {
    char suffix[32];
    if (k == 1) {
      std::snprintf(suffix, sizeof suffix, "%s", kPartialSuffix);
    } else {
      std::snprintf(suffix, sizeof suffix, ".%d%s", k, kPartialSuffix);
    }
    if (!name_around(s, folder_len, room, "", suffix)) return open_short(s, folder_len, room);
    bool taken = false;
    if (FILE* f = system_create_new_file(s->temp, &taken)) return f;
    if (!taken) return nullptr;
  }
  return nullptr;
}

// Copies count bytes from offset on of in to the same offset of out; 1 done.
int32_t copy_range(FILE* in, FILE* out, int64_t offset, int64_t count) {
  if (count <= 0) return 1;
  const long at = static_cast<long>(offset);
  if (std::fseek(in, at, SEEK_SET) != 0 || std::fseek(out, at, SEEK_SET) != 0) return 0;
  const HostBlock<uint8_t> block(kCopyBlock);
  if (!block.ok()) {
    errno = ENOMEM;  // the reason the caller gives
    return 0;
  }
  while (count > 0) {
    const size_t want = static_cast<size_t>(count < static_cast<int64_t>(block.size()) ? count : block.size());
    if (std::fread(block.data(), 1, want, in) != want) return 0;
    if (std::fwrite(block.data(), 1, want, out) != want) return 0;
    count -= static_cast<int64_t>(want);
  }
  return std::fflush(out) == 0 ? 1 : 0;
}

// Makes sure of the room for the new data (new_size bytes) in the target (old_size bytes) before a byte of the old
// data changes: the blocks are reserved where the file system can, and the new data past the old end are written
// and synced first. 1 when the room is had; 0 leaves the target byte for byte as it was.
int32_t make_room(FILE* in, FILE* out, int64_t old_size, int64_t new_size) {
  if (system_reserve_file_room(out, static_cast<uint64_t>(new_size)) == kSystemReserveNoRoom) return 0;
  if (new_size <= old_size) return 1;
  if (copy_range(in, out, old_size, new_size - old_size) == 1 && system_sync_file(out)) return 1;
  std::fflush(out);
  system_truncate_file(out, static_cast<uint64_t>(old_size));
  return 0;
}

void forget_sudden_end(StandInFile* s) {
  keep_on_sudden_end(s->sudden_end);
  s->sudden_end = -1;
}

// Copies the complete stand-in (open as in) into the target in place, once the room for it is sure; 1 done. 0 leaves
// the stand-in as it was.
int32_t copy_into_target(FILE* in, StandInFile* s) {
  FILE* out = std::fopen(s->target, "r+b");
  if (!out) return 0;
  // Each write reaches the file at once, so that nothing held back is written after the file was cut back.
  std::setvbuf(out, nullptr, _IONBF, 0);
  const int64_t old_size = open_file_size(out), new_size = open_file_size(in);
  // The stand-in is registered for removal at a sudden end once the copy is whole, inside the hold below, where
  // nothing may wait or fail: its registration is taken now (a working file, or a hidden stand-in whose making found
  // none free, has none yet). The registration holds a path of any length the system takes, as the stand-in's is.
  static_assert(sizeof s->temp <= kSuddenEndPathBytes);
  const int32_t reserved = s->sudden_end < 0 ? reserve_sudden_end() : -1;
  int32_t ok = 0;
  {
    // From the first byte written into the target to the last change of its size, a second interrupting signal
    // waits: ended in between, every name of the file would keep part of the old data and part of the new. The wait
    // is short: the copy is file work that goes on by itself, into room already had.
    const SuddenEndHold whole;
    ok = old_size >= 0 && new_size >= 0 ? make_room(in, out, old_size, new_size) : 0;
    if (ok && copy_range(in, out, 0, old_size < new_size ? old_size : new_size) != 1) ok = 0;
    // The old data beyond the new end go; the size is cut only once the new data are all in place.
    if (ok && new_size < old_size && !system_truncate_file(out, static_cast<uint64_t>(new_size))) ok = 0;
    // The target holds the new data whole: the stand-in (an animation's working file too) is only a second copy of
    // them, which a second signal, held off until here, removes as it ends the program.
    if (ok && reserved >= 0 && register_for_sudden_end(reserved, s->temp, s->id.device, s->id.inode)) {
      s->sudden_end = reserved;
    }
  }
  if (ok && !system_sync_file(out)) ok = 0;
  if (std::fclose(out) != 0) ok = 0;
  // The registration taken here ends with the stand-in's removal after a whole copy. A copy that failed leaves the
  // stand-in, which then holds the only whole copy of the new data: its registration ends now.
  if (reserved >= 0 && !(ok && s->sudden_end == reserved)) {
    keep_on_sudden_end(reserved);
    s->sudden_end = -1;
  }
  return ok;
}

// Removes the stand-in when its name still leads to the file this record made.
void remove_own(StandInFile* s) {
  if (s->made && s->temp[0] && system_path_is_file(s->temp, s->id)) system_remove_file(s->temp);
  s->made = 0;
  forget_sudden_end(s);
}

}  // namespace

namespace {
int32_t open_stand_in(StandInFile* s, const char* path, int32_t naming) {
  forget_file_failure(path);
  char resolved[sizeof s->target];
  if (!resolve_path(path, resolved, sizeof resolved)) {
    return failed_because(path, "The name is too long for the system.");
  }
  // A symbolic link is written through: the end of its chain is the file to replace.
  if (!system_link_target(resolved, s->target, sizeof s->target)) {
    return failed_because(path, "Its symbolic links lead round in a loop, or to a name too long for the system.");
  }
  const size_t n = std::strlen(s->target);
  if (n == 0 || s->target[n - 1] == '/') return failed_because(path, "It names a folder, not a file.");
  const SystemFileStatus status = system_file_status(s->target);
  if (naming == kStandInHidden && status.kind == kSystemFolder) {
    return failed_because(path, not_a_file_reason(NotAFile::kFolder));
  }
  // A file the system makes as it is read (under /proc) is no file to write a picture into, nor to stand beside.
  if (status.kind == kSystemRegular && system_node_kind(s->target) == kNodeSystemMade) {
    return failed_because(path, not_a_file_reason(NotAFile::kMadeBySystem));
  }
  // A file this process could not open for writing is never replaced. A pipe or a device is not opened to find that
  // out (a pipe's reader would take the probe's close for the end of its input): opening it to write into it tells.
  if (status.kind == kSystemRegular && !system_can_write(s->target)) {
    return failed_because(path, "You may not write to this file; it stays as it was.");
  }
  // A device or a pipe cannot be replaced, only written to.
  if (status.kind == kSystemOther) return open_direct(s);
  make_folders(s->target);
  errno = 0;
  FILE* f = naming == kStandInPartial ? open_partial(s) : open_hidden(s);
  if (!f) {
    const int error_number = errno;
    s->temp[0] = 0;
    // Every name tried was taken, or none fits: the system said nothing of it.
    return error_number != 0 && error_number != EEXIST
               ? failed_with(s->target, error_number)
               : failed_because(s->target, "No name for the file that stands in for it while it is written is free.");
  }
  s->file = f;
  // A hidden stand-in's identity was taken as it was made.
  if (naming == kStandInPartial) take_identity(s, f);
  if (!s->made) {
    failed_with(s->target, errno != 0 ? errno : EIO);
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
}  // namespace

// Each failure leaves why, for the message that reports it (file_failures.h).
int32_t stand_in_open(StandInFile* s, const char* path, int32_t naming) {
  if (!s) return 0;
  clear(s);
  if (!path || !*path) return 0;
  try {
    return open_stand_in(s, path, naming);
  } catch (const std::bad_alloc&) {
    // Memory ran out for a name on the way: nothing made stays.
    stand_in_discard(s);
    note_file_out_of_memory(path);
    return 0;
  }
}

int32_t stand_in_write_protected(const char* path) {
  char resolved[sizeof StandInFile::target], target[sizeof StandInFile::target];
  if (!path || !*path || !resolve_path(path, resolved, sizeof resolved)) return 0;
  if (!system_link_target(resolved, target, sizeof target)) return 0;
  return system_file_status(target).kind == kSystemRegular && !system_can_write(target) ? 1 : 0;
}

int32_t stand_in_close(StandInFile* s) {
  if (!s || !s->file) return 0;
  errno = 0;
  int32_t ok = std::fflush(s->file) == 0 && !std::ferror(s->file) ? 1 : 0;
  int error_number = ok ? 0 : errno;
  if (s->mode == kStandInDirect) {
    // The file without a name stays open for the copy: closed, it would be gone.
    s->aside = s->file;
    s->file = nullptr;
    if (!ok) failed_with(s->target, error_number != 0 ? error_number : EIO);
    return ok;
  }
  if (ok && !system_sync_file(s->file)) {
    ok = 0;
    error_number = errno;
  }
  if (std::fclose(s->file) != 0 && ok) {
    ok = 0;
    error_number = errno;
  }
  s->file = nullptr;
  // A write that failed before was noted where it failed; this note says why the data did not reach the disk.
  if (!ok) failed_with(s->target, error_number != 0 ? error_number : EIO);
  return ok;
}

int32_t stand_in_place(StandInFile* s) {
  if (!s || s->file) return 0;
  if (s->mode == kStandInDirect) return deliver(s);
  if (!s->made || !s->temp[0] || !system_path_is_file(s->temp, s->id)) return 0;
  if (s->mode == kStandInCopy) {
    FILE* in = std::fopen(s->temp, "rb");
    if (!in) return failed_with(s->target, errno != 0 ? errno : EIO);
    errno = 0;
    const int32_t ok = copy_into_target(in, s);
    const int error_number = errno;
    std::fclose(in);
    if (!ok) return failed_with(s->target, error_number != 0 ? error_number : ENOSPC);
    remove_own(s);
  } else if (!system_rename_file(s->temp, s->target)) {
    return failed_with(s->target, errno != 0 ? errno : EIO);
  }
  s->made = 0;
  s->temp[0] = 0;
  forget_sudden_end(s);
  return 1;
}

int32_t stand_in_reader_gone(const StandInFile* s) {
  return s && s->mode == kStandInDirect && writing_end_reader_gone(s->end) ? 1 : 0;
}

void stand_in_discard(StandInFile* s) {
  if (!s) return;
  if (s->file) std::fclose(s->file);
  s->file = nullptr;
  close_direct(s);
  remove_own(s);
  s->temp[0] = 0;
}

void stand_in_keep(StandInFile* s) {
  if (!s) return;
  if (s->file) std::fclose(s->file);
  s->file = nullptr;
  close_direct(s);
  s->made = 0;
  forget_sudden_end(s);
}
