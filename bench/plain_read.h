#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nelvo::bench {

// The sum of the bytes at data, every byte loaded once.
inline std::uint64_t byteSum(const char* data, std::size_t length) {
  std::uint64_t sum = 0;
  std::size_t i = 0;
#if defined(__SSE2__)
  __m128i sums = _mm_setzero_si128();
  for (; i + 16 <= length; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    sums = _mm_add_epi64(sums, _mm_sad_epu8(bytes, _mm_setzero_si128()));
  }
  std::uint64_t halves[2];
  std::memcpy(halves, &sums, sizeof halves);
  sum = halves[0] + halves[1];
#endif
  for (; i < length; ++i) sum += static_cast<unsigned char>(data[i]);
  return sum;
}

// The baseline of the reading benchmarks: the whole file read in 1 MiB blocks
// and every byte of it summed, so that each byte reaches the processor as it
// does in a scan.
inline std::uint64_t plainRead(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) throw std::runtime_error("cannot open " + path);
  std::vector<char> buffer(1 << 20);
  std::uint64_t checksum = 0;
  ssize_t got = 0;
  while ((got = ::read(fd, buffer.data(), buffer.size())) > 0) {
    checksum += byteSum(buffer.data(), static_cast<std::size_t>(got));
  }
  ::close(fd);
  return checksum;
}

}  // namespace nelvo::bench
