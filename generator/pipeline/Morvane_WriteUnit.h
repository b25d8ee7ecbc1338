// The unit's skeleton: its head, the class list's sections, the companion
// file's lines, the implementation and its end.
#pragma once

#include <optional>
#include <string_view>

#include "Morvane_LineMap.h"
#include "Morvane_TextSink.h"
#include "Morvane_TyperList.h"

namespace morvane {

// Writes the unit into `sink`: the unit text around the class list's
// sections, through a writer installed for the time of the call, indented
// by the indent unit in force.  The unit is named `unitName` and copies in
// `companion` (the companion file's text) when there is one; `useUnit` is
// the extra unit of the uses clause ("" for none); `map`, when given, gets
// the source of every line.
void WriteUnit(TTextSink& sink, const TTyperList& list, std::string_view unitName,
               std::string_view useUnit, std::optional<std::string_view> companion,
               TLineMap* map = nullptr);

}  // namespace morvane
