// Lines of a text in memory, read the way Pascal reads a text file: a line
// ends at LF or at CR LF (a lone CR stays in the line), and the last line
// needs no line end.  Eof() is true once the last line has been read, so
// "read, then test" reads an empty text as one empty line.
#pragma once

#include <string_view>

namespace morvane {

class TTextReader {
 public:
  explicit TTextReader(std::string_view text) : FRest(text) {}

  bool Eof() const { return FRest.empty(); }

  // The next line, without its line end.
  std::string_view ReadLine() {
    const size_t lf = FRest.find('\n');
    std::string_view line = FRest.substr(0, lf);
    if (lf == std::string_view::npos) {
      FRest = {};
      FLineEnd = {};
      return line;
    }
    FRest.remove_prefix(lf + 1);
    FLineEnd = "\n";
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
      FLineEnd = "\r\n";
    }
    return line;
  }

  // The text after the line last read.
  std::string_view Rest() const { return FRest; }

  // The line end of the line last read: "\r\n", "\n", or "" for a last line
  // without one.
  std::string_view LineEnd() const { return FLineEnd; }

 private:
  std::string_view FRest;
  std::string_view FLineEnd;
};

}  // namespace morvane
