// Fuzz target: the definition reader and the whole unit emission, in memory.
//
// Input: one byte for Tab (a signed 8-bit number, so -128 to 127), then the
// string settings in file order (UseUnit, cTIniter, cCheck, cAll,
// cSelf, cFileName, cSection, cIniRead, cIniWrite, cInitial, cTIniFileMine,
// cSuper), each as one length byte and that many bytes (a length byte of 255
// keeps the default and takes no bytes), then the bytes of the definition
// file.
//
// The run is the generator's own, minus the files: read and check the
// definitions; every diagnostic has a reason and a line number in the file;
// without errors the whole unit is written and must be complete ("unit ..."
// to "end.").  Anything thrown, any crash and any undefined behaviour is a
// finding.

#include <algorithm>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "Morvane_Error.h"
#include "Morvane_Run.h"
#include "Morvane_TyperList.h"
#include "Morvane_WritePas.h"
#include "Morvane_ini.h"

namespace {

// No ".const" companion file can exist beside this input.
constexpr const char* kInputPath = "/nonexistent-morvane-fuzz/Fuzz.txt";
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
    TTyperList list;
    const bool wellFormed = list.ReadDefinitionsText(definitions);
    const TDiagnostics& diagnostics = list.Diagnostics();
    const size_t lines = static_cast<size_t>(std::count(definitions.begin(), definitions.end(), '\n')) + 1;
    for (const TDiagnostic& d : diagnostics.Sorted())
      Check(d.FLine >= 1 && d.FLine <= lines && !d.FText.empty());
    Check(wellFormed == !diagnostics.HasMalformed());
    if (wellFormed && !diagnostics.HasErrors()) {
      WriteUnit(sink, list, UnitPathsOf(kInputPath), settings.GetUseUnit());
      const std::string& text = sink.Text();
      Check(text.starts_with(kHead) && text.ends_with(kTail));
    }
  }
  return 0;
}
