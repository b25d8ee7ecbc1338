#include "Morvane_IniFile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>

#include "Morvane_Error.h"
#include "Morvane_FileName.h"
#include "Morvane_OutputFile.h"
#include "Morvane_Platform.h"
#include "Morvane_StrToInt.h"

namespace morvane {

namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view Trim(std::string_view s) {
  size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  size_t last = s.find_last_not_of(kBlanks);
  return s.substr(first, last - first + 1);
}

// The section named by a "[name]" line, or nullopt for any other line.
std::optional<std::string_view> SectionOf(std::string_view line) {
  line = Trim(line);
  if (line.empty() || line[0] != '[') return std::nullopt;
  line.remove_prefix(1);
  return Trim(line.substr(0, line.find(']')));
}

struct KeyValue {
  std::string_view key, value;
};

// The key and value of a "key=value" line, or nullopt for any other line.
std::optional<KeyValue> KeyValueOf(std::string_view line) {
  std::string_view trimmed = Trim(line);
  if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '[') return std::nullopt;
  size_t eq = trimmed.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return KeyValue{Trim(trimmed.substr(0, eq)), Trim(trimmed.substr(eq + 1))};
}

// The value of a key line: without the blanks around it, and without one
// pair of enclosing quotes (" or ').
std::string_view ValueOf(std::string_view line) {
  std::string_view value = KeyValueOf(line)->value;
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return value;
}

constexpr std::string_view kCrLf = "\r\n";

// A line of a text: where it starts, its text without the line end, and
// where the next one starts.  A line ends at LF or CR LF (a lone CR stays
// in the line, as TTextReader reads it).
struct TLineAt {
  size_t FStart;
  std::string_view FText;
  size_t FNext;
};

// Where the line that holds text[at] starts.
size_t LineStartOf(std::string_view text, size_t at) {
  const size_t lf = text.rfind('\n', at);
  return lf == std::string_view::npos ? 0 : lf + 1;
}

TLineAt LineAt(std::string_view text, size_t start) {
  const char* begin = text.data() + start;
  const char* lf = static_cast<const char*>(std::memchr(begin, '\n', text.size() - start));
  if (!lf) return {start, text.substr(start), text.size()};
  size_t length = static_cast<size_t>(lf - begin);
  if (length > 0 && begin[length - 1] == '\r') --length;
  return {start, std::string_view(begin, length), static_cast<size_t>(lf - text.data()) + 1};
}

// A line that is not blank, as the key index sees it: where it starts and
// where the next one starts, and its key when it is a "key=value" line
// (the key as KeyValueOf gives it).
struct TKeyLine {
  size_t FStart;
  size_t FNext;
  bool FIsKey;
  std::string_view FKey;
};

// The line that starts at `start` in text[..., end), taken apart in one
// pass, or nullopt when it is blank (blanks only, before LF, CR LF or the
// end).  A lone CR is no blank: it stays in its line.
std::optional<TKeyLine> KeyLineAt(std::string_view text, size_t start, size_t end, size_t& next) {
  const char* const data = text.data();
  const char* const stop = data + end;
  const char* p = data + start;
  while (p < stop && (*p == ' ' || *p == '\t')) ++p;
  if (p == stop) {
    next = end;
    return std::nullopt;
  }
  if (*p == '\n' || (*p == '\r' && p + 1 < stop && p[1] == '\n')) {
    next = static_cast<size_t>(p - data) + (*p == '\n' ? 1 : 2);
    return std::nullopt;
  }
  TKeyLine line{start, 0, false, {}};
  const char* const keyBegin = p;
  const bool candidate = *p != ';' && *p != '[';
  while (p < stop && *p != '=' && *p != '\n') ++p;
  if (p < stop && *p == '=') {
    if (candidate) {
      const char* keyEnd = p;
      while (keyEnd > keyBegin && (keyEnd[-1] == ' ' || keyEnd[-1] == '\t')) --keyEnd;
      line.FIsKey = true;
      line.FKey = std::string_view(keyBegin, static_cast<size_t>(keyEnd - keyBegin));
    }
    // The rest of the line, '=' or not, belongs to it (a comment holds any).
    const void* lf = std::memchr(p, '\n', static_cast<size_t>(stop - p));
    p = lf ? static_cast<const char*>(lf) : stop;
  }
  line.FNext = next = p < stop ? static_cast<size_t>(p - data) + 1 : end;
  return line;
}

// Calls `f` with every line of text[begin, end) (which starts at a line)
// that is not blank, taken apart by KeyLineAt.
template <typename F>
void ForEachNonBlankLine(std::string_view text, size_t begin, size_t end, F f) {
  size_t next = begin;
  for (size_t at = begin; at < end; at = next)
    if (const auto line = KeyLineAt(text, at, end, next)) f(*line);
}

// The key of the key line that starts at `start`.
std::string_view KeyAt(std::string_view text, size_t start) {
  size_t next;
  return KeyLineAt(text, start, text.size(), next)->FKey;
}

// Calls `f` with every "[name]" line of `text`, in order.  Looks for "["
// and then whether only blanks stand before it on its line.
template <typename F>
void ForEachHeader(std::string_view text, F f) {
  const char* const data = text.data();
  size_t at = 0;
  while (at < text.size()) {
    const void* found = std::memchr(data + at, '[', text.size() - at);
    if (!found) return;
    const size_t bracket = static_cast<size_t>(static_cast<const char*>(found) - data);
    size_t start = bracket;
    while (start > 0 && (data[start - 1] == ' ' || data[start - 1] == '\t')) --start;
    const TLineAt line =
        LineAt(text, start == 0 || data[start - 1] == '\n' ? start : LineStartOf(text, start));
    if (line.FStart == start) f(line);
    at = line.FNext;
  }
}

// The hash of a name, ASCII letter case aside.
uint64_t NoCaseHash(std::string_view text) {
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : text) {
    hash ^= c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
    hash *= 1099511628211ull;
  }
  // Mixed, so that the high bits (the table's tags) depend on every byte.
  hash ^= hash >> 32;
  hash *= 0xD6E8FEB86659FD93ull;
  hash ^= hash >> 32;
  return hash;
}

}  // namespace

// The keys of a section: an open-addressing table of the offsets of their
// lines in the file, first key of a name only.  A slot holds the offset + 1
// in its low bits and bits of the key's hash above them (0: empty), so that
// most probes never look at the file; slots are 4 bytes for files below
// 4 GiB.  The table is sized once, for the most distinct keys that the
// section's key lines can hold, and taken zeroed from the system, so that
// the slots that stay empty cost no memory (large pages, where the system
// has them, keep a large table from waiting on every look-up).
class TIniFile::TKeyIndex {
 public:
  TKeyIndex(size_t fileSize, size_t keys) {
    FOffsetBits = 1;
    while (FOffsetBits < 64 && (fileSize + 1) >> FOffsetBits) ++FOffsetBits;
    FWide = FOffsetBits > 28;  // at least 4 bits of tag in a narrow slot
    size_t capacity = 8;
    while (capacity < keys + keys / 3 + 1) capacity *= 2;
    FMask = capacity - 1;
    FSize = capacity * (FWide ? sizeof(uint64_t) : sizeof(uint32_t));
    FSlots = platform::AllocatePages(FSize, false);
    if (!FSlots) throw std::bad_alloc();
  }
  ~TKeyIndex() { platform::FreePages(FSlots, FSize); }
  TKeyIndex(const TKeyIndex&) = delete;
  TKeyIndex& operator=(const TKeyIndex&) = delete;

  // Has the slot where a look-up of `hash` starts brought into the cache,
  // so that a run of look-ups waits for memory once rather than each time.
  void Prefetch([[maybe_unused]] uint64_t hash) const {
#if defined(__GNUC__)
    const size_t i = static_cast<size_t>(hash >> 7) & FMask;
    __builtin_prefetch(FWide ? static_cast<const void*>(static_cast<const uint64_t*>(FSlots) + i)
                             : static_cast<const void*>(static_cast<const uint32_t*>(FSlots) + i));
#endif
  }

  // The offset of the line whose key `sameKey` accepts, among those whose
  // key hashes to `hash`; or, when there is none, adds `offset` (unless it
  // is SIZE_MAX) and gives SIZE_MAX.
  template <typename SameKey>
  size_t FindOrAdd(uint64_t hash, size_t offset, SameKey sameKey) {
    const uint64_t tagMask = FWide ? ~uint64_t{0} : uint64_t{0xFFFFFFFF};
    const uint64_t tag = (hash << FOffsetBits) & tagMask;
    const uint64_t offsetMask = (uint64_t{1} << FOffsetBits) - 1;
    for (size_t i = static_cast<size_t>(hash >> 7) & FMask;; i = (i + 1) & FMask) {
      const uint64_t slot = Get(i);
      if (slot == 0) {
        if (offset != SIZE_MAX) Set(i, tag | (offset + 1));
        return SIZE_MAX;
      }
      if ((slot & ~offsetMask) == tag) {
        const size_t at = static_cast<size_t>((slot & offsetMask) - 1);
        if (sameKey(at)) return at;
      }
    }
  }

 private:
  uint64_t Get(size_t i) const {
    return FWide ? static_cast<const uint64_t*>(FSlots)[i]
                 : static_cast<const uint32_t*>(FSlots)[i];
  }
  void Set(size_t i, uint64_t value) {
    if (FWide)
      static_cast<uint64_t*>(FSlots)[i] = value;
    else
      static_cast<uint32_t*>(FSlots)[i] = static_cast<uint32_t>(value);
  }

  void* FSlots = nullptr;
  size_t FSize = 0;
  size_t FMask = 0;
  unsigned FOffsetBits = 0;
  bool FWide = false;
};

// All sections of one name, as asked about.
struct TIniFile::TSection {
  std::string FName;
  // The lines after each "[name]" header up to the next header: their
  // place in FText, and the number of the first (1-based).
  struct TBlock {
    size_t FBegin, FEnd, FLine;
  };
  std::vector<TBlock> FBlocks;
  // Key lines by the length of their key (0 to 3 bytes, 4 and more).
  size_t FKeyLines[5] = {};
  // Where the line of each expected key starts (SIZE_MAX: none).
  std::vector<size_t> FExpectedAt;
  // All keys, indexed the first time another key is asked about.
  std::unique_ptr<TKeyIndex> FKeys;
  // Keys that writes added, in the order added, with their lines.
  std::vector<std::pair<std::string, size_t>> FAddedKeys;
  // Where a new key goes: the place in FText after the last non-blank line
  // of the first section of the name (FInserted), or, for a section that a
  // write added, its lines in FTail.
  size_t FInsertAt = SIZE_MAX;
  size_t FTail = SIZE_MAX;

  bool Exists() const { return !FBlocks.empty() || FTail != SIZE_MAX; }
};

TIniFile::~TIniFile() = default;

TIniFile::TIniFile(std::string fileName, TIniLoad load) : FFileName(std::move(fileName)) {
  std::optional<std::pmr::string> data;
  // Read and later replaced: read through no link that a save would refuse.
  platform::RefusePlantedLinks(FFileName);
  try {
    data = platform::ReadFileIfAny(FFileName);
  } catch (const Error&) {
    if (load == TIniLoad::FolderIsAnError || !platform::DirectoryExists(FFileName)) throw;
  }
  if (data) FText = std::move(*data);
}

TIniFile::TSection* TIniFile::Find(std::string_view section) const {
  for (const auto& s : FSections)
    if (SameText(s->FName, section)) return s->Exists() ? s.get() : nullptr;

  auto made = std::make_unique<TSection>();
  TSection& s = *made;
  s.FName = section;
  // One pass over the file for the headers of this name and where their
  // sections end (at the next header of any name).
  const std::string_view text = FText;
  size_t counted = 0;  // lines are counted up to here
  size_t number = 1;   // the number of the line that starts there
  TSection::TBlock* open = nullptr;
  ForEachHeader(text, [&](const TLineAt& line) {
    if (open) {
      open->FEnd = line.FStart;
      open = nullptr;
    }
    const auto name = SectionOf(line.FText);
    if (!SameText(*name, section)) return;
    number +=
        static_cast<size_t>(std::count(text.begin() + static_cast<ptrdiff_t>(counted),
                                       text.begin() + static_cast<ptrdiff_t>(line.FStart), '\n'));
    counted = line.FStart;
    s.FBlocks.push_back({line.FNext, text.size(), number + 1});
    open = &s.FBlocks.back();
    if (s.FBlocks.size() == 1) s.FInsertAt = line.FNext;
  });

  // One pass over the sections of the name: where a new key goes, the
  // expected keys, and the key lines counted by the length of their key,
  // for the index of all keys should one be needed.
  s.FExpectedAt.assign(FExpected.size(), SIZE_MAX);
  size_t found = 0;
  uint64_t lengths = 0;  // bit n: an expected key has n bytes (or 63 and more)
  for (const std::string& key : FExpected)
    lengths |= uint64_t{1} << std::min<size_t>(key.size(), 63);
  for (const TSection::TBlock& block : s.FBlocks) {
    const bool first = &block == &s.FBlocks.front();
    ForEachNonBlankLine(text, block.FBegin, block.FEnd, [&](const TKeyLine& line) {
      if (first) s.FInsertAt = line.FNext;
      if (!line.FIsKey) return;
      ++s.FKeyLines[std::min<size_t>(line.FKey.size(), 4)];
      if (found == FExpected.size() || !(lengths >> std::min<size_t>(line.FKey.size(), 63) & 1))
        return;
      for (size_t i = 0; i < FExpected.size(); ++i) {
        if (s.FExpectedAt[i] == SIZE_MAX && SameText(FExpected[i], line.FKey)) {
          s.FExpectedAt[i] = line.FStart;
          ++found;
          break;
        }
      }
    });
  }
  FSections.push_back(std::move(made));
  return s.Exists() ? &s : nullptr;
}

void TIniFile::IndexKeys(TSection& s) const {
  // Sized once, for the most distinct keys that the key lines can hold:
  // keys of fewer than four bytes can only be so many; every longer one
  // needs a line of six bytes or more.
  const size_t* lines = s.FKeyLines;
  const size_t keys = std::min<size_t>(lines[0], 1) + std::min<size_t>(lines[1], 256) +
                      std::min<size_t>(lines[2], 256 * 256) +
                      std::min<size_t>(lines[3], 256 * 256 * 256) + lines[4];
  const std::string_view text = FText;
  s.FKeys = std::make_unique<TKeyIndex>(text.size(), keys);
  // The keys go in a few lines after their slots were asked for (a table
  // larger than the caches would otherwise wait for memory at every key);
  // in file order, so that the first key of a name wins.
  constexpr size_t kAhead = 16;
  struct TPending {
    uint64_t FHash;
    size_t FStart;
    std::string_view FKey;
  };
  TPending pending[kAhead];
  size_t queued = 0;
  auto insert = [&](const TPending& key) {
    s.FKeys->FindOrAdd(key.FHash, key.FStart,
                       [&](size_t other) { return SameText(KeyAt(text, other), key.FKey); });
  };
  std::string_view previous;  // a run of one key costs no look-up
  bool any = false;
  for (const TSection::TBlock& block : s.FBlocks) {
    ForEachNonBlankLine(text, block.FBegin, block.FEnd, [&](const TKeyLine& line) {
      if (!line.FIsKey || (any && line.FKey == previous)) return;
      previous = line.FKey;
      any = true;
      TPending& slot = pending[queued++ % kAhead];
      if (queued > kAhead) insert(slot);
      slot = {NoCaseHash(line.FKey), line.FStart, line.FKey};
      s.FKeys->Prefetch(slot.FHash);
    });
  }
  for (size_t i = queued > kAhead ? queued - kAhead : 0; i < queued; ++i)
    insert(pending[i % kAhead]);
}

void TIniFile::ExpectKeys(std::initializer_list<std::string_view> keys) {
  for (const std::string_view key : keys) FExpected.emplace_back(key);
}

TIniFile::TKeyPlace TIniFile::FindKey(TSection& s, std::string_view key) const {
  TKeyPlace place;
  if (!s.FBlocks.empty()) {
    size_t expected = 0;
    while (expected < s.FExpectedAt.size() && !SameText(FExpected[expected], key)) ++expected;
    if (expected < s.FExpectedAt.size()) {
      place.FOffset = s.FExpectedAt[expected];
    } else {
      if (!s.FKeys) IndexKeys(s);
      const std::string_view text = FText;
      place.FOffset = s.FKeys->FindOrAdd(NoCaseHash(key), SIZE_MAX, [&](size_t other) {
        return SameText(KeyAt(text, other), key);
      });
    }
    if (place.FOffset != SIZE_MAX) return place;
  }
  for (const auto& [name, added] : s.FAddedKeys) {
    if (SameText(name, key)) {
      place.FAdded = added;
      break;
    }
  }
  return place;
}

std::string_view TIniFile::LineText(const TKeyPlace& place) const {
  if (place.FAdded != SIZE_MAX) return FAdded[place.FAdded];
  if (const auto replaced = FReplaced.find(place.FOffset); replaced != FReplaced.end())
    return FAdded[replaced->second];
  return LineAt(FText, place.FOffset).FText;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view fallback) const {
  TSection* s = Find(section);
  if (!s) return std::string(fallback);
  const TKeyPlace place = FindKey(*s, key);
  if (place.FOffset == SIZE_MAX && place.FAdded == SIZE_MAX) return std::string(fallback);
  return std::string(ValueOf(LineText(place)));
}

int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key,
                              int32_t fallback) const {
  TSection* s = Find(section);
  if (!s) return fallback;
  const TKeyPlace place = FindKey(*s, key);
  if (place.FOffset == SIZE_MAX && place.FAdded == SIZE_MAX) return fallback;
  return StrToIntDef(ValueOf(LineText(place)), fallback);
}

size_t TIniFile::KeyLine(std::string_view section, std::string_view key) const {
  TSection* s = Find(section);
  if (!s) return 0;
  const size_t offset = FindKey(*s, key).FOffset;
  if (offset == SIZE_MAX) return 0;
  // The block that holds the line; its first line's number, plus the lines
  // before it in the block.
  for (const TSection::TBlock& block : s->FBlocks) {
    if (offset >= block.FBegin && offset < block.FEnd) {
      return block.FLine + static_cast<size_t>(std::count(FText.begin() + block.FBegin,
                                                          FText.begin() + offset, '\n'));
    }
  }
  return 0;
}

size_t TIniFile::AddText(std::string text) {
  FAdded.push_back(std::move(text));
  return FAdded.size() - 1;
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  if (value.find('\n') != std::string_view::npos) throw Error("%s", LineBreakMessage(section, key));
  auto make_line = [&](std::string_view name) {
    std::string text(name);
    text += '=';
    text += value;
    return text;
  };

  TSection* s = Find(section);
  if (s) {
    const TKeyPlace place = FindKey(*s, key);
    if (place.FAdded != SIZE_MAX) {
      FAdded[place.FAdded] = make_line(KeyValueOf(FAdded[place.FAdded])->key);
      FChanged = true;
      if (FUpdating == 0) Save();
      return;
    }
    if (place.FOffset != SIZE_MAX) {
      // Keep the stored spelling of the key; only the value changes.
      std::string text = make_line(KeyValueOf(LineText(place))->key);
      const auto replaced = FReplaced.find(place.FOffset);
      if (replaced != FReplaced.end())
        FAdded[replaced->second] = std::move(text);
      else
        FReplaced.emplace(place.FOffset, AddText(std::move(text)));
      FChanged = true;
      if (FUpdating == 0) Save();
      return;
    }
  }

  FEndLastLine = true;
  if (!s) {
    // A new section at the end.
    auto found = std::find_if(FSections.begin(), FSections.end(),
                              [&](const auto& known) { return SameText(known->FName, section); });
    s = found->get();
    s->FTail = FTail.size();
    std::string header;
    header.reserve(section.size() + 2);
    header.append("[").append(section).append("]");
    FTail.push_back({AddText(std::move(header))});
  }
  const size_t at = AddText(make_line(key));
  if (s->FTail != SIZE_MAX)
    FTail[s->FTail].push_back(at);
  else
    FInserted[s->FInsertAt].push_back(at);
  s->FAddedKeys.emplace_back(KeyValueOf(FAdded[at])->key, at);
  FChanged = true;
  if (FUpdating == 0) Save();
}

std::string LineBreakMessage(std::string_view section, std::string_view key) {
  std::string message = "The value of key \"";
  message.append(key).append("\" in section \"").append(section);
  message += "\" holds a line break, which an INI file cannot keep";
  return message;
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
  WriteString(section, key, std::to_string(value));
}

void TIniFile::EndUpdate() {
  if (--FUpdating == 0 && FChanged) Save();
}

void TIniFile::Save() {
  try {
    TOutputFile out(FFileName, true);
    // The text read, with the replaced lines' new texts and the new lines
    // at their places, then the new sections.
    const std::string_view text = FText;
    auto replaced = FReplaced.begin();
    auto inserted = FInserted.begin();
    bool ended = !FEndLastLine || text.empty() || text.back() == '\n';
    size_t at = 0;
    for (;;) {
      const size_t next =
          std::min({replaced != FReplaced.end() ? replaced->first : text.size(),
                    inserted != FInserted.end() ? inserted->first : text.size(), text.size()});
      out.Write(text.substr(at, next - at));
      at = next;
      if (at == text.size() && !ended) {
        out.Write(kCrLf);
        ended = true;
      }
      // New lines after the line that ends here come before the line that
      // starts here.
      if (inserted != FInserted.end() && inserted->first == at) {
        for (const size_t line : inserted->second) {
          out.Write(FAdded[line]);
          out.Write(kCrLf);
        }
        ++inserted;
      } else if (replaced != FReplaced.end() && replaced->first == at) {
        // Its line end stays, but a value that ends in CR followed by a
        // lone LF would read back as a CR LF line end, without its CR: the
        // line then ends in CR LF.
        const std::string& line = FAdded[replaced->second];
        const TLineAt old = LineAt(text, at);
        out.Write(line);
        if (!line.empty() && line.back() == '\r' && old.FNext - at - old.FText.size() == 1)
          out.Write("\r");
        at += old.FText.size();
        ++replaced;
      } else if (at == text.size()) {
        break;
      }
    }
    for (const std::vector<size_t>& lines : FTail) {
      for (const size_t line : lines) {
        out.Write(FAdded[line]);
        out.Write(kCrLf);
      }
    }
    out.Commit();
  } catch (const Error& e) {
    throw Error(std::string(kCannotWriteIni), FFileName, e.Reason());
  }
  FChanged = false;
}

}  // namespace morvane
