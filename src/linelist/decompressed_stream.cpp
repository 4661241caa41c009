/*
 * Decompresses a file holding one or more compressed streams of one form, one after another,
 * through an input block of kInputBlock bytes. read() runs the decoder over the unread window
 * [inputBegin_, inputEnd_), calls refill() when that window is empty, and calls startNextStream()
 * after each stream ends. rewind() clears every position and flag, so the next read starts again
 * at file offset 0 with a restarted decoder. Every refusal goes through damaged(), which throws,
 * so read() returns only bytes that were decoded.
 */
#include "decompressed_stream.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "errors.h"

namespace nelvo {

namespace {

// The compressed bytes read from the file at a time.
constexpr std::size_t kInputBlock = std::size_t{1} << 18;

}  // namespace

DecompressedStream::DecompressedStream(const RecordFile& file, std::string name,
                                       Compression compression)
    : file_(file),
      name_(std::move(name)),
      compression_(compression),
      decoder_(makeStreamDecoder(compression)),
      input_(std::make_unique_for_overwrite<char[]>(kInputBlock)) {}

DecompressedStream::~DecompressedStream() = default;

std::size_t DecompressedStream::read(char* buffer, std::size_t length) {
  std::size_t done = 0;
  while (done < length) {
    // After a stream ends, stop if no stream follows; otherwise look for the next one.
    // startNextStream() sets textEnded_ at the file's end, so later calls stop here without
    // reading the file again.
    if (streamEnded_ && (textEnded_ || !startNextStream())) break;
    if (inputBegin_ == inputEnd_ && !fileEnded_) refill();
    const StreamDecoder::Step step = decoder_->decode(
        input_.get() + inputBegin_, inputEnd_ - inputBegin_, buffer + done, length - done);
    if (step.damage != nullptr) damaged(step.damage);
    inputBegin_ += step.consumed;
    done += step.produced;
    streamEnded_ = step.streamEnded;
    // No bytes used, none made and no stream end means the decoder needs more input. If refill()
    // adds nothing, the file ended inside a stream.
    if (step.consumed == 0 && step.produced == 0 && !step.streamEnded && !refill()) {
      damaged("it ends inside its compressed data");
    }
  }
  return done;
}

void DecompressedStream::rewind() {
  decoder_->restart();
  inputBegin_ = inputEnd_ = 0;
  fileOffset_ = 0;
  fileEnded_ = streamEnded_ = textEnded_ = false;
}

// Moves the unread input to the buffer's start and reads the file after it;
// returns whether any byte was added.
bool DecompressedStream::refill() {
  if (fileEnded_) return false;
  const std::size_t kept = inputEnd_ - inputBegin_;
  std::memmove(input_.get(), input_.get() + inputBegin_, kept);
  inputBegin_ = 0;
  inputEnd_ = kept;
  const std::size_t got = file_.readAt(fileOffset_, input_.get() + kept, kInputBlock - kept);
  fileOffset_ += static_cast<std::int64_t>(got);
  inputEnd_ += got;
  // A short read marks the file's end; from then on refill() returns false without reading.
  if (got < kInputBlock - kept) fileEnded_ = true;
  return got > 0;
}

// After a stream's end: skips zero bytes and readies the decoder for the
// stream that follows; false at the file's end.
bool DecompressedStream::startNextStream() {
  for (;;) {
    while (inputBegin_ != inputEnd_ && input_[inputBegin_] == '\0') ++inputBegin_;
    // Stops once a magic's length of bytes is buffered or the file adds nothing more. A run of
    // zeros longer than the buffer is skipped across several refills.
    if (inputEnd_ - inputBegin_ >= kCompressionMagicLength || !refill()) break;
  }
  if (inputBegin_ == inputEnd_) {
    textEnded_ = true;
    return false;
  }
  // Near the file's end fewer bytes than the magic's length may remain; they are passed to
  // detectCompression() as they are.
  const std::string_view next(input_.get() + inputBegin_,
                              std::min(inputEnd_ - inputBegin_, kCompressionMagicLength));
  if (detectCompression(next) != compression_) {
    damaged("bytes after its compressed data start no further stream");
  }
  decoder_->restart();
  streamEnded_ = false;
  return true;
}

void DecompressedStream::damaged(const char* reason) const {
  throw FileError::damagedCompressed(name_, compressionName(compression_), reason);
}

}  // namespace nelvo
