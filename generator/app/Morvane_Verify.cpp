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
#include "Morvane_Texts.h"

namespace morvane {

namespace {

size_t Number(std::string_view digits) {
  size_t n = 0;
  for (char c : digits) n = n * 10 + static_cast<size_t>(c - '0');
  return n;
}

// A folder of its own under the system's temporary folder, removed with
// everything in it when the scope ends.
class TTempFolder {
 public:
  TTempFolder() : FPath(platform::MakeTempFolder("morvane-verify-")) {}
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
    report += where + ": error: " + error.FText + position + "\r\n";
  }
  return report;
}

int VerifyUnit(const std::string& unitPath, const std::string& input, const TLineMap& map,
               const TVerifyOptions& options) {
  TTempFolder folder;
  if (folder.Path().empty()) {
    platform::WriteStderr(ConsoleLine(TText::VerifyNoFolder, {unitPath}));
    return 2;
  }
  const std::string out = folder.Path().string();
  std::vector<std::string> args = {options.FCompiler, "-Mdelphi", "-ve", "-FU" + out, "-FE" + out};
  if (const std::string shipped = ShippedPascalFolder(options.FExecutable); !shipped.empty())
    args.push_back("-Fu" + shipped);
  // Units beside the generated one (another UseUnit) are found too.
  const std::string beside(ExtractFilePath(unitPath));
  args.push_back("-Fu" + (beside.empty() ? std::string(".") : beside));
  args.insert(args.end(), options.FOptions.begin(), options.FOptions.end());
  args.push_back(unitPath);
  const platform::TProgramRun run = platform::RunProgram(args);
  if (!run.FStarted) {
    platform::WriteStderr(ConsoleLine(TText::VerifyCannotRun, {options.FCompiler, run.FWhy}));
    return 2;
  }
  if (run.FStatus == 0) return 0;
  const std::vector<TCompilerError> errors = ParseCompilerErrors(run.FOutput);
  const std::pmr::string unitText = platform::ReadFile(unitPath);
  std::string report = MapCompilerErrors(errors, unitText, map, input, unitPath);
  if (report.empty())
    report = ConsoleLine(TText::VerifyRefused,
                         {unitPath, options.FCompiler, std::to_string(run.FStatus)});
  platform::WriteStderr(report);
  return 1;
}

}  // namespace morvane
