/*
 * Turns the rows of MORVANE_TEXTS into one table of texts per language, checked while compiling,
 * and fills them in for the console. The same row list is expanded once per language into kTexts,
 * so a text's TText value indexes a column and the language's value picks the column. Two
 * static_asserts refuse a table whose column count differs from platform::kLanguageCount, or whose
 * translations name other arguments than the English. TextOf reads a cell, ConsoleText and
 * ConsoleLine substitute the arguments and convert line ends, and TextOfIo and TextOfOwn map
 * causes of errors onto their rows.
 */
#include "Morvane_Texts.h"

#include <array>

namespace morvane {

namespace {

// The texts in each language, in the order of platform::TLanguage.
constexpr std::array kTexts = {
    std::array{
#define MORVANE_TEXT_ENGLISH(id, english, japanese) std::string_view(english),
        MORVANE_TEXTS(MORVANE_TEXT_ENGLISH)
#undef MORVANE_TEXT_ENGLISH
    },
    std::array{
#define MORVANE_TEXT_JAPANESE(id, english, japanese) std::string_view(japanese),
        MORVANE_TEXTS(MORVANE_TEXT_JAPANESE)
#undef MORVANE_TEXT_JAPANESE
    },
};
static_assert(kTexts.size() == platform::kLanguageCount, "a column for every language");

// The arguments a text names, as a set of bits (bit n for "{n}").
constexpr unsigned ArgumentsOf(std::string_view text) {
  unsigned found = 0;
  // Only a brace, a digit 1 to 9 and a closing brace count: "{1}: cannot open" gives 1u << 1 = 2,
  // while "{0}" and "{10}" add nothing.
  for (size_t at = 0; (at = text.find('{', at)) != std::string_view::npos; ++at)
    if (at + 2 < text.size() && text[at + 1] >= '1' && text[at + 1] <= '9' && text[at + 2] == '}')
      found |= 1u << (text[at + 1] - '0');
  return found;
}

// Every translation says something and names the same arguments.
constexpr bool TranslationsAgree() {
  // English (column 0) is the reference, and only the set of arguments is compared, so a
  // translation may use them in another order or more than once.
  for (size_t language = 1; language < kTexts.size(); ++language)
    for (size_t id = 0; id < kTexts[0].size(); ++id)
      if (kTexts[language][id].empty() != kTexts[0][id].empty() ||
          ArgumentsOf(kTexts[language][id]) != ArgumentsOf(kTexts[0][id]))
        return false;
  return true;
}
static_assert(TranslationsAgree(), "a translated text names other arguments than the English");

}  // namespace

std::string_view TextOf(TText id, platform::TLanguage language) {
  return kTexts[static_cast<size_t>(language)][static_cast<size_t>(id)];
}

std::string ConsoleText(TText id, std::initializer_list<std::string_view> args,
                        platform::TLanguage language) {
  const std::string_view text = TextOf(id, language);
  std::string out;
  // Our words a stretch at a time, converted whole (a character set may
  // keep state across a line), the arguments as they are.
  std::string words;
  auto flush = [&] {
    out += platform::ToConsoleCharset(words);
    words.clear();
  };
  for (size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '{' && at + 2 < text.size() && text[at + 1] >= '1' && text[at + 1] <= '9' &&
        text[at + 2] == '}') {
      flush();
      // "{1}" takes args[0]; a placeholder whose argument was not given is dropped, braces and
      // all, and a brace without a digit and a closing brace stays as text.
      const size_t n = static_cast<size_t>(text[at + 1] - '1');
      if (n < args.size()) out += args.begin()[n];
      at += 2;
    } else if (c == '\n') {
      flush();
      out += "\r\n";
    } else {
      words += c;
    }
  }
  flush();
  return out;
}

TText TextOfIo(TIoWhat what) {
  switch (what) {
    case TIoWhat::Open: return TText::IoOpen;
    case TIoWhat::Read: return TText::IoRead;
    case TIoWhat::SetTime: return TText::IoSetTime;
    case TIoWhat::CreateFolder: return TText::IoCreateFolder;
    case TIoWhat::LockFolder: return TText::IoLockFolder;
    case TIoWhat::Locate: return TText::IoLocate;
    case TIoWhat::WriteUnitThere: return TText::IoWriteUnitThere;
    // Write and WriteStdout share IoWrite, and so does None, which callers do not pass. With no
    // default label, a compiler that checks switches over enums can flag a new TIoWhat value.
    case TIoWhat::Write:
    case TIoWhat::WriteStdout:
    case TIoWhat::None:
      break;
  }
  return TText::IoWrite;
}

TText TextOfOwn(TOwnReason reason) {
  switch (reason) {
    case TOwnReason::NotRegularFifo: return TText::OwnNotRegularFifo;
    case TOwnReason::NotRegularCharDevice: return TText::OwnNotRegularCharDevice;
    case TOwnReason::NotRegularBlockDevice: return TText::OwnNotRegularBlockDevice;
    case TOwnReason::NotRegularSocket: return TText::OwnNotRegularSocket;
    case TOwnReason::NotRegularDeviceOrPipe: return TText::OwnNotRegularDeviceOrPipe;
    case TOwnReason::LinkOfOtherUser: return TText::OwnLinkOfOtherUser;
    case TOwnReason::LockHeld: return TText::OwnLockHeld;
    // A plain special file and None both fall through to OwnNotRegularSpecial below.
    case TOwnReason::NotRegularSpecial:
    case TOwnReason::None:
      break;
  }
  return TText::OwnNotRegularSpecial;
}

std::string ConsoleLine(TText id, std::initializer_list<std::string_view> args,
                        platform::TLanguage language) {
  return ConsoleText(id, args, language) + "\r\n";
}

}  // namespace morvane
