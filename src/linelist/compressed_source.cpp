#include "compressed_source.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "errors.h"

namespace nelvo {

namespace {

// The compressed bytes read from the file at a time.
constexpr std::size_t kInputBlock = std::size_t{1} << 18;

}  // namespace

CompressedSource::CompressedSource(const std::string& path) : path_(path), file_(path) {
  char start[kCompressionMagicLength];
  const std::size_t got = file_.readAt(0, start, sizeof start);
  compression_ = detectCompression({start, got});
  if (compression_ == Compression::None) return;
  decoder_ = makeStreamDecoder(compression_);
  input_ = std::make_unique_for_overwrite<char[]>(kInputBlock);
}

CompressedSource::~CompressedSource() = default;

std::size_t CompressedSource::readAt(std::int64_t offset, char* buffer, std::size_t length) {
  if (compression_ == Compression::None) return file_.readAt(offset, buffer, length);
  if (offset < position_) rewind();
  while (position_ < offset) {
    const auto skip = std::min<std::int64_t>(offset - position_, static_cast<std::int64_t>(length));
    if (skip == 0 || readNext(buffer, static_cast<std::size_t>(skip)) == 0) return 0;
  }
  std::size_t done = 0;
  while (done < length) {
    const std::size_t got = readNext(buffer + done, length - done);
    if (got == 0) break;
    done += got;
  }
  return done;
}

std::size_t CompressedSource::readNext(char* buffer, std::size_t length) {
  std::size_t done = 0;
  while (done < length) {
    if (streamEnded_ && (contentEnded_ || !startNextStream())) break;
    if (inputBegin_ == inputEnd_ && !fileEnded_) refill();
    const StreamDecoder::Step step = decoder_->decode(
        input_.get() + inputBegin_, inputEnd_ - inputBegin_, buffer + done, length - done);
    if (step.damage != nullptr) damaged(step.damage);
    inputBegin_ += step.consumed;
    done += step.produced;
    streamEnded_ = step.streamEnded;
    if (step.consumed == 0 && step.produced == 0 && !step.streamEnded && !refill()) {
      damaged("it ends inside its compressed data");
    }
  }
  position_ += static_cast<std::int64_t>(done);
  return done;
}

bool CompressedSource::refill() {
  if (fileEnded_) return false;
  const std::size_t kept = inputEnd_ - inputBegin_;
  std::memmove(input_.get(), input_.get() + inputBegin_, kept);
  inputBegin_ = 0;
  inputEnd_ = kept;
  const std::size_t got = file_.readAt(fileOffset_, input_.get() + kept, kInputBlock - kept);
  fileOffset_ += static_cast<std::int64_t>(got);
  inputEnd_ += got;
  if (got < kInputBlock - kept) fileEnded_ = true;
  return got > 0;
}

bool CompressedSource::startNextStream() {
  for (;;) {
    while (inputBegin_ != inputEnd_ && input_[inputBegin_] == '\0') ++inputBegin_;
    if (inputEnd_ - inputBegin_ >= kCompressionMagicLength || !refill()) break;
  }
  if (inputBegin_ == inputEnd_) {
    contentEnded_ = true;
    return false;
  }
  const std::string_view next(input_.get() + inputBegin_,
                              std::min(inputEnd_ - inputBegin_, kCompressionMagicLength));
  if (detectCompression(next) != compression_) {
    damaged("bytes after its compressed data start no further stream");
  }
  decoder_->restart();
  streamEnded_ = false;
  return true;
}

void CompressedSource::rewind() {
  decoder_->restart();
  inputBegin_ = inputEnd_ = 0;
  fileOffset_ = 0;
  fileEnded_ = streamEnded_ = contentEnded_ = false;
  position_ = 0;
}

void CompressedSource::damaged(const char* reason) const {
  throw FileError::damagedCompressed(path_, compressionName(compression_), reason);
}

}  // namespace nelvo
