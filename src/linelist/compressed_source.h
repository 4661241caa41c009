#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "record_file.h"
#include "stream_decoders.h"

namespace nelvo {

class PrefetchedStream;

// A source file read as the text it stands for: a gzip, bzip2, xz or zstd file
// (recognised by its first bytes, whatever its name) decompressed as it is
// read, ahead on a helper thread, in memory, nothing unpacked to disk; any
// other file as it is. A file of several compressed streams one after another
// reads as one text (see DecompressedStream).
class CompressedSource {
 public:
  // Opens path as RecordFile does (and throws as it does), and recognises its
  // compression from its first bytes.
  explicit CompressedSource(const std::string& path);
  ~CompressedSource();
  CompressedSource(const CompressedSource&) = delete;
  CompressedSource& operator=(const CompressedSource&) = delete;

  Compression compression() const noexcept { return compression_; }

  // The file's device and inode.
  FileIdentity identity() const noexcept { return file_.identity(); }

  // Reads up to length bytes of the text at offset; returns how many were
  // read, fewer only at the text's end. A plain file is read where asked. A
  // compressed one is decompressed in sequence: a read where the last one ended
  // goes on, one further on decompresses the bytes between and drops them, one
  // before it decompresses again from the file's start. Throws FileError on a
  // read error, and FileError::damagedCompressed on data that cannot be
  // decoded (see DecompressedStream::read).
  std::size_t readAt(std::int64_t offset, char* buffer, std::size_t length);
  // The same bytes as readAt, but a compressed source's are handed out where
  // they were decompressed when offset is where the last read ended, without
  // copying them into buffer (and may be fewer than length before the text's
  // end: at most the rest of a decompressed block). Empty at the text's end.
  // The view is valid until the next read of the source.
  std::string_view viewAt(std::int64_t offset, char* buffer, std::size_t length);

 private:
  std::size_t readNext(char* buffer, std::size_t length);

  RecordFile file_;
  Compression compression_ = Compression::None;
  std::unique_ptr<PrefetchedStream> text_;
  std::int64_t position_ = 0;  // the text's bytes handed out so far
};

}  // namespace nelvo
