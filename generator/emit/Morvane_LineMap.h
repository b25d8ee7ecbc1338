// Where each line of a generated unit comes from: a line of the definition
// file, a line of the companion file, or the unit's own frame.  The writer
// notes the source at the byte where it changes (a few marks per field, and
// nothing at all when no map is kept); a unit line is looked up by the byte
// it starts at.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace morvane {

enum class TSourceFile : uint8_t { None, Definitions, Companion };

struct TSource {
  TSourceFile FFile = TSourceFile::None;
  uint32_t FLine = 0;  // 1-based; 0 with None
};

class TLineMap {
 public:
  // From byte `offset` of the unit on, the text comes from `source`.
  void Mark(size_t offset, TSource source) {
    if (!FMarks.empty()) {
      TMark& last = FMarks.back();
      if (last.FSource.FFile == source.FFile && last.FSource.FLine == source.FLine) return;
      if (last.FOffset == offset) {
        last.FSource = source;
        return;
      }
    }
    FMarks.push_back({offset, source});
  }
  // The source of the text at byte `offset`.
  TSource At(size_t offset) const {
    auto after = std::upper_bound(FMarks.begin(), FMarks.end(), offset,
                                  [](size_t o, const TMark& m) { return o < m.FOffset; });
    return after == FMarks.begin() ? TSource{} : std::prev(after)->FSource;
  }
  size_t Size() const { return FMarks.size(); }
  // The first byte whose text comes from `file`; npos when none does.
  size_t FirstOffsetOf(TSourceFile file) const {
    for (const TMark& mark : FMarks)
      if (mark.FSource.FFile == file) return mark.FOffset;
    return static_cast<size_t>(-1);
  }

 private:
  struct TMark {
    size_t FOffset;
    TSource FSource;
  };
  std::vector<TMark> FMarks;
};

}  // namespace morvane
