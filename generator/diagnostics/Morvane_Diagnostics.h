// Diagnostics of a definition file (and of the settings that shape the
// unit): every kind declared once, in MORVANE_DIAGNOSTICS below, and reported
// the way compilers report, "FILE:LINE: warning: text" (the unit is still
// written), "FILE:LINE: error: text" (no unit) or "FILE:LINE: note: text"
// (what only the compiler can tell: nothing changes).
//
// A check reports a kind, a line and the kind's arguments; the text is made
// only when the report is written.  A stored diagnostic is a kind, a line and
// its arguments (views of names in the input, or numbers), so a file with
// millions of mistakes costs a few tens of bytes per mistake.
//
// Adding a diagnostic: one row in MORVANE_DIAGNOSTICS (an id, its severity,
// its text with numbered arguments), the check in the one pass of
// generator/checks/ that holds its concern (see Morvane_Checks.h), and one
// proof row in tests/pascal/proof_cases.txt showing that the unit it warns
// about does not compile.  A warning about a unit that compiles but loses
// or alters data has the severity Loss: it stays when --verify's compiler
// accepts the unit, which the other warnings do not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory_resource>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

class TOption;

// Severities: a warning (the unit is still written), an error (no unit), a
// malformed line (an error of the definition file's grammar), a note (what
// the checks cannot judge without the compiler: no warning, and it changes
// no exit status).  A warning is either that the unit would not compile
// (Warning: with --verify, dropped when the compiler accepts the unit) or
// that it compiles but loses or alters data (Loss: it stands whatever the
// compiler says; reported as a warning like the others).
enum class TSeverity : uint8_t { Warning, Loss, Error, Malformed, Note };

// X(id, severity, text): "{n}" is argument n as it is (its control
// characters escaped), "{qn}" the same in double quotes and cut when long
// (see AppendQuoted), "{sn}" cut like a quoted one but without the quotes (a
// settings value after its key); arguments are texts or whole numbers.
#define MORVANE_DIAGNOSTICS(X)                                                                     \
  /* Free text, made elsewhere. */                                                                 \
  X(Text, Warning, "{1}")                                                                          \
  /* The grammar of the lines (the reader). */                                                     \
  X(NoIndentUnit, Malformed, "field lines need an indent unit, but Tab is 0 or less")             \
  X(IndentWidth, Malformed, "a field line must start with exactly {1} {2}")                        \
  X(NoColon, Malformed, "no ':' in the field line")                                                \
  X(FieldBeforeClass, Malformed, "field line before the first class header")                      \
  /* The shape of lines. */                                                                        \
  X(NoClass, Warning, "the file has no class: write a class name on the first line")              \
  X(TabHeader, Warning,                                                                            \
    "the line starts with a tab, so it is read as a class header: indent field lines with {1} {2}") \
  X(FullWidthHeader, Warning,                                                                      \
    "the line starts with a full-width space, so it is read as a class header: indent field "      \
    "lines with {1} {2}")                                                                          \
  X(CommentLine, Warning,                                                                          \
    "a comment in a definition file is a line that starts with \"//\": write // before it")       \
  X(HeaderNoParen, Warning, "the class header does not end with \")\": write TName(TParent)")     \
  /* Classes: names, parents, variables. */                                                        \
  X(ClassNotIdentifier, Warning,                                                                   \
    "class name {q1} is not a Pascal identifier: use letters, digits and \"_\", starting with a "  \
    "letter")                                                                                      \
  X(ClassReserved, Warning, "class name {q1} is a reserved word: choose another name")           \
  X(ClassTooLong, Warning,                                                                         \
    "class name {1}... has {2} characters, more than the {3} that the compiler takes for a "       \
    "class: choose a shorter name")                                                                \
  X(ParentNotIdentifier, Warning,                                                                  \
    "parent class name {q1} is not a Pascal identifier: write TName(TParent)")                    \
  X(BlankParent, Warning,                                                                          \
    "the class header has only blanks between \"(\" and \")\": write TName(TParent), or TName "    \
    "for no parent")                                                                               \
  X(NoFieldedAncestor, Warning,                                                                    \
    "class {1} has fields and a parent, but no ancestor with fields to inherit {2} from: derive "  \
    "it from a class with fields, or give it no parent")                                           \
  X(TooManyFields, Warning,                                                                        \
    "class {1} has {2} fields, and the compiler never finishes compiling its setter of all fields " \
    "(a method of 255 or more parameters, unless a multiple of 256): split the class into a "      \
    "parent and a child of at most {3} fields each")                                               \
  X(ClassTwice, Warning, "class {1} is declared twice (first on line {2}): rename one")          \
  X(ClassIsVariable, Warning,                                                                      \
    "class name {1} is also the variable name of class {2} (line {3}): rename one")              \
  X(VariableReserved, Warning,                                                                     \
    "class {1} gives the variable name {q2}, a reserved word: choose another class name")         \
  X(VariableIsClass, Warning,                                                                      \
    "class {1} gives the variable name {2}, which is also the name of class {3} (line {4}): "      \
    "rename one")                                                                                  \
  X(VariableTwice, Warning,                                                                        \
    "class {1} gives the variable name {2}, as class {3} (line {4}) does: rename one")           \
  X(ParentBelow, Warning,                                                                          \
    "parent class {1} is declared further down (line {2}): declare it above {3}")                 \
  X(ParentMissing, Warning,                                                                        \
    "parent class {1} is not declared above: declare it first, or derive from TObject")          \
  /* Field names and the method names they make. */                                               \
  X(FieldNoName, Warning, "the field line has no field name: write Fname:type;initial value")    \
  X(FieldNotIdentifier, Warning,                                                                   \
    "field name {q1} is not a Pascal identifier: use letters, digits and \"_\", starting with a "  \
    "letter")                                                                                      \
  X(FieldReserved, Warning, "field name {q1} is a reserved word: choose another name")           \
  X(EmptyParameter, Warning,                                                                       \
    "field {1} gives an empty parameter name (the name without its first letter): write at least " \
    "two letters")                                                                                 \
  X(ParameterNotIdentifier, Warning,                                                               \
    "field {1} gives the parameter name {q2}, which is not a Pascal identifier: let a letter "     \
    "follow the first one")                                                                        \
  X(ParameterReserved, Warning,                                                                    \
    "field {1} gives the parameter name {q2}, a reserved word: choose another field name")       \
  X(FieldTooLong, Warning,                                                                         \
    "field {1}... makes names of up to {2} characters (Set{3}...), more than the compiler's {4}: " \
    "choose a shorter name")                                                                       \
  X(FieldTwice, Warning,                                                                           \
    "field {1} is declared twice in class {2} (first on line {3}): remove or rename one")         \
  X(ParameterTwice, Warning,                                                                       \
    "field {1} gives the parameter name {2}, as the field on line {3} does: rename one")          \
  X(AccessorsTwice, Warning,                                                                       \
    "field {1} gives the method names Set{2}{3} and Get{2}{3}, as the field on line {4} does: "    \
    "rename one")                                                                                  \
  X(FieldIsMethod, Warning,                                                                        \
    "field {1} has the name of the class's method {2}: choose another field name")               \
  X(FieldIsAccessorOf, Warning,                                                                    \
    "field {1} has the name of a method of field {2} (line {3}): choose another field name")      \
  X(ParameterIsAccessorOf, Warning,                                                                \
    "field {1} gives the parameter name {2}, which is the name of a method of field {3} (line "    \
    "{4}): choose another field name")                                                             \
  X(AccessorIsParameter, Warning,                                                                  \
    "field {1} gives the method name Set{2}{3}, which is the parameter name of the field on line " \
    "{4}: rename one")                                                                             \
  X(AccessorIsField, Warning,                                                                      \
    "field {1} gives the method name {2}, which is the name of the field on line {3}: rename one") \
  X(FieldIsSetAll, Warning,                                                                        \
    "field {1} gives a method name that the class has already (Set{2}{3}): choose another field "  \
    "name")                                                                                        \
  /* Type words and initial values. */                                                             \
  X(NoSemicolon, Warning, "the field line has no \";\": write Fname:type;initial value")         \
  X(NoTypeWord, Warning, "field {1} has no type word: write it between \":\" and \";\"")         \
  X(TypeBlanks, Warning, "type word {q1} has blanks around it: remove them")                      \
  X(UnknownType, Warning,                                                                          \
    "unknown type word {q1}: its initial value is written as a quoted text; use string, integer, " \
    "boolean, or another standard text or number type")                                            \
  X(NoIniRead, Warning,                                                                            \
    "{1} has no Read{2} for field {3}, which {4} saves: use a text or number type, or declare "    \
    "the field below {4}")                                                                         \
  X(SingleApostrophe, Warning,                                                                     \
    "the text value {q1} has a single apostrophe, which would end the Pascal string: write each "  \
    "apostrophe twice ('')")                                                                       \
  X(LineEndInText, Warning,                                                                        \
    "the text value {q1} holds a carriage return or Ctrl-Z, which cannot stand in a Pascal "       \
    "string: remove it")                                                                           \
  X(NoNumber, Warning, "{1} field {2} has no initial value: write a number")                      \
  X(NotNumber, Warning,                                                                            \
    "the initial value {q1} of {2} field {3} is not a {4} or constant expression: write a number") \
  X(InvalidDate, Warning,                                                                          \
    "the initial value {q1} of TDateTime field {2} is no date or time of day (a day, month, hour, " \
    "minute or second beyond its range): write a valid one, such as 2026-12-14T10:30:00")         \
  X(DateNotIso, Warning,                                                                           \
    "the initial value {q1} of TDateTime field {2} is a date that the compiler reads as "           \
    "arithmetic or not at all: write it as ISO 8601, year-month-day: {3}")                         \
  X(NotOneCharacter, Warning,                                                                      \
    "the initial value {q1} of {2} field {3} is not one character: write one character (an "       \
    "apostrophe twice)")                                                                           \
  X(ValueUndeclared, Warning,                                                                      \
    "the initial value {q1} of {2} field {3} names {4}, which is not declared there: write a "     \
    "number, or declare {4} in the companion .const file")                                         \
  X(ValueNamesMethod, Warning,                                                                     \
    "the initial value {q1} of {2} field {3} names the method {4} of its class, which gives no "   \
    "value: write a number")                                                                       \
  X(ValueOutOfRange, Warning,                                                                      \
    "the initial value {q1} of {2} field {3} is beyond the range that the compiler can hold "      \
    "there: write a smaller number")                                                               \
  X(ValueCut, Loss,                                                                                \
    "the initial value {q1} of {2} field {3} is {4}, outside the range of {2} ({5} to {6}): the "  \
    "field would hold another value; write a value in the range, or cast it ({2}(...))")          \
  X(ValueOtherType, Warning,                                                                       \
    "the initial value {q1} of {2} field {3} names {4}, which is {5}, not {6}: write {6}")        \
  X(ValueRealOperand, Warning,                                                                     \
    "the initial value {q1} of {2} field {3} uses div, mod, shl, shr, and, or, xor or not with a " \
    "real number: use / for a real division, or whole numbers")                                    \
  X(ValueBreaksRead, Warning,                                                                      \
    "the initial value {q1} of {2} field {3} is also the default of a read in {4}, where a \";\", " \
    "a \"//\" comment or a final \".\" breaks the call: remove it")                                \
  X(ValueBreaksNext, Warning,                                                                      \
    "the initial value {q1} of {2} field {3} has a \"//\" comment, which hides the \";\" after it " \
    "in {4}: write the comment as (* ... *)")                                                      \
  X(BadBoolean, Error,                                                                             \
    "the initial value {q1} of boolean field {2} is not a whole number, True or False: write 0 "   \
    "or 1")                                                                                        \
  /* Inheritance. */                                                                               \
  X(OverrideNoAncestor, Warning,                                                                   \
    "field {1} is generated with \"override\" (a class above declares it), but no ancestor of {2} " \
    "declares it: rename the field, or derive the class from one that has it")                     \
  X(OverrideType, Warning,                                                                         \
    "field {1} is {2} here but {3} in the ancestor {4}, so \"override\" fails: use the same type") \
  X(IniNotDescendant, Warning,                                                                     \
    "the fields of class {1} are saved by {2}, which does not descend from {1}: derive {2} from "  \
    "it (or from a class below it)")                                                               \
  X(IniOtherType, Warning,                                                                         \
    "field {1} is saved by {2}, where that name means a field of another type: rename one")       \
  X(InheritedGetFindsField, Warning,                                                               \
    "field {1} is what \"Inherited Get{2}\" of the redeclared field {3} in class {4} (line {5}) "  \
    "finds, and a field is no method: choose another field name")                                  \
  X(InheritedSetFindsField, Warning,                                                               \
    "field {1} is what \"Inherited {2}{3}\" in the {4} of {5} finds for field {6} (line {7}), and " \
    "a field is no method: choose another field name")                                             \
  X(InheritedSetOtherType, Warning,                                                                \
    "field {1} gives the method Set{2}, which \"Inherited {3}{4}\" in the {5} of {6} finds for "   \
    "field {7} (line {8}), of another type: choose another field name")                            \
  X(IniNameIsMethod, Warning,                                                                      \
    "field {1} is saved by {2}, where that name means the method {1} of class {3} (made by field " \
    "{4}): choose another field name")                                                             \
  /* Names the unit's code uses. */                                                                \
  X(ClassHides, Warning,                                                                           \
    "class {1} hides the Pascal name {1} that the unit's code uses: choose another class name")   \
  X(FieldHides, Warning,                                                                           \
    "field {1} hides the Pascal name {1} that the code of its class or a class below uses: "       \
    "choose another field name")                                                                   \
  /* The unit's name (the file's). */                                                              \
  X(UnitNotIdentifier, Warning,                                                                    \
    "the unit name {q1} (the file's name) is not a Pascal identifier: rename the file")           \
  X(UnitReserved, Warning, "the unit name {q1} (the file's name) is a reserved word: rename the file") \
  X(UnitIsUsedUnit, Warning,                                                                       \
    "the unit name {q1} (the file's name) is also the name of a unit that it uses: rename the "    \
    "file")                                                                                        \
  X(UnitIsUseUnit, Warning,                                                                        \
    "the unit name {q1} (the file's name) is also the name of the unit that it uses (UseUnit): "   \
    "rename the file")                                                                             \
  X(UnitHides, Warning,                                                                            \
    "the unit name {q1} (the file's name) hides the Pascal name of the same spelling that the "    \
    "unit uses: rename the file")                                                                  \
  /* The companion file (its own lines). */                                                        \
  X(CompanionIsClass, Warning,                                                                     \
    "{1} is also the name of class {2} (line {3} of the definition file): rename one")            \
  X(CompanionIsVariable, Warning,                                                                  \
    "{1} is also the variable of class {2} (line {3} of the definition file): rename one")        \
  X(CompanionHides, Warning,                                                                       \
    "{1} hides the Pascal name {1} that the generated code uses: choose another name")            \
  X(CompanionOpenString, Warning, "a string (between apostrophes) is not closed on its line")     \
  X(CompanionNoSemicolon, Warning, "the declaration has no \";\" at its end: add one")            \
  X(CompanionNoColon, Warning, "the declaration has no \":\": write Name: Type;")                 \
  X(CompanionNoEquals, Warning, "the declaration has no \"=\": write Name = value;")              \
  X(CompanionTypedNoValue, Warning,                                                                \
    "a typed constant needs a value: write Name: Type = value;")                                  \
  X(CompanionNoValue, Warning, "the declaration has nothing after \"=\": write its value")        \
  X(CompanionVariableEquals, Warning, "a variable is declared with \":\": write Name: Type;")     \
  X(CompanionRoutineNoBody, Warning,                                                               \
    "the routine {1} is declared without a body, which the unit cannot have: declare it "          \
    "\"external\", or move it into a unit of its own")                                             \
  X(CompanionMethodNoBody, Warning,                                                                \
    "the method {1} is declared without a body, which the unit cannot have: declare the type in "  \
    "a unit of its own")                                                                           \
  X(CompanionWrongWord, Warning,                                                                   \
    "\"{1}\" cannot stand among the unit's declarations: the companion file holds constants, "    \
    "variables, types and external routines")                                                      \
  X(CompanionOpenRecord, Warning, "the record or class declared here has no \"end\": add \"end;\"") \
  X(CompanionOpenParen, Warning, "a parenthesis or bracket opened here is not closed")            \
  X(CompanionTwice, Warning, "{1} is declared twice (first on line {2}): rename one")             \
  X(CompanionOpenComment, Warning,                                                                 \
    "the comment opened here with {q1} is not closed in the companion file, so it hides the rest " \
    "of the unit: close it with {q2}")                                                             \
  X(CompanionUtf16, Warning,                                                                       \
    "the companion file is UTF-16, which the compiler cannot read among the unit's lines: save "   \
    "it as UTF-8 or Shift-JIS")                                                                    \
  X(CompanionIncludeNote, Note,                                                                    \
    "the companion file includes {q1}, which the checks do not read (--verify checks it)")        \
  X(CompanionConditionNote, Note,                                                                  \
    "the companion file has conditional or other compiler directives, whose declarations the "    \
    "checks do not judge (--verify checks it)")                                                    \
  X(CompanionGenericNote, Note,                                                                    \
    "the companion file declares a generic type, which the checks do not judge (--verify checks " \
    "it)")                                                                                         \
  X(CompanionUndeclared, Warning,                                                                  \
    "{1} is not declared above this line (nor by the units the unit uses): declare it first, or "  \
    "check its spelling")                                                                          \
  X(CompanionWrongValue, Warning, "{1} is declared {2}, but its value is {3}: write {4}")        \
  X(CompanionUnknownType, Warning,                                                                 \
    "type {1} is declared neither above nor by the units the unit uses (System, SysUtils, "       \
    "IniFiles and its UseUnit): declare it, or use another type")                                 \
  X(CompanionNotConstant, Warning,                                                                 \
    "the value of constant {1} is no constant (it names a variable, a field or a routine's "      \
    "result): declare a variable, or write a constant value")                                      \
  X(CompanionCut, Loss,                                                                            \
    "the value of {1} is outside the range of {2}: it would hold another value; write a value in " \
    "the range, or cast it ({2}(...))")                                                            \
  /* The settings ({1}={s2}: a key and its value, shown as ShownText does). */                     \
  X(SettingNotUnit, Warning, "{1}={s2} is not a unit name: use letters, digits and \"_\"")         \
  X(SettingNotPart, Warning, "{1}={s2} is part of generated names: use letters, digits and \"_\"") \
  X(SettingEmptyPart, Warning,                                                                     \
    "{1}={s2} is part of generated names and may not be empty: use letters, digits and \"_\"")     \
  X(SettingNotName, Warning,                                                                       \
    "{1}={s2} is not a Pascal identifier that can name a class or method: use letters, digits and " \
    "\"_\", starting with a letter, and no reserved word")                                         \
  X(SettingNotField, Warning,                                                                      \
    "{1}={s2} cannot name a field and, without its first letter, a parameter: use letters, digits " \
    "and \"_\", starting with two letters")                                                        \
  X(SettingNotClass, Warning,                                                                      \
    "{1}={s2} is not a class name: use letters, digits and \"_\", starting with a letter")          \
  X(SuperIsSelf, Warning,                                                                          \
    "{1}={s2} is the same as cSelf, so Initial{2} would be declared twice: choose another")         \
  X(MethodTwice, Warning, "{1}={s2} declares the method {3} twice in one class: choose another")   \
  X(UseUnitAnyway, Warning,                                                                        \
    "{1}={s2} is a unit that the unit uses anyway: leave it empty, or name another unit")          \
  X(CheckPrefix, Warning,                                                                          \
    "{1}={s2} is not the prefix of TIniFileMine's write methods (CheckWrite<Type>): set it to "     \
    "Check, or name your own INI file class in cTIniFileMine")

enum class TDiag : uint8_t {
#define MORVANE_DIAGNOSTIC_ID(id, severity, text) id,
  MORVANE_DIAGNOSTICS(MORVANE_DIAGNOSTIC_ID)
#undef MORVANE_DIAGNOSTIC_ID
};

TSeverity SeverityOf(TDiag kind);

// An argument: a text (a view, kept alive by whoever stored it) or a whole
// number.
class TArg {
 public:
  TArg(std::string_view text) : FText(text.data()), FValue(text.size()) {}
  TArg(const std::string& text) : TArg(std::string_view(text)) {}
  TArg(const char* text) : TArg(std::string_view(text)) {}
  TArg(size_t number) : FText(nullptr), FValue(number) {}
  TArg(int number) : FText(nullptr), FValue(static_cast<size_t>(number)) {}

  bool IsNumber() const { return FText == nullptr; }
  std::string_view Text() const { return {FText ? FText : "", FText ? FValue : 0}; }
  size_t Number() const { return FValue; }

 private:
  const char* FText;
  size_t FValue;  // the text's size, or the number
};

// One diagnostic as a caller sees it: where, how bad, and the text.
struct TDiagnostic {
  size_t FLine = 0;  // 1-based
  bool FMalformed = false;  // an error of the line grammar
  std::string FText;
};

// The diagnostics of one file, reported in line order (those of one line in
// the order they came).
class TDiagnostics {
 public:
  explicit TDiagnostics(std::pmr::memory_resource* memory = std::pmr::get_default_resource())
      : FItems(memory), FArgs(memory), FKept(memory) {}

  TDiagnostics(const TDiagnostics&) = delete;
  TDiagnostics& operator=(const TDiagnostics&) = delete;

  // Reports `kind` on `line` with its arguments, which must outlive the
  // report (views into the input or the settings; Keep copies anything
  // else, the process-wide name values too, which the next ApplySettings
  // changes).
  void Add(TDiag kind, size_t line, std::initializer_list<TArg> args = {});
  // A copy of `text` that lives as long as these diagnostics.
  std::string_view Keep(std::string_view text);
  // A warning whose text is made elsewhere.
  void Warn(size_t line, std::string_view text) { Add(TDiag::Text, line, {Keep(text)}); }

  bool Empty() const { return FItems.empty(); }
  size_t Size() const { return FItems.size(); }
  bool HasErrors() const;
  bool HasMalformed() const;
  bool HasWarnings() const;
  // All of them with their texts, in report order.
  std::vector<TDiagnostic> Sorted() const;
  // The report lines for `file`, each ended with CR LF, handed to `write` a
  // piece at a time.
  void Report(std::string_view file, const std::function<void(std::string_view)>& write) const;
  // The same, as one text.
  std::string Report(std::string_view file) const;
  // Only those that stand when the compiler accepts the unit (of severity
  // Loss), as Report.
  void ReportLoss(std::string_view file, const std::function<void(std::string_view)>& write) const;

 private:
  static constexpr size_t kPiece = 1 << 16;
  // 12 bytes, and 16 per argument in FArgs: a file of millions of
  // malformed lines costs little more than its own size.  The line in 40
  // bits (a trillion lines).
  struct TStored {
    uint32_t FLineLow;
    uint32_t FFirstArg;  // in FArgs
    uint8_t FLineHigh;
    TDiag FKind;
    uint8_t FArgCount;
    size_t Line() const { return size_t{FLineHigh} << 32 | FLineLow; }
  };
  // Kept in pieces (no copy of them all as they grow).
  using TItems = std::pmr::deque<TStored>;
  // FItems in line order, stably (sorted in place the first time).
  const TItems& InOrder() const;
  class TWriter;
  // Appends "FILE:LINE: warning: text\r\n" (or "error: ", "note: "; `file`
  // escaped already).
  void Format(TWriter& out, std::string_view file, const TStored& d) const;
  void Report(std::string_view file, const std::function<void(std::string_view)>& write,
              bool lossOnly) const;
  // Appends the text of `d`.
  void FormatText(std::string& out, const TStored& d) const;
  void FormatText(TWriter& out, const TStored& d) const;

  mutable TItems FItems;
  std::pmr::vector<TArg> FArgs;
  mutable bool FInOrder = true;
  std::pmr::monotonic_buffer_resource FKept;  // what Keep copies
};

}  // namespace morvane
