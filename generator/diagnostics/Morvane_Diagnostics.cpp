#include "Morvane_Diagnostics.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cstring>

#include "Morvane_Platform.h"
#include "Morvane_Quoted.h"

namespace morvane {

namespace {

// Where an argument stands in a kind's text: "{n}", "{qn}" or "{sn}" at
// FAt, FSize bytes long.
struct TPlace {
  uint16_t FAt = 0;
  uint8_t FSize = 0;
  uint8_t FArg = 0;  // 0 for "{1}"
  char FForm = 0;    // 'q', 's', or 0 for as it is
};
constexpr size_t kMostPlaces = 12;

struct TKindInfo {
  TSeverity FSeverity;
  std::string_view FText;
  // The places of its arguments, found when the program is compiled rather
  // than looked for in every message.
  std::array<TPlace, kMostPlaces> FPlaces{};
  size_t FPlaceCount = 0;

  constexpr TKindInfo(TSeverity severity, std::string_view text)
      : FSeverity(severity), FText(text) {
    for (size_t at = 0; (at = text.find('{', at)) != std::string_view::npos;) {
      TPlace& place = FPlaces.at(FPlaceCount++);  // (more than kMostPlaces: no build)
      const char next = text[at + 1];
      place.FForm = next == 'q' || next == 's' ? next : 0;
      const size_t digit = at + 1 + (place.FForm != 0);
      place.FAt = static_cast<uint16_t>(at);
      place.FArg = static_cast<uint8_t>(text[digit] - '1');
      place.FSize = static_cast<uint8_t>(digit + 2 - at);  // through the "}"
      at += place.FSize;
    }
  }
  constexpr std::span<const TPlace> Places() const { return {FPlaces.data(), FPlaceCount}; }
};

// The kinds in each language, in the order of platform::TLanguage.
constexpr std::array kKinds = {
    std::array{
#define MORVANE_DIAGNOSTIC_INFO(id, severity, english, japanese) \
  TKindInfo{TSeverity::severity, english},
        MORVANE_DIAGNOSTICS(MORVANE_DIAGNOSTIC_INFO)
#undef MORVANE_DIAGNOSTIC_INFO
    },
    std::array{
#define MORVANE_DIAGNOSTIC_INFO(id, severity, english, japanese) \
  TKindInfo{TSeverity::severity, japanese},
        MORVANE_DIAGNOSTICS(MORVANE_DIAGNOSTIC_INFO)
#undef MORVANE_DIAGNOSTIC_INFO
    },
};
static_assert(kKinds.size() == platform::kLanguageCount, "a column for every language");

// Every translation says something and uses only arguments that the
// English text has, each in the same form.
constexpr bool TranslationsAgree() {
  for (size_t language = 1; language < kKinds.size(); ++language) {
    for (size_t kind = 0; kind < kKinds[0].size(); ++kind) {
      const TKindInfo& english = kKinds[0][kind];
      const TKindInfo& other = kKinds[language][kind];
      if (other.FText.empty()) return false;
      for (const TPlace& place : other.Places()) {
        bool found = false;
        for (const TPlace& known : english.Places())
          found = found || (known.FArg == place.FArg && known.FForm == place.FForm);
        if (!found) return false;
      }
    }
  }
  return true;
}
static_assert(TranslationsAgree(), "a translated diagnostic uses an argument the English has not");

// The words in each language, in the order of platform::TLanguage.
constexpr std::array kWords = {
    std::array{
#define MORVANE_WORD_TEXT(id, english, japanese) std::string_view(english),
        MORVANE_WORDS(MORVANE_WORD_TEXT)
#undef MORVANE_WORD_TEXT
    },
    std::array{
#define MORVANE_WORD_TEXT(id, english, japanese) std::string_view(japanese),
        MORVANE_WORDS(MORVANE_WORD_TEXT)
#undef MORVANE_WORD_TEXT
    },
};
static_assert(kWords.size() == platform::kLanguageCount, "a column of words for every language");

constexpr bool WordsSaySomething() {
  for (const auto& words : kWords)
    for (const std::string_view word : words)
      if (word.empty()) return false;
  return true;
}
static_assert(WordsSaySomething(), "a word without its text in a language");

const TKindInfo& InfoOf(TDiag kind, platform::TLanguage language = platform::TLanguage::English) {
  return kKinds[static_cast<size_t>(language)][static_cast<size_t>(kind)];
}

// The words of every kind between its arguments, in one language and
// either as written (UTF-8) or in the console's character set; converted
// once, the first time they are asked for, piece by piece (a converted piece
// may hold any byte, "{" too).
class TKindWords {
 public:
  TKindWords(platform::TLanguage language, bool console) {
    for (const TKindInfo& info : kKinds[static_cast<size_t>(language)]) {
      FFirst.push_back(FPieces.size());
      size_t from = 0;
      for (const TPlace& place : info.Places()) {
        Add(info.FText.substr(from, place.FAt - from), console);
        from = place.FAt + place.FSize;
      }
      Add(info.FText.substr(from), console);
    }
    for (const std::string_view word : kWords[static_cast<size_t>(language)])
      FWords.push_back(console ? platform::ToConsoleCharset(word) : std::string(word));
  }
  // The pieces of `kind`: one before each argument, and the last.
  const std::string* Of(TDiag kind) const {
    return FPieces.data() + FFirst[static_cast<size_t>(kind)];
  }
  // A word of MORVANE_WORDS.
  const std::string& Of(TWord word) const { return FWords[static_cast<size_t>(word)]; }

 private:
  void Add(std::string_view words, bool console) {
    FPieces.push_back(console ? platform::ToConsoleCharset(words) : std::string(words));
  }
  std::vector<std::string> FPieces;
  std::vector<size_t> FFirst;
  std::vector<std::string> FWords;
};

const TKindWords& WordsOf(platform::TLanguage language, bool console) {
  static const std::array<TKindWords, platform::kLanguageCount * 2> kWords = {
      TKindWords(platform::TLanguage::English, false), TKindWords(platform::TLanguage::English, true),
      TKindWords(platform::TLanguage::Japanese, false),
      TKindWords(platform::TLanguage::Japanese, true)};
  return kWords[static_cast<size_t>(language) * 2 + (console ? 1 : 0)];
}

}  // namespace

TSeverity SeverityOf(TDiag kind) { return InfoOf(kind).FSeverity; }

std::string_view DiagnosticText(TDiag kind, platform::TLanguage language) {
  return InfoOf(kind, language).FText;
}

std::string_view WordText(TWord word, platform::TLanguage language) {
  return kWords[static_cast<size_t>(language)][static_cast<size_t>(word)];
}

void TDiagnostics::Add(TDiag kind, size_t line, std::span<const TArg> args) {
  if (!FItems.empty() && line < FItems.back().Line()) FInOrder = false;
  FItems.push_back({static_cast<uint32_t>(line), static_cast<uint32_t>(FArgs.size()),
                    static_cast<uint8_t>(line >> 32), kind, static_cast<uint8_t>(args.size())});
  FArgs.insert(FArgs.end(), args.begin(), args.end());
}

std::string_view TDiagnostics::Keep(std::string_view text) {
  char* kept = static_cast<char*>(FKept.allocate(text.size() + 1, 1));
  text.copy(kept, text.size());
  return {kept, text.size()};
}

bool TDiagnostics::HasErrors() const {
  return std::any_of(FItems.begin(), FItems.end(), [](const TStored& d) {
    return SeverityOf(d.FKind) == TSeverity::Error || SeverityOf(d.FKind) == TSeverity::Malformed;
  });
}

bool TDiagnostics::HasMalformed() const {
  return std::any_of(FItems.begin(), FItems.end(), [](const TStored& d) {
    return SeverityOf(d.FKind) == TSeverity::Malformed;
  });
}

bool TDiagnostics::HasWarnings() const {
  return std::any_of(FItems.begin(), FItems.end(), [](const TStored& d) {
    return SeverityOf(d.FKind) == TSeverity::Warning || SeverityOf(d.FKind) == TSeverity::Loss;
  });
}

const TDiagnostics::TItems& TDiagnostics::InOrder() const {
  if (FInOrder) return FItems;
  auto byLine = [](const TStored& a, const TStored& b) { return a.Line() < b.Line(); };
  // The checks report in a few runs, each in line order: merged one after
  // another, or sorted when there are many.
  constexpr size_t kMergedRuns = 16;
  std::vector<size_t> ends;
  for (size_t i = 1; i < FItems.size() && ends.size() < kMergedRuns; ++i)
    if (FItems[i].Line() < FItems[i - 1].Line()) ends.push_back(i);
  if (ends.size() >= kMergedRuns) {
    std::stable_sort(FItems.begin(), FItems.end(), byLine);
  } else {
    ends.push_back(FItems.size());
    for (size_t r = 1; r < ends.size(); ++r)
      std::inplace_merge(FItems.begin(), FItems.begin() + static_cast<ptrdiff_t>(ends[r - 1]),
                         FItems.begin() + static_cast<ptrdiff_t>(ends[r]), byLine);
  }
  FInOrder = true;
  return FItems;
}

// Appends the pieces of messages to a string.  A message is a dozen small
// pieces, and an append to a std::string per piece (a capacity check, a new
// length and a terminator each) cost more than the copying: the writer
// makes room for many pieces at once and sets the length when it is done.
class TDiagnostics::TWriter {
 public:
  explicit TWriter(std::string& out) : FOut(out), FLength(out.size()) {}
  ~TWriter() { FOut.resize(FLength); }
  // What has been written; writing on from the start again (the room
  // stays).
  std::string_view Written() const { return {FOut.data(), FLength}; }
  void Restart() { FLength = 0; }
  TWriter(const TWriter&) = delete;
  TWriter& operator=(const TWriter&) = delete;

  void Put(std::string_view piece) {
    if (FOut.size() - FLength < piece.size()) FOut.resize(FLength + piece.size() + kRoom);
    std::memcpy(FOut.data() + FLength, piece.data(), piece.size());
    FLength += piece.size();
  }
  void Put(size_t number) {
    char digits[24];
    Put(std::string_view(digits, std::to_chars(digits, digits + sizeof digits, number).ptr));
  }

 private:
  static constexpr size_t kRoom = 256;  // about a message
  std::string& FOut;                    // its first FLength bytes written, the rest room
  size_t FLength;
};

void TDiagnostics::FormatText(TWriter& out, const TStored& d, TLanguage language,
                              bool console) const {
  const TKindInfo& info = InfoOf(d.FKind, language);
  const TKindWords& ours = WordsOf(language, console);
  const std::string* words = ours.Of(d.FKind);
  const TArg* args = FArgs.data() + d.FFirstArg;
  for (const TPlace& place : info.Places()) {
    out.Put(*words++);
    const char form = place.FForm;
    assert(place.FArg < d.FArgCount);  // the kind's text and the report agree
    const TArg& arg = args[place.FArg];
    // Whatever an argument holds, the message stays one line, safe to print
    // (nearly always, the argument shows as it is).
    if (arg.IsNumber()) {
      out.Put(arg.Number());
    } else if (arg.IsWord()) {
      out.Put(ours.Of(arg.Word()));  // ours: no quotes, nothing to escape
    } else if (form == 'q' || form == 's') {
      const std::string_view quote = form == 'q' ? "\"" : "";
      if (ShownAsItIs(arg.Text())) {
        out.Put(quote);
        out.Put(arg.Text());
        out.Put(quote);
      } else {
        // Escaped, and cut with its length in the report's language.
        std::string shown(quote);
        const bool cut = AppendShown(shown, arg.Text());
        shown += quote;
        out.Put(shown);
        if (cut) {
          out.Put(ours.Of(TWord::LengthOpen));
          out.Put(arg.Text().size());
          out.Put(ours.Of(TWord::LengthBytes));
        }
      }
    } else if (EscapedAsItIs(arg.Text())) {
      out.Put(arg.Text());
    } else {
      std::string escaped;
      AppendEscaped(escaped, arg.Text());
      out.Put(escaped);
    }
  }
  out.Put(*words);
}

void TDiagnostics::FormatText(std::string& out, const TStored& d, TLanguage language) const {
  TWriter writer(out);
  FormatText(writer, d, language, false);
}

void TDiagnostics::Format(TWriter& writer, std::string_view file, const TStored& d,
                          TLanguage language) const {
  writer.Put(file);
  writer.Put(":");
  writer.Put(d.Line());
  const TSeverity severity = SeverityOf(d.FKind);
  writer.Put(severity == TSeverity::Warning || severity == TSeverity::Loss ? ": warning: "
             : severity == TSeverity::Note                                ? ": note: "
                                                                          : ": error: ");
  FormatText(writer, d, language, true);
  writer.Put("\r\n");
}

std::vector<TDiagnostic> TDiagnostics::Sorted(TLanguage language) const {
  std::vector<TDiagnostic> sorted;
  sorted.reserve(FItems.size());
  for (const TStored& d : InOrder()) {
    TDiagnostic& shown = sorted.emplace_back();
    shown.FLine = d.Line();
    shown.FMalformed = SeverityOf(d.FKind) == TSeverity::Malformed;
    FormatText(shown.FText, d, language);
  }
  return sorted;
}

void TDiagnostics::Report(std::string_view file,
                          const std::function<void(std::string_view)>& write,
                          TLanguage language) const {
  Report(file, write, language, false);
}

void TDiagnostics::ReportLoss(std::string_view file,
                              const std::function<void(std::string_view)>& write,
                              TLanguage language) const {
  Report(file, write, language, true);
}

void TDiagnostics::Report(std::string_view file,
                          const std::function<void(std::string_view)>& write, TLanguage language,
                          bool lossOnly) const {
  // The file's name as every message shows what it does not control: a
  // name with a line end or an escape sequence cannot forge a line.
  const std::string escaped = EscapedAsItIs(file) ? std::string() : EscapedText(file);
  if (!escaped.empty()) file = escaped;
  std::string piece;
  TWriter writer(piece);
  for (const TStored& d : InOrder()) {
    if (lossOnly && SeverityOf(d.FKind) != TSeverity::Loss) continue;
    Format(writer, file, d, language);
    if (writer.Written().size() >= kPiece) {
      write(writer.Written());
      writer.Restart();
    }
  }
  if (!writer.Written().empty()) write(writer.Written());
}

std::string TDiagnostics::Report(std::string_view file, TLanguage language) const {
  std::string report;
  Report(file, [&](std::string_view piece) { report.append(piece); }, language);
  return report;
}

}  // namespace morvane
