// Check(condition): a finding when the condition does not hold.  Reports the
// failed condition with its file and line before aborting, since the replay
// build has no libFuzzer report.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace morvane::fuzz {

[[noreturn]] inline void Fail(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
  std::abort();
}

}  // namespace morvane::fuzz

#define Check(condition) \
  ((condition) ? void() : ::morvane::fuzz::Fail(#condition, __FILE__, __LINE__))
