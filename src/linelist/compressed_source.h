#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "record_file.h"
#include "stream_decoders.h"

namespace nelvo {

// A source file read as the bytes it stands for: a gzip, bzip2, xz or zstd file
// (recognised by its first bytes, whatever its name) decompressed as it is
// read, in memory, nothing unpacked to disk; any other file as it is.
//
// A compressed file may hold several streams one after another (as parallel
// compressors write them), with zero bytes between and after them; their
// contents are read as one.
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

  // Reads up to length bytes of the content at offset; returns how many were
  // read, fewer only at the content's end. A plain file is read where asked. A
  // compressed one is decompressed in sequence: a read where the last one ended
  // goes on, one further on decompresses the bytes between and drops them, one
  // before it decompresses again from the file's start. Throws FileError on a
  // read error, and FileError::damagedCompressed on data its decoder refuses,
  // on a file that ends inside a stream and on bytes after a stream that start
  // no further stream of the same form.
  std::size_t readAt(std::int64_t offset, char* buffer, std::size_t length);

 private:
  // Decompresses the next length bytes of content at most into buffer.
  std::size_t readNext(char* buffer, std::size_t length);
  // Moves the unread input to the buffer's start and reads the file after it;
  // returns whether any byte was added.
  bool refill();
  // After a stream's end: skips zero bytes and readies the decoder for the
  // stream that follows; false at the file's end.
  bool startNextStream();
  // Starts decompressing from the file's start again.
  void rewind();
  [[noreturn]] void damaged(const char* reason) const;

  std::string path_;
  RecordFile file_;
  Compression compression_ = Compression::None;
  std::unique_ptr<StreamDecoder> decoder_;
  std::unique_ptr<char[]> input_;
  std::size_t inputBegin_ = 0;  // the unread input is [inputBegin_, inputEnd_)
  std::size_t inputEnd_ = 0;
  std::int64_t fileOffset_ = 0;  // where the next refill reads
  bool fileEnded_ = false;
  bool streamEnded_ = false;   // the last stream read has ended
  bool contentEnded_ = false;  // no stream follows it
  std::int64_t position_ = 0;  // the content's bytes handed out so far
};

}  // namespace nelvo
