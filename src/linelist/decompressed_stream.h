#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "record_file.h"
#include "stream_decoders.h"

namespace nelvo {

// The text a compressed file holds, decompressed in sequence as it is read: one
// stream of the file's form after another (as parallel compressors write them),
// zero bytes between and after them skipped. Reads the file in blocks of its
// own; keeps no more of the text than the caller's buffer.
class DecompressedStream {
 public:
  // file stays open and unread by others while this object reads it; name is
  // the file's name for errors; compression is not None.
  DecompressedStream(const RecordFile& file, std::string name, Compression compression);
  ~DecompressedStream();
  DecompressedStream(const DecompressedStream&) = delete;
  DecompressedStream& operator=(const DecompressedStream&) = delete;

  // Decompresses the next bytes of the text into buffer, length of them unless
  // the text ends first; returns how many, 0 at its end. Throws FileError on a
  // read error, and FileError::damagedCompressed on data the decoder refuses,
  // on a file that ends inside a stream and on bytes after a stream that start
  // no further stream of the same form.
  std::size_t read(char* buffer, std::size_t length);

  // Starts again at the text's first byte.
  void rewind();

 private:
  bool refill();
  bool startNextStream();
  [[noreturn]] void damaged(const char* reason) const;

  const RecordFile& file_;
  std::string name_;
  Compression compression_;
  std::unique_ptr<StreamDecoder> decoder_;
  std::unique_ptr<char[]> input_;
  std::size_t inputBegin_ = 0;  // the unread input is [inputBegin_, inputEnd_)
  std::size_t inputEnd_ = 0;
  std::int64_t fileOffset_ = 0;  // where the next refill reads
  bool fileEnded_ = false;
  bool streamEnded_ = false;  // the last stream read has ended
  bool textEnded_ = false;    // and no stream follows it
};

}  // namespace nelvo
