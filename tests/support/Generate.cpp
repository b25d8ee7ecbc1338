#include "Generate.h"

#include "Morvane_Run.h"

namespace morvane::test {

Generated Generate(const std::string& definitions, const TOption& settings,
                   const std::string& input) {
  ApplySettings(settings);
  TTyperList list;
  Generated result;
  result.ok = list.ReadDefinitionsText(definitions) && !list.Diagnostics().HasErrors();
  if (!result.ok) return result;
  TStringSink sink;
  WriteUnit(sink, list, UnitPathsOf(input), settings.GetUseUnit());
  result.unit = sink.Text();
  return result;
}

}  // namespace morvane::test
