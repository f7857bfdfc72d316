// The operating-system calls of the engine, on POSIX.
#include "engine/host/system.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

extern char** environ;

int32_t system_run_and_wait(char* const* argv) {
  std::fflush(stdout);
  pid_t pid = 0;
  const int err = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ);
  if (err != 0) return -err;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -errno;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 1;
}

bool system_current_folder(char* out, size_t size) { return ::getcwd(out, size) != nullptr; }

bool system_change_folder(const char* path) { return ::chdir(path) == 0; }

bool system_program_folder(char* out, size_t size) {
  char path[4096];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return false;
  path[n] = 0;
  char* slash = std::strrchr(path, '/');
  if (!slash) return false;
  slash[slash == path ? 1 : 0] = 0;  // "/dalvenor" keeps the root
  if (std::strlen(path) + 1 > size) return false;
  std::memcpy(out, path, std::strlen(path) + 1);
  return true;
}

const char* system_environment(const char* name) { return std::getenv(name); }

bool system_path_exists(const char* path) {
  struct stat st;
  return ::stat(path, &st) == 0;
}

int system_path_error(const char* path) {
  struct stat st;
  if (!path) return ENOENT;
  return ::stat(path, &st) == 0 ? 0 : errno;
}

bool system_can_read(const char* path) { return path && ::access(path, R_OK) == 0; }

bool system_list_folder(const char* folder, const std::function<bool(const char* name)>& visit) {
  return system_list_folder_kinds(folder, [&](const char* name, SystemListedKind) { return visit(name); });
}

bool system_list_folder_kinds(const char* folder,
                              const std::function<bool(const char* name, SystemListedKind kind)>& visit) {
  DIR* d = ::opendir(folder && *folder ? folder : ".");
  if (!d) return false;
  while (dirent* e = ::readdir(d)) {
    SystemListedKind kind = kListedUnknown;
#ifdef _DIRENT_HAVE_D_TYPE
    if (e->d_type == DT_DIR) kind = kListedFolder;
    else if (e->d_type != DT_LNK && e->d_type != DT_UNKNOWN) kind = kListedOther;
#endif
    if (!visit(e->d_name, kind)) break;
  }
  ::closedir(d);
  return true;
}

bool system_make_folder(const char* path) { return ::mkdir(path, 0777) == 0; }

FILE* system_open_temp_file(char* name_template) {
  const int fd = ::mkostemp(name_template, O_CLOEXEC);
  if (fd < 0) return nullptr;
  FILE* file = ::fdopen(fd, "w+b");
  if (!file) {
    ::close(fd);
    ::unlink(name_template);
  }
  return file;
}

FILE* system_create_new_file(const char* path, bool* taken) {
  *taken = false;
  // O_EXCL also refuses a symbolic link of that name, wherever it leads.
  const int fd = path ? ::open(path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, S_IRUSR | S_IWUSR) : -1;
  if (fd < 0) {
    *taken = errno == EEXIST;
    return nullptr;
  }
  FILE* file = ::fdopen(fd, "w+b");
  if (!file) {
    ::close(fd);
    ::unlink(path);
  }
  return file;
}

uint32_t system_new_file_mode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666u & ~static_cast<uint32_t>(mask);
}

bool system_open_file_id(FILE* file, SystemFileId* id) {
  struct stat st {};
  if (!file || ::fstat(::fileno(file), &st) != 0) return false;
  *id = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
  return true;
}

bool system_path_is_file(const char* path, const SystemFileId& id) {
  struct stat st {};
  return path && ::lstat(path, &st) == 0 && static_cast<uint64_t>(st.st_dev) == id.device &&
         static_cast<uint64_t>(st.st_ino) == id.inode;
}

bool system_rename_file(const char* from, const char* to) { return ::rename(from, to) == 0; }

SystemFileStatus system_file_status(const char* path) {
  struct stat st {};
  if (!path || ::stat(path, &st) != 0) return {kSystemNothing, 0, 0};
  const SystemFileKind kind = S_ISREG(st.st_mode) ? kSystemRegular : S_ISDIR(st.st_mode) ? kSystemFolder : kSystemOther;
  return {kind, static_cast<uint32_t>(st.st_mode & 07777), static_cast<uint64_t>(st.st_nlink)};
}

bool system_link_target(const char* path, char* out, size_t size) {
  if (!path || std::strlen(path) >= size) return false;
  std::strcpy(out, path);
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(out, &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    char link[4096];
    const ssize_t n = ::readlink(out, link, sizeof link - 1);
    if (n < 0) return false;
    link[n] = 0;
    if (link[0] == '/') {
      if (static_cast<size_t>(n) >= size) return false;
      std::strcpy(out, link);
    } else {
      char* slash = std::strrchr(out, '/');
      const size_t folder = slash ? static_cast<size_t>(slash - out) + 1 : 0;
      if (folder + static_cast<size_t>(n) >= size) return false;
      std::memcpy(out + folder, link, static_cast<size_t>(n) + 1);
    }
  }
  return false;
}

bool system_can_write(const char* path) {
  const int fd = path ? ::open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY) : -1;
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

bool system_copy_permissions(FILE* file, uint32_t mode, const char* owner_of) {
  const int fd = ::fileno(file);
  struct stat st {};
  if (owner_of && ::stat(owner_of, &st) == 0) {
    // Only the owner's superuser may give the file away; elsewhere the group alone may still be kept.
    if (::fchown(fd, st.st_uid, st.st_gid) != 0) (void)!::fchown(fd, static_cast<uid_t>(-1), st.st_gid);
  }
  return ::fchmod(fd, static_cast<mode_t>(mode)) == 0;
}

bool system_truncate_file(FILE* file, uint64_t size) {
  return ::ftruncate(::fileno(file), static_cast<off_t>(size)) == 0;
}

bool system_remove_file(const char* path) { return ::unlink(path) == 0; }

SystemReserve system_reserve_file_room(FILE* file, uint64_t size) {
  if (size == 0) return kSystemReserveDone;
  const int fd = ::fileno(file);
  struct stat st {};
  if (::fstat(fd, &st) != 0) return kSystemReserveNoRoom;
  int err = 0;
  do {
    err = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) == 0 ? 0 : errno;
  } while (err == EINTR);
  if (err == 0) return kSystemReserveDone;
  if (err == EOPNOTSUPP || err == ENOSYS) return kSystemReserveUnsupported;
  // Some file systems keep what they could take before they ran out: cutting the file to its own length gives the
  // blocks past its end back, and changes nothing of its data.
  (void)!::ftruncate(fd, st.st_size);
  return kSystemReserveNoRoom;
}

size_t system_name_limit(const char* folder) {
  constexpr size_t kUsualNameLimit = 255;
  errno = 0;
  const long n = ::pathconf(folder && *folder ? folder : ".", _PC_NAME_MAX);
  if (n > 0) return static_cast<size_t>(n);
  return errno == 0 ? SIZE_MAX : kUsualNameLimit;  // -1 without an error: no limit
}

size_t system_path_limit() { return PATH_MAX - 1; }

namespace {
// Whether a file system of the type is one whose files the system makes as they are read (the process and kernel
// views, the control groups): its files tell no size, and it takes no new file.
bool made_by_system(long type) {
  switch (type) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC: return true;
    default: return false;
  }
}

// Whether the file at path, or the open file fd (when not -1), lies on such a file system.
bool on_file_system_made_by_system(const char* path, int fd = -1) {
  struct statfs fs {};
  const int got = fd >= 0 ? ::fstatfs(fd, &fs) : ::statfs(path, &fs);
  return got == 0 && made_by_system(static_cast<long>(fs.f_type));
}
}  // namespace

bool system_can_write_folder(const char* folder) {
  const char* at = folder && *folder ? folder : ".";
  // The effective user's rights decide, as for the files the process makes; the superuser's too, which a folder of
  // the system's own files refuses all the same.
  return ::faccessat(AT_FDCWD, at, W_OK | X_OK, AT_EACCESS) == 0 && !on_file_system_made_by_system(at);
}

namespace {
// What the status of a file at a path, or of an open one (fd not -1), tells that it is.
SystemNodeKind node_kind_of(mode_t mode, const char* path, int fd = -1) {
  if (S_ISREG(mode)) return on_file_system_made_by_system(path, fd) ? kNodeSystemMade : kNodeRegular;
  if (S_ISDIR(mode)) return kNodeFolder;
  if (S_ISFIFO(mode)) return kNodePipe;
  if (S_ISCHR(mode)) return kNodeCharDevice;
  if (S_ISBLK(mode)) return kNodeBlockDevice;
  if (S_ISSOCK(mode)) return kNodeSocket;
  return kNodeOther;
}
}  // namespace

SystemNodeKind system_node_kind(const char* path) {
  struct stat st {};
  if (!path || ::stat(path, &st) != 0) return kNodeNothing;
  return node_kind_of(st.st_mode, path);
}

FILE* system_open_regular_file(const char* path, bool for_update, SystemNodeKind* kind) {
  *kind = system_node_kind(path);
  if (*kind != kNodeRegular) return nullptr;
  const int fd = ::open(path, (for_update ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  *kind = ::fstat(fd, &st) == 0 ? node_kind_of(st.st_mode, path, fd) : kNodeOther;
  const int flags = *kind == kNodeRegular ? ::fcntl(fd, F_GETFL) : -1;
  FILE* file = flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0
                   ? ::fdopen(fd, for_update ? "r+b" : "rb")
                   : nullptr;
  if (!file) ::close(fd);
  return file;
}

FILE* system_open_unnamed_file(const char* folder) {
  int fd = folder && *folder ? ::open(folder, O_TMPFILE | O_RDWR | O_CLOEXEC, S_IRUSR | S_IWUSR) : -1;
  if (fd < 0) {
    // A file system without unnamed files: a named one, removed at once.
    const char* tmp = std::getenv("TMPDIR");
    std::string name = std::string(tmp && *tmp ? tmp : "/tmp") + "/dalvenor.XXXXXX";
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) ::unlink(name.c_str());
  }
  if (fd < 0) return nullptr;
  FILE* file = ::fdopen(fd, "w+b");
  if (!file) ::close(fd);
  return file;
}

bool system_sync_file(FILE* file) { return ::fsync(::fileno(file)) == 0 || errno == EINVAL; }

namespace {
// Low priority is this many nice steps below the normal level, as the nice command lowers a program by default.
constexpr int kLowPrioritySteps = 10;
constexpr int kLowestNice = 19;
// The level of the first caller's thread when the priority was first set: the program's normal priority.
constexpr int kNiceUnknown = INT_MIN;
int normal_nice = kNiceUnknown;
std::mutex priority_mutex;

// The nice level of a thread of this process; false when it has ended.
bool thread_nice(id_t tid, int* nice) {
  errno = 0;
  *nice = ::getpriority(PRIO_PROCESS, tid);
  return !(*nice == -1 && errno != 0);
}

// Gives each thread of the process the nice level; true when each has it. A thread started while the threads are
// listed takes its level from the thread that starts it, which may not have had the new level yet: the threads are
// listed again until one pass finds each of them at the level.
bool set_every_thread_nice(int level) {
  for (int pass = 0; pass < 4; ++pass) {
    bool changed = false, refused = false;
    const bool listed = system_list_folder("/proc/self/task", [&](const char* name) {
      char* end = nullptr;
      const long tid = std::strtol(name, &end, 10);
      int now = 0;
      if (end == name || *end != 0 || tid <= 0 || !thread_nice(static_cast<id_t>(tid), &now)) return true;
      if (now == level) return true;
      changed = true;
      if (::setpriority(PRIO_PROCESS, static_cast<id_t>(tid), level) != 0 && errno != ESRCH) refused = true;
      return !refused;
    });
    // Without the list of threads (no /proc), the calling thread alone.
    if (!listed) return ::setpriority(PRIO_PROCESS, 0, level) == 0;
    if (refused) return false;
    if (!changed) return true;
  }
  return true;
}
}  // namespace

bool system_set_low_priority(bool low) {
  std::lock_guard<std::mutex> lock(priority_mutex);
  if (normal_nice == kNiceUnknown) {
    int now = 0;
    normal_nice = thread_nice(0, &now) ? now : 0;
  }
  return set_every_thread_nice(low ? std::min(normal_nice + kLowPrioritySteps, kLowestNice) : normal_nice);
}

