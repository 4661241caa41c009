#include "chart/chunk_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace nelvo {
namespace {

// Released chunks waiting for reuse.
class ChunkPool {
 public:
  void* take() {
    std::lock_guard lock(mutex_);
    if (chunks_.empty()) return nullptr;
    void* chunk = chunks_.back();
    chunks_.pop_back();
    return chunk;
  }
  std::vector<void*> takeAll() {
    std::lock_guard lock(mutex_);
    return std::exchange(chunks_, {});
  }
  // False when the pool is full; the caller keeps the chunk then.
  bool keep(void* chunk) {
    std::lock_guard lock(mutex_);
    if ((chunks_.size() + 1) * kChunkBytes > kChunkPoolBytes) return false;
    chunks_.push_back(chunk);
    return true;
  }

 private:
  std::mutex mutex_;
  std::vector<void*> chunks_;
};

ChunkPool& pool() {
  static ChunkPool* const instance = new ChunkPool;  // never destroyed: used until the end
  return *instance;
}

void* mapChunk() {
  void* chunk =
      mmap(nullptr, kChunkBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (chunk == MAP_FAILED) throw std::bad_alloc();
  return chunk;
}

}  // namespace

void* allocateChunk(bool eager) {
  void* chunk = pool().take();
  if (!chunk) chunk = mapChunk();
#ifdef MADV_POPULATE_WRITE
  // Brings in at once, in one call, the pages not yet in memory (of a fresh chunk, or taken back
  // by the system from a pooled one). Failing (an older system) leaves them to fault as they are
  // written.
  if (eager) madvise(chunk, kChunkBytes, MADV_POPULATE_WRITE);
#endif
  return chunk;
}

void trimChunk(void* chunk, std::size_t usedBytes) noexcept {
  static const std::size_t pageBytes = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t keep = (usedBytes + pageBytes - 1) / pageBytes * pageBytes;
  if (keep < kChunkBytes)
    madvise(static_cast<char*>(chunk) + keep, kChunkBytes - keep, MADV_DONTNEED);
}

void releaseChunk(void* chunk) noexcept {
  if (!chunk) return;
#ifdef MADV_FREE
  // Before the chunk is in the pool, where another thread may take it and write to it.
  madvise(chunk, kChunkBytes, MADV_FREE);
#endif
  bool kept = false;
  try {
    kept = pool().keep(chunk);
  } catch (...) {
    // No room to note it: unmapped below.
  }
  if (!kept) munmap(chunk, kChunkBytes);
}

void releasePooledChunks() noexcept {
  try {
    for (void* chunk : pool().takeAll()) munmap(chunk, kChunkBytes);
  } catch (...) {
    // Nothing was taken out of the pool.
  }
}

}  // namespace nelvo
