#include "Morvane_RunPaths.h"

#include <cstdlib>

#include "Morvane_Error.h"
#include "Morvane_FileName.h"
#include "Morvane_Platform.h"
#include "Morvane_ini.h"

namespace morvane {

namespace {

// The settings file of a run: --settings, else $MORVANE_SETTINGS, else empty
// (the default file: DefaultSettingsFile).
std::string SettingsFileOf(const TRunOptions& options) {
  if (!options.settingsFile.empty()) return options.settingsFile;
  if (const char* fromEnvironment = std::getenv("MORVANE_SETTINGS")) return fromEnvironment;
  return "";
}

}  // namespace

TRunPaths UnitPathsOf(std::string_view input, std::string_view outDir) {
  TRunPaths paths;
  paths.FInput = input;
  paths.FCompanion = ChangeFileExt(input, ".const");
  paths.FUnitName = ChangeFileExt(ExtractFileName(input), "");
  paths.FOutDir = outDir;
  if (outDir.empty()) {
    paths.FUnit = ChangeFileExt(input, ".pas");
  } else {
    paths.FUnit = outDir;
    if (PathDelimiters().find(outDir.back()) == std::string_view::npos) paths.FUnit += '/';
    paths.FUnit += paths.FUnitName + ".pas";
  }
  return paths;
}

TRunPaths RunPathsOf(const TRunOptions& options) {
  TRunPaths paths = UnitPathsOf(options.input, options.outDir);
  const std::string named = SettingsFileOf(options);
  paths.FSettingsNamed = !named.empty();
  paths.FSettings = named.empty() ? DefaultSettingsFile() : named;
  paths.FDepFile = options.depFile;
  return paths;
}

bool UnitIsInput(const TRunPaths& paths) {
  return platform::SamePlace(paths.FInput, paths.FUnit);
}

namespace {

// Refuses `path` in the part of `role` when writing it would write one of
// the run's other files, or a file of a made-up name.
void CheckOwnFile(const std::string& path, const char* role, const TRunPaths& paths,
                  bool settingsToo) {
  auto refuse = [&](const char* why) {
    throw Error("%s", path + ": cannot be the " + role + ": " + why);
  };
  if (platform::SamePlace(path, paths.FInput)) refuse("it is the definition file");
  if (platform::SamePlace(path, paths.FCompanion)) refuse("it is the companion file");
  if (platform::SamePlace(path, paths.FUnit)) refuse("it is the unit");
  if (settingsToo && platform::SamePlace(path, paths.FSettings)) refuse("it is the settings file");
  if (platform::LeadsToUnnamedFile(path))
    refuse("it leads to a file without a name (deleted, or a pipe)");
}

}  // namespace

void CheckRunPaths(const TRunPaths& paths) {
  if (!paths.FOutDir.empty() && !platform::DirectoryExists(paths.FOutDir)) {
    const std::string why = platform::WhyNoFile(paths.FOutDir);
    ThrowIoError(paths.FOutDir, "cannot write the unit there",
                 why.empty() ? std::string("Not a directory") : why);
  }
  CheckOwnFile(paths.FSettings, "settings file", paths, false);
  if (!paths.FDepFile.empty()) {
    CheckOwnFile(paths.FDepFile, "dependency file", paths, true);
    DependencyRule(paths, true);  // every name can be written in it
  }
}

namespace {

// One file name as Make and ninja read it in a rule: a blank, "#" and ":"
// behind a backslash (the backslashes right before it doubled), "$" doubled;
// other bytes as they are.
void AppendEscaped(std::string& rule, const std::string& path) {
  if (path.find_first_of("\r\n") != std::string::npos || path.ends_with('\\'))
    throw Error("%s", path + ": cannot be named in a dependency file (" +
                          (path.ends_with('\\') ? "it ends with a backslash" : "a line end in it") +
                          ")");
  size_t backslashes = 0;
  for (const char c : path) {
    if (c == ' ' || c == '\t' || c == '#' || c == ':') {
      rule.append(backslashes, '\\');
      rule += '\\';
    } else if (c == '$') {
      rule += '$';
    }
    rule += c;
    backslashes = c == '\\' ? backslashes + 1 : 0;
  }
}

}  // namespace

std::string DependencyRule(const TRunPaths& paths, bool withCompanion) {
  std::string rule;
  AppendEscaped(rule, paths.FUnit);
  rule += ": ";
  AppendEscaped(rule, paths.FInput);
  if (withCompanion && paths.FCompanion != paths.FInput) {
    rule += ' ';
    AppendEscaped(rule, paths.FCompanion);
  }
  rule += ' ';
  AppendEscaped(rule, paths.FSettings);
  rule += '\n';
  return rule;
}

}  // namespace morvane
