#pragma once

// What the C++ library of Debian's emscripten (3.1.6) lacks of C++20 and the engine uses, given
// to every file of the page's build alone (-include), with the compiler's own builtin, so that
// the sources stay as the console's build compiles them.
#include <bit>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
