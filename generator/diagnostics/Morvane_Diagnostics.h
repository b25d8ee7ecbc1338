// Diagnostics of a definition file (and of the settings that shape the
// unit), of the kinds declared in MORVANE_DIAGNOSTICS
// (support/Morvane_DiagnosticTable.h), reported the way compilers report,
// "FILE:LINE: warning: text" (the unit is still written),
// "FILE:LINE: error: text" (no unit) or "FILE:LINE: note: text" (what only
// the compiler can tell: nothing changes).
//
// A check reports a kind, a line and the kind's arguments; the text is made
// only when the report is written.  A stored diagnostic is a kind, a line and
// its arguments (views of names in the input, or numbers), so a file with
// millions of mistakes costs a few tens of bytes per mistake.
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

#include "Morvane_DiagnosticTable.h"
#include "Morvane_Platform.h"

namespace morvane {

class TOption;

TSeverity SeverityOf(TDiag kind);

using platform::TLanguage;

// The text of a kind in `language`, its arguments not filled in.
std::string_view DiagnosticText(TDiag kind, TLanguage language);

// A word of MORVANE_WORDS in `language` (UTF-8).
std::string_view WordText(TWord word, TLanguage language);

// One diagnostic as a caller sees it: where, how bad, and the text (in the
// user's language).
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
  void Add(TDiag kind, size_t line, std::initializer_list<TArg> args = {}) {
    Add(kind, line, std::span<const TArg>(args.begin(), args.size()));
  }
  void Add(TDiag kind, size_t line, std::span<const TArg> args);
  // A diagnostic found elsewhere, as it is.
  void Add(const TFinding& finding) { Add(finding.Kind(), finding.Line(), finding.Args()); }
  // A copy of `text` that lives as long as these diagnostics.
  std::string_view Keep(std::string_view text);
  // A warning whose text is made elsewhere.
  void Warn(size_t line, std::string_view text) { Add(TDiag::Text, line, {Keep(text)}); }

  bool Empty() const { return FItems.empty(); }
  size_t Size() const { return FItems.size(); }
  bool HasErrors() const;
  bool HasMalformed() const;
  bool HasWarnings() const;
  // All of them with their texts in `language`, in report order.
  std::vector<TDiagnostic> Sorted(TLanguage language = platform::UserLanguage()) const;
  // The report lines for `file`, each ended with CR LF, handed to `write` a
  // piece at a time; the texts in `language` and the console's character
  // set (the arguments as they are), the words before them ("warning:") in
  // English always.
  void Report(std::string_view file, const std::function<void(std::string_view)>& write,
              TLanguage language = platform::UserLanguage()) const;
  // The same, as one text.
  std::string Report(std::string_view file, TLanguage language = platform::UserLanguage()) const;
  // Only those that stand when the compiler accepts the unit (of severity
  // Loss), as Report.
  void ReportLoss(std::string_view file, const std::function<void(std::string_view)>& write,
                  TLanguage language = platform::UserLanguage()) const;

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
  void Format(TWriter& out, std::string_view file, const TStored& d, TLanguage language) const;
  void Report(std::string_view file, const std::function<void(std::string_view)>& write,
              TLanguage language, bool lossOnly) const;
  // Appends the text of `d`.
  void FormatText(std::string& out, const TStored& d, TLanguage language) const;
  // With `console`, our words in the console's character set.
  void FormatText(TWriter& out, const TStored& d, TLanguage language, bool console) const;

  mutable TItems FItems;
  std::pmr::vector<TArg> FArgs;
  mutable bool FInOrder = true;
  std::pmr::monotonic_buffer_resource FKept;  // what Keep copies
};

}  // namespace morvane
