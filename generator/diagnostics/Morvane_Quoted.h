// How messages show names and values from a definition or settings file:
// safe to print whatever the file holds, and never longer than a line.
#pragma once

#include <string>
#include <string_view>

namespace morvane {

// The most bytes of a name or value that a message shows.
inline constexpr size_t kLongestShown = 64;

// `text` in double quotes, as messages quote names and values.  Control
// characters (bytes below 0x20, and 0x7F) are shown escaped (\0, \t, \n,
// \r, else \x1b and the like), so that no message moves the cursor,
// changes the terminal or takes two lines; every other byte stays as it
// is, since names may be in the console's multibyte character set.  A text
// longer than kLongestShown bytes shows its first bytes (not cutting a
// UTF-8 character in two) and its length: "TAAAA..." (100000000 bytes).
std::string QuotedText(std::string_view text);
// The same, appended to `out`.
void AppendQuoted(std::string& out, std::string_view text);

// The same without the quotes, for a value shown after its key
// ("UseUnit=TAAAA... (100000000 bytes) is not a unit name: ...").
std::string ShownText(std::string_view text);
// `text` escaped and cut to kLongestShown bytes ("TAAAA..."), appended to
// `out` without quotes or length; whether it was cut.  (A report in
// another language says the length in its own words.)
bool AppendShown(std::string& out, std::string_view text);

// Appends `text` to `out` with its control characters escaped as above,
// whole: for a message as it is reported.
void AppendEscaped(std::string& out, std::string_view text);
// The same as a new text: for a file name, an argument or a line of another
// program that a message shows whole.
std::string EscapedText(std::string_view text);

// Does `text` show as it is, escaped (no control characters), and quoted
// or cut (at most kLongestShown bytes besides)?
bool ShownAsItIs(std::string_view text);
bool EscapedAsItIs(std::string_view text);

}  // namespace morvane
