/*
 * Turns one field's name, type, initial text and flags into every piece of Pascal that concerns
 * it, writing all of it through WritePas. Set, declared virtual or override, calls the per-class
 * SetSelf, which assigns the field, and Get returns GetSelf. InitialValueText supplies the literal
 * used both by the initial assignment and as the INI read default, and raises Error for a boolean
 * it cannot read.
 */
#include "Morvane_Fielder.h"

#include "Morvane_Error.h"
#include "Morvane_StrToInt.h"
#include "Morvane_WritePas.h"
#include "Morvane_ini.h"
#include "velto.h"

namespace morvane {

// Integer text is tried first and goes through IntToBool, so a number takes precedence over the
// words; any other text gives nullopt, which InitialValueText turns into an Error.
std::optional<bool> TFielder::BooleanValue() const {
  if (auto number = TryStrToInt(FInitialText)) return IntToBool(*number);
  if (SameName(FInitialText, "True")) return true;
  if (SameName(FInitialText, "False")) return false;
  return std::nullopt;
}

std::string TFielder::InitialValueText() const {
  // Numbers go out exactly as written, unquoted.
  if (FKind == TTypeKind::Whole || FKind == TTypeKind::Real) return std::string(FInitialText);
  if (FKind == TTypeKind::Boolean) {
    auto value = BooleanValue();
    if (!value) throw Error("%s", "field " + std::string(FName) + ": '" + std::string(FInitialText) +
                                      "' is not a valid boolean value");
    return std::string(BoolToText(*value));
  }
  // Every other kind, Char included, with non-empty text becomes its text placed unchanged between
  // apostrophes, e.g. abc gives 'abc'.
  if (!FInitialText.empty()) {
    std::string quoted;
    quoted.reserve(FInitialText.size() + 2);
    return quoted.append("'").append(FInitialText).append("'");
  }
  // With empty text, the cFileName field gets the program's own path with extension .ini and the
  // cSection field gets the program's file name without extension, both computed when the Pascal
  // runs; any other field gets ''.
  if (FName == cFileName) return "ExpandFileName(ChangeFileExt(ParamStr(0),'.ini'))";
  if (FName == cSection) return "ChangeFileExt(ExtractFileName(ParamStr(0)),'')";
  return "''";
}

// --- Declarations ------------------------------------------------------------

void TFielder::WriteFieldDeclaration() const {
  WritePas->WriteLineAt(3, FName, ":", FTypeName, ";");
}

void TFielder::WriteSetSelfDeclaration() const {
  // SetSelf and GetSelf are declared without a directive, so a call binds to this class's own
  // version; only Set and Get take DirectiveText.
  WritePas->WriteLineAt(3, "procedure Set", cSelf, Item(), "(", Item(), ":", FTypeName, ");");
}

void TFielder::WriteSetDeclaration() const {
  WritePas->WriteLineAt(3, "procedure Set", Item(), "(", Item(), ":", FTypeName, ");",
                        DirectiveText(), ";");
}

void TFielder::WriteGetSelfDeclaration() const {
  WritePas->WriteLineAt(3, "function Get", cSelf, Item(), ":", FTypeName, ";");
}

void TFielder::WriteGetDeclaration() const {
  WritePas->WriteLineAt(3, "function Get", Item(), ":", FTypeName, ";", DirectiveText(), ";");
}

// One name:type entry of the SetAllSelf list; the caller writes the separators.
void TFielder::WriteParameter() const { WritePas->Write(Item(), ":", FTypeName); }

// --- Statements --------------------------------------------------------------

void TFielder::WriteInitialSelfStatement() const {
  WritePas->WriteLineAt(1, FName, " := ", InitialValueText(), ";");
}

// A redeclared field starts from the value its ancestor's copy holds.
void TFielder::WriteInitialSuperStatement() const {
  if (FRedeclared) WritePas->WriteLineAt(1, FName, " := Inherited Get", Item(), ";");
}

void TFielder::WriteSetAllSelfStatement() const {
  WritePas->WriteLineAt(1, "Set", cSelf, Item(), "(", Item(), ");");
}

// --- Accessor bodies ---------------------------------------------------------

void TFielder::WriteSetSelfBody(std::string_view className) const {
  WritePas->WriteLine("procedure ", className, ".Set", cSelf, Item(), "(", Item(), ":", FTypeName,
                      ");");
  WritePas->WriteLine("begin");
  WritePas->WriteLineAt(1, FName, " := ", Item(), ";");
  WritePas->WriteLine("end;");
}

void TFielder::WriteSetBody(std::string_view className) const {
  WritePas->WriteLine("procedure ", className, ".Set", Item(), "(", Item(), ":", FTypeName, ");");
  WritePas->WriteLine("begin");
  WritePas->WriteLineAt(1, "Set", cSelf, Item(), "(", Item(), ");");
  WritePas->WriteLine("end;");
}

void TFielder::WriteGetSelfBody(std::string_view className) const {
  WritePas->WriteLine("function ", className, ".Get", cSelf, Item(), ":", FTypeName, ";");
  WritePas->WriteLine("begin");
  WritePas->WriteLineAt(1, "Result := ", FName, ";");
  WritePas->WriteLine("end;");
}

void TFielder::WriteGetBody(std::string_view className) const {
  WritePas->WriteLine("function ", className, ".Get", Item(), ":", FTypeName, ";");
  WritePas->WriteLine("begin");
  WritePas->WriteLineAt(1, "Result := Get", cSelf, Item(), ";");
  WritePas->WriteLine("end;");
}

// --- INI statements ----------------------------------------------------------

// Stored through the nearest ancestor's per-class setter, defaulting to the
// field's initial value.
void TFielder::WriteIniReadStatement() const {
  // A not-persisted field gets no INI line; for a persisted field whose initial text is 80, the
  // INI read's default argument is 80.
  if (FNotPersisted) return;
  WritePas->WriteLineAt(1, "Inherited Set", cSelf, Item(), "(IniFile.Read", FTypeName, "(", cSection,
                        ",'", Item(), "',", InitialValueText(), "));");
}

void TFielder::WriteIniWriteStatement() const {
  if (FNotPersisted) return;
  WritePas->WriteLineAt(1, "IniFile.", cCheck, "Write", FTypeName, "(", cSection, ",'", Item(), "',",
                        FName, ");");
}

}  // namespace morvane
