#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

// The compressed forms a source may come in, recognised by their first bytes,
// and one decoder per form over Debian's libraries (zlib, libbz2, liblzma,
// libzstd).
namespace nelvo {

enum class Compression { None, Gzip, Bzip2, Xz, Zstd };

// The most leading bytes detectCompression looks at.
inline constexpr std::size_t kCompressionMagicLength = 10;

// The compression whose stream starts with start (the file's first bytes, up
// to kCompressionMagicLength of them): gzip 1f 8b 08, bzip2 "BZh1".."BZh9"
// followed by a block or end-of-stream marker, xz fd "7zXZ" 00, zstd a frame
// (28 b5 2f fd) or a skippable frame; None for anything else, fewer bytes
// included.
Compression detectCompression(std::string_view start) noexcept;

// "gzip", "bzip2", "xz", "zstd"; "" for None.
const char* compressionName(Compression compression) noexcept;

// Decodes one stream of its form at a time: a gzip member, a bzip2 or xz
// stream, a zstd frame. Allocates its state once; throws std::bad_alloc when
// the library cannot.
class StreamDecoder {
 public:
  struct Step {
    std::size_t consumed = 0;      // input bytes taken
    std::size_t produced = 0;      // output bytes written
    bool streamEnded = false;      // the stream's last byte was taken and its data written
    const char* damage = nullptr;  // why the input is not this form's data; nothing else is set
  };

  virtual ~StreamDecoder() = default;

  // Decodes from the input into the output as far as both allow. A step that
  // takes and writes nothing while input is left needs more input than there is.
  virtual Step decode(const char* input, std::size_t inputSize, char* output,
                      std::size_t outputSize) = 0;

  // Readies the decoder for a new stream: the next one of a file of several,
  // or the first one again.
  virtual void restart() = 0;
};

// The decoder for compression, which is not None.
std::unique_ptr<StreamDecoder> makeStreamDecoder(Compression compression);

}  // namespace nelvo
