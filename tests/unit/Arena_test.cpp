#include "Morvane_Arena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace morvane {
namespace {

// Pieces small and large, of every alignment, in an order that makes the
// arena open blocks of both kinds between small pieces: each piece is
// aligned, and none overlaps another (each keeps what was written into it).
TEST(Arena, PiecesAreAlignedAndKeepTheirBytes) {
  struct TPiece {
    unsigned char* FAt;
    size_t FSize;
  };
  TArena arena;
  std::vector<TPiece> pieces;
  const size_t sizes[] = {1, 24, 7, 40000, 3, 1 << 20, 100, 5 << 20, 16, 65536, 9, 3000};
  const size_t alignments[] = {1, 2, 4, 8, 16, 64};
  size_t n = 0;
  for (int round = 0; round < 3; ++round)
    for (size_t size : sizes)
      for (size_t alignment : alignments) {
        void* p = arena.allocate(size, alignment);
        ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % alignment, 0u) << size << " " << alignment;
        std::memset(p, static_cast<int>(n++ & 0xFF), size);
        pieces.push_back({static_cast<unsigned char*>(p), size});
      }
  for (size_t i = 0; i < pieces.size(); ++i) {
    const TPiece& piece = pieces[i];
    const unsigned char expected = static_cast<unsigned char>(i & 0xFF);
    ASSERT_EQ(piece.FAt[0], expected) << "piece " << i;
    ASSERT_EQ(piece.FAt[piece.FSize - 1], expected) << "piece " << i;
  }
}

// The arena runs the destructors of what New made, newest first.
TEST(Arena, RunsDestructorsNewestFirst) {
  std::string log;
  struct TLogged {
    std::string* FLog;
    char FName;
    ~TLogged() { FLog->push_back(FName); }
  };
  {
    TArena arena;
    arena.New<TLogged>(&log, 'a');
    arena.New<int>(7);  // nothing to run
    arena.New<std::vector<char>>(100000, 'x');
    arena.New<TLogged>(&log, 'b');
    EXPECT_EQ(log, "");
  }
  EXPECT_EQ(log, "ba");
}

}  // namespace
}  // namespace morvane
