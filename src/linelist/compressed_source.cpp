#include "compressed_source.h"

#include <algorithm>

#include "decompressed_stream.h"
#include "prefetched_stream.h"

namespace nelvo {

CompressedSource::CompressedSource(const std::string& path) : file_(path) {
  char start[kCompressionMagicLength];
  const std::size_t got = file_.readAt(0, start, sizeof start);
  compression_ = detectCompression({start, got});
  if (compression_ == Compression::None) return;
  text_ = std::make_unique<PrefetchedStream>(
      std::make_unique<DecompressedStream>(file_, path, compression_));
}

CompressedSource::~CompressedSource() = default;

std::size_t CompressedSource::readAt(std::int64_t offset, char* buffer, std::size_t length) {
  if (!text_) return file_.readAt(offset, buffer, length);
  if (offset < position_) {
    text_->rewind();
    position_ = 0;
  }
  while (position_ < offset) {
    const auto skip = std::min<std::int64_t>(offset - position_, static_cast<std::int64_t>(length));
    if (skip == 0 || readNext(buffer, static_cast<std::size_t>(skip)) == 0) return 0;
  }
  return readNext(buffer, length);
}

std::string_view CompressedSource::viewAt(std::int64_t offset, char* buffer, std::size_t length) {
  if (!text_ || offset != position_) return {buffer, readAt(offset, buffer, length)};
  const std::string_view bytes = text_->next(length);
  position_ += static_cast<std::int64_t>(bytes.size());
  return bytes;
}

std::size_t CompressedSource::readNext(char* buffer, std::size_t length) {
  const std::size_t got = text_->read(buffer, length);
  position_ += static_cast<std::int64_t>(got);
  return got;
}

}  // namespace nelvo
