// An output file that appears whole or not at all.
//
// Text streams into a temporary file beside the target (on Linux one without
// a name, which no end of the process can leave behind); Commit() flushes it
// and puts it in the target's place in one step.  An object destroyed
// without Commit() removes its temporary file, so a failed run leaves any
// earlier target exactly as it was.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace morvane {

class TOutputFile {
 public:
  // Fails at once (Error naming `target`) when the target cannot be written:
  // its folder is missing or it names something that is not a regular file.
  // With `sync`, Commit() has the data on the disk before the file takes
  // the target's place.
  explicit TOutputFile(std::string target, bool sync = false);
  ~TOutputFile();

  TOutputFile(const TOutputFile&) = delete;
  TOutputFile& operator=(const TOutputFile&) = delete;

  // Called for every piece of every line, so the common case (the piece
  // fits in the buffer) is a bounds test and a copy.
  void Write(std::string_view bytes) {
    if (bytes.size() <= kBufferSize - used_) {
      std::char_traits<char>::copy(buffer_.get() + used_, bytes.data(), bytes.size());
      used_ += bytes.size();
    } else {
      WriteOverflow(bytes);
    }
  }

  // Room for exactly `size` bytes at the end of the text, which the caller
  // fills before anything else is written; nullptr when `size` is more than
  // the buffer holds (write such text with Write()).
  char* Claim(size_t size) {
    if (size > kBufferSize - used_) {
      if (size > kBufferSize) return nullptr;
      Flush();
    }
    char* room = buffer_.get() + used_;
    used_ += size;
    return room;
  }

  void Commit();

 private:
  static constexpr size_t kBufferSize = 256 * 1024;

  void Flush();
  // Write() for a piece that does not fit in what is left of the buffer.
  void WriteOverflow(std::string_view bytes);
  void WriteThrough(std::string_view bytes);

  std::string target_;
  std::string temp_path_;
  std::FILE* file_ = nullptr;
  bool FSync;
  std::unique_ptr<char[]> buffer_;
  size_t used_ = 0;
};

}  // namespace morvane
