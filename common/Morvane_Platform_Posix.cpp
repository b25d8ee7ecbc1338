#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <clocale>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "Morvane_Error.h"
#include "Morvane_FileName.h"
#include "Morvane_Platform.h"

namespace morvane::platform {

std::string ExecutablePath() {
  std::string path(PATH_MAX, '\0');
  ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
  if (n <= 0) return {};
  path.resize(static_cast<size_t>(n));
  return path;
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

std::string ExpandFileName(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  std::unique_ptr<char, decltype(&std::free)> cwd(getcwd(nullptr, 0), &std::free);
  if (!cwd) return path;
  std::string result = cwd.get();
  if (result.back() != '/') result += '/';
  return result + path;
}

namespace {

int OpenForReading(const std::string& path, size_t& size) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) ThrowIoError(path, "cannot open", errno);
  struct stat st;
  size = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? static_cast<size_t>(st.st_size) : 0;
  return fd;
}

}  // namespace

std::pmr::string ReadFile(const std::string& path, std::pmr::memory_resource* memory) {
  size_t size;
  const int fd = OpenForReading(path, size);
  // Straight into the string, sized for the file as it is now (one byte
  // more, so that its end needs no second buffer); should it grow meanwhile,
  // or be no regular file, the string grows with it.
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
      ThrowIoError(path, "cannot read", err);
    }
    used += static_cast<size_t>(n);
  }
  close(fd);
  data.resize(used);
  return data;
}

namespace {

// Where a write to `target` goes: symbolic links followed, so that writing
// through a link replaces the file it names instead of the link itself.  A
// link to a name that does not exist yet gives that name (and its folder
// must exist).  Raises Error naming `target` for a loop of links.
std::string FollowLinks(const std::string& target) {
  std::string path = target;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string link(PATH_MAX, '\0');
    const ssize_t n = readlink(path.c_str(), link.data(), link.size());
    if (n <= 0) return path;
    link.resize(static_cast<size_t>(n));
    path = link[0] == '/' ? link : std::string(ExtractFilePath(path)) + link;
  }
  ThrowIoError(target, "cannot write", ELOOP);
}

}  // namespace

std::FILE* CreateTempBeside(const std::string& target, std::string& temp_path) {
  const std::string path = FollowLinks(target);
  if (DirectoryExists(path)) ThrowIoError(target, "cannot write", EISDIR);

  mode_t mode;
  struct stat st;
  if (stat(path.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }

  // A dot-file beside the target: same file system, so the rename is atomic.
  temp_path.assign(ExtractFilePath(path)).append(".").append(ExtractFileName(path)).append(".XXXXXX");
  int fd = mkostemp(temp_path.data(), O_CLOEXEC);
  if (fd < 0) ThrowIoError(target, "cannot write", errno);
  // mkostemp makes the file private; give it the mode the output will have.
  if (fchmod(fd, mode) != 0) {
    // The output then stays private to its owner: harmless, keep going.
  }
  std::FILE* file = fdopen(fd, "wb");
  if (!file) {
    int err = errno;
    close(fd);
    RemoveFileQuietly(temp_path);
    ThrowIoError(target, "cannot write", err);
  }
  return file;
}

void ReplaceFile(const std::string& temp_path, const std::string& target) {
  if (rename(temp_path.c_str(), FollowLinks(target).c_str()) != 0)
    ThrowIoError(target, "cannot write", errno);
}

void RemoveFileQuietly(const std::string& path) { unlink(path.c_str()); }

// --- Memory --------------------------------------------------------------

void* AllocatePages(size_t size) {
  void* pages = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (pages == MAP_FAILED) return nullptr;
#ifdef MADV_HUGEPAGE
  madvise(pages, size, MADV_HUGEPAGE);
#endif
#ifdef MADV_POPULATE_WRITE
  madvise(pages, size, MADV_POPULATE_WRITE);  // one call instead of a fault per page
#endif
  return pages;
}

void FreePages(void* pages, size_t size) { munmap(pages, size); }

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

void InitProcess() {
  std::signal(SIGXFSZ, SIG_IGN);
  std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  if (!codeset || IsPassThrough(codeset)) return;
  g_to_console = iconv_open(IconvName(codeset).c_str(), "UTF-8");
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

namespace {

void WriteAll(std::FILE* stream, std::string_view bytes, const char* name) {
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size())
    ThrowIoError(name, "cannot write", errno);
}

}  // namespace

void WriteStdout(std::string_view bytes) { WriteAll(stdout, bytes, "standard output"); }

void WriteStderr(std::string_view bytes) {
  WriteAll(stderr, bytes, "standard error");
  std::fflush(stderr);
}

void FlushStdout() {
  if (std::fflush(stdout) != 0) ThrowIoError("standard output", "cannot write", errno);
}

}  // namespace morvane::platform
