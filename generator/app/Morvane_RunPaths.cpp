#include "Morvane_RunPaths.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "Morvane_Error.h"
#include "Morvane_FileName.h"
#include "Morvane_Platform.h"
#include "Morvane_Texts.h"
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
void CheckOwnFile(const std::string& path, TText role, const TRunPaths& paths,
                  bool settingsToo) {
  auto refuse = [&](TText why) {
    throw Error("%s", ConsoleText(TText::NotOwnFile, {path, ConsoleText(role), ConsoleText(why)}));
  };
  if (platform::SamePlace(path, paths.FInput)) refuse(TText::NotOwnIsInput);
  if (platform::SamePlace(path, paths.FCompanion)) refuse(TText::NotOwnIsCompanion);
  if (platform::SamePlace(path, paths.FUnit)) refuse(TText::NotOwnIsUnit);
  if (settingsToo && platform::SamePlace(path, paths.FSettings)) refuse(TText::NotOwnIsSettings);
  if (platform::LeadsToUnnamedFile(path)) refuse(TText::NotOwnUnnamed);
}

}  // namespace

void CheckRunPaths(const TRunPaths& paths) {
  if (!paths.FOutDir.empty() && !platform::DirectoryExists(paths.FOutDir)) {
    // Something that is there but no folder: the system's own words for it.
    const std::string why = platform::WhyNoFile(paths.FOutDir);
    if (why.empty()) ThrowIoError(paths.FOutDir, TIoWhat::WriteUnitThere, ENOTDIR);
    ThrowIoError(paths.FOutDir, TIoWhat::WriteUnitThere, why);
  }
  CheckOwnFile(paths.FSettings, TText::NotOwnSettings, paths, false);
  if (!paths.FDepFile.empty()) {
    CheckOwnFile(paths.FDepFile, TText::NotOwnDepFile, paths, true);
    DependencyRule(paths, true, true);  // every name can be written in it
    if (platform::LeadsToDeviceName(paths.FDepFile))
      throw Error("%s", ConsoleText(TText::DepFileDevice, {paths.FDepFile}));
  }
}

namespace {

// Why make 4.3 or ninja 1.11 cannot read `path` back from a dependency
// file, whatever the escapes; empty when they can.  Make takes ";" as the
// start of a recipe, "=" as an assignment, "|" as the start of order-only
// prerequisites, "*", "?" and "[" as patterns it matches against other
// files, "~" at the start as a home folder and "(...)" at the end as a
// library member; ninja ends a name at a quote, "&", ";", "|", "*", "?",
// "<", ">", "`", "^" or a tab, and keeps the backslash of any escape of
// them.  A backslash before "#", ":" or "%" and at the end is read
// differently by the two.
std::string WhyNotInRule(std::string_view path) {
  auto why = [](TText text, std::string_view arg = {}) {
    return std::string(ConsoleText(text, {arg}));
  };
  if (path.find_first_of("\r\n") != std::string_view::npos) return why(TText::NotInRuleLineEnd);
  if (path.ends_with('\\')) return why(TText::NotInRuleBackslash);
  if (path.find('\t') != std::string_view::npos) return why(TText::NotInRuleTab);
  if (const size_t bad = path.find_first_of("'\";|&*?<>`^=["); bad != std::string_view::npos)
    return why(TText::NotInRuleSign, path.substr(bad, 1));
  for (const std::string_view pair : {"\\#", "\\:", "\\%"})
    if (path.find(pair) != std::string_view::npos) return why(TText::NotInRulePair, pair);
  if (path.starts_with('~')) return why(TText::NotInRuleHome);
  if (path.ends_with(')') && path.find('(') != std::string_view::npos)
    return why(TText::NotInRuleMember);
  return {};
}

// One file name as make and ninja read it in a rule: a blank, "#" and ":"
// behind a backslash (the backslashes right before a blank doubled), "$"
// doubled, and in a target (`target`) "%" behind a backslash, so that make
// takes no pattern; other bytes as they are.
void AppendEscaped(std::string& rule, const std::string& path, bool target) {
  if (const std::string why = WhyNotInRule(path); !why.empty())
    throw Error("%s", ConsoleText(TText::NotInRule, {path, why}));
  size_t backslashes = 0;
  for (const char c : path) {
    if (c == ' ') {
      rule.append(backslashes, '\\');
      rule += '\\';
    } else if (c == '#' || c == ':' || (c == '%' && target)) {
      rule += '\\';
    } else if (c == '$') {
      rule += '$';
    }
    rule += c;
    backslashes = c == '\\' ? backslashes + 1 : 0;
  }
}

}  // namespace

std::string InputFolder(const TRunPaths& paths) {
  std::string folder(ExtractFilePath(paths.FInput));
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder.empty() ? std::string(".") : folder;
}

std::string DependencyRule(const TRunPaths& paths, bool withCompanion, bool withFolder) {
  std::vector<const std::string*> prerequisites = {&paths.FInput};
  if (withCompanion && paths.FCompanion != paths.FInput) prerequisites.push_back(&paths.FCompanion);
  prerequisites.push_back(&paths.FSettings);
  const std::string folder = withFolder ? InputFolder(paths) : std::string();
  if (withFolder) prerequisites.push_back(&folder);
  std::string rule;
  AppendEscaped(rule, paths.FUnit, true);
  rule += ':';
  for (const std::string* name : prerequisites) {
    rule += ' ';
    AppendEscaped(rule, *name, false);
  }
  rule += '\n';
  // An empty rule for each, so that make goes on when one is gone (it is
  // made again from what is there then).
  for (const std::string* name : prerequisites) {
    AppendEscaped(rule, *name, true);
    rule += ":\n";
  }
  return rule;
}

}  // namespace morvane
