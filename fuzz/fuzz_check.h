#pragma once

#include <cstdio>
#include <cstdlib>

namespace nelvo::fuzz {

// Reports a broken invariant and aborts, which libFuzzer records as a crash
// and saves the input that caused it.
[[noreturn]] inline void fail(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

inline void require(bool condition, const char* what) {
  if (!condition) fail(what);
}

}  // namespace nelvo::fuzz
