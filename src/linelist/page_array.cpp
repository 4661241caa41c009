/*
 * Backs page arrays with private anonymous mappings: a failed mmap becomes std::bad_alloc, and
 * unmapping skips a null pointer.
 */
#include "page_array.h"

#include <sys/mman.h>

#include <new>

namespace nelvo {

void* mapPages(std::size_t bytes) {
  void* const pages =
      mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (pages == MAP_FAILED) throw std::bad_alloc();
  return pages;
}

void unmapPages(void* pages, std::size_t bytes) noexcept {
  if (pages != nullptr) munmap(pages, bytes);
}

}  // namespace nelvo
