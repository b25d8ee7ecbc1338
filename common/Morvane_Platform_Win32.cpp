// The Windows side of the platform layer.
//
// Everything goes through the narrow ("A") system functions: file names are
// bytes in the ANSI code page, exactly as the command line hands them to
// main(), and the settings file's path comes from GetModuleFileNameA in the
// same code page.  Our own texts are UTF-8 in the sources and are converted
// to the ANSI code page (932 on a Japanese system) on their way to the
// console.  Standard output and error are put into binary mode, so a CR LF
// that the program writes reaches the console or the redirected file as
// CR LF, not CR CR LF.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <process.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "Morvane_Error.h"
#include "Morvane_FileName.h"
#include "Morvane_Platform.h"

namespace morvane::platform {

namespace {

// The reason for a failed system call, in the C library's terms, so that an
// error report reads the same on every platform ("No such file or
// directory", "Permission denied", ...).
int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
    case ERROR_CURRENT_DIRECTORY:
      return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_NOT_SAME_DEVICE:
      return EXDEV;
    default:
      return EIO;
  }
}

[[noreturn]] void ThrowLastError(const std::string& path, TIoWhat what) {
  ThrowIoError(path, what, ErrnoOf(GetLastError()));
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Closes a file handle when the scope ends.
class THandle {
 public:
  explicit THandle(HANDLE handle) : FHandle(handle) {}
  ~THandle() {
    if (Valid()) CloseHandle(FHandle);
  }
  THandle(const THandle&) = delete;
  THandle& operator=(const THandle&) = delete;

  bool Valid() const { return FHandle != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return FHandle; }

 private:
  HANDLE FHandle;
};

DWORD Attributes(const std::string& path) {
  return GetFileAttributesA(path.c_str());
}

}  // namespace

// --- The running program -------------------------------------------------

std::string ExecutablePath() {
  std::string path(MAX_PATH, '\0');
  for (;;) {
    DWORD n = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) ThrowLastError("the running executable", TIoWhat::Locate);
    // A full buffer means the name may have been cut: try a bigger one.
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    if (path.size() >= 32768) ThrowIoError("the running executable", TIoWhat::Locate, ENAMETOOLONG);
    path.resize(path.size() * 2);
  }
}

std::string_view OriginalExecutableName() {
  return "Morvane.exe";
}

// --- Files ---------------------------------------------------------------

bool FileExists(const std::string& path) {
  DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const std::string& path) {
  DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string WhyNoFile(const std::string& path) {
  DWORD attributes = Attributes(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return std::strerror(ErrnoOf(GetLastError()));
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? std::strerror(EISDIR) : "";
}

bool SameFile(const std::string& a, const std::string& b) {
  // File identity: the volume's serial number and the file's index on it.
  // Letter case, "X.PAS" against "X.pas", short 8.3 names, "." and ".."
  // and hard links all come out as the same file.
  auto identify = [](const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
    // No access rights asked for: this works even on a file that another
    // program holds open, and on directories (backup semantics).
    THandle file(CreateFileA(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                             FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return file.Valid() && GetFileInformationByHandle(file.Get(), &info);
  };
  BY_HANDLE_FILE_INFORMATION ia, ib;
  if (!identify(a, ia) || !identify(b, ib)) return false;
  return ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
         ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
}

bool SamePlace(const std::string& a, const std::string& b) {
  // Files not written yet: their full names, letter case aside.
  return SameFile(a, b) || SameText(ExpandFileName(a), ExpandFileName(b));
}

bool LeadsToUnnamedFile(const std::string&) { return false; }

bool LeadsToDeviceName(const std::string&) { return false; }

void TouchFile(const std::string& path) {
  THandle file(CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) ThrowLastError(path, TIoWhat::SetTime);
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  if (!SetFileTime(file.Get(), nullptr, nullptr, &now)) ThrowLastError(path, TIoWhat::SetTime);
}

void CreateFolders(const std::string& folder) {
  if (folder.empty() || DirectoryExists(folder)) return;
  // The folders from the top down; each one that is there already is fine.
  for (size_t at = 0; at != std::string::npos;) {
    const size_t end = folder.find_first_of("\\/", at);
    const std::string upTo = folder.substr(0, end);
    if (!upTo.empty() && upTo.back() != ':' && !DirectoryExists(upTo) &&
        !CreateDirectoryA(upTo.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
      ThrowIoError(upTo, TIoWhat::CreateFolder, ErrnoOf(GetLastError()));
    at = end == std::string::npos ? end : end + 1;
  }
}

std::string ExpandFileName(const std::string& path) {
  std::string full(MAX_PATH, '\0');
  for (;;) {
    DWORD n = GetFullPathNameA(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (n == 0) return path;
    if (n < full.size()) {
      full.resize(n);
      return full;
    }
    full.resize(n);  // n is the size needed, terminator included
  }
}

namespace {

// Opens a file for reading; only files on a disk are read (a pipe, a console
// or a device such as NUL is refused).  An invalid handle when
// `missingIsNothing` and nothing is at `path`.
HANDLE OpenForReading(const std::string& path, bool missingIsNothing = false) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (missingIsNothing && (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND))
      return INVALID_HANDLE_VALUE;
    if (error == ERROR_ACCESS_DENIED && DirectoryExists(path))
      ThrowIoError(path, TIoWhat::Read, EISDIR);
    ThrowIoError(path, TIoWhat::Open, ErrnoOf(error));
  }
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    ThrowIoError(path, TIoWhat::Read, TOwnWhy{TOwnReason::NotRegularDeviceOrPipe});
  }
  return file;
}

std::pmr::string ReadOpen(HANDLE handle, const std::string& path,
                          std::pmr::memory_resource* memory) {
  THandle file(handle);
  std::pmr::string data(memory);
  LARGE_INTEGER size;
  if (GetFileSizeEx(file.Get(), &size) && size.QuadPart > 0 &&
      static_cast<uint64_t>(size.QuadPart) < data.max_size())
    data.reserve(static_cast<size_t>(size.QuadPart));
  char buffer[1 << 16];
  for (;;) {
    DWORD n = 0;
    if (!::ReadFile(file.Get(), buffer, sizeof buffer, &n, nullptr))
      ThrowLastError(path, TIoWhat::Read);
    if (n == 0) break;
    data.append(buffer, n);
  }
  return data;
}

}  // namespace

TInputFile::TInputFile(const std::string& path)
    : FPath(path), FHandle(reinterpret_cast<intptr_t>(OpenForReading(path))) {}

TInputFile::~TInputFile() { CloseHandle(reinterpret_cast<HANDLE>(FHandle)); }

size_t TInputFile::Read(char* buffer, size_t size) {
  size_t used = 0;
  while (used < size) {
    DWORD n = 0;
    const DWORD ask = static_cast<DWORD>(std::min<size_t>(size - used, 1u << 30));
    if (!::ReadFile(reinterpret_cast<HANDLE>(FHandle), buffer + used, ask, &n, nullptr))
      ThrowLastError(FPath, TIoWhat::Read);
    if (n == 0) break;
    used += n;
  }
  return used;
}

std::pmr::string ReadFile(const std::string& path, std::pmr::memory_resource* memory) {
  return ReadOpen(OpenForReading(path), path, memory);
}

std::optional<std::pmr::string> ReadFileIfAny(const std::string& path,
                                              std::pmr::memory_resource* memory) {
  HANDLE file = OpenForReading(path, true);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  return ReadOpen(file, path, memory);
}

std::FILE* CreateTempBeside(const std::string& target, std::string& tempPath) {
  if (DirectoryExists(target)) ThrowIoError(target, TIoWhat::Write, EISDIR);
  // A device name (NUL, CON, COM1...) or a pipe is no file to replace.
  {
    THandle existing(CreateFileA(target.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
    if (existing.Valid() && GetFileType(existing.Get()) != FILE_TYPE_DISK)
      ThrowIoError(target, TIoWhat::Write, TOwnWhy{TOwnReason::NotRegularDeviceOrPipe});
  }

  // A new file in the target's own folder, so that the final move is a
  // rename on one volume.  CREATE_NEW fails when the name is taken, which
  // makes the creation exclusive; another name is then tried.  The new file
  // gets the folder's inherited permissions, as a newly written target would.
  // The name is cut where it would pass the limit of 255 for one name.
  std::string_view name = ExtractFileName(target);
  if (name.size() + 8 > 255) name = name.substr(0, name.size() - 8);
  const std::string stem = std::string(ExtractFilePath(target)) + "." + std::string(name) + ".";
  static unsigned counter = 0;
  const unsigned seed = static_cast<unsigned>(GetCurrentProcessId()) * 2654435761u ^
                        static_cast<unsigned>(GetTickCount());
  for (int attempt = 0;; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%06x", (seed + 7919u * counter++) & 0xFFFFFFu);
    tempPath = stem + suffix;
    HANDLE handle = CreateFileA(tempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      DWORD error = GetLastError();
      if ((error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) && attempt < 1000) continue;
      ThrowIoError(target, TIoWhat::Write, ErrnoOf(error));
    }
    // From the system's handle to a C stream (which then owns the handle).
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY | _O_WRONLY);
    if (fd < 0) {
      CloseHandle(handle);
      RemoveFileQuietly(tempPath);
      ThrowIoError(target, TIoWhat::Write, EMFILE);
    }
    std::FILE* file = _fdopen(fd, "wb");
    if (!file) {
      int err = errno;
      _close(fd);
      RemoveFileQuietly(tempPath);
      ThrowIoError(target, TIoWhat::Write, err);
    }
    return file;
  }
}

void CommitTempFile(std::FILE* file, const std::string& tempPath, const std::string& target,
                    bool sync) {
  int err = 0;
  if (std::fflush(file) != 0) err = errno;
  if (!err && sync &&
      !FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)))))
    err = ErrnoOf(GetLastError());
  if (std::fclose(file) != 0 && !err) err = errno;
  if (err) {
    RemoveFileQuietly(tempPath);
    ThrowIoError(target, TIoWhat::Write, err);
  }
  // A plain rename refuses an existing target on Windows; this one replaces
  // it in one step.
  if (!MoveFileExA(tempPath.c_str(), target.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    err = ErrnoOf(GetLastError());
    RemoveFileQuietly(tempPath);
    ThrowIoError(target, TIoWhat::Write, err);
  }
}

void DiscardTempFile(std::FILE* file, const std::string& tempPath) {
  if (file) std::fclose(file);
  RemoveFileQuietly(tempPath);
}

void RemoveFileQuietly(const std::string& path) {
  DeleteFileA(path.c_str());
}

// Links are not followed by this code on Windows (the system does), and
// there are no sticky folders.
void RefusePlantedLinks(const std::string&) {}

// Windows has no advisory lock on a folder; this one locks nothing.
TFolderLock::TFolderLock(const std::string&, const TLockWait&) {}

TFolderLock::~TFolderLock() {}

// --- Memory --------------------------------------------------------------

// Committed pages are zeroed and given memory as they are touched anyway.
void* AllocatePages(size_t size, bool) {
  return VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void FreePages(void* pages, size_t) { VirtualFree(pages, 0, MEM_RELEASE); }

// --- Other programs ------------------------------------------------------

namespace {

// `arg` as the C runtime of the program started reads it back from its
// command line: in quotes when it holds a blank or a quote (or is empty),
// the backslashes before a quote and at the end doubled, each quote after
// a backslash.
void AppendArgument(std::string& line, const std::string& arg) {
  if (!line.empty()) line += ' ';
  if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) {
    line += arg;
    return;
  }
  line += '"';
  size_t backslashes = 0;
  for (const char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    line.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    line += c;
  }
  line.append(2 * backslashes, '\\');
  line += '"';
}

}  // namespace

namespace {

// A folder of the run's own under the system's temporary folder, removed
// with everything in it when the scope ends.  Its name is chosen by this
// process; a name that exists is never reused.
class TPrivateFolder {
 public:
  explicit TPrivateFolder(const std::string& prefix) {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error || !std::filesystem::is_directory(base, error)) {
      FFailure = TRunFailure::NoTempFolder;
      return;
    }
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
      const std::filesystem::path candidate =
          base / (prefix + std::to_string(_getpid()) + "-" + std::to_string(GetTickCount()) + "-" +
                  std::to_string(attempt));
      // CreateDirectory fails on any name that exists (a folder, a file,
      // a link): the folder is new.
      if (CreateDirectoryW(candidate.wstring().c_str(), nullptr)) {
        FPath = candidate;
        return;
      }
      if (GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    FFailure = TRunFailure::TempCannotMakeIn;
    FReason = std::to_string(GetLastError());
    FBase = base.string();
  }
  ~TPrivateFolder() {
    std::error_code ignored;
    if (!FPath.empty()) std::filesystem::remove_all(FPath, ignored);
  }
  TPrivateFolder(const TPrivateFolder&) = delete;
  TPrivateFolder& operator=(const TPrivateFolder&) = delete;

  const std::filesystem::path& Path() const { return FPath; }
  // Why it was not made: the reason, the folder it was to be made in, the
  // system's error number.
  void Why(TProgramRun& run) const {
    run.FFailure = FFailure;
    run.FPath = FBase;
    run.FReason = FReason;
  }

 private:
  std::filesystem::path FPath;
  TRunFailure FFailure = TRunFailure::None;
  std::string FBase;
  std::string FReason;
};

// The job of the running program, its process and its folder: when the
// console's Ctrl-C, Ctrl-Break or close comes (on a thread of its own), the
// job is ended and the folder removed before this process ends, so that
// nothing of the run outlives it.
HANDLE g_running_job = nullptr;
HANDLE g_running_process = nullptr;
const std::filesystem::path* g_running_folder = nullptr;

BOOL WINAPI EndRunningJob(DWORD) {
  if (HANDLE job = g_running_job) {
    TerminateJobObject(job, 1);
    if (g_running_process) WaitForSingleObject(g_running_process, 2000);
    std::error_code ignored;
    if (g_running_folder) std::filesystem::remove_all(*g_running_folder, ignored);
  }
  return FALSE;  // and on to the default handling, which ends this process
}

}  // namespace

TProgramRun RunProgram(const TProgramSpec& spec) {
  TProgramRun run;
  std::optional<TPrivateFolder> folder;
  if (!spec.FTempFolderPrefix.empty()) {
    folder.emplace(spec.FTempFolderPrefix);
    if (folder->Path().empty()) {
      run.FNoFolder = true;
      folder->Why(run);
      return run;
    }
  }
  std::string line;
  for (const std::string& arg : spec.FArgs) AppendArgument(line, arg);
  SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherited, 0)) {
    run.FFailure = TRunFailure::NoPipe;
    return run;
  }
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  HANDLE nothing = CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                               OPEN_EXISTING, 0, nullptr);
  // A job that ends every process of it when its last handle closes: the
  // compiler, and the assembler and linker it starts, end with this process
  // whatever ends it.
  HANDLE job = CreateJobObjectA(nullptr, nullptr);
  if (job) {
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
  }
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nothing;
  startup.hStdOutput = writeEnd;
  startup.hStdError = writeEnd;
  PROCESS_INFORMATION process = {};
  const std::string cwd = folder ? folder->Path().string() : std::string();
  const BOOL started =
      CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE,
                     CREATE_SUSPENDED | CREATE_NEW_PROCESS_GROUP, nullptr,
                     cwd.empty() ? nullptr : cwd.c_str(), &startup, &process);
  const DWORD error = started ? 0 : GetLastError();
  CloseHandle(writeEnd);
  if (nothing != INVALID_HANDLE_VALUE) CloseHandle(nothing);
  if (!started) {
    CloseHandle(readEnd);
    if (job) CloseHandle(job);
    const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    run.FFailure = missing ? TRunFailure::NotFound : TRunFailure::CannotStart;
    if (!missing) run.FReason = std::to_string(error);
    return run;
  }
  if (job) AssignProcessToJobObject(job, process.hProcess);
  g_running_process = process.hProcess;
  g_running_folder = folder ? &folder->Path() : nullptr;
  g_running_job = job;
  SetConsoleCtrlHandler(EndRunningJob, TRUE);
  ResumeThread(process.hThread);
  run.FStarted = true;

  // The output is read on a thread of its own, so that the wait for the
  // program can have a time limit.
  struct TReader {
    HANDLE FPipe;
    const TProgramSpec* FSpec;
    static DWORD WINAPI Read(void* self) {
      TReader& reader = *static_cast<TReader*>(self);
      TLineCutter lines(reader.FSpec->FLine);
      char buffer[65536];
      for (DWORD n; ::ReadFile(reader.FPipe, buffer, sizeof buffer, &n, nullptr) && n > 0;)
        lines.Add(buffer, n);
      lines.End();
      return 0;
    }
  } reader{readEnd, &spec};
  HANDLE thread = CreateThread(nullptr, 0, TReader::Read, &reader, 0, nullptr);
  const DWORD limit = spec.FTimeLimit ? spec.FTimeLimit * 1000 : INFINITE;
  if (WaitForSingleObject(process.hProcess, limit) == WAIT_TIMEOUT) {
    run.FTimedOut = true;
    if (job)
      TerminateJobObject(job, 1);
    else
      TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, INFINITE);
  }
  // Whatever it left running ends with it; the pipe then closes.
  if (job) TerminateJobObject(job, 1);
  if (thread) {
    if (WaitForSingleObject(thread, 5000) == WAIT_TIMEOUT) CancelSynchronousIo(thread);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
  } else {
    TReader::Read(&reader);
  }
  SetConsoleCtrlHandler(EndRunningJob, FALSE);
  g_running_job = nullptr;
  g_running_process = nullptr;
  g_running_folder = nullptr;
  CloseHandle(readEnd);
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  if (job) CloseHandle(job);
  if (!run.FTimedOut) run.FStatus = static_cast<int>(status);
  return run;
}

// --- Console -------------------------------------------------------------

namespace {

// The code page our UTF-8 texts are converted to; CP_UTF8 passes them
// through as they are.
UINT g_console_code_page = CP_UTF8;

}  // namespace

void InitProcess(const char*) {
  // Closed standard streams need nothing here: files are opened as handles,
  // which never take a standard stream's place, and the C runtime keeps its
  // descriptors 0, 1 and 2 for the standard streams even when the process
  // starts without them, so a file's descriptor is never one of those.
  // No "insert a disk" boxes from a console program: a missing drive is an
  // ordinary error.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  // Bytes reach the console exactly as written: no LF to CR LF expansion.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  g_console_code_page = GetACP();
}

TLanguage UserLanguage() {
  static const TLanguage language = [] {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* value = std::getenv(name);
      if (value && *value) return LanguageOfEnvironment(std::getenv);
    }
    if (PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE) return TLanguage::Japanese;
    const UINT console = GetConsoleOutputCP();
    return (console ? console : GetACP()) == 932 ? TLanguage::Japanese : TLanguage::English;
  }();
  return language;
}

std::string ToConsoleCharset(std::string_view utf8) {
  if (g_console_code_page == CP_UTF8 || utf8.empty() || utf8.size() > INT_MAX / 4)
    return std::string(utf8);

  const int in_size = static_cast<int>(utf8.size());
  int wide_size =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), in_size, nullptr, 0);
  if (wide_size <= 0) return std::string(utf8);
  std::wstring wide(static_cast<size_t>(wide_size), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), in_size, wide.data(), wide_size);

  // Only exact mappings count: a character that the code page lacks (or
  // would replace by a look-alike) leaves the whole text as it is, better
  // UTF-8 than half a line of question marks.
  BOOL lossy = FALSE;
  int out_size = WideCharToMultiByte(g_console_code_page, WC_NO_BEST_FIT_CHARS, wide.data(),
                                     wide_size, nullptr, 0, nullptr, &lossy);
  if (out_size <= 0 || lossy) return std::string(utf8);
  std::string out(static_cast<size_t>(out_size), '\0');
  WideCharToMultiByte(g_console_code_page, WC_NO_BEST_FIT_CHARS, wide.data(), wide_size, out.data(),
                      out_size, nullptr, &lossy);
  if (lossy) return std::string(utf8);
  return out;
}

}  // namespace morvane::platform
