/*
 * Writes the two lines every class gives the unit whatever its kind: the class header, with the
 * parent in parentheses only when one is named, and the class's global variable.
 */
#include "Morvane_Typer.h"

#include "Morvane_WritePas.h"

namespace morvane {

TTyper::TTyper(std::string_view ClassName, std::string_view ParentName)
    : FClassName(ClassName), FParentName(ParentName) {}

void TTyper::WriteClassHeader() const {
  if (FParentName.empty()) WritePas->WriteLineAt(1, FClassName, " = class");
  else WritePas->WriteLineAt(1, FClassName, " = class(", FParentName, ")");
}

void TTyper::WriteVarDeclaration() const {
  WritePas->WriteLineAt(1, "O", ItemName(FClassName), ":", FClassName, ";");
}

bool TTyper::HasField(std::string_view) const { return false; }

}  // namespace morvane
