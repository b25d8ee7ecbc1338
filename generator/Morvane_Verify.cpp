/*
 * Checks a written unit by compiling it with Free Pascal in Delphi mode inside a temporary folder,
 * which takes the compiled files and is removed with them. RunProgram starts the compiler with its
 * output and errors joined in one pipe, and ParseCompilerErrors picks the Error and Fatal lines
 * from that text. MapCompilerErrors then traces each unit line back, through the line map, to the
 * definition or companion line it came from. VerifyUnit returns 0 when the compiler accepts the
 * unit, 1 when it refuses it and 2 when the compiler cannot be run.
 */
#include "Morvane_Verify.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "Morvane_FileName.h"
#include "Morvane_Pascal.h"
#include "Morvane_Platform.h"

#ifdef _WIN32
#include <process.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace morvane {

namespace {

// Callers pass only digits; an empty view gives 0, which stands for no column.
size_t Number(std::string_view digits) {
  size_t n = 0;
  for (char c : digits) n = n * 10 + static_cast<size_t>(c - '0');
  return n;
}

// The outcome of running a program: its exit status and everything it
// wrote; `started` false when it could not be run at all.
struct TRun {
  bool FStarted = false;
  // On POSIX this is the exit code, or 128 plus the signal number, so signal 9 gives 137; on
  // Windows it is what _pclose returns.
  int FStatus = 0;
  std::string FOutput;
  std::string FWhy;  // why it could not be run
};

#ifdef _WIN32
// Each argument is put in double quotes, with a backslash before every double quote inside it.
std::string Quote(const std::string& arg) {
  std::string quoted = "\"";
  for (char c : arg) {
    if (c == '"') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

TRun RunProgram(const std::vector<std::string>& args) {
  TRun run;
  std::string command;
  for (const std::string& arg : args) command += (command.empty() ? "" : " ") + Quote(arg);
  // The outer quotes are the pair cmd.exe strips from a command that begins with a quote, and 2>&1
  // sends error output into the same pipe.
  command = "\"" + command + " 2>&1\"";
  std::FILE* pipe = _popen(command.c_str(), "rb");
  if (!pipe) {
    run.FWhy = std::strerror(errno);
    return run;
  }
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.FOutput.append(buffer, n);
  run.FStatus = _pclose(pipe);
  // cmd.exe says so when there is no such program.
  run.FStarted = !(run.FStatus == 1 && run.FOutput.find("is not recognized") != std::string::npos);
  if (!run.FStarted) run.FWhy = "not found";
  return run;
}
#else
TRun RunProgram(const std::vector<std::string>& args) {
  TRun run;
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) {
    run.FWhy = std::strerror(errno);
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // In the child, the read end is closed and the write end becomes both standard output and
  // standard error; then its own descriptor is closed.
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
  // Standard input comes from /dev/null, so a compiler that asks for input meets end of file
  // instead of waiting.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end must close before reading, or read would never see end of file while
  // this process still holds it.
  close(pipeEnds[1]);
  if (failed != 0) {
    close(pipeEnds[0]);
    run.FWhy = failed == ENOENT ? "not found" : std::strerror(failed);
    return run;
  }
  char buffer[4096];
  for (;;) {
    // Reads until end of file, retrying reads that a signal interrupts and stopping at any other
    // error.
    const ssize_t n = read(pipeEnds[0], buffer, sizeof buffer);
    if (n > 0) {
      run.FOutput.append(buffer, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  close(pipeEnds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  run.FStarted = true;
  run.FStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // The child found no program to run after all (an old C library).
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127 && run.FOutput.empty()) {
    run.FStarted = false;
    run.FWhy = "not found";
  }
  return run;
}
#endif

// A folder of its own under the system's temporary folder, removed with
// everything in it when the scope ends.
class TTempFolder {
 public:
  TTempFolder() {
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) base = ".";
#ifdef _WIN32
    // Up to 100 names are tried, built from the process id and a counter; create_directory returns
    // false for a folder that already exists, so leftover folders are skipped.
    for (unsigned attempt = 0; attempt < 100 && FPath.empty(); ++attempt) {
      const std::filesystem::path candidate =
          base / ("morvane-verify-" + std::to_string(_getpid()) + "-" + std::to_string(attempt));
      if (std::filesystem::create_directory(candidate, error) && !error) FPath = candidate;
    }
#else
    std::string pattern = (base / "morvane-verify-XXXXXX").string();
    // mkdtemp replaces the X's in place and creates the folder; on failure FPath stays empty,
    // which VerifyUnit checks.
    if (mkdtemp(pattern.data())) FPath = pattern;
#endif
  }
  ~TTempFolder() {
    std::error_code ignored;
    if (!FPath.empty()) std::filesystem::remove_all(FPath, ignored);
  }
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;

  const std::filesystem::path& Path() const { return FPath; }

 private:
  std::filesystem::path FPath;
};

// The byte at which line `line` (1-based) of `text` starts; lines end at
// LF, at CR LF, or at a CR alone, as the compiler counts them.
size_t LineStart(std::string_view text, size_t line) {
  size_t at = 0;
  for (size_t current = 1; current < line && at < text.size(); ++at) {
    if (text[at] == '\n' || (text[at] == '\r' && (at + 1 == text.size() || text[at + 1] != '\n')))
      ++current;
  }
  return at;
}

}  // namespace

std::string ShippedPascalFolder(std::string_view exePath) {
  // Tried in order: a pascal folder beside the executable, share/morvane/pascal one folder up,
  // then the executable's own folder. The first that holds Morvane_common.pas wins; if none does,
  // the result is empty.
  const std::string folder(ExtractFilePath(exePath));
  for (const std::string& candidate :
       {folder + "pascal", folder + ".." + "/share/morvane/pascal", folder})
    if (platform::FileExists(candidate + "/Morvane_common.pas")) return candidate;
  return {};
}

std::vector<TCompilerError> ParseCompilerErrors(std::string_view output) {
  std::vector<TCompilerError> errors;
  while (!output.empty()) {
    const size_t end = output.find('\n');
    std::string_view line = output.substr(0, end);
    output.remove_prefix(end == std::string_view::npos ? output.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    TCompilerError error;
    // "file(12,5) Error: text" or "file(12) Fatal: text".
    std::string_view rest = line;
    if (const size_t close = line.find(") "); close != std::string_view::npos) {
      const size_t open = line.rfind('(', close);
      const std::string_view inside =
          open == std::string_view::npos ? std::string_view{} : line.substr(open + 1, close - open - 1);
      const size_t comma = inside.find(',');
      const std::string_view row = inside.substr(0, comma);
      const std::string_view column =
          comma == std::string_view::npos ? std::string_view{} : inside.substr(comma + 1);
      if (!row.empty() && std::all_of(row.begin(), row.end(), IsDigit) &&
          std::all_of(column.begin(), column.end(), IsDigit)) {
        error.FFile = line.substr(0, open);
        error.FLine = Number(row);
        error.FColumn = Number(column);
        rest = line.substr(close + 2);
      }
    }
    // Only Error and Fatal lines are kept, minus the compiler's closing summaries; every other
    // line is skipped.
    for (std::string_view kind : {"Error: ", "Fatal: "}) {
      if (!rest.starts_with(kind)) continue;
      const std::string_view text = rest.substr(kind.size());
      if (text.starts_with("There were ") || text == "Compilation aborted" ||
          text.ends_with("returned an error exitcode"))
        break;
      error.FText = text;
      errors.push_back(std::move(error));
      break;
    }
  }
  return errors;
}

std::string MapCompilerErrors(std::span<const TCompilerError> errors, std::string_view unitText,
                              const TLineMap& map, const std::string& input,
                              const std::string& unitPath) {
  const std::string unitName(ExtractFileName(unitPath));
  std::string report;
  for (const TCompilerError& error : errors) {
    std::string where;
    std::string position;
    // Unit file names are compared ignoring case and folder. The map is asked for the source at
    // the byte where the error's line starts.
    if (error.FLine > 0 && SameText(ExtractFileName(error.FFile), unitName)) {
      position = " (" + unitPath + ":" + std::to_string(error.FLine) +
                 (error.FColumn ? ":" + std::to_string(error.FColumn) : "") + ")";
      const TSource source = map.At(LineStart(unitText, error.FLine));
      switch (source.FFile) {
        case TSourceFile::Definitions:
          where = input + ":" + std::to_string(source.FLine);
          break;
        case TSourceFile::Companion:
          where = ChangeFileExt(input, ".const") + ":" + std::to_string(source.FLine);
          break;
        // An error on a line with no mapped source is reported at the unit line itself, so the
        // position, which would repeat it, is dropped.
        case TSourceFile::None:
          where = unitPath + ":" + std::to_string(error.FLine);
          position.clear();
          break;
      }
    } else if (error.FLine > 0) {
      where = error.FFile + ":" + std::to_string(error.FLine);
    } else {
      where = unitPath;
    }
    // Example: "input:7: error: Identifier not found (unitPath:12:5)", with a column only when it
    // is not 0.
    report += where + ": error: " + error.FText + position + "\r\n";
  }
  return report;
}

int VerifyUnit(const std::string& unitPath, const std::string& input, const TLineMap& map,
               const TVerifyOptions& options) {
  TTempFolder folder;
  if (folder.Path().empty()) {
    platform::WriteStderr(unitPath + ": cannot create a temporary folder to compile it in\r\n");
    return 2;
  }
  const std::string out = folder.Path().string();
  // -ve limits the messages to errors, and -FU and -FE put compiled units and programs into the
  // temporary folder.
  std::vector<std::string> args = {options.FCompiler, "-Mdelphi", "-ve", "-FU" + out, "-FE" + out};
  if (const std::string shipped = ShippedPascalFolder(options.FExecutable); !shipped.empty())
    args.push_back("-Fu" + shipped);
  // Units beside the generated one (another UseUnit) are found too.
  const std::string beside(ExtractFilePath(unitPath));
  args.push_back("-Fu" + (beside.empty() ? std::string(".") : beside));
  args.insert(args.end(), options.FOptions.begin(), options.FOptions.end());
  args.push_back(unitPath);
  const TRun run = RunProgram(args);
  if (!run.FStarted) {
    platform::WriteStderr("Morvane: cannot run the compiler " + options.FCompiler + ": " +
                          run.FWhy + "\r\n");
    return 2;
  }
  if (run.FStatus == 0) return 0;
  const std::vector<TCompilerError> errors = ParseCompilerErrors(run.FOutput);
  const std::pmr::string unitText = platform::ReadFile(unitPath);
  std::string report = MapCompilerErrors(errors, unitText, map, input, unitPath);
  // A refusal whose output held no error line that could be parsed still gets one report line,
  // with the exit status.
  if (report.empty())
    report = unitPath + ": error: the compiler " + options.FCompiler + " refused the unit (exit status " +
             std::to_string(run.FStatus) + ")\r\n";
  platform::WriteStderr(report);
  return 1;
}

}  // namespace morvane
