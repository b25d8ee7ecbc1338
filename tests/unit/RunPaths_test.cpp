// The run's paths, worked out once: where the unit goes and what it is
// named, and the dependency rule that names them.
#include <gtest/gtest.h>

#include <string>

#include "Morvane_Error.h"
#include "Morvane_RunPaths.h"

namespace morvane {
namespace {

TEST(RunPaths, UnitNameAndPathsComeFromOnePlace) {
  const struct {
    const char* FInput;
    const char* FOutDir;
    const char* FUnit;
    const char* FUnitName;
    const char* FCompanion;
  } cases[] = {
      {"Sample.txt", "", "Sample.pas", "Sample", "Sample.const"},
      {"dir/a.b.txt", "", "dir/a.b.pas", "a.b", "dir/a.b.const"},
      {"defs", "", "defs.pas", "defs", "defs.const"},
      {"dir.v2/defs", "", "dir.v2/defs.pas", "defs", "dir.v2/defs.const"},
      {"dir/Sample.txt", "build", "build/Sample.pas", "Sample", "dir/Sample.const"},
      {"dir/Sample.txt", "build/", "build/Sample.pas", "Sample", "dir/Sample.const"},
      {"/abs/X.PAS.txt", "/out", "/out/X.PAS.pas", "X.PAS", "/abs/X.PAS.const"},
      {"X.const", "o", "o/X.pas", "X", "X.const"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.FInput) + " -o " + c.FOutDir);
    const TRunPaths paths = UnitPathsOf(c.FInput, c.FOutDir);
    EXPECT_EQ(paths.FInput, c.FInput);
    EXPECT_EQ(paths.FUnit, c.FUnit);
    EXPECT_EQ(paths.FUnitName, c.FUnitName);
    EXPECT_EQ(paths.FCompanion, c.FCompanion);
  }
}

// Make and ninja (deps = gcc) read a blank, "#" and ":" behind a backslash
// (the backslashes right before a blank doubled) and "$" doubled; make
// reads "%" in a target behind a backslash.  Each name also gets an empty
// rule, so that make goes on when it is deleted.
TEST(RunPaths, DependencyRuleEscapesWhatMakeAndNinjaReadSpecially) {
  TRunPaths paths = UnitPathsOf("my defs/Sample.txt", "out%dir");
  paths.FSettings = "/etc/a#b$c:d\\ e\\f%.ini";
  const std::string settings = "/etc/a\\#b$$c\\:d\\\\\\ e\\f%.ini";
  EXPECT_EQ(DependencyRule(paths, true),
            "out\\%dir/Sample.pas: my\\ defs/Sample.txt my\\ defs/Sample.const " + settings +
                "\nmy\\ defs/Sample.txt:\nmy\\ defs/Sample.const:\n/etc/a\\#b$$c\\:d\\\\\\ e\\f\\%.ini:\n");
  EXPECT_EQ(DependencyRule(paths, false, true),
            "out\\%dir/Sample.pas: my\\ defs/Sample.txt " + settings +
                " my\\ defs\nmy\\ defs/Sample.txt:\n/etc/a\\#b$$c\\:d\\\\\\ e\\f\\%.ini:\nmy\\ defs:\n");
  // An input that is its own companion is named once.
  paths = UnitPathsOf("X.const");
  paths.FSettings = "s.ini";
  EXPECT_EQ(DependencyRule(paths, true), "X.pas: X.const s.ini\nX.const:\ns.ini:\n");
  EXPECT_EQ(InputFolder(paths), ".");

  // What make or ninja cannot read back: refused, whatever the escape.
  for (const char* settings :
       {"a\nb.ini", "a\rb.ini", "dir\\", "a\tb", "O'Brien", "a\"b", "a;b", "a|b", "a&b", "a*b",
        "a?b", "a<b", "a>b", "a`b", "a^b", "a=b", "a[b]", "a\\#b", "a\\:b", "a\\%b", "~/s.ini",
        "lib(member)"}) {
    paths.FSettings = settings;
    EXPECT_THROW(DependencyRule(paths, true), Error) << settings;
  }
  // What both read as written.
  for (const char* settings : {"a(b).ini", "a!b,c+d@e~f{g}.ini", "a]b", "\xE6\x97\xA5.ini"}) {
    paths.FSettings = settings;
    EXPECT_NO_THROW(DependencyRule(paths, true)) << settings;
  }
}

}  // namespace
}  // namespace morvane
