/*
 * Compares text with a file as the sink's buffer drains, reading the file into one 64 KiB buffer;
 * Same flushes the rest first.
 */
#include "Morvane_CompareSink.h"

#include <algorithm>
#include <cstring>

namespace morvane {

namespace {

constexpr size_t kPiece = 64 * 1024;

}  // namespace

TCompareSink::TCompareSink(const std::string& path)
    : FFile(path), FBuffer(std::make_unique_for_overwrite<char[]>(kPiece)) {}

void TCompareSink::Drain(std::string_view bytes) {
  // Once a difference is found, the rest need not be read.
  while (!FDiffers && !bytes.empty()) {
    const size_t piece = std::min(bytes.size(), kPiece);
    if (FFile.Read(FBuffer.get(), piece) != piece ||
        std::memcmp(FBuffer.get(), bytes.data(), piece) != 0)
      FDiffers = true;
    bytes.remove_prefix(piece);
  }
}

bool TCompareSink::Same() {
  Flush();
  char more;
  // A file longer than the text still yields a byte here, so it counts as different.
  return !FDiffers && FFile.Read(&more, 1) == 0;
}

}  // namespace morvane
