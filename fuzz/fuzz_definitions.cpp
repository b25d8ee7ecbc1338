// Fuzz target: the definition reader and the whole unit emission, in memory.
//
// Input: one byte for Tab (a signed 8-bit number, so -128 to 127), then the
// string settings in file order (UseUnit, cTIniter, cCheck, cAll,
// cSelf, cFileName, cSection, cIniRead, cIniWrite, cInitial, cTIniFileMine,
// cSuper), each as one length byte and that many bytes (a length byte of 255
// keeps the default and takes no bytes), then the bytes of the definition
// file.
//
// The run is the generator's own pipeline, minus the files: read and check
// the definitions (with the unit's name and the settings); every diagnostic
// of the file has a reason and a line number in it; without errors the
// whole unit is written and must be complete ("unit ..." to "end.").
// Anything thrown, any crash and any undefined behaviour is a finding.

#include <algorithm>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "Morvane_Error.h"
#include "Morvane_Pipeline.h"
#include "Morvane_WriteUnit.h"
#include "Morvane_ini.h"

namespace {

// The input's unit name; it has no companion file.
constexpr std::string_view kUnitName = "Fuzz";
constexpr std::string_view kHead = "unit Fuzz;\r\n";
constexpr std::string_view kTail = "\r\nend.\r\n";
constexpr uint8_t kKeepDefault = 255;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace morvane;
  fuzz::TInput input(data, size);

  TOption settings;
  settings.SetSelfTab(static_cast<int8_t>(input.Byte()));
#define MORVANE_TAKE(key, fallback) \
  if (const uint8_t length = input.Byte(); length != kKeepDefault) \
    settings.SetSelf##key(std::string(input.Take(length)));
  MORVANE_STRING_SETTINGS(MORVANE_TAKE)
#undef MORVANE_TAKE
  const std::string_view definitions = input.Rest();

  ApplySettings(settings);

  TStringSink sink;
  {
    TChecked checked;
    ReadAndCheck(checked, std::pmr::string(definitions, checked.Memory()), std::nullopt, kUnitName,
                 settings, [](std::string_view) { return size_t{1}; });
    const bool wellFormed = checked.WellFormed();
    const TDiagnostics& diagnostics = checked.Diagnostics();
    const size_t lines = static_cast<size_t>(std::count(definitions.begin(), definitions.end(), '\n')) + 1;
    for (const TDiagnostic& d : diagnostics.Sorted())
      Check(d.FLine >= 1 && d.FLine <= lines && !d.FText.empty());
    Check(wellFormed == !diagnostics.HasMalformed());
    if (wellFormed && !diagnostics.HasErrors()) {
      WriteUnit(sink, checked.List(), kUnitName, settings.GetUseUnit(), std::nullopt);
      const std::string& text = sink.Text();
      Check(text.starts_with(kHead) && text.ends_with(kTail));
    }
  }
  return 0;
}
