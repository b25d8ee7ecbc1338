#include "Morvane_Verify.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <optional>
#include <utility>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "Morvane_FileName.h"
#include "Morvane_Pascal.h"
#include "Morvane_Platform.h"
#include "Morvane_Quoted.h"
#include "Morvane_Texts.h"

namespace morvane {

namespace {

size_t Number(std::string_view digits) {
  size_t n = 0;
  for (char c : digits) n = n * 10 + static_cast<size_t>(c - '0');
  return n;
}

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
  const std::string folder(ExtractFilePath(exePath));
  for (const std::string& candidate :
       {folder + "pascal", folder + ".." + "/share/morvane/pascal", folder})
    if (platform::FileExists(candidate + "/Morvane_common.pas")) return candidate;
  return {};
}

std::optional<TCompilerError> ParseCompilerLine(std::string_view line) {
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
    if (!row.empty() && row.size() < 16 && column.size() < 16 &&
        std::all_of(row.begin(), row.end(), IsDigit) &&
        std::all_of(column.begin(), column.end(), IsDigit)) {
      error.FFile = line.substr(0, open);
      error.FLine = Number(row);
      error.FColumn = Number(column);
      rest = line.substr(close + 2);
    }
  }
  for (const auto& [kind, level] : {std::pair{std::string_view("Error: "), TCompilerLevel::Error},
                                    {"Fatal: ", TCompilerLevel::Error},
                                    {"Warning: ", TCompilerLevel::Warning}}) {
    if (!rest.starts_with(kind)) continue;
    error.FText = rest.substr(kind.size());
    error.FLevel = level;
    return error;
  }
  return std::nullopt;
}

bool IsCompilerSummary(const TCompilerError& error) {
  const std::string_view text = error.FText;
  return error.FLevel == TCompilerLevel::Error &&
         (text.starts_with("There were ") || text == "Compilation aborted" ||
          text.ends_with("returned an error exitcode"));
}

std::vector<TCompilerError> ParseCompilerErrors(std::string_view output) {
  std::vector<TCompilerError> errors;
  while (!output.empty()) {
    const size_t end = output.find('\n');
    const std::string_view line = output.substr(0, end);
    output.remove_prefix(end == std::string_view::npos ? output.size() : end + 1);
    std::optional<TCompilerError> error = ParseCompilerLine(line);
    if (error && error->FLevel == TCompilerLevel::Error && !IsCompilerSummary(*error))
      errors.push_back(std::move(*error));
  }
  return errors;
}

size_t LineLeftOpen(std::string_view text) {
  size_t line = 1;
  size_t commentLine = 0;           // the line of the open comment, 0 outside one
  std::string_view commentEnd;      // "}" or "*)"
  std::vector<size_t> conditions;  // the lines of the open conditions
  for (size_t at = 0; at < text.size();) {
    const char c = text[at];
    if (c == '\n' || c == '\r') {
      if (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
      ++at;
      ++line;
      continue;
    }
    if (commentLine) {
      if (text.substr(at).starts_with(commentEnd)) {
        at += commentEnd.size();
        commentLine = 0;
      } else {
        ++at;
      }
      continue;
    }
    const std::string_view rest = text.substr(at);
    if (c == '\'') {  // a string, to its end or the line's
      for (++at; at < text.size() && text[at] != '\'' && text[at] != '\n' && text[at] != '\r';) ++at;
      if (at < text.size() && text[at] == '\'') ++at;
      continue;
    }
    if (rest.starts_with("//")) {
      while (at < text.size() && text[at] != '\n' && text[at] != '\r') ++at;
      continue;
    }
    if (c == '{' || rest.starts_with("(*")) {
      const size_t opener = c == '{' ? 1 : 2;
      commentEnd = c == '{' ? "}" : "*)";
      commentLine = line;
      at += opener;
      if (at < text.size() && text[at] == '$') {
        size_t end = at + 1;
        while (end < text.size() && IsLetter(text[end])) ++end;
        const std::string word = AnsiLowerCase(text.substr(at + 1, end - at - 1));
        if (word == "ifdef" || word == "ifndef" || word == "if" || word == "ifopt")
          conditions.push_back(line);
        else if ((word == "endif" || word == "ifend") && !conditions.empty())
          conditions.pop_back();
      }
      continue;
    }
    ++at;
  }
  if (commentLine) return commentLine;
  return conditions.empty() ? 0 : conditions.front();
}

TErrorPlaces::TErrorPlaces(std::string_view unitText, const TLineMap& map,
                           const std::string& input, const std::string& unitPath,
                           size_t companionOpenLine)
    : FUnitText(unitText),
      FMap(map),
      FInput(input),
      FUnitPath(unitPath),
      FCompanionOpenLine(companionOpenLine),
      FCompanionStart(map.FirstOffsetOf(TSourceFile::Companion)) {}

std::string TErrorPlaces::Line(const TCompilerError& error) const {
  const std::string unitName(ExtractFileName(FUnitPath));
  std::string where;
  std::string position;
  if (error.FLine > 0 && SameText(ExtractFileName(error.FFile), unitName)) {
    position = " (" + EscapedText(FUnitPath) + ":" + std::to_string(error.FLine) +
               (error.FColumn ? ":" + std::to_string(error.FColumn) : "") + ")";
    const size_t start = LineStart(FUnitText, error.FLine);
    const TSource source = FMap.At(start);
    switch (source.FFile) {
      case TSourceFile::Definitions:
        where = EscapedText(FInput) + ":" + std::to_string(source.FLine);
        break;
      case TSourceFile::Companion:
        where = EscapedText(ChangeFileExt(FInput, ".const")) + ":" + std::to_string(source.FLine);
        break;
      case TSourceFile::None:
        if (error.FLine == 1) {
          // The unit's own line: its name is the definition file's.
          where = EscapedText(FInput) + ":1";
        } else if (FCompanionOpenLine && start >= FCompanionStart) {
          // After a comment or condition that the companion left open.
          where = EscapedText(ChangeFileExt(FInput, ".const")) + ":" +
                  std::to_string(FCompanionOpenLine);
        } else {
          where = EscapedText(FUnitPath) + ":" + std::to_string(error.FLine);
          position.clear();
        }
        break;
    }
  } else if (error.FLine > 0) {
    where = EscapedText(error.FFile) + ":" + std::to_string(error.FLine);
  } else {
    where = EscapedText(FUnitPath);
  }
  return where + (error.FLevel == TCompilerLevel::Error ? ": error: " : ": warning: ") +
         EscapedText(error.FText) + position + "\r\n";
}

std::string MapCompilerErrors(std::span<const TCompilerError> errors, std::string_view unitText,
                              const TLineMap& map, const std::string& input,
                              const std::string& unitPath) {
  const TErrorPlaces places(unitText, map, input, unitPath);
  std::string report;
  for (const TCompilerError& error : errors) report += places.Line(error);
  return report;
}

bool IsToolFailure(std::string_view text) {
  for (std::string_view start :
       {"Error while assembling", "Error while linking", "Can't call the assembler",
        "Can't call the linker", "Can't create ", "Can't write", "I/O error",
        "Compilation raised exception internally", "Internal error", "Out of memory",
        "Assembler ", "Util "})
    if (text.starts_with(start)) return true;
  return false;
}

namespace {

// The compiler's warnings that a value is stored cut: data lost though the
// unit compiles.
bool IsCutWarning(std::string_view text) {
  return text.starts_with("range check error") ||
         text.find("has more characters than short string length") != std::string_view::npos;
}

// Why the compiler was not started, in the user's language: our words
// converted for the console, the paths and the system's words as they are
// (escaped).
std::string WhyNotStarted(const platform::TProgramRun& run) {
  using platform::TRunFailure;
  const std::string path = EscapedText(run.FPath);
  const std::string reason = EscapedText(run.FReason);
  switch (run.FFailure) {
    case TRunFailure::NotFound: return ConsoleText(TText::RunNotFound);
    case TRunFailure::CannotStart: return ConsoleText(TText::RunCannotStart, {reason});
    case TRunFailure::NoPipe: return ConsoleText(TText::RunNoPipe);
    case TRunFailure::NoTempFolder: return ConsoleText(TText::TempNone);
    case TRunFailure::TempNotFolder: return ConsoleText(TText::TempNotFolder, {path});
    case TRunFailure::TempUnusable: return ConsoleText(TText::TempUnusable, {path, reason});
    case TRunFailure::TempOthersWrite: return ConsoleText(TText::TempOthersWrite, {path});
    case TRunFailure::TempOtherUser: return ConsoleText(TText::TempOtherUser, {path});
    case TRunFailure::TempCannotMake: return ConsoleText(TText::TempCannotMake, {path, reason});
    case TRunFailure::TempCannotMakeIn:
      return ConsoleText(TText::TempCannotMakeIn, {path, reason});
    case TRunFailure::TempSwapped:
      return ConsoleText(TText::TempSwapped, {path, EscapedText(run.FName)});
    case TRunFailure::SystemReason:
    case TRunFailure::None:
      break;
  }
  return reason;
}

// A path that names the same file wherever the compiler starts, and that no
// compiler reads as an option ("-x") or an options file ("@x").
std::string PathForCompiler(const std::string& path) {
  return platform::ExpandFileName(path.empty() ? std::string(".") : path);
}

}  // namespace

TVerifyResult VerifyUnit(const std::string& unitPath, const std::string& input,
                         const TLineMap& map, const TVerifyOptions& options) {
  TVerifyResult result;
  // The compiler starts in a folder of its own, so that a relative path
  // of it is made absolute here (a bare name is looked up on the PATH).
  std::string compiler = options.FCompiler;
  if (compiler.find_first_of("/\\") != std::string::npos) compiler = PathForCompiler(compiler);
  // The compiled files go to the folder it starts in.
  std::vector<std::string> args = {compiler, "-Mdelphi", "-vew", "-FU.", "-FE."};
  if (const std::string shipped = ShippedPascalFolder(options.FExecutable); !shipped.empty())
    args.push_back("-Fu" + PathForCompiler(shipped));
  // Units beside the generated one (another UseUnit) are found too.
  args.push_back("-Fu" + PathForCompiler(std::string(ExtractFilePath(unitPath))));
  args.insert(args.end(), options.FOptions.begin(), options.FOptions.end());
  args.push_back(PathForCompiler(unitPath));

  const std::pmr::string unitText = platform::ReadFile(unitPath);
  const std::optional<std::pmr::string> companion =
      platform::ReadFileIfAny(ChangeFileExt(input, ".const"));
  const TErrorPlaces places(unitText, map, input, unitPath,
                            companion ? LineLeftOpen(*companion) : 0);
  // What the compiler says, as it says it: its errors and its warnings of
  // values cut (`shown`); its other warnings and its summaries at a line,
  // for a refusal that names no error.  At most kMostReported lines kept.
  std::string shown, otherWarnings, summaries;
  size_t kept = 0, dropped = 0;
  // Refused: an error at a line of a source, other than the failure of a
  // tool or the system (the compiler puts those at the end of the module);
  // or, when nothing failed, its count of errors at a line (warnings made
  // errors, -Sew).
  bool errorAtALine = false, summaryAtALine = false, toolFailed = false;
  auto keep = [&](std::string& into, const TCompilerError& message) {
    if (kept == kMostReported) {
      ++dropped;
      return;
    }
    ++kept;
    into += places.Line(message);
  };
  const std::string unitName(ExtractFileName(unitPath));
  platform::TProgramSpec spec;
  spec.FArgs = std::move(args);
  spec.FTempFolderPrefix = "morvane-verify-";
  spec.FTimeLimit = options.FTimeLimit;
  spec.FLine = [&](std::string_view line) {
    const std::optional<TCompilerError> message = ParseCompilerLine(line);
    if (!message) return;
    if (message->FLevel == TCompilerLevel::Warning) {
      if (message->FLine == 0) return;
      const bool ours = SameText(ExtractFileName(message->FFile), unitName);
      keep(ours && IsCutWarning(message->FText) ? shown : otherWarnings, *message);
      return;
    }
    if (IsCompilerSummary(*message)) {
      if (message->FLine > 0) {
        summaryAtALine = true;
        keep(summaries, *message);
      }
      return;
    }
    if (IsToolFailure(message->FText))
      toolFailed = true;
    else if (message->FLine > 0)
      errorAtALine = true;
    keep(shown, *message);
  };
  const platform::TProgramRun run = platform::RunProgram(spec);

  const std::string named = EscapedText(options.FCompiler);
  auto notChecked = [&](std::string line) {
    result.FStatus = 2;
    result.FReport += line;
  };
  if (!run.FStarted) {
    result.FStatus = 2;
    result.FReport =
        run.FNoFolder
            ? ConsoleLine(TText::VerifyNoFolder, {EscapedText(unitPath), WhyNotStarted(run)})
            : ConsoleLine(TText::VerifyCannotRun, {named, WhyNotStarted(run)});
    return result;
  }
  result.FReport = shown;
  const bool refused = errorAtALine || (summaryAtALine && !toolFailed);
  if (run.FStatus != 0 && refused && !run.FTimedOut && !run.FSignal) {
    // Refused: with no error of its own (warnings made errors, -Sew), what
    // made it stop.
    result.FStatus = 1;
    if (shown.find(": error: ") == std::string::npos) result.FReport += otherWarnings + summaries;
  }
  if (dropped)
    result.FReport += ConsoleLine(TText::VerifyMoreLines, {std::to_string(dropped), named});
  if (run.FTimedOut)
    notChecked(ConsoleLine(TText::VerifyTimedOut, {named, std::to_string(options.FTimeLimit)}));
  else if (run.FSignal)
    notChecked(ConsoleLine(TText::VerifySignal, {named, std::to_string(run.FSignal)}));
  else if (run.FStatus != 0 && result.FStatus != 1)
    notChecked(ConsoleLine(TText::VerifyFailed, {named, std::to_string(run.FStatus)}));
  return result;
}

}  // namespace morvane
