#include <dirent.h>
#include <fcntl.h>
#include <sys/select.h>
#include <iconv.h>
#include <langinfo.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <clocale>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ctime>
#include <memory>
#include <optional>
#include <vector>

#include "Morvane_Error.h"
#include "Morvane_FileName.h"
#include "Morvane_Platform.h"

extern char** environ;

namespace morvane::platform {

namespace {

// argv[0] as main received it (it lives as long as the process), for
// ExecutablePath when the system cannot tell.
const char* g_argv0 = nullptr;

// Named temporary files of this process, for the signal handler to remove:
// a slot's name is complete before the slot is marked in use, so the
// handler never sees half a name.  The generator has at most two at once.
struct TTempSlot {
  volatile sig_atomic_t FInUse;
  char FPath[PATH_MAX];
};
TTempSlot g_temp_slots[4];

// The signals whose default action ends the process and that can come
// from outside at any time: the process removes its named temporary files
// before it ends by one of them.  Left alone: SIGKILL and SIGSTOP (they
// cannot be caught), SIGPIPE (ignored: a write error instead), and the
// signals of a fault of the program itself (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGTRAP, SIGSYS, SIGABRT), which the sanitizers report.
constexpr int kEndingSignals[] = {
    SIGHUP,  SIGINT,    SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
    SIGPROF, SIGXCPU,   SIGXFSZ,
#ifdef SIGIO
    SIGIO,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

// The ending signals, the real-time ones included (their default action
// ends the process too).
const sigset_t& EndingSignals() {
  static const sigset_t set = [] {
    sigset_t s;
    sigemptyset(&s);
    for (int signal : kEndingSignals) sigaddset(&s, signal);
#ifdef SIGRTMIN
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) sigaddset(&s, signal);
#endif
    return s;
  }();
  return set;
}

// Async-signal-safe: unlink, sigaction, getpid and raise only.
void RemoveTempsAndEnd(int signal, siginfo_t* info, void*) {
  // The file-size limit reached by a write of the process's own: the
  // kernel sends SIGXFSZ as if from the process itself, and the write then
  // fails with EFBIG, which the run reports as a write error.
  if (signal == SIGXFSZ && info && info->si_code == SI_USER && info->si_pid == getpid()) return;
  for (TTempSlot& slot : g_temp_slots)
    if (slot.FInUse) unlink(slot.FPath);
  // The signal is blocked until the handler returns; it then ends the
  // process as it would have without the handler.
  struct sigaction fallback = {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  raise(signal);
}

// Keeps the ending signals waiting while a temporary file is named, renamed
// or removed, so that the handler never runs halfway through.
class TSignalsHeld {
 public:
  TSignalsHeld() { sigprocmask(SIG_BLOCK, &EndingSignals(), &FBefore); }
  ~TSignalsHeld() { sigprocmask(SIG_SETMASK, &FBefore, nullptr); }
  TSignalsHeld(const TSignalsHeld&) = delete;
  TSignalsHeld& operator=(const TSignalsHeld&) = delete;

 private:
  sigset_t FBefore;
};

// Called with the signals held.
void RegisterTemp(const std::string& path) {
  if (path.size() >= PATH_MAX) return;
  for (TTempSlot& slot : g_temp_slots) {
    if (!slot.FInUse) {
      std::memcpy(slot.FPath, path.c_str(), path.size() + 1);
      slot.FInUse = 1;
      return;
    }
  }
}

// Called with the signals held.
void UnregisterTemp(const std::string& path) {
  for (TTempSlot& slot : g_temp_slots)
    if (slot.FInUse && path == slot.FPath) slot.FInUse = 0;
}

// `path` when it names an executable regular file.
bool IsExecutableFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The absolute, link-free form of an existing `path`; empty (with errno)
// when there is none.
std::string RealPath(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), &std::free);
  return real ? std::string(real.get()) : std::string();
}

}  // namespace

std::string ExecutablePath() {
  // The system's word: the link /proc/self/exe.
  std::string why_not_proc;
  for (size_t size = PATH_MAX;; size *= 4) {
    std::string path(size, '\0');
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    if (n < 0) {
      why_not_proc = std::strerror(errno);
      break;
    }
    if (static_cast<size_t>(n) < size) {
      path.resize(static_cast<size_t>(n));
      if (!path.empty() && path[0] == '/') return path;
      why_not_proc = "no absolute path";
      break;
    }
    if (size > (1u << 20)) {
      why_not_proc = std::strerror(ENAMETOOLONG);
      break;
    }
  }

  // Else argv[0]: a path when it holds a slash, else a name along PATH.
  const std::string arg0 = g_argv0 ? g_argv0 : "";
  std::string why_not_arg0 = "not found along PATH";
  if (arg0.empty()) {
    why_not_arg0 = "empty";
  } else if (arg0.find('/') != std::string::npos) {
    std::string real = RealPath(arg0);
    if (!real.empty()) return real;
    why_not_arg0 = std::strerror(errno);
  } else if (const char* search = std::getenv("PATH")) {
    std::string_view rest = search;
    for (;;) {
      const size_t colon = rest.find(':');
      // An empty entry is the current folder.
      const std::string_view entry = rest.substr(0, colon);
      const std::string folder = entry.empty() ? std::string(".") : std::string(entry);
      const std::string candidate = folder + "/" + arg0;
      if (IsExecutableFile(candidate)) {
        std::string real = RealPath(candidate);
        if (!real.empty()) return real;
        why_not_arg0 = std::strerror(errno);
        break;
      }
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  throw Error("%s", "cannot locate the running executable (/proc/self/exe: " + why_not_proc +
                        "; argv[0] \"" + arg0 + "\": " + why_not_arg0 + ")");
}

std::string_view OriginalExecutableName() { return "Morvane"; }

bool FileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string WhyNoFile(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return std::strerror(errno);
  return S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "";
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

namespace {
std::string FollowLinks(const std::string& target, TIoWhat what = TIoWhat::Write);
std::string FolderOf(const std::string& path);

// The name that writing `path` comes to: links followed, the folder's
// absolute, link-free form and the file name.
std::string WrittenAt(const std::string& path) {
  std::string followed;
  try {
    followed = FollowLinks(path);
  } catch (const Error&) {
    return path;
  }
  std::string folder = RealPath(FolderOf(followed));
  if (folder.empty()) return ExpandFileName(followed);
  if (folder.back() != '/') folder += '/';
  return folder.append(ExtractFileName(followed));
}
}  // namespace

bool SamePlace(const std::string& a, const std::string& b) {
  return SameFile(a, b) || WrittenAt(a) == WrittenAt(b);
}

bool LeadsToUnnamedFile(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return false;
  if (st.st_nlink == 0) return true;
  try {
    return !SameFile(path, FollowLinks(path));
  } catch (const Error&) {
    return false;  // a loop of links cannot lead anywhere: the write reports it
  }
}

bool LeadsToDeviceName(const std::string& path) {
  auto device = [](const std::string& name) {
    return name.starts_with("/dev/") || name.starts_with("/proc/");
  };
  std::string at = ExpandFileName(path);
  // A loop of links ends somewhere: 40 links, as the system follows.
  for (int links = 0; links < 40; ++links) {
    const std::string folder = RealPath(FolderOf(at));
    if (device(at) || device(folder + "/")) return true;
    struct stat st;
    if (lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return false;
    std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1, '\0');
    const ssize_t n = readlink(at.c_str(), target.data(), target.size());
    if (n < 0) return false;
    target.resize(static_cast<size_t>(n));
    at = target.starts_with('/') ? target : (folder.empty() ? FolderOf(at) : folder) + "/" + target;
  }
  return false;
}

void TouchFile(const std::string& path) {
  if (utimensat(AT_FDCWD, path.c_str(), nullptr, 0) != 0)
    ThrowIoError(path, TIoWhat::SetTime, errno);
}

void CreateFolders(const std::string& folder) {
  if (folder.empty() || DirectoryExists(folder)) return;
  // The folders from the top down; each one that is there already is fine.
  for (size_t at = folder.find_first_not_of('/'); at != std::string::npos;) {
    const size_t end = folder.find('/', at);
    const std::string upTo = folder.substr(0, end);
    if (mkdir(upTo.c_str(), 0777) != 0 && !(errno == EEXIST && DirectoryExists(upTo)))
      ThrowIoError(upTo, TIoWhat::CreateFolder, errno);
    at = end == std::string::npos ? end : folder.find_first_not_of('/', end);
  }
}

std::string ExpandFileName(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  std::unique_ptr<char, decltype(&std::free)> cwd(getcwd(nullptr, 0), &std::free);
  if (!cwd) return path;
  std::string result = cwd.get();
  if (result.back() != '/') result += '/';
  return result + path;
}

namespace {

// Refuses a file of this kind, which is neither read nor replaced.
[[noreturn]] void RefuseNotRegular(const std::string& path, TIoWhat what, mode_t mode) {
  if (S_ISDIR(mode)) ThrowIoError(path, what, EISDIR);
  ThrowIoError(path, what,
               TOwnWhy{S_ISFIFO(mode)   ? TOwnReason::NotRegularFifo
                       : S_ISCHR(mode)  ? TOwnReason::NotRegularCharDevice
                       : S_ISBLK(mode)  ? TOwnReason::NotRegularBlockDevice
                       : S_ISSOCK(mode) ? TOwnReason::NotRegularSocket
                                        : TOwnReason::NotRegularSpecial});
}

// Opens a regular file for reading and gives its size.  Anything else is
// refused: looked at before it is opened (a device is not even opened),
// opened without waiting (a FIFO without writer would block the open) and
// looked at again once open (it may have been replaced meanwhile).  Returns
// -1 when `missingIsNothing` and nothing is at `path`.
int OpenForReading(const std::string& path, size_t& size, bool missingIsNothing = false) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    if (missingIsNothing && (errno == ENOENT || errno == ENOTDIR)) return -1;
    ThrowIoError(path, TIoWhat::Open, errno);
  }
  if (!S_ISREG(st.st_mode)) RefuseNotRegular(path, TIoWhat::Read, st.st_mode);
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    if (missingIsNothing && errno == ENOENT) return -1;
    ThrowIoError(path, TIoWhat::Open, errno);
  }
  if (fstat(fd, &st) != 0) {
    const int err = errno;
    close(fd);
    ThrowIoError(path, TIoWhat::Read, err);
  }
  if (!S_ISREG(st.st_mode)) {
    close(fd);
    RefuseNotRegular(path, TIoWhat::Read, st.st_mode);
  }
  // Reads wait as usual from here on.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  size = static_cast<size_t>(st.st_size);
  return fd;
}

// The rest of the open regular file `fd` of `size` bytes, kept in `memory`.
std::pmr::string ReadOpen(int fd, size_t size, const std::string& path,
                          std::pmr::memory_resource* memory) {
  // Straight into the string, sized for the file as it is now (one byte
  // more, so that its end needs no second buffer); should it grow meanwhile,
  // the string grows with it.
  std::pmr::string data(size + 1, '\0', memory);
  size_t used = 0;
  for (;;) {
    if (used == data.size()) data.resize(data.size() * 2);
    const ssize_t n = read(fd, data.data() + used, data.size() - used);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      close(fd);
      ThrowIoError(path, TIoWhat::Read, err);
    }
    used += static_cast<size_t>(n);
  }
  close(fd);
  data.resize(used);
  return data;
}

}  // namespace

std::pmr::string ReadFile(const std::string& path, std::pmr::memory_resource* memory) {
  size_t size;
  const int fd = OpenForReading(path, size);
  return ReadOpen(fd, size, path, memory);
}

TInputFile::TInputFile(const std::string& path) : FPath(path) {
  size_t size;
  FHandle = OpenForReading(path, size);
}

TInputFile::~TInputFile() { close(static_cast<int>(FHandle)); }

size_t TInputFile::Read(char* buffer, size_t size) {
  size_t used = 0;
  while (used < size) {
    const ssize_t n = read(static_cast<int>(FHandle), buffer + used, size - used);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowIoError(FPath, TIoWhat::Read, errno);
    }
    used += static_cast<size_t>(n);
  }
  return used;
}

std::optional<std::pmr::string> ReadFileIfAny(const std::string& path,
                                              std::pmr::memory_resource* memory) {
  size_t size;
  const int fd = OpenForReading(path, size, true);
  if (fd < 0) return std::nullopt;
  return ReadOpen(fd, size, path, memory);
}

namespace {

std::string FolderOf(const std::string& path) {
  const std::string_view folder = ExtractFilePath(path);
  return folder.empty() ? std::string(".") : std::string(folder);
}

// Why the link `link` (lstat in `st`) is not followed, or empty when it
// may be.  The system's own rule for links in shared folders (Linux's
// protected_symlinks), applied here because links are followed by this
// code: in a sticky, world-writable folder such as /tmp, only a link of
// the folder's owner or of the user who follows it is followed, so that no
// other user can point a file of the run at a file of this user's.
TOwnWhy WhyNotFollowed(const std::string& link, const struct stat& st) {
  struct stat folder;
  if (stat(FolderOf(link).c_str(), &folder) != 0) return {};
  if (!(folder.st_mode & S_ISVTX) || !(folder.st_mode & S_IWOTH)) return {};
  if (st.st_uid == folder.st_uid || st.st_uid == geteuid()) return {};
  return {TOwnReason::LinkOfOtherUser, std::to_string(st.st_uid)};
}

// Where a write to `target` goes: symbolic links followed, so that writing
// through a link replaces the file it names instead of the link itself.  A
// link to a name that does not exist yet gives that name (and its folder
// must exist).  Raises Error naming `target` (with `what`) for a loop of
// links, and for a link that another user may have planted (see
// WhyNotFollowed).
std::string FollowLinks(const std::string& target, TIoWhat what) {
  std::string path = target;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    if (TOwnWhy why = WhyNotFollowed(path, st); why.FReason != TOwnReason::None) {
      if (path != target) why.FPath = path;
      ThrowIoError(target, what, why);
    }
    std::string link(PATH_MAX, '\0');
    const ssize_t n = readlink(path.c_str(), link.data(), link.size());
    if (n <= 0) return path;
    link.resize(static_cast<size_t>(n));
    path = link[0] == '/' ? link : std::string(ExtractFilePath(path)) + link;
  }
  ThrowIoError(target, what, ELOOP);
}

// Raises Error naming `target` when something other than a regular file is
// at `path` (the target with links followed); fills `st` when anything is.
bool RegularOrNothing(const std::string& path, const std::string& target, struct stat& st) {
  if (stat(path.c_str(), &st) != 0) return false;
  if (!S_ISREG(st.st_mode)) RefuseNotRegular(target, TIoWhat::Write, st.st_mode);
  return true;
}

// A name for a temporary file beside `path` with `suffix` (the six X of
// mkostemp, or six characters chosen here): ".NAME.XXXXXX", where NAME is
// cut at the end when the whole would be longer than the system's limit
// for one name, so that it is never longer than `path`'s own name then.
std::string TempName(const std::string& path, std::string_view suffix) {
  std::string_view name = ExtractFileName(path);
  const size_t added = 2 + suffix.size();
  if (name.size() + added > NAME_MAX) name = name.substr(0, name.size() - added);
  std::string temp(ExtractFilePath(path));
  return temp.append(".").append(name).append(".").append(suffix);
}

// Six characters for a temporary name that no other run picks at the same
// time.
std::string RandomSuffix() {
  static unsigned counter = 0;
  unsigned long long seed = static_cast<unsigned long long>(getpid()) * 0x9E3779B97F4A7C15ull ^
                            static_cast<unsigned long long>(time(nullptr)) ^
                            reinterpret_cast<uintptr_t>(&counter) ^
                            (++counter * 0xBF58476D1CE4E5B9ull);
  std::string suffix(6, 'a');
  constexpr std::string_view kLetters =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (char& c : suffix) {
    seed ^= seed >> 29;
    seed *= 0x94D049BB133111EBull;
    c = kLetters[(seed >> 32) % kLetters.size()];
  }
  return suffix;
}

#ifdef O_TMPFILE
// Gives the unnamed file `fd` the name `name`; 0 or -1 with errno.
int LinkUnnamed(int fd, const std::string& name) {
  if (linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
  if (errno == EEXIST) return -1;
  // Without the right to link a descriptor directly: through /proc.
  const std::string proc = "/proc/self/fd/" + std::to_string(fd);
  return linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
}
#endif

}  // namespace

std::FILE* CreateTempBeside(const std::string& target, std::string& tempPath) {
  const std::string path = FollowLinks(target);
  struct stat earlier;
  const bool hasEarlier = RegularOrNothing(path, target, earlier);

  int fd = -1;
  tempPath.clear();
#ifdef O_TMPFILE
  // An unnamed file, which vanishes with the process whatever ends it.  It
  // needs a name later, which is given through /proc/self/fd when the
  // system does not allow it directly; without /proc, a named file.
  if (access("/proc/self/fd", X_OK) == 0 || geteuid() == 0) {
    fd = open(FolderOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
      ThrowIoError(target, TIoWhat::Write, errno);
  }
#endif
  if (fd < 0) {
    // A named file beside the target, removed by the signal handler should
    // the process be ended meanwhile.
    TSignalsHeld held;
    std::string name = TempName(path, "XXXXXX");
    fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) ThrowIoError(target, TIoWhat::Write, errno);
    RegisterTemp(name);
    tempPath = std::move(name);
    if (!hasEarlier) {
      // mkostemp makes the file private; give it what a new file gets.
      const mode_t mask = umask(0);
      umask(mask);
      fchmod(fd, 0666 & ~mask);
    }
  }
  if (hasEarlier) {
    // The earlier file's owner and group where allowed (root, or a group of
    // ours), then its permission bits without setuid, setgid and sticky.
    // Failing that, the file stays as created: harmless, keep going.
    if (fchown(fd, earlier.st_uid, earlier.st_gid) != 0 && fchown(fd, -1, earlier.st_gid) != 0) {
    }
    fchmod(fd, earlier.st_mode & 0777);
  }
  std::FILE* file = fdopen(fd, "wb");
  if (!file) {
    const int err = errno;
    close(fd);
    if (!tempPath.empty()) DiscardTempFile(nullptr, tempPath);
    ThrowIoError(target, TIoWhat::Write, err);
  }
  return file;
}

void CommitTempFile(std::FILE* file, const std::string& tempPath, const std::string& target,
                    bool sync) {
  const int fd = fileno(file);
  int err = 0;
  std::string reason;
  if (std::fflush(file) != 0 || (sync && fsync(fd) != 0)) err = errno;
  std::string path;
  if (!err) {
    try {
      path = FollowLinks(target);
      struct stat st;
      RegularOrNothing(path, target, st);  // nothing else came in its place
    } catch (const Error& e) {
      reason = e.Reason();
    }
  }

  if (tempPath.empty()) {
#ifdef O_TMPFILE
    if (!err && reason.empty()) {
      TSignalsHeld held;
      // The target's own name when it is free; else a temporary name, at
      // once renamed over the target (the signals wait meanwhile).
      if (LinkUnnamed(fd, path) == 0) {
        // In place, and no other name ever existed.
      } else if (errno != EEXIST) {
        err = errno;
      } else {
        std::string name;
        int linked = -1;
        for (int tries = 0; tries < 100; ++tries) {
          name = TempName(path, RandomSuffix());
          linked = LinkUnnamed(fd, name);
          if (linked == 0 || errno != EEXIST) break;
        }
        if (linked != 0) {
          err = errno;
        } else if (rename(name.c_str(), path.c_str()) != 0) {
          err = errno;
          unlink(name.c_str());
        }
      }
    }
#endif
    if (std::fclose(file) != 0 && !err && reason.empty()) err = errno;
  } else {
    if (std::fclose(file) != 0 && !err) err = errno;
    TSignalsHeld held;
    if (!err && reason.empty() && rename(tempPath.c_str(), path.c_str()) != 0) err = errno;
    if (err || !reason.empty()) unlink(tempPath.c_str());
    UnregisterTemp(tempPath);
  }
  if (!reason.empty()) ThrowIoError(target, TIoWhat::Write, reason);
  if (err) ThrowIoError(target, TIoWhat::Write, err);
}

void DiscardTempFile(std::FILE* file, const std::string& tempPath) {
  if (file) std::fclose(file);
  if (tempPath.empty()) return;
  TSignalsHeld held;
  unlink(tempPath.c_str());
  UnregisterTemp(tempPath);
}

void RemoveFileQuietly(const std::string& path) { unlink(path.c_str()); }

void RefusePlantedLinks(const std::string& path) { FollowLinks(path, TIoWhat::Open); }

TFolderLock::TFolderLock(const std::string& target, const TLockWait& wait) {
  std::string folder;
  try {
    folder = FolderOf(FollowLinks(target));
  } catch (const Error&) {
    return;  // a loop of links: the write reports it
  }
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return;  // nowhere to write: the write says so
    ThrowIoError(target, TIoWhat::LockFolder, errno);
  }
  // Tried again and again rather than waited for, so that the wait can be
  // told about and given up.
  timespec start;
  clock_gettime(CLOCK_MONOTONIC, &start);
  bool told = false;
  long pauseNs = 1000000;
  try {
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EINTR) continue;
      if (errno != EWOULDBLOCK) ThrowIoError(target, TIoWhat::LockFolder, errno);
      timespec now;
      clock_gettime(CLOCK_MONOTONIC, &now);
      const long waitedMs =
          (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
      if (!told && waitedMs >= wait.FTellAfterMs) {
        told = true;
        if (wait.FWaiting) wait.FWaiting();
      }
      if (waitedMs >= wait.FGiveUpAfterMs)
        ThrowIoError(target, TIoWhat::LockFolder,
                     TOwnWhy{TOwnReason::LockHeld, std::to_string(wait.FGiveUpAfterMs / 1000)});
      const timespec pause = {0, pauseNs};
      nanosleep(&pause, nullptr);
      pauseNs = std::min(pauseNs * 2, 20000000L);
    }
  } catch (...) {
    close(fd);
    throw;
  }
  FHandle = fd;
}

TFolderLock::~TFolderLock() {
  if (FHandle >= 0) close(static_cast<int>(FHandle));  // closing releases the lock
}

// --- Memory --------------------------------------------------------------

void* AllocatePages(size_t size, bool populate) {
  void* pages = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (pages == MAP_FAILED) return nullptr;
#ifdef MADV_HUGEPAGE
  madvise(pages, size, MADV_HUGEPAGE);
#endif
#ifdef MADV_POPULATE_WRITE
  if (populate) madvise(pages, size, MADV_POPULATE_WRITE);  // one call instead of a fault per page
#else
  (void)populate;
#endif
  return pages;
}

void FreePages(void* pages, size_t size) { munmap(pages, size); }

// --- Other programs ------------------------------------------------------

namespace {

// The ending signal that came while a program ran; 0 when none did.
volatile sig_atomic_t g_ending_signal = 0;
// Set when a child ended, to wake the wait for output.
volatile sig_atomic_t g_child_ended = 0;

void NoteEndingSignal(int signal) {
  if (!g_ending_signal) g_ending_signal = signal;
}
void NoteChild(int) { g_child_ended = 1; }

// While a program runs: the ending signals (those left to their default
// action or to RemoveTempsAndEnd) are held, and only noted when they come
// during the wait for the program's output, so that the program's group is
// ended and its folder removed in the ordinary course of the code; then
// the signal is delivered again as it came.
class TSignalsNoted {
 public:
  TSignalsNoted() {
    g_ending_signal = 0;
    g_child_ended = 0;
    sigset_t held = EndingSignals();
    sigaddset(&held, SIGCHLD);
    sigprocmask(SIG_BLOCK, &held, &FBefore);
    struct sigaction note = {};
    note.sa_handler = NoteEndingSignal;
    sigfillset(&note.sa_mask);
    for (int signal = 1; signal < NSIG; ++signal) {
      if (!sigismember(&EndingSignals(), signal)) continue;
      struct sigaction before;
      if (sigaction(signal, nullptr, &before) != 0) continue;
      const bool ours = (before.sa_flags & SA_SIGINFO) && before.sa_sigaction == RemoveTempsAndEnd;
      if (!ours && ((before.sa_flags & SA_SIGINFO) || before.sa_handler != SIG_DFL)) continue;
      FSaved.push_back({signal, before});
      sigaction(signal, &note, nullptr);
    }
    struct sigaction child = {};
    child.sa_handler = NoteChild;
    sigfillset(&child.sa_mask);
    sigaction(SIGCHLD, &child, &FChildBefore);
    // The mask the wait runs with: the signals noted, the rest as before.
    FWaitMask = FBefore;
    for (const TSaved& saved : FSaved) sigdelset(&FWaitMask, saved.FSignal);
    sigdelset(&FWaitMask, SIGCHLD);
  }
  // The handlers as they were; a signal noted meanwhile is delivered again
  // and ends the process (through RemoveTempsAndEnd where that was set).
  ~TSignalsNoted() {
    for (const TSaved& saved : FSaved) sigaction(saved.FSignal, &saved.FAction, nullptr);
    sigaction(SIGCHLD, &FChildBefore, nullptr);
    if (g_ending_signal) raise(g_ending_signal);
    sigprocmask(SIG_SETMASK, &FBefore, nullptr);
  }
  TSignalsNoted(const TSignalsNoted&) = delete;
  TSignalsNoted& operator=(const TSignalsNoted&) = delete;

  const sigset_t& WaitMask() const { return FWaitMask; }

 private:
  struct TSaved {
    int FSignal;
    struct sigaction FAction;
  };
  std::vector<TSaved> FSaved;
  struct sigaction FChildBefore;
  sigset_t FBefore;
  sigset_t FWaitMask;
};

// A folder of the run's own under the temporary folder, held open from
// its making to its removal.
class TPrivateFolder {
 public:
  // Makes the folder; on failure Fail() says why (the base folder is
  // Base()) and Fd() is -1.
  explicit TPrivateFolder(const std::string& prefix) {
    const char* tmpdir = std::getenv("TMPDIR");
    FBase = tmpdir && *tmpdir ? tmpdir : "/tmp";
    FBaseFd = open(FBase.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (FBaseFd < 0) {
      if (errno == ENOTDIR)
        FFailure = TRunFailure::TempNotFolder;
      else
        Failed(TRunFailure::TempUnusable, errno);
      return;
    }
    struct stat base;
    if (fstat(FBaseFd, &base) != 0) {
      Failed(TRunFailure::TempUnusable, errno);
      return;
    }
    // Where others may rename what is in it, the folder could be swapped
    // for a link between its making and its use: a folder of another user
    // (root aside), or one that anybody may write, without the sticky bit.
    if (!(base.st_mode & S_ISVTX) &&
        ((base.st_mode & S_IWOTH) || (base.st_uid != geteuid() && base.st_uid != 0))) {
      FFailure = base.st_mode & S_IWOTH ? TRunFailure::TempOthersWrite : TRunFailure::TempOtherUser;
      return;
    }
    for (int tries = 0; tries < 100; ++tries) {
      std::string name = prefix + RandomSuffix();
      if (mkdirat(FBaseFd, name.c_str(), 0700) != 0) {
        if (errno == EEXIST) continue;
        Failed(TRunFailure::TempCannotMake, errno);
        return;
      }
      FName = std::move(name);
      break;
    }
    if (FName.empty()) {
      Failed(TRunFailure::TempCannotMake, EEXIST);
      return;
    }
    FFd = openat(FBaseFd, FName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st;
    if (FFd < 0 || fstat(FFd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid() ||
        (st.st_mode & 077) != 0) {
      FFailure = TRunFailure::TempSwapped;
      FMade = FName;
      if (FFd >= 0) close(FFd);
      FFd = -1;
      FName.clear();  // not ours to remove
      return;
    }
    FDevice = st.st_dev;
    FInode = st.st_ino;
  }

  // Removes the folder and everything in it, when the name in the base
  // folder still names it.
  ~TPrivateFolder() {
    if (FFd >= 0) {
      EmptyFolder(FFd);
      struct stat st;
      if (fstatat(FBaseFd, FName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode) &&
          st.st_dev == FDevice && st.st_ino == FInode)
        unlinkat(FBaseFd, FName.c_str(), AT_REMOVEDIR);
      close(FFd);
    }
    if (FBaseFd >= 0) close(FBaseFd);
  }
  TPrivateFolder(const TPrivateFolder&) = delete;
  TPrivateFolder& operator=(const TPrivateFolder&) = delete;

  int Fd() const { return FFd; }
  std::string Path() const { return FBase + "/" + FName; }
  // Why it was not made: the reason, the folder it was to be made in,
  // the system's words, and the folder made there (TempSwapped).
  void Why(TProgramRun& run) const {
    run.FFailure = FFailure;
    run.FPath = FBase;
    run.FReason = FReason;
    run.FName = FMade;
  }

 private:
  void Failed(TRunFailure failure, int err) {
    FFailure = failure;
    FReason = std::strerror(err);
  }
  // Removes what is in the folder `fd`, folders within it too, never
  // following a link.
  static void EmptyFolder(int fd) {
    const int listed = dup(fd);
    if (listed < 0) return;
    DIR* dir = fdopendir(listed);
    if (!dir) {
      close(listed);
      return;
    }
    rewinddir(dir);
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) {
      const std::string_view name = entry->d_name;
      if (name != "." && name != "..") names.emplace_back(name);
    }
    closedir(dir);
    for (const std::string& name : names) {
      if (unlinkat(fd, name.c_str(), 0) == 0 || errno != EISDIR) continue;
      const int inner = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (inner < 0) continue;
      EmptyFolder(inner);
      close(inner);
      unlinkat(fd, name.c_str(), AT_REMOVEDIR);
    }
  }

  std::string FBase;
  std::string FName;
  TRunFailure FFailure = TRunFailure::None;
  std::string FReason;
  std::string FMade;
  int FBaseFd = -1;
  int FFd = -1;
  dev_t FDevice = 0;
  ino_t FInode = 0;
};

double Now() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace

TProgramRun RunProgram(const TProgramSpec& spec) {
  TProgramRun run;
  // From here to the end, an ending signal only ends the process once the
  // program's group is ended and the folder removed (the destructors below,
  // in this order: the folder, then the signals).
  TSignalsNoted signals;
  std::optional<TPrivateFolder> folder;
  if (!spec.FTempFolderPrefix.empty()) {
    folder.emplace(spec.FTempFolderPrefix);
    if (folder->Fd() < 0) {
      run.FNoFolder = true;
      folder->Why(run);
      return run;
    }
  }
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
    run.FFailure = TRunFailure::SystemReason;
    run.FReason = std::strerror(errno);
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (folder) posix_spawn_file_actions_addfchdir_np(&actions, folder->Fd());
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // A process group of its own (what the terminal sends to ours does not
  // reach it; we end it), every signal at its default and none held.
  posix_spawnattr_setpgroup(&attributes, 0);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  sigdelset(&all, SIGKILL);
  sigdelset(&all, SIGSTOP);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  std::vector<char*> argv;
  for (const std::string& arg : spec.FArgs) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  const int failed = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(pipeEnds[1]);
  if (failed != 0) {
    close(pipeEnds[0]);
    run.FFailure = failed == ENOENT ? TRunFailure::NotFound : TRunFailure::SystemReason;
    if (failed != ENOENT) run.FReason = std::strerror(failed);
    return run;
  }
  run.FStarted = true;

  // Its output as it comes, until it ends (or its group holds the pipe no
  // more), the time limit passes or an ending signal comes.
  TLineCutter lines(spec.FLine);
  const double deadline = spec.FTimeLimit ? Now() + spec.FTimeLimit : 0;
  bool open = true;
  int status = 0;
  bool reaped = false;
  char buffer[65536];
  for (;;) {
    if (g_ending_signal) break;
    if (g_child_ended || !open) {
      g_child_ended = 0;
      siginfo_t info = {};
      if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
          info.si_pid == pid)
        break;
    }
    timespec wait = {1, 0};
    if (deadline) {
      const double left = deadline - Now();
      if (left <= 0) {
        run.FTimedOut = true;
        break;
      }
      if (left < 1) wait = {0, static_cast<long>(left * 1e9)};
    }
    fd_set readable;
    FD_ZERO(&readable);
    if (open) FD_SET(pipeEnds[0], &readable);
    const int ready =
        pselect(open ? pipeEnds[0] + 1 : 0, &readable, nullptr, nullptr, &wait, &signals.WaitMask());
    if (ready <= 0 || !open) continue;
    const ssize_t n = read(pipeEnds[0], buffer, sizeof buffer);
    if (n > 0)
      lines.Add(buffer, static_cast<size_t>(n));
    else if (n == 0 || errno != EINTR)
      open = false;
  }
  // What is still in the pipe, without waiting for more.
  if (open && !run.FTimedOut && !g_ending_signal) {
    fcntl(pipeEnds[0], F_SETFL, fcntl(pipeEnds[0], F_GETFL) | O_NONBLOCK);
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
      lines.Add(buffer, static_cast<size_t>(n));
  }
  close(pipeEnds[0]);
  lines.End();
  // The whole group ended: at the limit, on a signal, and whatever the
  // program left running (its leader, a zombie until reaped, keeps the
  // group's number).
  kill(-pid, SIGKILL);
  while (!reaped) {
    if (waitpid(pid, &status, 0) == pid) reaped = true;
    else if (errno != EINTR) break;
  }
  if (WIFSIGNALED(status) && !run.FTimedOut && !g_ending_signal)
    run.FSignal = WTERMSIG(status);
  else if (WIFEXITED(status))
    run.FStatus = WEXITSTATUS(status);
  return run;
}

// --- Console -------------------------------------------------------------

namespace {

iconv_t g_to_console = reinterpret_cast<iconv_t>(-1);

// Character sets that pass our UTF-8 texts through unchanged.
bool IsPassThrough(std::string_view codeset) {
  std::string cs = AnsiLowerCase(codeset);
  return cs.empty() || cs == "utf-8" || cs == "utf8" || cs == "ansi_x3.4-1968" ||
         cs == "ascii" || cs == "us-ascii";
}

// Shift-JIS locales get code page 932, the superset that Japanese Windows
// uses, so full-width symbols such as "～" and "∥" come out as there.
std::string IconvName(std::string_view codeset) {
  std::string cs = AnsiLowerCase(codeset);
  if (cs == "shift_jis" || cs == "sjis" || cs == "shift-jis" || cs == "cp932" ||
      cs == "windows-31j")
    return "CP932";
  return std::string(codeset);
}

}  // namespace

namespace {

// Descriptors 0, 1 and 2 that the process was started without (as by
// `Morvane W.txt 2>&-`) are opened on the null device, as daemons do: else
// the first file the run opens would take the lowest free number, and
// whatever goes to standard output or error would go into that file (a
// unit with its own warnings at its start).  Where not even the null
// device opens, the run cannot be made safe: it ends at once, with 1.
void OpenClosedStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is `fd` itself, since those below are open.
    const int opened = open("/dev/null", O_RDWR | O_NOCTTY);
    if (opened == fd) continue;
    if (opened >= 0) close(opened);
    constexpr std::string_view kWhy = "cannot open /dev/null for a closed standard stream\r\n";
    if (fcntl(2, F_GETFD) != -1) (void)!write(2, kWhy.data(), kWhy.size());
    _exit(1);
  }
}

}  // namespace

void InitProcess(const char* argv0) {
  // First of all, before anything is opened.
  OpenClosedStandardDescriptors();
  g_argv0 = argv0;
  std::signal(SIGPIPE, SIG_IGN);
  // Only signals left to their default action: one that the process was
  // started to ignore stays ignored, and one that a runtime took before
  // main (a profiler's SIGPROF) stays its.
  struct sigaction action = {};
  action.sa_sigaction = RemoveTempsAndEnd;
  action.sa_flags = SA_SIGINFO | SA_RESTART;
  action.sa_mask = EndingSignals();
  for (int signal = 1; signal < NSIG; ++signal) {
    if (!sigismember(&EndingSignals(), signal)) continue;
    struct sigaction before;
    if (sigaction(signal, nullptr, &before) == 0 && !(before.sa_flags & SA_SIGINFO) &&
        before.sa_handler == SIG_DFL)
      sigaction(signal, &action, nullptr);
  }
  std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  if (!codeset || IsPassThrough(codeset)) return;
  g_to_console = iconv_open(IconvName(codeset).c_str(), "UTF-8");
}

TLanguage UserLanguage() {
  static const TLanguage language =
      LanguageOfEnvironment([](const char* name) { return std::getenv(name); });
  return language;
}

std::string ToConsoleCharset(std::string_view utf8) {
  if (g_to_console == reinterpret_cast<iconv_t>(-1) || utf8.empty()) return std::string(utf8);
  iconv(g_to_console, nullptr, nullptr, nullptr, nullptr);
  std::string out(utf8.size() * 2 + 16, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t in_left = utf8.size();
  char* dst = out.data();
  size_t out_left = out.size();
  if (iconv(g_to_console, &in, &in_left, &dst, &out_left) == static_cast<size_t>(-1) ||
      iconv(g_to_console, nullptr, nullptr, &dst, &out_left) == static_cast<size_t>(-1))
    return std::string(utf8);  // not representable there: better UTF-8 than half a line
  out.resize(out.size() - out_left);
  return out;
}

}  // namespace morvane::platform
