// Lines of a text in memory, read the way Pascal reads a text file: a line
// ends at LF or at CR LF (a lone CR stays in the line), and the last line
// needs no line end.  Eof() is true once the last line has been read, so
// "read, then test" reads an empty text as one empty line.
#pragma once

#include <string_view>

namespace morvane {

class TTextReader {
 public:
  explicit TTextReader(std::string_view text) : rest_(text) {}

  bool Eof() const { return rest_.empty(); }

  // The next line, without its line end.
  std::string_view ReadLine() {
    const size_t lf = rest_.find('\n');
    std::string_view line = rest_.substr(0, lf);
    if (lf == std::string_view::npos) {
      rest_ = {};
      end_ = {};
      return line;
    }
    rest_.remove_prefix(lf + 1);
    end_ = "\n";
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
      end_ = "\r\n";
    }
    return line;
  }

  // The line end of the line last read: "\r\n", "\n", or "" for a last line
  // without one.
  std::string_view LineEnd() const { return end_; }

 private:
  std::string_view rest_;
  std::string_view end_;
};

}  // namespace morvane
