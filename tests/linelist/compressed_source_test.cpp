// Sources compressed with gzip, bzip2, xz or zstd: recognised by their first
// bytes, read decompressed as they stream, refused when damaged.
#include "linelist/compressed_source.h"

#include <bzlib.h>
#include <gtest/gtest.h>
#include <lzma.h>
#include <zlib.h>
#include <zstd.h>

#include <cstdint>
#include <random>
#include <string>

#include "linelist/converter.h"
#include "linelist/errors.h"
#include "support/line_list_fixture.h"

namespace nelvo {
namespace {

using testing::readFile;
using testing::TempDir;

constexpr Compression kCompressions[] = {Compression::Gzip, Compression::Bzip2, Compression::Xz,
                                         Compression::Zstd};

// text as one stream of compression, written by the format's own library.
std::string compressed(Compression compression, const std::string& text) {
  std::string out;
  switch (compression) {
    case Compression::Gzip: {
      z_stream stream{};
      // 16 + window bits: a gzip wrapper.
      EXPECT_EQ(deflateInit2(&stream, 6, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
      out.resize(deflateBound(&stream, text.size()));
      stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
      stream.avail_in = static_cast<uInt>(text.size());
      stream.next_out = reinterpret_cast<Bytef*>(out.data());
      stream.avail_out = static_cast<uInt>(out.size());
      EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
      out.resize(stream.total_out);
      deflateEnd(&stream);
      break;
    }
    case Compression::Bzip2: {
      auto size = static_cast<unsigned int>(text.size() + text.size() / 100 + 600);
      out.resize(size);
      EXPECT_EQ(BZ2_bzBuffToBuffCompress(out.data(), &size, const_cast<char*>(text.data()),
                                         static_cast<unsigned int>(text.size()), 9, 0, 0),
                BZ_OK);
      out.resize(size);
      break;
    }
    case Compression::Xz: {
      out.resize(lzma_stream_buffer_bound(text.size()));
      std::size_t size = 0;
      EXPECT_EQ(
          lzma_easy_buffer_encode(1, LZMA_CHECK_CRC64, nullptr,
                                  reinterpret_cast<const std::uint8_t*>(text.data()), text.size(),
                                  reinterpret_cast<std::uint8_t*>(out.data()), &size, out.size()),
          LZMA_OK);
      out.resize(size);
      break;
    }
    case Compression::Zstd: {
      // With a checksum, as the zstd tool writes by default.
      ZSTD_CCtx* context = ZSTD_createCCtx();
      ZSTD_CCtx_setParameter(context, ZSTD_c_checksumFlag, 1);
      out.resize(ZSTD_compressBound(text.size()));
      const std::size_t size =
          ZSTD_compress2(context, out.data(), out.size(), text.data(), text.size());
      ZSTD_freeCCtx(context);
      EXPECT_FALSE(ZSTD_isError(size));
      out.resize(size);
      break;
    }
    case Compression::None:
      out = text;
      break;
  }
  return out;
}

// count 160-column lines of H2O in ascending wavenumber; the columns the
// converter drops are random letters, so that the text compresses no better
// than a catalogue does.
std::string catalogue(int count) {
  std::mt19937 random(7);
  std::string text;
  for (int i = 0; i < count; ++i) {
    char head[64];
    std::snprintf(head, sizeof head, " 11%12.6f 1.234E-20 3.456E-02.0750.0912  123.4567",
                  1000.0 + i * 0.001);
    std::string line = head;
    while (line.size() < 160) line += static_cast<char>('a' + random() % 16);
    text += line + "\n";
  }
  return text;
}

std::string conversionOf(const TempDir& dir, const std::string& source, std::size_t readBytes) {
  const std::string target = dir.path("out.reduced");
  convertLineList(source, target, SourceForm::Detect, readBytes);
  return readFile(target);
}

TEST(CompressedSource, RecognisesEachFormByItsFirstBytes) {
  const std::string text = catalogue(3);
  for (const Compression compression : kCompressions) {
    EXPECT_EQ(detectCompression(compressed(compression, text)), compression)
        << compressionName(compression);
    EXPECT_EQ(detectCompression(compressed(compression, "")), compression)
        << compressionName(compression);
  }
  // Text that starts like a magic number but goes on otherwise, and too few bytes.
  for (const std::string start : {"BZh9 lines", "\x1f\x8b", "\x28\xb5\x2f",
                                  "\xfd"
                                  "7zXZ",
                                  "", " 11 1000.000000"}) {
    EXPECT_EQ(detectCompression(start), Compression::None) << start;
  }
}

// Whatever the form, the name or the read size, a compressed source converts
// to exactly the list its text converts to.
TEST(CompressedSource, ConvertsToWhatItsTextConvertsTo) {
  TempDir dir;
  // Compressed, more than one of the reader's input blocks.
  const std::string text = catalogue(20000);
  const std::string expected =
      conversionOf(dir, dir.write("plain.par", text), kConversionReadBytes);
  ASSERT_EQ(expected.size(), 20000u * 46u);
  for (const Compression compression : kCompressions) {
    // No telling extension: the content decides.
    const std::string source = dir.write("source.par", compressed(compression, text));
    EXPECT_GT(readFile(source).size(), std::size_t{1} << 18) << compressionName(compression);
    for (const std::size_t readBytes : {kConversionReadBytes, std::size_t{4099}}) {
      EXPECT_TRUE(conversionOf(dir, source, readBytes) == expected)
          << compressionName(compression) << " read in " << readBytes;
    }
  }
  // A plain file with a compressed file's extension stays plain.
  EXPECT_TRUE(conversionOf(dir, dir.write("plain.par.gz", text), kConversionReadBytes) == expected);
}

// Parallel compressors write a file as several streams; padding zeros may follow.
TEST(CompressedSource, ReadsStreamsOneAfterAnother) {
  TempDir dir;
  const std::string first = catalogue(300);
  const std::string second = catalogue(5);
  const std::string expected =
      conversionOf(dir, dir.write("plain.par", first + second + second), kConversionReadBytes);
  for (const Compression compression : kCompressions) {
    const std::string source =
        dir.write("source.par", compressed(compression, first) + compressed(compression, "") +
                                    compressed(compression, second) + std::string(8, '\0') +
                                    compressed(compression, second) + std::string(4, '\0'));
    EXPECT_TRUE(conversionOf(dir, source, 7) == expected) << compressionName(compression);
  }
}

TEST(CompressedSource, ReadsAtAnyOffsetForwardOrBack) {
  TempDir dir;
  const std::string text = catalogue(2000);
  for (const Compression compression : kCompressions) {
    CompressedSource source(dir.write("source.par", compressed(compression, text)));
    EXPECT_EQ(source.compression(), compression);
    std::string buffer(1000, '\0');
    for (const std::size_t offset : {0u, 5000u, 100u, 100u, 1100u, 300000u, 319999u, 320000u}) {
      const std::size_t got =
          source.readAt(static_cast<std::int64_t>(offset), buffer.data(), buffer.size());
      EXPECT_EQ(buffer.substr(0, got), text.substr(std::min(offset, text.size()), 1000))
          << compressionName(compression) << " at " << offset;
    }
  }
}

TEST(CompressedSource, DamagedDataFailsAndLeavesTheTargetAsItWas) {
  TempDir dir;
  const std::string text = catalogue(2000);
  const std::string target = dir.write("out.reduced", "earlier");
  for (const Compression compression : kCompressions) {
    const std::string whole = compressed(compression, text);
    const std::string name = compressionName(compression);
    std::string flipped = whole;
    flipped[whole.size() / 2] = static_cast<char>(flipped[whole.size() / 2] ^ 0x55);
    const struct {
      std::string bytes;
      std::string reason;  // empty: the decoder's own words
    } cases[] = {
        {whole.substr(0, whole.size() - 20), "it ends inside its compressed data"},
        {whole.substr(0, whole.size() / 2), "it ends inside its compressed data"},
        {whole + "\n11 1000.000000", "bytes after its compressed data start no further stream"},
        {flipped, ""},
    };
    for (const auto& c : cases) {
      const std::string source = dir.write("source.par", c.bytes);
      try {
        convertLineList(source, target);
        ADD_FAILURE() << name << ": no error";
      } catch (const FileError& error) {
        EXPECT_EQ(error.code(), FileError::kDamagedCompressed);
        const std::string prefix = "'" + source + "' is a damaged " + name + " file (";
        EXPECT_TRUE(std::string(error.what()).starts_with(prefix + c.reason)) << error.what();
      }
      EXPECT_EQ(readFile(target), "earlier") << name;
    }
  }
}

// A compressed file that holds no line list is refused with its first bytes'
// control characters shown escaped, never raw.
TEST(CompressedSource, CompressedBinaryIsNoLineListAndShowsNoControlByte) {
  TempDir dir;
  const std::string inner = compressed(Compression::Gzip, "binary");
  const std::string source = dir.write("twice.gz", compressed(Compression::Gzip, inner));
  try {
    convertLineList(source, dir.path("out.reduced"));
    FAIL() << "no error";
  } catch (const ConversionError& error) {
    const std::string message = error.what();
    EXPECT_TRUE(message.starts_with("'" + source +
                                    "' is neither a full-width nor a 160-column line list "
                                    "(line 1: \\x1f\\x8b\\x08\\0"))
        << message;
    for (const char c : message) {
      EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) << message;
    }
  }
}

}  // namespace
}  // namespace nelvo
