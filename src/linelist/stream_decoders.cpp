/*
 * Recognises a source's compression from its leading bytes and wraps four libraries' streaming
 * decompressors behind StreamDecoder. detectCompression picks the form and makeStreamDecoder
 * builds the matching decoder. The caller then calls decode repeatedly with whatever input and
 * output room it has, and calls restart after a stream ends to begin the next one. Each decoder
 * holds its library state from construction to destruction and turns allocation failures into
 * std::bad_alloc. Any other library error comes back as a damage message, with the counts left at
 * zero.
 */
#include "stream_decoders.h"

#include <bzlib.h>
#include <lzma.h>
#include <zlib.h>
#include <zstd.h>
#include <zstd_errors.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <new>

namespace nelvo {

namespace {

// An input shorter than magic yields a shorter prefix, which never compares equal, so too few
// bytes simply fail to match.
bool startsWith(std::string_view bytes, std::string_view magic) noexcept {
  return bytes.substr(0, magic.size()) == magic;
}

bool isBzip2(std::string_view start) noexcept {
  using namespace std::string_view_literals;
  // All kCompressionMagicLength bytes are needed, because the digit at index 3 and the six marker
  // bytes at indices 4 to 9 are read next.
  if (start.size() < kCompressionMagicLength || !startsWith(start, "BZh"sv)) return false;
  // The byte after "BZh" must be a digit from 1 to 9.
  if (start[3] < '1' || start[3] > '9') return false;
  const std::string_view marker = start.substr(4, 6);
  return marker == "\x31\x41\x59\x26\x53\x59"sv      // a block
         || marker == "\x17\x72\x45\x38\x50\x90"sv;  // the end of an empty stream
}

bool isZstd(std::string_view start) noexcept {
  using namespace std::string_view_literals;
  if (startsWith(start, "\x28\xb5\x2f\xfd"sv)) return true;
  // A skippable frame: 0x184D2A50..0x184D2A5F, little-endian.
  return start.size() >= 4 && (static_cast<unsigned char>(start[0]) & 0xf0) == 0x50 &&
         start.substr(1, 3) == "\x2a\x4d\x18"sv;
}

// The libraries count their buffers in unsigned int; larger buffers are taken in parts.
unsigned int clampToUnsigned(std::size_t size) noexcept {
  // A size above UINT_MAX becomes UINT_MAX, so the library sees only the front of the buffer. The
  // step's consumed and produced counts then tell the caller how much was taken.
  return static_cast<unsigned int>(std::min<std::size_t>(size, UINT_MAX));
}

class GzipDecoder final : public StreamDecoder {
 public:
  GzipDecoder() {
    // 16 + the largest window: a gzip wrapper, any window size.
    if (inflateInit2(&stream_, 16 + MAX_WBITS) != Z_OK) throw std::bad_alloc();
  }
  ~GzipDecoder() override { inflateEnd(&stream_); }

  Step decode(const char* input, std::size_t inputSize, char* output,
              std::size_t outputSize) override {
    const unsigned int in = clampToUnsigned(inputSize);
    const unsigned int out = clampToUnsigned(outputSize);
    stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input));
    stream_.avail_in = in;
    stream_.next_out = reinterpret_cast<Bytef*>(output);
    stream_.avail_out = out;
    // With Z_NO_FLUSH, inflate stops wherever input or output runs out. The stream keeps its
    // state, so the next call continues where this one stopped.
    const int status = inflate(&stream_, Z_NO_FLUSH);
    if (status == Z_MEM_ERROR) throw std::bad_alloc();
    // Z_BUF_ERROR means no progress was possible. It falls through as a step of zero counts, which
    // the header's rule reads as needing more input.
    if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
      return {.damage = stream_.msg != nullptr ? stream_.msg : "invalid data"};
    }
    // Both counts are how far avail_in and avail_out fell from the clamped sizes, so neither can
    // exceed in or out.
    return {.consumed = in - stream_.avail_in,
            .produced = out - stream_.avail_out,
            .streamEnded = status == Z_STREAM_END};
  }

  // inflateReset keeps the allocated window, so each member of a multi-member gzip file reuses the
  // same state.
  void restart() override { inflateReset(&stream_); }

 private:
  z_stream stream_{};
};

class Bzip2Decoder final : public StreamDecoder {
 public:
  Bzip2Decoder() { start(); }
  ~Bzip2Decoder() override { BZ2_bzDecompressEnd(&stream_); }

  Step decode(const char* input, std::size_t inputSize, char* output,
              std::size_t outputSize) override {
    const unsigned int in = clampToUnsigned(inputSize);
    const unsigned int out = clampToUnsigned(outputSize);
    stream_.next_in = const_cast<char*>(input);
    stream_.avail_in = in;
    stream_.next_out = output;
    stream_.avail_out = out;
    const int status = BZ2_bzDecompress(&stream_);
    if (status == BZ_MEM_ERROR) throw std::bad_alloc();
    // Every other status is reported as damage with a fixed message, because libbz2 offers no
    // error text.
    if (status != BZ_OK && status != BZ_STREAM_END) return {.damage = "invalid data"};
    return {.consumed = in - stream_.avail_in,
            .produced = out - stream_.avail_out,
            .streamEnded = status == BZ_STREAM_END};
  }

  // libbz2 has no reset call, so the state is freed and initialised again, which allocates anew.
  void restart() override {
    BZ2_bzDecompressEnd(&stream_);
    start();
  }

 private:
  void start() {
    // Zeroing first clears the previous stream's pointers and leaves bzalloc, bzfree and opaque
    // null, so the library's default allocator is used.
    stream_ = bz_stream{};
    // A small value of 0 selects the faster algorithm that uses more memory, and verbosity 0
    // prints nothing.
    if (BZ2_bzDecompressInit(&stream_, 0, 0) != BZ_OK) throw std::bad_alloc();
  }

  bz_stream stream_{};
};

class XzDecoder final : public StreamDecoder {
 public:
  XzDecoder() { restart(); }
  ~XzDecoder() override { lzma_end(&stream_); }

  Step decode(const char* input, std::size_t inputSize, char* output,
              std::size_t outputSize) override {
    // liblzma counts in size_t, so unlike gzip and bzip2 no clamping is needed.
    stream_.next_in = reinterpret_cast<const std::uint8_t*>(input);
    stream_.avail_in = inputSize;
    stream_.next_out = reinterpret_cast<std::uint8_t*>(output);
    stream_.avail_out = outputSize;
    // With flags 0 from restart (no concatenation), LZMA_STREAM_END comes at the end of a single
    // xz stream, leaving the caller to restart for the next one.
    const lzma_ret status = lzma_code(&stream_, LZMA_RUN);
    switch (status) {
      case LZMA_OK:
      case LZMA_STREAM_END:
      case LZMA_BUF_ERROR:  // no progress was possible
        return {.consumed = inputSize - stream_.avail_in,
                .produced = outputSize - stream_.avail_out,
                .streamEnded = status == LZMA_STREAM_END};
      case LZMA_MEM_ERROR:
        throw std::bad_alloc();
      case LZMA_OPTIONS_ERROR:
        return {.damage = "options this reader does not know"};
      default:
        return {.damage = "invalid data"};
    }
  }

  // The constructor calls this too, so the first initialisation and every later one take the same
  // path.
  void restart() override {
    // No memory limit; each stream is checked against its own check field.
    if (lzma_stream_decoder(&stream_, UINT64_MAX, 0) != LZMA_OK) throw std::bad_alloc();
  }

 private:
  // LZMA_STREAM_INIT gives the empty state that the first lzma_stream_decoder call and lzma_end
  // expect.
  lzma_stream stream_ = LZMA_STREAM_INIT;
};

class ZstdDecoder final : public StreamDecoder {
 public:
  ZstdDecoder() : context_(ZSTD_createDCtx()) {
    if (context_ == nullptr) throw std::bad_alloc();
  }
  ~ZstdDecoder() override { ZSTD_freeDCtx(context_); }

  Step decode(const char* input, std::size_t inputSize, char* output,
              std::size_t outputSize) override {
    // Both positions start at 0 on each call, so afterwards they are exactly the bytes taken and
    // written in this step.
    ZSTD_inBuffer in{input, inputSize, 0};
    ZSTD_outBuffer out{output, outputSize, 0};
    const std::size_t status = ZSTD_decompressStream(context_, &out, &in);
    if (ZSTD_isError(status)) {
      if (ZSTD_getErrorCode(status) == ZSTD_error_memory_allocation) throw std::bad_alloc();
      return {.damage = ZSTD_getErrorName(status)};
    }
    // 0: the frame is decoded and all its data written.
    return {.consumed = in.pos, .produced = out.pos, .streamEnded = status == 0};
  }

  // A session-only reset drops the partly decoded frame but keeps the allocated context and its
  // parameters.
  void restart() override { ZSTD_DCtx_reset(context_, ZSTD_reset_session_only); }

 private:
  ZSTD_DCtx* context_;
};

}  // namespace

// Each signature begins with a different first byte, so the order of the checks cannot change the
// result.
Compression detectCompression(std::string_view start) noexcept {
  using namespace std::string_view_literals;
  if (startsWith(start, "\x1f\x8b\x08"sv)) return Compression::Gzip;
  if (isBzip2(start)) return Compression::Bzip2;
  if (startsWith(start, "\xfd\x37\x7a\x58\x5a\x00"sv)) return Compression::Xz;
  if (isZstd(start)) return Compression::Zstd;
  return Compression::None;
}

const char* compressionName(Compression compression) noexcept {
  switch (compression) {
    case Compression::Gzip:
      return "gzip";
    case Compression::Bzip2:
      return "bzip2";
    case Compression::Xz:
      return "xz";
    case Compression::Zstd:
      return "zstd";
    case Compression::None:
      break;
  }
  // None, or any value outside the enum, leaves the switch and gets the empty name.
  return "";
}

std::unique_ptr<StreamDecoder> makeStreamDecoder(Compression compression) {
  switch (compression) {
    case Compression::Gzip:
      return std::make_unique<GzipDecoder>();
    case Compression::Bzip2:
      return std::make_unique<Bzip2Decoder>();
    case Compression::Xz:
      return std::make_unique<XzDecoder>();
    case Compression::Zstd:
      return std::make_unique<ZstdDecoder>();
    case Compression::None:
      break;
  }
  // For None there is no decoder, so callers must decompress only when detectCompression found a
  // form.
  return nullptr;
}

}  // namespace nelvo
