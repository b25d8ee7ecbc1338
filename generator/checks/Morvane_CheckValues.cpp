// Type words and initial values: what the unit's declarations, the
// initialisation and the INI code make of them.
#include "Morvane_Checks.h"
#include "Morvane_ConstExpr.h"
#include "Morvane_Fielder.h"
#include "Morvane_ini.h"

namespace morvane {

namespace {

// Can a quoted text be assigned to a field of this type word although it is
// none of the text types?  Then an unknown type word is not worth a warning.
bool TakesQuotedText(std::string_view typeWord, std::string_view value) {
  if (SameName(typeWord, "unicodechar")) return value.size() == 1;
  for (std::string_view t : {"pchar", "pansichar", "pwidechar", "variant", "olevariant"})
    if (SameName(typeWord, t)) return true;
  return false;
}

class TTypeAndValueCheck : public TFieldCheck {
 public:
  TTypeAndValueCheck(const TDefinitions& model, const TFacts& facts, TDiagnostics& out)
      : FModel(model),
        FOut(out),
        FNumbers(model, facts),
        FShippedIniClass(SameName(cTIniFileMine, defaults::cTIniFileMine)),
        // Fields are saved when an INI-persisting class comes after them.
        FFirstUnsaved(facts.FIniClass >= 0 ? model.FClasses[facts.FIniClass].FFirstField : 0) {}

  void Class(size_t c) override { FClass = c; }
  void Field(size_t f, std::string_view name) override;

 private:
  const TDefinitions& FModel;
  TDiagnostics& FOut;
  TNumberValueCheck FNumbers;
  size_t FClass = 0;
  const bool FShippedIniClass;
  const size_t FFirstUnsaved;
};

void TTypeAndValueCheck::Field(size_t f, std::string_view name) {
  const TFielder& field = FModel.FFields[f];
  const TFieldSite& site = FModel.FFieldSites[f];
  const size_t line = site.FLine;
  const std::string_view type = field.TypeName();
  const std::string_view value = field.InitialText();
  TDiagnostics& out = FOut;
  if (!site.FHasSemicolon) {
    out.Add(TDiag::NoSemicolon, line);
    return;
  }
  const TTypeKind kind = field.Kind();
  if (kind == TTypeKind::Unknown && TrimBlanks(type).empty()) {  // (a type word is no blank)
    out.Add(TDiag::NoTypeWord, line, {name});
    return;
  }
  const bool saved = !field.NotPersisted() && f < FFirstUnsaved;
  if (kind == TTypeKind::Unknown) {
    const TTypeKind trimmed = KindOfType(TrimBlanks(type));
    if (trimmed != TTypeKind::Unknown) {
      // " string" still compiles as a declaration; not in "Read string".
      if (trimmed != TTypeKind::Text || !ApostrophesPaired(value) || saved)
        out.Add(TDiag::TypeBlanks, line, {type});
    } else if (!TakesQuotedText(type, value)) {
      out.Add(TDiag::UnknownType, line, {type});
    } else if (saved && FShippedIniClass) {
      out.Add(TDiag::NoIniRead, line, {out.Keep(cTIniFileMine), type, name, out.Keep(cTIniter)});
    }
    return;
  }
  switch (kind) {
    case TTypeKind::Text:
      switch (TextLiteralFault(value)) {
        case TLiteralFault::SingleApostrophe:
          out.Add(TDiag::SingleApostrophe, line, {value});
          break;
        case TLiteralFault::LineEnd:
          out.Add(TDiag::LineEndInText, line, {value});
          break;
        case TLiteralFault::None:
          break;
      }
      break;
    case TTypeKind::Whole:
    case TTypeKind::Real:
      // (The most common value, taken by any number type whose range holds it.)
      if (IsPlainNumber(value) && (kind == TTypeKind::Real || PlainNumberFits(value, NumberTarget(type))))
        break;
      if (field.IsDateTime()) {
        // A date or time as a date: ISO 8601 is taken, another order or
        // separator would be arithmetic or no Pascal at all.
        const TDateValue date = ReadDateValue(value);
        if (date.FForm == TDateValue::Iso) break;
        if (date.FForm == TDateValue::IsoInvalid) {
          out.Add(TDiag::InvalidDate, line, {value, name});
          break;
        }
        if (date.FForm == TDateValue::OtherForm) {
          out.Add(TDiag::DateNotIso, line,
                  {value, name, date.FIso.empty() ? std::string_view("YYYY-MM-DD") : out.Keep(date.FIso)});
          break;
        }
      }
      if (TrimBlanks(value).empty()) {
        out.Add(TDiag::NoNumber, line,
                {kind == TTypeKind::Whole ? TWord::WholeNumberField : TWord::RealNumberField, name});
      } else {
        FNumbers.Judge(FClass, f, out);
      }
      break;
    case TTypeKind::Char:
      // In a unit marked as UTF-8 a WideChar takes one UTF-16 unit; a Char
      // or AnsiChar one byte whatever the mark says.
      if (FModel.FUtf8Source && SameName(TrimBlanks(type), "WideChar")
              ? !IsOneWideCharacter(value)
              : !IsOneCharacter(value))
        out.Add(TDiag::NotOneCharacter, line, {value, TrimBlanks(type), name});
      break;
    case TTypeKind::Boolean:
      if (!field.BooleanValue()) out.Add(TDiag::BadBoolean, line, {value, name});
      break;
    default:
      break;
  }
}

}  // namespace

std::unique_ptr<TFieldCheck> TypeAndValueCheck(const TDefinitions& model, TFacts& facts,
                                               TDiagnostics& out) {
  return std::make_unique<TTypeAndValueCheck>(model, facts, out);
}

}  // namespace morvane
