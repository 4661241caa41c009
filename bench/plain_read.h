#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace nelvo::bench {

// The baseline of the reading benchmarks: the whole file read in 1 MiB blocks,
// touching one byte per block so that nothing is optimised away.
inline std::uint64_t plainRead(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) throw std::runtime_error("cannot open " + path);
  std::vector<char> buffer(1 << 20);
  std::uint64_t checksum = 0;
  ssize_t got = 0;
  while ((got = ::read(fd, buffer.data(), buffer.size())) > 0) {
    checksum += static_cast<unsigned char>(buffer[static_cast<std::size_t>(got) - 1]);
  }
  ::close(fd);
  return checksum;
}

}  // namespace nelvo::bench
