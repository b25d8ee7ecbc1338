// The small layer between both programs and the operating system.  One
// interface, two sides: Morvane_Platform_Posix.cpp and
// Morvane_Platform_Win32.cpp.  Everything else is written against this.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvane::platform {

// --- The running program -------------------------------------------------

// Full path of the running executable: as the system reports it, else
// argv[0] (given to InitProcess) made absolute or looked up along PATH.
// Raises Error when neither gives it, rather than guessing.
std::string ExecutablePath();

// The executable's file name as the maker ships it ("Morvane" here,
// "Morvane.exe" on Windows), for the "is not original name" check.
std::string_view OriginalExecutableName();

// --- Files ---------------------------------------------------------------

// True when something that is not a directory exists at `path`.
bool FileExists(const std::string& path);

bool DirectoryExists(const std::string& path);

// Why there is no file at `path`, in the system's words ("No such file or
// directory", "Is a directory"); empty when there is one.
std::string WhyNoFile(const std::string& path);

// True when both paths exist and name one and the same file (hard links,
// letter case on a case-insensitive file system, "./x" and "x").
bool SameFile(const std::string& a, const std::string& b);

// True when writing `a` and writing `b` would write one and the same file:
// both exist and are one file (as SameFile), or the names they come to
// (links followed, folders made absolute and free of links) are equal, so
// that a file not written yet counts too.
bool SamePlace(const std::string& a, const std::string& b);

// True when `path` exists but only through a link that is no name in the
// file system (/dev/stdin, /proc/self/fd/N): a file deleted while held
// open, a pipe, a socket.  Writing there would make a new file of a made-up
// name ("part.ini (deleted)").
bool LeadsToUnnamedFile(const std::string& path);

// True when `path`, or a link it leads through, names a device or a
// process's file (/dev/stdout, /proc/self/fd/1): what is written there goes
// to whatever the caller opened it as, a log file perhaps, which a file
// written beside it and renamed over it would replace.
bool LeadsToDeviceName(const std::string& path);

// Sets the time of the last change of `path` to now (the folder holding it
// keeps its own); raises Error when it cannot.
void TouchFile(const std::string& path);

// Creates `folder` and every missing folder above it; raises Error naming
// `folder` and the system's reason when one cannot be made.
void CreateFolders(const std::string& folder);

// `path` made absolute against the current directory.
std::string ExpandFileName(const std::string& path);

// The whole file as bytes, kept in `memory`; raises Error naming the path on
// failure.  Only regular files are read: a FIFO, a device or a socket is
// refused at once, without waiting for a writer or reading without end.
std::pmr::string ReadFile(const std::string& path,
                          std::pmr::memory_resource* memory = std::pmr::get_default_resource());

// The whole file, or nullopt when nothing is at `path` (no such name, a
// dangling link, a folder on the way missing or no folder).  Anything else
// that cannot be read raises Error naming the path and the reason: no right
// to read it, a folder in its place, no regular file.
std::optional<std::pmr::string> ReadFileIfAny(
    const std::string& path, std::pmr::memory_resource* memory = std::pmr::get_default_resource());

// A regular file read piece by piece, so that a file of any size costs no
// more memory than the caller's buffer.  The same checks as ReadFile; raises
// Error naming the path on failure.
class TInputFile {
 public:
  explicit TInputFile(const std::string& path);
  ~TInputFile();
  TInputFile(const TInputFile&) = delete;
  TInputFile& operator=(const TInputFile&) = delete;

  // Up to `size` bytes into `buffer`, fewer only at the end of the file;
  // 0 at the end.
  size_t Read(char* buffer, size_t size);

 private:
  std::string FPath;
  intptr_t FHandle;
};

// A new file that is written to take the place of `target` in one step, in
// the target's folder (same file system, so the final rename is atomic),
// opened for binary writing.  It gets the earlier target's permission bits
// without setuid, setgid and sticky, and its owner and group where the
// system allows; with no earlier target, the permissions a new file gets.
// `tempPath` is set to its name; on Linux the file has no name at all
// until it is committed (`tempPath` empty), so that no end of the process
// can leave it behind.  A temporary name is never longer than the target's
// own name where that would pass the system's limit.  Raises Error naming
// `target` when the folder is missing or the target exists and is not a
// regular file (a folder, a device, a FIFO, a socket), which stays as it is.
//
// On POSIX systems links are followed: when `target` is a link, the file
// goes beside the file it names and replaces that file; the link stays a
// link.  As the system itself does where it follows links (Linux's
// protected_symlinks), a link in a sticky, world-writable folder (/tmp) is
// followed only when it belongs to the folder's owner or to the user
// running the program; another user's raises Error naming `target`.
// CommitTempFile and TFolderLock follow links the same way.
std::FILE* CreateTempBeside(const std::string& target, std::string& tempPath);

// Puts the file from CreateTempBeside in the place of `target`, replacing
// any earlier file in one step; with `sync`, its data reach the disk before
// it takes the place.  Closes `file` in any case; on failure the temporary
// file is gone and Error naming `target` is raised.
void CommitTempFile(std::FILE* file, const std::string& tempPath, const std::string& target,
                    bool sync);

// Closes and removes a file from CreateTempBeside that is not wanted.
void DiscardTempFile(std::FILE* file, const std::string& tempPath);

// Raises Error naming `path` ("cannot open") when it is a link that the
// writing functions would refuse to follow (another user's, in a sticky,
// world-writable folder): for a file that is read and later replaced, so
// that it is not read through such a link either.  Does nothing on Windows.
void RefusePlantedLinks(const std::string& path);

// Removes a file, ignoring failure (clean-up of temporaries).
void RemoveFileQuietly(const std::string& path);

// An exclusive advisory lock for rewriting `target`, held from construction
// to destruction; others who take it for a file of the same folder wait.
// It is taken on the folder the file is written in (links followed), which
// stays while the file is replaced.  Raises Error naming `target` when the
// lock cannot be had: the folder exists but cannot be opened (no right to
// read it) or locked, or another process still holds the lock after
// FGiveUpAfterMs.  A missing folder locks nothing: the write that follows
// reports it.  On Windows the object locks nothing.
struct TLockWait {
  int FTellAfterMs = 1000;     // after waiting this long, FWaiting is called once
  int FGiveUpAfterMs = 10000;  // after this long, the lock is given up
  std::function<void()> FWaiting;
};

class TFolderLock {
 public:
  explicit TFolderLock(const std::string& target, const TLockWait& wait = {});
  ~TFolderLock();

  TFolderLock(const TFolderLock&) = delete;
  TFolderLock& operator=(const TFolderLock&) = delete;

 private:
  long FHandle = -1;
};

// --- Memory --------------------------------------------------------------

// `size` bytes of zeroed, writable memory straight from the system (large
// pages where the system offers them); nullptr when the system refuses.
// With `populate`, mapped in at once rather than one page fault at a time;
// without, a page costs memory only once it is touched.  Release with
// FreePages.
void* AllocatePages(size_t size, bool populate = true);
void FreePages(void* pages, size_t size);

// --- Other programs ------------------------------------------------------

// How a program is run: its arguments, where it starts, how long it may
// take, and who reads what it prints.
struct TProgramSpec {
  // The program `FArgs[0]` (looked up on the PATH when it names no folder)
  // with the arguments that follow, each passed as it is, without a shell.
  std::vector<std::string> FArgs;
  // When not empty, the program starts in a new, empty folder of its own
  // under the temporary folder, named with this prefix, which is removed
  // with everything in it once the program has ended (see RunProgram).
  std::string FTempFolderPrefix;
  // Past this many seconds the program is ended; 0 for no limit.
  unsigned FTimeLimit = 0;
  // Each line that the program writes to its standard output or error,
  // without its line end, as it comes; a line longer than kLongestLine
  // bytes is cut there and the rest of it dropped, so that whatever the
  // program prints costs no more memory than one such line.
  std::function<void(std::string_view line)> FLine;
};
inline constexpr size_t kLongestLine = 4096;

// Why a program was not started: a reason the caller words in the user's
// language, with what it names (FPath, FName, FReason of TProgramRun).
enum class TRunFailure : uint8_t {
  None,
  NotFound,         // there is no such program
  SystemReason,     // FReason, the system's words (a pipe, the start itself)
  CannotStart,      // (Windows) it cannot be started: FReason, the system's error number
  NoPipe,           // (Windows) no pipe for its output
  // No temporary folder to start it in (FNoFolder):
  NoTempFolder,     // (Windows) neither TMP nor TEMP names a folder
  TempNotFolder,    // the temporary folder FPath (TMPDIR) is no folder
  TempUnusable,     // FPath cannot be opened or looked at: FReason
  TempOthersWrite,  // others may write FPath, and it has no sticky bit: refused
  TempOtherUser,    // FPath belongs to another user and has no sticky bit: refused
  TempCannotMake,   // no folder can be made in FPath: FReason
  TempCannotMakeIn, // (Windows) no folder can be made in FPath: FReason, the error number
  TempSwapped,      // the folder FName made in FPath is not the one found there
};

// What running a program came to.
struct TProgramRun {
  bool FStarted = false;   // false: FFailure says why
  bool FNoFolder = false;  // not started, for want of a temporary folder (FFailure)
  bool FTimedOut = false;  // ended at the time limit
  int FSignal = 0;         // the signal that ended it; 0 when it exited
  int FStatus = 0;         // its exit status, when it exited
  TRunFailure FFailure = TRunFailure::None;
  std::string FPath;    // the temporary folder the failure names
  std::string FName;    // the folder made in it (TempSwapped)
  std::string FReason;  // the system's words, or its error number
};

// Runs a program as `spec` says, its standard input empty, its standard
// output and error read together.  The program starts in a process group
// (on Windows, a job) of its own, and that whole group is ended at the time
// limit, once the program has ended (anything it left running), and when
// this process is ended by a signal meanwhile (SIGTERM, SIGINT, SIGHUP and
// the other ending signals of InitProcess): the group is ended, the
// temporary folder removed, and this process then ends by the signal as it
// would have.
//
// The temporary folder: under TMPDIR, or /tmp when that is unset or empty
// (on Windows, the system's temporary folder).  A TMPDIR that is no folder,
// or a folder that others may write without the sticky bit (where another
// user could swap the new folder for a link), is refused with FNoFolder and
// the reason.  The new folder is private (0700), checked once made (a folder, ours,
// private, not a link) and held open, so that the program is started in it
// and it is removed through that handle; before its removal it is checked
// to be the same folder still.
TProgramRun RunProgram(const TProgramSpec& spec);

// RunProgram's reading of the output: bytes in, lines of at most
// kLongestLine bytes out to `line` (the rest of a longer one dropped).
class TLineCutter {
 public:
  explicit TLineCutter(const std::function<void(std::string_view)>& line) : FLine(line) {}
  void Add(const char* data, size_t size);
  // The last line, when the output does not end with a line end.
  void End();

 private:
  void Flush();
  const std::function<void(std::string_view)>& FLine;
  std::string FPending;
  bool FDropping = false;
};

// --- Console -------------------------------------------------------------

// Prepares the process, first thing in main: opens the standard
// descriptors 0, 1 and 2 that are closed on the null device (so that no
// file of the run can take their number), keeps `argv0` (argv[0]) for
// ExecutablePath, reads the user's locale, picks the character set that
// ToConsoleCharset converts to, and has a file-size limit or a closed pipe
// on standard output or error reported as a write error rather than killing
// the process.  A process ended by a signal from outside (SIGINT, SIGTERM,
// SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, and every other whose default action
// ends it and that can be caught) first removes the temporary files it has
// named, then ends by the signal as it would have.
void InitProcess(const char* argv0 = nullptr);

// The languages our console texts are written in.
enum class TLanguage : uint8_t { English, Japanese };
inline constexpr size_t kLanguageCount = 2;

// The language the user reads: Japanese for a Japanese setting ("ja",
// "ja_JP.UTF-8", "ja_JP.SJIS", ...), English for every other, the C locale
// included.  On POSIX systems it is LanguageOfEnvironment below.  On Windows
// the same variables decide when one of LC_ALL, LC_MESSAGES and LANG is set
// (as in a shell that sets them); else the user's interface language, or a
// console in code page 932, makes it Japanese.  Found once, on first use.
TLanguage UserLanguage();

// The language of the environment as programs that use message catalogs
// read it: the first of LC_ALL, LC_MESSAGES and LANG that is set and not
// empty names the locale; unless that locale is C or POSIX (or C.UTF-8),
// LANGUAGE, a list such as "ja:en", goes before it, its first entry in a
// language we have deciding.  `getenv` gives a variable's value, nullptr when
// it is unset.
TLanguage LanguageOfEnvironment(const std::function<const char*(const char*)>& getenv);

// Our own UTF-8 texts in the console's character set (Shift-JIS locales get
// code page 932).  Unreachable character sets leave the text as it is.
std::string ToConsoleCharset(std::string_view utf8);

// Raw bytes to standard output / standard error; raise Error on failure.
void WriteStdout(std::string_view bytes);
void WriteStderr(std::string_view bytes);
void FlushStdout();

}  // namespace morvane::platform
