#pragma once

#include <cstddef>
#include <cstdint>

namespace nelvo {

// Writes all size bytes of data into fd at offset, going on after short writes
// and interrupted calls. Throws FileError with the system's error otherwise.
void writeAllAt(int fd, const char* data, std::size_t size, std::int64_t offset);

}  // namespace nelvo
