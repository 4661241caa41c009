#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <type_traits>

namespace nelvo {

// Memory for a scan's large buffers, mapped from the system and unmapped when
// dropped. The heap's allocator keeps freed blocks of this size once one of
// them has been freed, so buffers from the heap would stay with the process
// after every scan of many lines.
//
// Pages of at least `bytes` bytes, of unspecified content; throws
// std::bad_alloc when the system has no memory.
void* mapPages(std::size_t bytes);
void unmapPages(void* pages, std::size_t bytes) noexcept;

struct PagesRelease {
  std::size_t bytes = 0;
  void operator()(void* pages) const noexcept { unmapPages(pages, bytes); }
};

template <typename T>
using PageArray = std::unique_ptr<T[], PagesRelease>;

// count objects of a trivial type in pages of their own, unwritten.
template <typename T>
PageArray<T> makePageArray(std::size_t count) {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
  const std::size_t bytes = std::max<std::size_t>(count * sizeof(T), 1);
  return PageArray<T>(static_cast<T*>(mapPages(bytes)), PagesRelease{bytes});
}

}  // namespace nelvo
