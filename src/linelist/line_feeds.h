#pragma once

#include <algorithm>
#include <cstddef>

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

namespace nelvo {

// The line feeds ('\n') among the size bytes at first, 16 bytes at a time: a
// run of fixed-length lines whose last bytes are line feeds holds no other
// one when this counts one a line, which spares a search through every line.
inline std::size_t countLineFeeds(const char* first, std::size_t size) noexcept {
  std::size_t count = 0;
  std::size_t at = 0;
#if defined(__SSE2__) && defined(__x86_64__)
  const __m128i lineFeeds = _mm_set1_epi8('\n');
  while (size - at >= 16) {
    // Each lane counts up to 255 matches, then the lanes are summed.
    const std::size_t chunks = std::min<std::size_t>((size - at) / 16, 255);
    __m128i counts = _mm_setzero_si128();
    for (std::size_t chunk = 0; chunk < chunks; ++chunk, at += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + at));
      counts = _mm_sub_epi8(counts, _mm_cmpeq_epi8(bytes, lineFeeds));
    }
    const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
    count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
             static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
  }
#endif
  return count + static_cast<std::size_t>(std::count(first + at, first + size, '\n'));
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// countLineFeeds 32 bytes at a time, for processors with AVX2 only (the
// builds chosen at run time for them): half the instructions a byte.
[[gnu::target("avx2")]] inline std::size_t countLineFeedsWide(const char* first,
                                                              std::size_t size) noexcept {
  std::size_t count = 0;
  std::size_t at = 0;
  const __m256i lineFeeds = _mm256_set1_epi8('\n');
  while (size - at >= 32) {
    // Each lane counts up to 255 matches, then the lanes are summed.
    const std::size_t chunks = std::min<std::size_t>((size - at) / 32, 255);
    __m256i counts = _mm256_setzero_si256();
    for (std::size_t chunk = 0; chunk < chunks; ++chunk, at += 32) {
      const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(first + at));
      counts = _mm256_sub_epi8(counts, _mm256_cmpeq_epi8(bytes, lineFeeds));
    }
    const __m256i sums = _mm256_sad_epu8(counts, _mm256_setzero_si256());
    count +=
        static_cast<std::size_t>(_mm256_extract_epi64(sums, 0) + _mm256_extract_epi64(sums, 1) +
                                 _mm256_extract_epi64(sums, 2) + _mm256_extract_epi64(sums, 3));
  }
  return count + countLineFeeds(first + at, size - at);
}
#endif

}  // namespace nelvo
