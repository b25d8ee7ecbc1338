#include "Morvane_ConstExpr.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "Morvane_Pascal.h"

namespace morvane {

namespace {

#include "Morvane_UnitNames.inc"

constexpr bool IsHexDigit(char c) {
  return IsDigit(c) || (Lower(c) >= 'a' && Lower(c) <= 'f');
}
constexpr bool IsBlank(char c) { return IsSourceBlank(c); }

__extension__ typedef __int128 TWide;
constexpr TWide kInt64Min = -(TWide{1} << 63);
constexpr TWide kInt64Max = (TWide{1} << 63) - 1;
constexpr TWide kQWordMax = (TWide{1} << 64) - 1;

// What a piece of a value is to the compiler.
enum class TType { Ord, Real, Bool, Char, Text, NonNumber, Type, Unknown };

struct TValue {
  TType FType = TType::Unknown;
  bool FKnown = false;  // FOrd or FReal holds the value
  TWide FOrd = 0;
  long double FReal = 0;
  size_t FLength = 0;  // of a text
  const TUnitName* FTypeName = nullptr;  // of a Type (nullptr: a type of the unit's own)
  bool FLiteral = false;  // an unsigned literal as written, no parentheses
  unsigned FBits = 0;     // a "$" or "&" literal: the bits it takes (a pattern of bits)
  TWide FBitsOf = 0;      // (the literal's value, while it is read)
};

TType TypeOf(TValueType t) {
  switch (t) {
    case TValueType::Ord: return TType::Ord;
    case TValueType::Real: case TValueType::Currency: return TType::Real;
    case TValueType::Bool: return TType::Bool;
    case TValueType::Char: return TType::Char;
    case TValueType::Text: return TType::Text;
    case TValueType::Other: return TType::NonNumber;
    default: return TType::Unknown;
  }
}

TValueType ValueTypeOf(TType t) {
  switch (t) {
    case TType::Ord: return TValueType::Ord;
    case TType::Real: return TValueType::Real;
    case TType::Bool: return TValueType::Bool;
    case TType::Char: return TValueType::Char;
    case TType::Text: return TValueType::Text;
    case TType::NonNumber: return TValueType::Other;
    default: return TValueType::Unknown;
  }
}

unsigned BitsOf(TWide value) {
  unsigned bits = 0;
  for (; value > 0; value >>= 1) ++bits;
  return bits;
}

// Routines the compiler folds on constants, with their number of arguments.
enum class TIntrinsic {
  None, Ord, Chr, Length, SizeOf, High, Low, Succ, Pred, Abs, Sqr, Odd, Lo, Hi, Swap, Trunc,
  Round, RealFunction, Pi, Default,
};

TIntrinsic IntrinsicNamed(std::string_view name) {
  struct TEntry {
    std::string_view FName;
    TIntrinsic FIntrinsic;
  };
  static constexpr TEntry kEntries[] = {
      {"abs", TIntrinsic::Abs},     {"arctan", TIntrinsic::RealFunction},
      {"chr", TIntrinsic::Chr},     {"cos", TIntrinsic::RealFunction},
      {"default", TIntrinsic::Default}, {"exp", TIntrinsic::RealFunction},
      {"frac", TIntrinsic::RealFunction}, {"hi", TIntrinsic::Hi},
      {"high", TIntrinsic::High},   {"int", TIntrinsic::RealFunction},
      {"length", TIntrinsic::Length}, {"ln", TIntrinsic::RealFunction},
      {"lo", TIntrinsic::Lo},       {"low", TIntrinsic::Low},
      {"odd", TIntrinsic::Odd},     {"ord", TIntrinsic::Ord},
      {"pi", TIntrinsic::Pi},       {"pred", TIntrinsic::Pred},
      {"round", TIntrinsic::Round}, {"sin", TIntrinsic::RealFunction},
      {"sizeof", TIntrinsic::SizeOf}, {"sqr", TIntrinsic::Sqr},
      {"sqrt", TIntrinsic::RealFunction}, {"succ", TIntrinsic::Succ},
      {"swap", TIntrinsic::Swap},   {"trunc", TIntrinsic::Trunc},
  };
  for (const TEntry& e : kEntries)
    if (SameName(e.FName, name)) return e.FIntrinsic;
  return TIntrinsic::None;
}

// The reserved words that an expression may hold; any other one is a
// syntax error there.
bool MayStandInExpression(std::string_view word) {
  for (std::string_view w : {"div", "mod", "and", "or", "xor", "not", "shl", "shr", "in", "is",
                             "as", "nil", "inherited", "string", "array", "set", "file", "type",
                             "function", "procedure", "packed", "bitpacked", "object", "class",
                             "record"})
    if (SameName(word, w)) return true;
  return false;
}

class TJudge {
 public:
  TJudge(std::string_view text, const TValueTarget& target, const TValuePlace& place,
         const TValueNames& names)
      : FText(text), FTarget(target), FPlace(place), FNames(names) {}

  // The type of the whole text as an expression (no target).
  TExpressionType Type() {
    TExpressionType type;
    if (HasIllegalCharacter()) return type;
    const TValue v = Expression();
    if (Done() || FPending != TValueFault::None) return type;
    SkipSpace();
    if (Done() || FAt < FText.size()) return type;
    type.FType = ValueTypeOf(v.FType);
    type.FConstant = !FNotConstant;
    if (v.FType == TType::Ord && v.FKnown && v.FOrd >= kInt64Min && v.FOrd <= kInt64Max) {
      type.FKnown = true;
      type.FOrd = static_cast<int64_t>(v.FOrd);
    }
    return type;
  }

  TValueJudgement Run() {
    // A character that the compiler's scanner refuses is the first fault,
    // wherever it stands.
    if (HasIllegalCharacter()) return Refuse(TValueFault::NotANumber);
    TValue v = Expression();
    if (Done()) return FResult;
    // What may follow the expression: nothing, or (in InitialSelf alone)
    // a ";" and more statements.
    if (FAt < FText.size() && FText[FAt] == ';') {
      if (FPlace.FInReadCall) return Refuse(TValueFault::BreaksRead);
      ++FAt;
      for (;;) {
        SkipSpace();
        if (Done()) return FResult;
        if (FAt == FText.size()) break;
        if (FText[FAt] != ';') return Unknown();  // more statements: not judged here
        ++FAt;
      }
    } else if (FAt < FText.size()) {
      // Nothing else may follow a whole expression ("#" alone aside, which
      // the compiler reads its own way).
      if (FText[FAt] == '#') return Unknown();
      return Refuse(TValueFault::NotANumber);
    }
    if (FLineComment) {
      if (FPlace.FInReadCall) return Refuse(TValueFault::BreaksRead);
      if (!FPlace.FLastStatement) return Refuse(TValueFault::BreaksNext);
    }
    // "1." before the ")" of the read: ".)" is the compiler's "]".
    if (FPlace.FInReadCall && FText.ends_with('.')) return Refuse(TValueFault::BreaksRead);
    if (FPending != TValueFault::None) return Refuse(FPending, FPendingName);
    return Assign(v);
  }

 private:
  bool Done() const { return FResult.FVerdict != TValueVerdict::Compiles || FStop; }
  TValueJudgement Refuse(TValueFault fault, std::string_view name = {}) {
    if (!Done()) FResult = {TValueVerdict::Refused, fault, name};
    FStop = true;
    return FResult;
  }
  // What cannot be judged; a name that nothing declares, seen before,
  // still fails the unit.
  TValueJudgement Unknown() {
    if (!Done()) {
      if (FPending != TValueFault::None) return Refuse(FPending, FPendingName);
      FResult = {TValueVerdict::Unknown, TValueFault::None, {}};
    }
    FStop = true;
    return FResult;
  }
  // A name at fault: reported unless the value has a fault of syntax.
  TValue Pending(TValueFault fault, std::string_view name) {
    if (FPending == TValueFault::None) {
      FPending = fault;
      FPendingName = name;
    }
    return {};
  }
  static TValue Unknowable() { return {}; }
  TValue Stop(TValueFault fault, std::string_view name = {}) {
    Refuse(fault, name);
    return {};
  }
  TValue StopUnknown() {
    Unknown();
    return {};
  }

  // A value of another type than the target takes: told by the name that
  // gave that type, when one did.
  TValueJudgement WrongType() {
    if (!FTypedName.empty()) {
      Refuse(TValueFault::OtherType, FTypedName);
      FResult.FFound = FTypedFound;
      return FResult;
    }
    return Refuse(TValueFault::NotANumber);
  }

  // The value as it meets the field.
  TValueJudgement Assign(const TValue& v) {
    if (v.FType == TType::Unknown) return Unknown();
    switch (FTarget.FType) {
      case TValueType::Ord:
        if (v.FType != TType::Ord) return v.FType == TType::Type ? Refuse(TValueFault::NotANumber) : WrongType();
        return Range(v);
      case TValueType::Real:
      case TValueType::Currency:
        if (v.FType == TType::Ord) {
          if (FTarget.FType == TValueType::Currency && v.FKnown &&
              (v.FOrd > 922337203685477 || v.FOrd < -922337203685477))
            return Refuse(TValueFault::OutOfRange);
          return FResult;
        }
        if (v.FType != TType::Real) return v.FType == TType::Type ? Refuse(TValueFault::NotANumber) : WrongType();
        if (FTarget.FType == TValueType::Currency && v.FKnown) {
          // Close to the limits the last digits of the compiler's reading
          // decide: no judgement there.
          const long double limit = 922337203685477.5807L;
          if (!std::isfinite(v.FReal) || std::fabs(v.FReal) > limit + 0.001L)
            return Refuse(TValueFault::OutOfRange);
          if (std::fabs(v.FReal) > limit - 0.001L) return Unknown();
        }
        return FResult;
      case TValueType::Bool:
        return v.FType == TType::Bool ? FResult : WrongType();
      case TValueType::Char:
        return v.FType == TType::Char ? FResult : WrongType();
      case TValueType::Text:
        return v.FType == TType::Char || v.FType == TType::Text ? FResult : WrongType();
      default:
        return Unknown();
    }
  }

  // A whole number against the target's range: a value outside it is
  // stored cut (the compiler only warns), a pattern of bits that fits the
  // target's size is stored as written.
  TValueJudgement Range(const TValue& v) {
    if (!FTarget.FRanged) return FResult;
    if (v.FBits > 0) {
      if (v.FBits <= FTarget.FBits) return FResult;
    } else if (!v.FKnown || (v.FOrd >= FTarget.FLow && v.FOrd <= static_cast<TWide>(FTarget.FHigh))) {
      return FResult;
    }
    FResult = {TValueVerdict::Cut, TValueFault::Cut, {}};
    FResult.FCut = v.FOrd;
    FStop = true;
    return FResult;
  }

  // --- Scanning -----------------------------------------------------------------

  bool HasIllegalCharacter() const {
    for (size_t i = 0; i < FText.size(); ++i) {
      const char c = FText[i];
      if (c == '\'') {
        const size_t end = FText.find('\'', i + 1);
        if (end == std::string_view::npos) return false;
        i = end;
      } else if (c == '{') {
        const size_t end = FText.find('}', i + 1);
        if (end == std::string_view::npos) return false;
        i = end;
      } else if (c == '(' && i + 1 < FText.size() && FText[i + 1] == '*') {
        const size_t end = FText.find("*)", i + 2);
        if (end == std::string_view::npos) return false;
        i = end + 1;
      } else if (c == '/' && i + 1 < FText.size() && FText[i + 1] == '/') {
        return false;
      } else if (IsIllegalCharacter(c)) {
        return true;
      }
    }
    return false;
  }

  // Skips blanks and comments; a "//" comment takes the rest of the value.
  void SkipSpace() {
    while (FAt < FText.size()) {
      const char c = FText[FAt];
      if (IsBlank(c)) {
        ++FAt;
      } else if (c == '{') {
        if (FAt + 1 < FText.size() && FText[FAt + 1] == '$') return void(Unknown());
        const size_t end = FText.find('}', FAt);
        if (end == std::string_view::npos) {
          // The comment runs on into the unit: to its end, when nothing there closes it.
          if (!FPlace.FBraceLater) return void(Refuse(TValueFault::NotANumber));
          return void(Unknown());
        }
        FAt = end + 1;
      } else if (c == '(' && FAt + 1 < FText.size() && FText[FAt + 1] == '*') {
        if (FAt + 2 < FText.size() && FText[FAt + 2] == '$') return void(Unknown());
        const size_t end = FText.find("*)", FAt + 2);
        if (end == std::string_view::npos) {
          if (!FPlace.FParenStarLater) return void(Refuse(TValueFault::NotANumber));
          return void(Unknown());
        }
        FAt = end + 2;
      } else if (c == '/' && FAt + 1 < FText.size() && FText[FAt + 1] == '/') {
        FLineComment = true;
        FAt = FText.size();
      } else {
        return;
      }
    }
  }
  char Peek() {
    SkipSpace();
    return FAt < FText.size() && !Done() ? FText[FAt] : '\0';
  }
  // The word at the current place (letters, digits, "_"), not taken.
  std::string_view Word() {
    SkipSpace();
    size_t end = FAt;
    if (end < FText.size() && IsLetter(FText[end]))
      while (end < FText.size() && (IsLetter(FText[end]) || IsDigit(FText[end]))) ++end;
    return FText.substr(FAt, end - FAt);
  }
  bool TakeWord(std::string_view word) {
    const std::string_view w = Word();
    if (!SameName(w, word)) return false;
    FAt += w.size();
    return true;
  }

  // --- Expressions ----------------------------------------------------------------

  TValue Expression() {
    TValue left = Simple();
    for (;;) {
      if (Done()) return left;
      const char c = Peek();
      size_t size = 0;
      if (c == '=') size = 1;
      else if (c == '<' || c == '>')
        size = FAt + 1 < FText.size() && (FText[FAt + 1] == '=' || (c == '<' && FText[FAt + 1] == '>')) ? 2 : 1;
      if (size == 0) {
        const std::string_view w = Word();
        if (SameName(w, "in")) {
          FAt += w.size();
          Simple();
          left = TValue{};
          left.FType = TType::Bool;
          continue;
        }
        if (SameName(w, "is") || SameName(w, "as")) return StopUnknown();
        return left;
      }
      FAt += size;
      const TValue right = Simple();
      const bool known = left.FType != TType::Unknown && right.FType != TType::Unknown &&
                         left.FType != TType::Type && right.FType != TType::Type;
      left = TValue{};
      if (known) left.FType = TType::Bool;
    }
  }

  TValue Simple() {
    TValue left = Term();
    for (;;) {
      if (Done()) return left;
      const char c = Peek();
      if (c == '+' || c == '-') {
        ++FAt;
        left = Arithmetic(left, Term(), c);
        continue;
      }
      const std::string_view w = Word();
      if (SameName(w, "or") || SameName(w, "xor")) {
        FAt += w.size();
        left = Logical(left, Term());
        continue;
      }
      return left;
    }
  }

  TValue Term() {
    TValue left = Factor();
    for (;;) {
      if (Done()) return left;
      const char c = Peek();
      if (c == '*' && !(FAt + 1 < FText.size() && FText[FAt + 1] == '*')) {
        ++FAt;
        left = Arithmetic(left, Factor(), '*');
        continue;
      }
      if ((c == '<' || c == '>') && FAt + 1 < FText.size() && FText[FAt + 1] == c) {
        // "<<" and ">>": shl and shr.
        FAt += 2;
        left = Shift(left, Factor());
        continue;
      }
      if (c == '/' ) {
        ++FAt;
        left = Divide(left, Factor());
        continue;
      }
      if (c == '*') {
        // "**": an operator that only overloads of records have.
        FAt += 2;
        const TValue right = Factor();
        if (Done()) return {};
        if (IsNumber(left) && IsNumber(right)) return Stop(TValueFault::NotANumber);
        return StopUnknown();
      }
      const std::string_view w = Word();
      if (SameName(w, "div") || SameName(w, "mod")) {
        FAt += w.size();
        left = WholeDivide(left, Factor(), SameName(w, "div"));
        continue;
      }
      if (SameName(w, "and") || SameName(w, "shl") || SameName(w, "shr")) {
        FAt += w.size();
        left = SameName(w, "and") ? Logical(left, Factor()) : Shift(left, Factor());
        continue;
      }
      return left;
    }
  }

  static bool IsNumber(const TValue& v) { return v.FType == TType::Ord || v.FType == TType::Real; }
  static bool IsOpaque(const TValue& v) {
    return v.FType == TType::Unknown || v.FType == TType::Type;
  }
  static long double AsReal(const TValue& v) {
    return v.FType == TType::Ord ? static_cast<long double>(v.FOrd) : v.FReal;
  }
  TValue OrdValue(TWide value, bool known) {
    TValue v;
    v.FType = TType::Ord;
    v.FKnown = known;
    v.FOrd = value;
    if (known && (value < kInt64Min || value > kQWordMax)) return Stop(TValueFault::OutOfRange);
    return v;
  }
  // The result of a routine the compiler folds: beyond 64 bits its way is
  // not modelled (no refusal).
  TValue Folded(TWide value) {
    return value < kInt64Min || value > kQWordMax ? OrdValue(0, false) : OrdValue(value, true);
  }
  static TValue RealValue(long double value, bool known) {
    TValue v;
    v.FType = TType::Real;
    v.FKnown = known;
    v.FReal = value;
    return v;
  }

  TValue Arithmetic(const TValue& a, const TValue& b, char op) {
    if (Done()) return {};
    if (IsOpaque(a) || IsOpaque(b)) return {};
    if (a.FType == TType::Ord && b.FType == TType::Ord) {
      if (!a.FKnown || !b.FKnown) return OrdValue(0, false);
      // Mixed signed and beyond-Int64 values: the compiler's choice of
      // arithmetic is not modelled.
      if ((a.FOrd > kInt64Max && b.FOrd < 0) || (b.FOrd > kInt64Max && a.FOrd < 0))
        return OrdValue(0, false);
      TWide r;
      if (op == '*') {
        // Beyond 128 bits is beyond 64 too.
        if (__builtin_mul_overflow(a.FOrd, b.FOrd, &r)) return Stop(TValueFault::OutOfRange);
      } else {
        r = op == '+' ? a.FOrd + b.FOrd : a.FOrd - b.FOrd;
      }
      return OrdValue(r, true);
    }
    if (IsNumber(a) && IsNumber(b)) {
      const long double x = AsReal(a), y = AsReal(b);
      return RealValue(op == '+' ? x + y : op == '-' ? x - y : x * y, a.FKnown && b.FKnown);
    }
    if (op == '+' && (a.FType == TType::Text || a.FType == TType::Char) &&
        (b.FType == TType::Text || b.FType == TType::Char)) {
      TValue t;
      t.FType = TType::Text;
      return t;
    }
    // No operator joins a text or a character with a number ('x' + 5).
    if ((IsNumber(a) && (b.FType == TType::Text || b.FType == TType::Char)) ||
        (IsNumber(b) && (a.FType == TType::Text || a.FType == TType::Char)))
      return Stop(TValueFault::Mixed);
    return {};
  }

  TValue Divide(const TValue& a, const TValue& b) {
    if (Done()) return {};
    if (IsNumber(a) && IsNumber(b)) {
      const bool known = a.FKnown && b.FKnown;
      return RealValue(known ? AsReal(a) / AsReal(b) : 0, known);
    }
    return {};
  }

  TValue WholeDivide(const TValue& a, const TValue& b, bool div) {
    if (Done()) return {};
    if (!IsNumber(a) || !IsNumber(b)) return {};
    if (a.FType == TType::Real || b.FType == TType::Real) return Stop(TValueFault::RealOperand);
    if (b.FKnown && b.FOrd == 0) return Stop(TValueFault::DivisionByZero);
    if (!a.FKnown || !b.FKnown) return OrdValue(0, false);
    return OrdValue(div ? a.FOrd / b.FOrd : a.FOrd % b.FOrd, true);
  }

  TValue Logical(const TValue& a, const TValue& b) {
    if (Done()) return {};
    if (IsNumber(a) && IsNumber(b)) {
      if (a.FType == TType::Real || b.FType == TType::Real) return Stop(TValueFault::RealOperand);
      return OrdValue(0, false);
    }
    if (a.FType == TType::Bool && b.FType == TType::Bool) {
      TValue v;
      v.FType = TType::Bool;
      return v;
    }
    return {};
  }

  TValue Shift(const TValue& a, const TValue& b) {
    if (Done()) return {};
    if (!IsNumber(a) || !IsNumber(b)) return {};
    if (a.FType == TType::Real || b.FType == TType::Real) return Stop(TValueFault::RealOperand);
    return OrdValue(0, false);
  }

  // Signs, "not", "@", parentheses and arguments nest operands in one
  // another; past this depth the value is not judged (and the stack is
  // spared).
  static constexpr int kMaxDepth = 256;
  struct TDeeper {
    explicit TDeeper(int& depth) : FDepth(depth) { ++FDepth; }
    ~TDeeper() { --FDepth; }
    TDeeper(const TDeeper&) = delete;
    TDeeper& operator=(const TDeeper&) = delete;
    int& FDepth;
  };

  TValue Factor() {
    if (Done()) return {};
    if (FDepth >= kMaxDepth) return StopUnknown();
    const TDeeper deeper(FDepth);
    const char c = Peek();
    if (Done()) return {};
    if (c == '\0') return Stop(TValueFault::NotANumber);  // an operand is missing
    if (c == '+' || c == '-') {
      ++FAt;
      const TValue v = Factor();
      if (c == '+' || Done()) return v;
      return Negate(v);
    }
    if (c == '(') {
      ++FAt;
      TValue v = Expression();
      if (Done()) return {};
      if (Peek() != ')') {
        if (Done()) return {};
        return FAt == FText.size() || FText[FAt] == ';' || FText[FAt] == ','
                   ? Stop(TValueFault::NotANumber)
                   : StopUnknown();
      }
      ++FAt;
      v.FLiteral = false;
      return v;
    }
    if (IsDigit(c)) return Number();
    if (c == '$') return Radix(16);
    if (c == '&') {
      if (FAt + 1 < FText.size() && IsDigit(FText[FAt + 1])) return Radix(8);
      if (FAt + 1 < FText.size() && IsLetter(FText[FAt + 1])) {
        ++FAt;  // "&name": a name that may be a reserved word
        return Name(Word(), true);
      }
      return StopUnknown();
    }
    if (c == '\'' || c == '#') return Text();
    if (c == '^' && FAt + 1 < FText.size() && !IsBlank(FText[FAt + 1])) {
      // "^C": a control character.
      FAt += 2;
      TValue v;
      v.FType = TType::Char;
      v.FLength = 1;
      v.FKnown = true;
      if (FAt < FText.size() && (FText[FAt] == '\'' || FText[FAt] == '#')) return Text();
      return v;
    }
    if (IsLetter(c)) {
      const std::string_view w = Word();
      if (SameName(w, "not")) {
        FAt += w.size();
        const TValue v = Factor();
        if (Done()) return {};
        if (v.FType == TType::Real) return Stop(TValueFault::RealOperand);
        if (v.FType == TType::Ord) return OrdValue(0, false);
        if (v.FType == TType::Bool) return v;
        return {};
      }
      return Name(w, false);
    }
    if (IsIllegalCharacter(c)) return Stop(TValueFault::NotANumber);
    if (c == ')' || c == ',' || c == ';' || c == '*' || c == '/' || c == '=' || c == '.' ||
        c == ']' || c == ':')
      return Stop(TValueFault::NotANumber);  // ".5" among them
    if (c == '[') return SetConstructor();
    if (c == '@') {
      ++FAt;
      Factor();
      TValue v;
      v.FType = TType::NonNumber;  // an address
      return v;
    }
    return StopUnknown();
  }

  // "[...]": a set, whatever it holds.
  TValue SetConstructor() {
    int depth = 0;
    for (; FAt < FText.size(); ++FAt) {
      const char c = FText[FAt];
      if (c == '[') ++depth;
      else if (c == ']' && --depth == 0) break;
      else if (c == '\'' || c == '{' || c == ';') return StopUnknown();
    }
    if (FAt == FText.size()) return StopUnknown();
    ++FAt;
    TValue v;
    v.FType = TType::NonNumber;
    return v;
  }

  TValue Negate(const TValue& v) {
    if (v.FType == TType::Real) return RealValue(-v.FReal, v.FKnown);
    if (v.FType != TType::Ord) return {};
    if (!v.FKnown) return OrdValue(0, false);
    if (v.FOrd > -kInt64Min) {
      // A literal beyond Int64 turns real when negated; in parentheses the
      // compiler goes its own way.
      if (v.FLiteral) return RealValue(-static_cast<long double>(v.FOrd), true);
      return OrdValue(0, false);
    }
    return OrdValue(-v.FOrd, true);
  }

  // A decimal number: whole, or real with a fraction or an exponent.
  TValue Number() {
    const size_t start = FAt;
    while (FAt < FText.size() && IsDigit(FText[FAt])) ++FAt;
    bool real = false;
    if (FAt < FText.size() && FText[FAt] == '.') {
      const char next = FAt + 1 < FText.size() ? FText[FAt + 1] : '\0';
      if (IsDigit(next)) {
        ++FAt;
        while (FAt < FText.size() && IsDigit(FText[FAt])) ++FAt;
        real = true;
      } else if (next != '.' && next != ')') {
        ++FAt;  // "1." is a real number
        real = true;
      }
    }
    if (FAt < FText.size() && Lower(FText[FAt]) == 'e') {
      size_t at = FAt + 1;
      if (at < FText.size() && (FText[at] == '+' || FText[at] == '-')) ++at;
      if (at >= FText.size() || !IsDigit(FText[at])) return Stop(TValueFault::NotANumber);
      while (at < FText.size() && IsDigit(FText[at])) ++at;
      FAt = at;
      real = true;
    }
    if (FAt < FText.size() && (IsLetter(FText[FAt]) || FText[FAt] == '.')) {
      // "1.)": ".)" is the compiler's "]".
      return Stop(TValueFault::NotANumber);  // "1..2" (a range), "1e5x"
    }
    const std::string_view digits = FText.substr(start, FAt - start);
    if (real) return RealValue(ReadReal(digits), true);
    TWide value = 0;
    for (char d : digits) {
      value = value * 10 + (d - '0');
      // Beyond 64 bits the compiler reads a real number.
      if (value > kQWordMax) return RealValue(ReadReal(digits), true);
    }
    TValue v = OrdValue(value, true);
    v.FLiteral = true;
    return v;
  }

  // The value of a decimal literal ("12", "1.5", "1.", "2E-3"), read the
  // same whatever locale the process runs in.  Beyond the range of long
  // double: infinity, or zero.
  static long double ReadReal(std::string_view digits) {
    long double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error == std::errc::result_out_of_range)
      return AtLeastOne(digits) ? std::numeric_limits<long double>::infinity() : 0.0L;
    return value;
  }
  // Is the decimal literal `digits` 1 or more: does its first significant
  // digit stand at or left of the units?
  static bool AtLeastOne(std::string_view digits) {
    const size_t e = std::min(digits.find_first_of("eE"), digits.size());
    int64_t exponent = 0;
    if (e < digits.size()) {
      size_t at = e + 1;
      const bool negative = at < digits.size() && digits[at] == '-';
      if (at < digits.size() && (digits[at] == '-' || digits[at] == '+')) ++at;
      for (; at < digits.size(); ++at)
        exponent = std::min<int64_t>(exponent * 10 + (digits[at] - '0'), int64_t{1} << 40);
      if (negative) exponent = -exponent;
    }
    const std::string_view mantissa = digits.substr(0, e);
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    const size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) return false;
    const int64_t place = first < point ? static_cast<int64_t>(point - first - 1)
                                        : -static_cast<int64_t>(first - point);
    return place + exponent >= 0;
  }

  // "$FF" or "&17": a pattern of bits.
  TValue Radix(int radix) {
    TValue v = RadixValue(radix);
    if (v.FType == TType::Ord && !Done()) v.FBits = std::max(1u, BitsOf(v.FBitsOf));
    return v;
  }
  TValue RadixValue(int radix) {
    ++FAt;
    const size_t start = FAt;
    TWide value = 0;
    while (FAt < FText.size()) {
      const char d = FText[FAt];
      int digit;
      if (IsDigit(d)) digit = d - '0';
      else if (radix == 16 && IsHexDigit(d)) digit = Lower(d) - 'a' + 10;
      else break;
      if (digit >= radix) return Stop(TValueFault::NotANumber);
      value = value * radix + digit;
      if (value > kQWordMax) return Stop(TValueFault::NotANumber);
      ++FAt;
    }
    if (FAt == start) return Stop(TValueFault::NotANumber);
    if (FAt < FText.size() && (IsLetter(FText[FAt]) || FText[FAt] == '.'))
      return Stop(TValueFault::NotANumber);
    // Beyond Int64 the compiler reads "$..." as a negative Int64: its
    // arithmetic is not modelled, its bits are.
    TValue v = value > kInt64Max ? OrdValue(0, false) : OrdValue(value, true);
    v.FBitsOf = value;
    v.FLiteral = radix != 16;
    return v;
  }

  // 'text', #65, and runs of them.
  TValue Text() {
    size_t length = 0;
    while (FAt < FText.size()) {
      if (FText[FAt] == '\'') {
        ++FAt;
        for (;;) {
          if (FAt >= FText.size()) return Stop(TValueFault::NotANumber);  // not closed
          if (FText[FAt] == '\'') {
            if (FAt + 1 < FText.size() && FText[FAt + 1] == '\'') {
              FAt += 2;
              ++length;
              continue;
            }
            ++FAt;
            break;
          }
          // Characters, not bytes: in a UTF-8 unit a literal is a text
          // of UTF-16 units ('é' is one character, an emoji two).
          const unsigned char b = static_cast<unsigned char>(FText[FAt]);
          if (b < 0x80 || b >= 0xC0) ++length;
          if (b >= 0xF0) ++length;
          ++FAt;
        }
      } else if (FText[FAt] == '#') {
        ++FAt;
        const size_t start = FAt;
        if (FAt < FText.size() && FText[FAt] == '$') {
          ++FAt;
          while (FAt < FText.size() && IsHexDigit(FText[FAt])) ++FAt;
        } else {
          while (FAt < FText.size() && IsDigit(FText[FAt])) ++FAt;
        }
        // "#fff": no character code.
        if (FAt == start || FText[FAt - 1] == '$') return Stop(TValueFault::NotANumber);
        ++length;
      } else {
        break;
      }
    }
    TValue v;
    v.FType = length == 1 ? TType::Char : TType::Text;
    v.FLength = length;
    v.FKnown = true;
    return v;
  }

  // A name, maybe called; `escaped`: written "&name".
  TValue Name(std::string_view word, bool escaped) {
    if (word.empty()) return StopUnknown();
    FAt += word.size();
    if (!escaped && IsReservedWord(word)) {
      if (SameName(word, "nil")) {
        TValue v;
        v.FType = TType::NonNumber;
        return v;
      }
      return MayStandInExpression(word) ? StopUnknown() : Stop(TValueFault::NotANumber);
    }
    const TNameMeaning meaning = FNames.Meaning(word);
    if (FAt < FText.size() && FText[FAt] == '.' &&
        !(FAt + 1 < FText.size() && FText[FAt + 1] == '.')) {
      // A qualified name: only its first part is looked at.
      if (meaning.FKind == TNameMeaning::Undeclared) return Stop(TValueFault::Undeclared, word);
      return StopUnknown();
    }
    const bool called = Peek() == '(';
    if (Done()) return {};
    switch (meaning.FKind) {
      case TNameMeaning::Undeclared:
        if (called) SkipArguments();
        return Pending(TValueFault::Undeclared, word);
      case TNameMeaning::Procedure:
        if (called) SkipArguments();
        return Pending(TValueFault::Method, word);
      case TNameMeaning::NoNumber: {
        if (called) SkipArguments();
        if (!Done() && (Peek() == '[' || Peek() == '^' || Peek() == '.')) return StopUnknown();
        TValue v;
        v.FType = TType::NonNumber;
        return v;
      }
      case TNameMeaning::Unknown:
        FNotConstant = true;
        if (called) SkipArguments();
        // An array, a pointer: what follows is not looked into.
        if (!Done() && (Peek() == '[' || Peek() == '^')) return StopUnknown();
        return {};
      case TNameMeaning::Typed: {
        if (!meaning.FConstant) FNotConstant = true;
        if (called) {
          SkipArguments();
          return {};
        }
        if (!Done() && (Peek() == '[' || Peek() == '^')) return StopUnknown();
        if (meaning.FValue == TValueType::Ord && meaning.FKnown) return OrdValue(meaning.FOrd, true);
        return OfType(word, meaning.FValue);
      }
      case TNameMeaning::Type: {
        if (called) {
          SkipArguments();
          return {};
        }
        TValue v;
        v.FType = TType::Type;
        FEnumerationType = meaning.FEnumeration ? word : std::string_view{};
        return v;
      }
      case TNameMeaning::FromUnits:
        break;
    }
    const TUnitName& unit = *meaning.FUnit;
    if (!called) {
      switch (unit.FKind) {
        case TUnitNameKind::OrdConst:
          return OrdValue(unit.FSize == 1 ? TWide{unit.FHigh} : TWide{unit.FLow}, true);
        case TUnitNameKind::RealConst:
          return OfType(word, TValueType::Real);
        case TUnitNameKind::OtherConst:
          return OfType(word, unit.FValue);
        case TUnitNameKind::Variable:
        case TUnitNameKind::Member:
          FNotConstant = true;
          // An array, a pointer: what follows is not looked into.
          if (!Done() && (Peek() == '[' || Peek() == '^')) return StopUnknown();
          return OfType(word, unit.FValue);
        case TUnitNameKind::IntType:
        case TUnitNameKind::RealType:
        case TUnitNameKind::CurrencyType:
        case TUnitNameKind::OtherType:
        case TUnitNameKind::Class: {
          TValue v;
          v.FType = TType::Type;
          v.FTypeName = &unit;
          return v;
        }
        case TUnitNameKind::Routine: {
          const TIntrinsic intrinsic = IntrinsicNamed(word);
          if (intrinsic == TIntrinsic::Pi) return RealValue(0, false);
          // The compiler's routines of one or more arguments, named alone.
          if (intrinsic != TIntrinsic::None) return Stop(TValueFault::NotANumber);
          FNotConstant = true;
          // A routine that needs arguments, or a procedure, gives no value.
          if (unit.FNeedsArguments || unit.FValue == TValueType::None)
            return Stop(TValueFault::NotANumber);
          return OfType(word, unit.FValue);
        }
        default:
          return {};
      }
    }
    // A call, or a type cast.
    if (unit.FKind == TUnitNameKind::IntType) {
      const TValue arg = OneArgument();
      if (Done()) return {};
      if (arg.FType == TType::Ord && arg.FKnown && arg.FOrd >= unit.FLow &&
          (arg.FOrd < 0 || static_cast<uint64_t>(arg.FOrd) <= unit.FHigh))
        return arg;
      return OrdValue(0, false);
    }
    if (unit.FKind != TUnitNameKind::Routine) {
      SkipArguments();
      return {};
    }
    const TIntrinsic intrinsic = IntrinsicNamed(word);
    if (intrinsic != TIntrinsic::None) return Intrinsic(intrinsic);
    FNotConstant = true;
    SkipArguments();
    // The compiler's own Assigned is a boolean, whatever its argument.
    if (SameName(word, "assigned")) return Done() ? TValue{} : OfType(word, TValueType::Bool);
    if (Done()) return {};
    if (unit.FCallValue == TValueType::None) return Stop(TValueFault::NotANumber);
    return OfType(word, unit.FCallValue);
  }

  // A value of type `type` that `word` names.
  TValue OfType(std::string_view word, TValueType type) {
    TValue v;
    v.FType = TypeOf(type);
    if (v.FType == TType::Char) {
      v.FLength = 1;
      v.FKnown = true;
    }
    if (type != TValueType::Ord && type != TValueType::Unknown && FTypedName.empty()) {
      FTypedName = word;
      FTypedFound = type;
    }
    return v;
  }

  // "(" taken next: the arguments of a call read for their syntax alone.
  void SkipArguments() {
    ++FAt;
    if (Peek() == ')') {
      ++FAt;
      return;
    }
    for (;;) {
      Expression();
      if (Done()) return;
      const char c = Peek();
      if (c == ',') {
        ++FAt;
        continue;
      }
      if (c == ')') {
        ++FAt;
        return;
      }
      if (Done()) return;
      if (c == '\0' || c == ';') return void(Refuse(TValueFault::NotANumber));
      return void(Unknown());
    }
  }

  // "(" next: one argument and ")"; Unknown when there are others.
  TValue OneArgument() {
    ++FAt;
    TValue v = Expression();
    if (Done()) return {};
    const char c = Peek();
    if (Done()) return {};
    if (c == ')') {
      ++FAt;
      return v;
    }
    if (c == '\0' || c == ';') return Stop(TValueFault::NotANumber);
    return StopUnknown();
  }

  TValue Intrinsic(TIntrinsic which) {
    if (which == TIntrinsic::None || which == TIntrinsic::Default) {
      SkipArguments();
      return {};
    }
    if (which == TIntrinsic::Pi) {
      SkipArguments();
      return RealValue(0, false);
    }
    // SizeOf, High and Low of a variable are constants all the same.
    const bool notConstant = FNotConstant;
    FEnumerationType = {};
    const TValue a = OneArgument();
    if (Done()) return {};
    if (which == TIntrinsic::SizeOf || which == TIntrinsic::High || which == TIntrinsic::Low)
      FNotConstant = notConstant;
    const bool real = a.FType == TType::Real;
    switch (which) {
      case TIntrinsic::Ord:
        if (a.FType == TType::Ord) return a;
        if (real) return Stop(TValueFault::BadArgument);
        if (a.FType == TType::Text) return Stop(TValueFault::BadArgument);
        return OrdValue(0, false);
      case TIntrinsic::Chr: {
        if (real) return Stop(TValueFault::BadArgument);
        TValue v;
        v.FType = TType::Char;
        return v;
      }
      case TIntrinsic::Length:
        // (Of an array, even a typed constant's, a constant; of a string
        // variable, none.)
        if (a.FType == TType::NonNumber) FNotConstant = notConstant;
        if ((a.FType == TType::Text || a.FType == TType::Char) && a.FKnown)
          return OrdValue(static_cast<TWide>(a.FLength), true);
        if (IsNumber(a)) return Stop(TValueFault::BadArgument);
        return OrdValue(0, false);
      case TIntrinsic::SizeOf:
        if (a.FType == TType::Type && a.FTypeName && a.FTypeName->FKind != TUnitNameKind::OtherType &&
            a.FTypeName->FKind != TUnitNameKind::Class && a.FTypeName->FSize > 0)
          return OrdValue(a.FTypeName->FSize, true);
        return OrdValue(0, false);
      case TIntrinsic::High:
      case TIntrinsic::Low:
        if (a.FType == TType::Type && a.FTypeName && a.FTypeName->FKind == TUnitNameKind::IntType)
          return OrdValue(which == TIntrinsic::Low ? TWide{a.FTypeName->FLow}
                                                   : TWide{a.FTypeName->FHigh},
                          true);
        // High of an enumeration of the unit's own is one of its values.
        if (a.FType == TType::Type && !a.FTypeName && !FEnumerationType.empty())
          return OfType(FEnumerationType, TValueType::Other);
        // High(Boolean) is a boolean, High(Char) a character: of the type's values.
        if (a.FType == TType::Type && a.FTypeName && a.FTypeName->FKind == TUnitNameKind::OtherType &&
            (a.FTypeName->FValue == TValueType::Bool || a.FTypeName->FValue == TValueType::Char))
          return OfType(a.FTypeName->Name(), a.FTypeName->FValue);
        return {};
      case TIntrinsic::Succ:
      case TIntrinsic::Pred:
        if (real) return Stop(TValueFault::BadArgument);
        if (a.FType == TType::Ord)
          return a.FKnown ? Folded(a.FOrd + (which == TIntrinsic::Succ ? 1 : -1))
                          : OrdValue(0, false);
        return {};
      case TIntrinsic::Abs:
        if (a.FType == TType::Ord) return a.FKnown ? Folded(a.FOrd < 0 ? -a.FOrd : a.FOrd) : a;
        if (real) return RealValue(std::fabs(a.FReal), a.FKnown);
        return {};
      case TIntrinsic::Sqr:
        if (a.FType == TType::Ord) {
          TWide square;
          if (!a.FKnown || __builtin_mul_overflow(a.FOrd, a.FOrd, &square)) return OrdValue(0, false);
          return Folded(square);
        }
        if (real) return RealValue(a.FReal * a.FReal, a.FKnown);
        return {};
      case TIntrinsic::Odd: {
        if (real) return Stop(TValueFault::BadArgument);
        TValue v;
        if (a.FType == TType::Ord) v.FType = TType::Bool;
        return v;
      }
      case TIntrinsic::Lo:
      case TIntrinsic::Hi:
      case TIntrinsic::Swap:
        if (a.FType == TType::Ord) return OrdValue(0, false);
        return {};
      case TIntrinsic::Trunc:
      case TIntrinsic::Round:
        if (a.FType == TType::Ord) return a;
        if (real) {
          if (!a.FKnown) return OrdValue(0, false);
          const long double r = which == TIntrinsic::Trunc ? std::trunc(a.FReal) : std::round(a.FReal);
          if (!std::isfinite(r) || r >= 9223372036854775808.0L || r < -9223372036854775808.0L)
            return Stop(TValueFault::OutOfRange);
          return OrdValue(static_cast<TWide>(r), true);
        }
        return {};
      case TIntrinsic::RealFunction:
        if (IsNumber(a)) return RealValue(0, false);
        return {};
      default:
        return {};
    }
  }

  std::string_view FText;
  TValueTarget FTarget;
  const TValuePlace& FPlace;
  const TValueNames& FNames;
  size_t FAt = 0;
  int FDepth = 0;  // operands open around the current one
  bool FLineComment = false;
  bool FStop = false;
  TValueJudgement FResult;
  TValueFault FPending = TValueFault::None;
  std::string_view FPendingName;
  // The first name whose value is of a type that no number is, and that type.
  std::string_view FTypedName;
  TValueType FTypedFound = TValueType::Unknown;
  bool FNotConstant = false;  // a variable, a field or a call of a routine
  // The last enumeration of the unit's own named (the argument of High or Low).
  std::string_view FEnumerationType;
};

// A currency value that is one decimal literal ("-922337203685477.5808"),
// compared with the type's limits digit by digit; Unknown for anything else.
TValueJudgement CurrencyLiteral(std::string_view value) {
  std::string_view text = TrimBlanks(value);
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  const size_t point = text.find('.');
  std::string_view whole = text.substr(0, point);
  std::string_view fraction = point == std::string_view::npos ? "" : text.substr(point + 1);
  auto digits = [](std::string_view d) {
    return std::all_of(d.begin(), d.end(), [](char c) { return IsDigit(c); });
  };
  if (whole.empty() || !digits(whole) || !digits(fraction)) return {TValueVerdict::Unknown, TValueFault::None, {}};
  while (whole.size() > 1 && whole.front() == '0') whole.remove_prefix(1);
  while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
  constexpr std::string_view kWhole = "922337203685477";
  if (whole.size() != kWhole.size()) {
    if (whole.size() < kWhole.size()) return {};
    return {TValueVerdict::Refused, TValueFault::OutOfRange, {}};
  }
  if (whole != kWhole) {
    if (whole < kWhole) return {};
    return {TValueVerdict::Refused, TValueFault::OutOfRange, {}};
  }
  // The fraction against .5807 (.5808 below zero); more than four
  // places are rounded by the compiler: no judgement there.
  if (fraction.size() > 4) return {TValueVerdict::Unknown, TValueFault::None, {}};
  std::string padded(fraction);
  padded.resize(4, '0');
  if (padded <= (negative ? "5808" : "5807")) return {};
  return {TValueVerdict::Refused, TValueFault::OutOfRange, {}};
}

}  // namespace

const TUnitName* FindUnitName(std::string_view name) {
  std::array<char, 128> buffer;
  if (name.empty() || name.size() > buffer.size()) return nullptr;
  for (size_t i = 0; i < name.size(); ++i) buffer[i] = Lower(name[i]);
  const std::string_view lower(buffer.data(), name.size());
  const auto* end = std::end(kUnitNames);
  const auto* found = std::lower_bound(std::begin(kUnitNames), end, lower,
                                       [](const TUnitName& u, std::string_view n) { return u.Name() < n; });
  return found != end && found->Name() == lower ? found : nullptr;
}

std::string_view TUnitName::Name() const { return {kUnitNameText + FNameAt, FNameSize}; }

std::string_view TUnitName::Parent() const { return {kUnitNameText + FParentAt, FParentSize}; }

bool Assignable(std::string_view from, std::string_view to) {
  if (SameType(from, to)) return true;
  const TTypeKind a = KindOfType(TrimBlanks(from)), b = KindOfType(TrimBlanks(to));
  if (a == TTypeKind::Unknown || b == TTypeKind::Unknown) return true;
  if (a == TTypeKind::Text) return b == TTypeKind::Text;
  if (a == TTypeKind::Whole) return b == TTypeKind::Whole || b == TTypeKind::Real;
  if (a == TTypeKind::Real) return b == TTypeKind::Real;
  return false;  // a boolean, and another type
}

bool PlainNumberFits(std::string_view value, const TValueTarget& target) {
  if (!target.FRanged) return true;
  const bool negative = value.front() == '-';
  if (negative || value.front() == '+') value.remove_prefix(1);
  int64_t n = 0;  // (at most 14 digits)
  for (char c : value) n = n * 10 + (c - '0');
  if (negative) n = -n;
  return n >= target.FLow && (n < 0 || static_cast<uint64_t>(n) <= target.FHigh);
}

TValueTarget NumberTarget(std::string_view typeWord) {
  TValueTarget target;
  const TTypeWord& word = TypeWordOf(TrimBlanks(typeWord));
  if (word.FKind == TTypeKind::Whole) {
    target.FType = TValueType::Ord;
    target.FRanged = true;
    target.FLow = word.FLow;
    target.FHigh = word.FHigh;
    target.FBits = BitsOf(static_cast<TWide>(word.FHigh) - word.FLow);
  } else if (word.FKind == TTypeKind::Real) {
    target.FType = SameName(word.FWord, "currency") ? TValueType::Currency : TValueType::Real;
  }
  return target;
}

TExpressionType TypeOfExpression(std::string_view text, const TValueNames& names) {
  const TValuePlace place;
  return TJudge(text, TValueTarget{}, place, names).Type();
}

TValueJudgement JudgeValue(std::string_view value, const TValueTarget& target,
                           const TValueNames& names) {
  TValuePlace place;
  place.FLastStatement = true;
  return TJudge(value, target, place, names).Run();
}

TValueJudgement JudgeNumberValue(std::string_view value, const TValueTarget& target,
                                 const TValuePlace& place, const TValueNames& names) {
  // Most values are plain numbers of fewer digits than 64 bits can take,
  // within the range of most types.
  if (IsPlainNumber(value) && PlainNumberFits(value, target)) return {};
  if (target.FType == TValueType::Currency) {
    const TValueJudgement exact = CurrencyLiteral(value);
    if (exact.FVerdict != TValueVerdict::Unknown) return exact;
  }
  return TJudge(value, target, place, names).Run();
}

TValueJudgement JudgeNumberValue(std::string_view value, TNumberTarget target,
                                 const TValuePlace& place, const TValueNames& names) {
  TValueTarget t;
  t.FType = target == TNumberTarget::Whole    ? TValueType::Ord
            : target == TNumberTarget::Real   ? TValueType::Real
                                              : TValueType::Currency;
  return JudgeNumberValue(value, t, place, names);
}

}  // namespace morvane
