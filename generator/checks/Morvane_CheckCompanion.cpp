// The companion file against the unit: the faults of its own text, and its
// names against the unit's (reported at the companion file's lines).
#include <algorithm>
#include <deque>
#include <string>

#include "Morvane_Checks.h"
#include "Morvane_CompanionTypes.h"
#include "Morvane_Fielder.h"
#include "Morvane_GeneratedNames.h"
#include "Morvane_ini.h"

namespace morvane {

void CheckCompanion(const TDefinitions& model, std::span<const TCompanionFault> faults,
                    TDiagnostics& out) {
  // What the checks cannot judge, and what breaks the unit whatever the
  // directives say.
  for (const TCompanionFault& fault : faults) {
    switch (fault.FKind) {
      case TCompanionFault::OpenComment:
        out.Add(TDiag::CompanionOpenComment, fault.FLine,
                {fault.FName, fault.FName == "{" ? "}" : "*)"});
        break;
      case TCompanionFault::Utf16: out.Add(TDiag::CompanionUtf16, fault.FLine); break;
      case TCompanionFault::IncludeNote:
        out.Add(TDiag::CompanionIncludeNote, fault.FLine, {fault.FName});
        break;
      case TCompanionFault::ConditionNote: out.Add(TDiag::CompanionConditionNote, fault.FLine); break;
      case TCompanionFault::GenericNote: out.Add(TDiag::CompanionGenericNote, fault.FLine); break;
      case TCompanionFault::OpenCondition:
        out.Add(TDiag::CompanionOpenCondition, fault.FLine, {fault.FName});
        break;
      case TCompanionFault::StrayEndif:
        out.Add(TDiag::CompanionStrayEndif, fault.FLine, {fault.FName});
        break;
      default: break;
    }
  }
  // (With compiler directives, what the compiler reads is not what the
  // scan read: nothing more is said.)
  if (model.FCompanionDirectives) return;
  for (const TCompanionFault& fault : faults) {
    const size_t line = fault.FLine;
    switch (fault.FKind) {
      case TCompanionFault::OpenComment:
      case TCompanionFault::Utf16:
      case TCompanionFault::IncludeNote:
      case TCompanionFault::ConditionNote:
      case TCompanionFault::GenericNote:
      case TCompanionFault::OpenCondition:
      case TCompanionFault::StrayEndif:
        break;
      case TCompanionFault::EmptySection:
        out.Add(TDiag::CompanionEmptySection, line, {fault.FName});
        break;
      case TCompanionFault::Unexpected:
        switch (fault.FOther) {
          case TCompanionFault::ExpectName: out.Add(TDiag::CompanionNameExpected, line, {fault.FName}); break;
          case TCompanionFault::ExpectEquals: out.Add(TDiag::CompanionEqualsExpected, line); break;
          default: out.Add(TDiag::CompanionOperatorExpected, line, {fault.FName}); break;
        }
        break;
      case TCompanionFault::BadLiteral: out.Add(TDiag::CompanionBadLiteral, line, {fault.FName}); break;
      case TCompanionFault::ThreadvarValue:
        out.Add(TDiag::CompanionThreadvarValue, line, {fault.FName});
        break;
      case TCompanionFault::Unresolved: out.Add(TDiag::CompanionUnresolved, line, {fault.FName}); break;
      case TCompanionFault::OpenString: out.Add(TDiag::CompanionOpenString, line); break;
      case TCompanionFault::NoSemicolon: out.Add(TDiag::CompanionNoSemicolon, line); break;
      case TCompanionFault::NoColon: out.Add(TDiag::CompanionNoColon, line); break;
      case TCompanionFault::NoEquals: out.Add(TDiag::CompanionNoEquals, line); break;
      case TCompanionFault::TypedNoValue: out.Add(TDiag::CompanionTypedNoValue, line); break;
      case TCompanionFault::NoValue: out.Add(TDiag::CompanionNoValue, line); break;
      case TCompanionFault::VariableEquals: out.Add(TDiag::CompanionVariableEquals, line); break;
      case TCompanionFault::RoutineNoBody:
        out.Add(TDiag::CompanionRoutineNoBody, line, {fault.FName});
        break;
      case TCompanionFault::MethodNoBody:
        out.Add(TDiag::CompanionMethodNoBody, line, {fault.FName});
        break;
      case TCompanionFault::WrongWord: out.Add(TDiag::CompanionWrongWord, line, {fault.FName}); break;
      case TCompanionFault::OpenRecord: out.Add(TDiag::CompanionOpenRecord, line); break;
      case TCompanionFault::OpenParen: out.Add(TDiag::CompanionOpenParen, line); break;
      case TCompanionFault::Twice: out.Add(TDiag::CompanionTwice, line, {fault.FName, fault.FOther}); break;
    }
  }
  if (model.FCompanion.empty()) return;
  // Its declarations as the compiler reads them, one after another.
  const TCompanionTypes& types = model.CompanionTypes();
  for (const TCompanionTypes::TFault& fault : types.Faults()) {
    switch (fault.FKind) {
      case TCompanionTypes::TFault::Undeclared:
        out.Add(TDiag::CompanionUndeclared, fault.FLine, {fault.FName});
        break;
      case TCompanionTypes::TFault::WrongValue:
        out.Add(TDiag::CompanionWrongValue, fault.FLine,
                {fault.FName, fault.FOther, WordOf(fault.FFound),
                 fault.FWanted == TValueType::Other ? TWord::AValueOfThatType
                                                    : WordOf(fault.FWanted)});
        break;
      case TCompanionTypes::TFault::InitNotConstant:
        out.Add(TDiag::CompanionInitNotConstant, fault.FLine, {fault.FName});
        break;
      case TCompanionTypes::TFault::BadBounds:
        out.Add(TDiag::CompanionBadBounds, fault.FLine, {fault.FName, fault.FOther});
        break;
      case TCompanionTypes::TFault::Count:
        out.Add(TDiag::CompanionCount, fault.FLine,
                {fault.FName, static_cast<size_t>(fault.FCount), static_cast<size_t>(fault.FWantedCount)});
        break;
      case TCompanionTypes::TFault::Refused:
        out.Add(TDiag::CompanionRefused, fault.FLine, {fault.FName, fault.FWhy});
        break;
      case TCompanionTypes::TFault::RecordComma:
        out.Add(TDiag::CompanionRecordComma, fault.FLine, {fault.FName});
        break;
      case TCompanionTypes::TFault::UnknownType:
        out.Add(TDiag::CompanionUnknownType, fault.FLine, {fault.FName});
        break;
      case TCompanionTypes::TFault::NotConstant:
        out.Add(TDiag::CompanionNotConstant, fault.FLine, {fault.FName});
        break;
      case TCompanionTypes::TFault::Cut:
        out.Add(TDiag::CompanionCut, fault.FLine, {fault.FName, fault.FOther});
        break;
    }
  }
  // The unit's classes and their variables, declared in the same scope.
  TNameTable<int32_t> classes, vars;
  std::deque<std::string> varNames;
  for (size_t c = 0; c < model.FClasses.size(); ++c) {
    const std::string_view name = model.ClassName(c);
    if (name.empty()) continue;
    classes.Add(name, static_cast<int32_t>(c));
    varNames.push_back(ClassVariableName(name));
    vars.Add(varNames.back(), static_cast<int32_t>(c));
  }
  const bool anyBoolean = std::any_of(model.FFields.begin(), model.FFields.end(),
                                      [](const TFielder& f) { return f.Kind() == TTypeKind::Boolean; });
  const bool withIni = std::any_of(model.FClasses.begin(), model.FClasses.end(),
                                   [](const TClassSite& c) { return c.FIsIni; });
  for (const TCompanionName& n : model.FCompanion) {
    if (const int32_t* c = classes.Value(n.FName)) {
      out.Add(TDiag::CompanionIsClass, n.FLine,
              {n.FName, model.ClassName(static_cast<size_t>(*c)), model.FClasses[*c].FLine});
      continue;
    }
    if (const int32_t* c = vars.Value(n.FName)) {
      out.Add(TDiag::CompanionIsVariable, n.FLine,
              {n.FName, model.ClassName(static_cast<size_t>(*c)), model.FClasses[*c].FLine});
      continue;
    }
    // Names that the generated code uses after the companion file: the
    // type words of its fields (in the method headers; a type of that name
    // may be the same type), True and False, the INI code's routines and
    // class (a routine of that name may be the same routine).
    const bool notType = n.FKind != TCompanionName::Type;
    const bool notRoutine = n.FKind != TCompanionName::Routine;
    bool hides = IsTruthName(n.FName) && anyBoolean;
    if (!hides && notType && KindOfType(n.FName) != TTypeKind::Unknown)
      hides = std::any_of(model.FFields.begin(), model.FFields.end(), [&](const TFielder& f) {
        return SameName(TrimBlanks(f.TypeName()), n.FName);
      });
    if (!hides && withIni && notType && notRoutine && IsIniCodeName(n.FName) &&
        !SameName(n.FName, kIniFileVariable))
      hides = true;
    if (hides) out.Add(TDiag::CompanionHides, n.FLine, {n.FName});
  }
}

}  // namespace morvane
