// The small layer between both programs and the operating system.  One
// interface, two sides: Morvane_Platform_Posix.cpp and
// Morvane_Platform_Win32.cpp.  Everything else is written against this.
#pragma once

#include <cstdio>
#include <memory_resource>
#include <string>
#include <string_view>

namespace morvane::platform {

// --- The running program -------------------------------------------------

// Full path of the running executable, as the system reports it.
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

// `path` made absolute against the current directory.
std::string ExpandFileName(const std::string& path);

// The whole file as bytes, kept in `memory`; raises Error naming the path on
// failure.
std::pmr::string ReadFile(const std::string& path,
                          std::pmr::memory_resource* memory = std::pmr::get_default_resource());

// Creates a new, empty temporary file in the directory of `target`, opened
// for binary writing, with the permissions a new `target` would get (or the
// existing target's).  Sets `temp_path`.  Raises Error naming `target`.
std::FILE* CreateTempBeside(const std::string& target, std::string& temp_path);

// Puts `temp_path` in the place of `target`, replacing any existing file in
// one step.  Raises Error naming `target`.
//
// On POSIX systems both follow symbolic links: when `target` is a link, the
// temporary goes beside the file it names and replaces that file; the link
// stays a link.
void ReplaceFile(const std::string& temp_path, const std::string& target);

// Removes a file, ignoring failure (clean-up of temporaries).
void RemoveFileQuietly(const std::string& path);

// --- Memory --------------------------------------------------------------

// `size` bytes of zeroed, writable memory straight from the system, mapped in
// at once rather than one page fault at a time (large pages where the system
// offers them); nullptr when the system refuses.  Release with FreePages.
void* AllocatePages(size_t size);
void FreePages(void* pages, size_t size);

// --- Console -------------------------------------------------------------

// Prepares the process, first thing in main: reads the user's locale, picks
// the character set that ToConsoleCharset converts to, and has a file-size
// limit reported as a write error (so temporaries get cleaned up) rather
// than killing the process.
void InitProcess();

// Our own UTF-8 texts in the console's character set (Shift-JIS locales get
// code page 932).  Unreachable character sets leave the text as it is.
std::string ToConsoleCharset(std::string_view utf8);

// Raw bytes to standard output / standard error; raise Error on failure.
void WriteStdout(std::string_view bytes);
void WriteStderr(std::string_view bytes);
void FlushStdout();

}  // namespace morvane::platform
