// An output file that appears whole or not at all.
//
// Text streams into a temporary file beside the target; Commit() flushes it
// and renames it over the target in one step.  An object destroyed without
// Commit() removes its temporary file, so a failed run leaves any earlier
// target exactly as it was.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace morvane {

class TOutputFile {
 public:
  // Fails at once (Error naming `target`) when the target cannot be written:
  // its folder is missing or it names a directory.
  explicit TOutputFile(std::string target);
  ~TOutputFile();

  TOutputFile(const TOutputFile&) = delete;
  TOutputFile& operator=(const TOutputFile&) = delete;

  void Write(std::string_view bytes) {
    if (buffer_.size() + bytes.size() > kBufferSize) Flush();
    if (bytes.size() >= kBufferSize) WriteThrough(bytes);
    else buffer_.append(bytes);
  }

  void Commit();

  const std::string& Target() const { return target_; }

 private:
  static constexpr size_t kBufferSize = 256 * 1024;

  void Flush();
  void WriteThrough(std::string_view bytes);

  std::string target_;
  std::string temp_path_;
  std::FILE* file_ = nullptr;
  std::string buffer_;
};

}  // namespace morvane
