// Header lines, class names, parents and class variables.
#include <algorithm>

#include "Morvane_Checks.h"
#include "Morvane_GeneratedNames.h"
#include "Morvane_ini.h"

namespace morvane {

THeaderShape HeaderShapeOf(std::string_view text) {
  if (text.empty()) return THeaderShape::Empty;
  if (text[0] == '\t') return THeaderShape::Tab;
  if (text.starts_with("\xE3\x80\x80") || text.starts_with("\x81\x40"))
    return THeaderShape::FullWidthSpace;
  if (text.starts_with("{") || text.starts_with("(*"))
    return THeaderShape::Comment;
  return THeaderShape::Header;
}

// Lines read as class headers that were meant as something else.
void CheckLineShapes(const TDefinitions& model, TFacts&, TDiagnostics& out) {
  if (model.FNoClass) out.Add(TDiag::NoClass, 1);
  // The indent unit's width picks the word shown with it: a width of 1 gives "space", a width of 4
  // gives "spaces".
  const size_t width = IndentUnit.size();
  const TWord spaces = width == 1 ? TWord::Space : TWord::Spaces;
  for (const TClassSite& site : model.FClasses) {
    if (site.FLine == 0) continue;
    const std::string_view text = site.FHeader;
    // Shapes are tested in a fixed order: empty text first, so that reading the first character is
    // never done on an empty view.
    switch (HeaderShapeOf(text)) {
      case THeaderShape::Empty:  // (the reader skips empty lines)
        break;
      case THeaderShape::Tab:
        out.Add(TDiag::TabHeader, site.FLine, {width, spaces});
        break;
      case THeaderShape::FullWidthSpace:
        out.Add(TDiag::FullWidthHeader, site.FLine, {width, spaces});
        break;
      case THeaderShape::Comment:
        out.Add(TDiag::CommentLine, site.FLine);
        break;
      case THeaderShape::Header:
        // A header that opens a parenthesis must end with one: "TA(TB" and "TA(TB) x" are both
        // reported, while "TA" with no parenthesis passes.
        if (text.find('(') != std::string_view::npos && text.back() != ')')
          out.Add(TDiag::HeaderNoParen, site.FLine);
        break;
    }
  }
}

void CheckClasses(const TDefinitions& model, TFacts& facts, TDiagnostics& out) {
  for (size_t c = 0; c < model.FClasses.size(); ++c) {
    const TClassSite& site = model.FClasses[c];
    const TFacts::TClass& info = facts.FClasses[c];
    const std::string_view name = model.ClassName(c), parent = model.ParentName(c);
    const size_t line = site.FLine;
    // Name faults are reported only when the header was not already reported, and only the first
    // that applies of not an identifier, reserved word, or too long.
    if (!info.FHeaderReported) {
      if (!IsIdentifier(name)) {
        out.Add(TDiag::ClassNotIdentifier, line, {name});
      } else if (IsReservedWord(name)) {
        out.Add(TDiag::ClassReserved, line, {name});
      } else if (name.size() > kLongestClassName) {
        // Only the first kShownOfLongName characters of an over-long name are shown, with its
        // length and the limit.
        out.Add(TDiag::ClassTooLong, line,
                {name.substr(0, kShownOfLongName), name.size(), kLongestClassName});
      }
    }
    if (!parent.empty()) {
      // The parent and the interfaces after it: names, maybe after a unit's.
      const std::string_view written = TrimBlanks(model.WrittenParent(c));
      bool names = true;
      for (size_t at = 0; at <= written.size() && names;) {
        const size_t comma = std::min(written.find(',', at), written.size());
        const std::string_view part = TrimBlanks(written.substr(at, comma - at));
        for (size_t p = 0; p <= part.size() && names;) {
          const size_t dot = std::min(part.find('.', p), part.size());
          const std::string_view piece = TrimBlanks(part.substr(p, dot - p));
          names = IsIdentifier(piece);
          p = dot + 1;
        }
        at = comma + 1;
      }
      if (!names) out.Add(TDiag::ParentNotIdentifier, line, {written});
    } else if (!model.WrittenParent(c).empty()) {
      out.Add(TDiag::BlankParent, line);
    }
    // Reported only when the parent is known, either a class of this file or a parent that
    // IsKnownParent accepts.
    if (site.FWithFields && !parent.empty() && !info.FFieldedAncestor &&
        (info.FParentIndex >= 0 || IsKnownParent(parent, model.FUseUnit)))
      out.Add(TDiag::NoFieldedAncestor, line, {name, out.Keep(cInitial)});
    // The setter of all fields takes one parameter per field of the class.
    if (site.FWithFields) {
      const size_t fields = model.FieldsOf(c).size();
      if (fields >= kMostParameters && fields % 256 != 0)
        out.Add(TDiag::TooManyFields, line, {name, fields, kMostParameters - 1});
    }

    using TName = TFacts::TClass::TName;
    const std::string_view other = info.FOther >= 0 ? model.ClassName(info.FOther) : "";
    const size_t otherLine = info.FOther >= 0 ? model.FClasses[info.FOther].FLine : 0;
    // The variable name is built only for the cases that show it; Keep holds the string so the
    // diagnostic's view outlives this call.
    auto variable = [&] { return out.Keep(ClassVariableName(name)); };
    switch (info.FNameFate) {
      case TName::Twice:
        out.Add(TDiag::ClassTwice, line, {name, otherLine});
        break;
      case TName::IsVariable:
        out.Add(TDiag::ClassIsVariable, line, {name, other, otherLine});
        break;
      case TName::VariableReserved:
        out.Add(TDiag::VariableReserved, line, {name, variable()});
        break;
      case TName::VariableIsClass:
        out.Add(TDiag::VariableIsClass, line, {name, variable(), other, otherLine});
        break;
      case TName::VariableTwice:
        out.Add(TDiag::VariableTwice, line, {name, variable(), other, otherLine});
        break;
      // These fates have nothing to report.
      case TName::Unchecked:
      case TName::Named:
        break;
    }
  }
}

// Parents that are not above: reported once the whole file is known.
void CheckParentsBelow(const TDefinitions& model, TFacts& facts, TDiagnostics& out) {
  for (size_t c = 0; c < model.FClasses.size(); ++c) {
    const TFacts::TClass& info = facts.FClasses[c];
    if (!info.FUnresolvedParent) continue;
    const std::string_view parent = model.ParentName(c);
    // A parent that is not resolved but is declared further down the file is reported with that
    // later line. Otherwise it is reported as missing, unless another unit is used.
    if (const int32_t later = facts.ClassNamed(parent); later >= 0)
      out.Add(TDiag::ParentBelow, model.FClasses[c].FLine,
              {parent, model.FClasses[later].FLine, model.ClassName(c)});
    else if (!UsesOtherUnit(model.FUseUnit))  // (another unit may declare it)
      out.Add(TDiag::ParentMissing, model.FClasses[c].FLine, {parent});
  }
}

}  // namespace morvane
