#pragma once

#include <cstddef>

// Whether mine i may take option j under the mask `allowed` of n x m entries, mine i option j at
// i * m + j, 1 where allowed; nullptr allows every option.
inline bool option_allowed(const unsigned char* allowed, int m, int i, int j) {
  return allowed == nullptr || allowed[static_cast<std::size_t>(i) * m + j] != 0;
}
