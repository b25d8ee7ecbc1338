/*
 * Writes the lines that every class has, with or without fields: its header in the type section
 * and its global variable.
 */
#include "Morvane_Typer.h"

#include "Morvane_GeneratedNames.h"
#include "Morvane_WritePas.h"

namespace morvane {

TTyper::TTyper(std::string_view className, std::string_view parentName)
    : FClassName(className), FParentName(parentName) {}

void TTyper::WriteClassHeader() const {
  if (FParentName.empty()) WritePas->WriteLineAt(1, FClassName, " = class");
  else WritePas->WriteLineAt(1, FClassName, " = class(", FParentName, ")");
}

void TTyper::WriteVarDeclaration() const {
  WritePas->WriteLineAt(1, kVariablePrefix, ItemName(FClassName), ":", FClassName, ";");
}

// A class without fields has none to match.
bool TTyper::HasField(std::string_view) const { return false; }

}  // namespace morvane
