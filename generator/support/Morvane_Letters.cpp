/*
 * Compares two names letter by letter with ASCII case ignored; `b` must be at least as long as
 * `a`.
 */
#include "Morvane_Letters.h"

#include <cstddef>

namespace morvane {

bool SameNameOfSameSize(std::string_view a, std::string_view b) {
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

}  // namespace morvane
