#pragma once

#include <cstddef>

namespace nelvo {

// Memory for the fixed-size chunks of growing stores, taken straight from the system so that it
// arrives without a page fault per 4 KiB page: the pages of a chunk of kChunkBytes are faulted in
// by one call. (Huge pages were tried: on virtual machines they tend to come from memory the host
// has yet to provide, and cost more than they save.)
//
// Released chunks, up to kChunkPoolBytes of them, are kept for the next stores rather than
// unmapped, as a cleared chart is usually filled again at once: reusing them saves clearing and
// mapping fresh pages. The system may take their pages back while they wait (MADV_FREE), so they
// cost memory only while it has memory to spare. Safe to call from any thread.
inline constexpr std::size_t kChunkBytes = std::size_t{2} << 20;
inline constexpr std::size_t kChunkPoolBytes = std::size_t{1} << 30;

// A chunk of kChunkBytes, of unspecified content. eager: have the whole chunk in memory now
// rather than page by page as it is written (a store's first chunk is not, so a store of a few
// points stays small). Throws std::bad_alloc when the system has no memory.
void* allocateChunk(bool eager);
// Hands the pages of a chunk past its first usedBytes back to the system; they read as zeros
// when next written.
void trimChunk(void* chunk, std::size_t usedBytes) noexcept;
// Gives a chunk from allocateChunk() back; null is ignored.
void releaseChunk(void* chunk) noexcept;
// Unmaps the chunks kept for reuse.
void releasePooledChunks() noexcept;

}  // namespace nelvo
