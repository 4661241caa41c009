#include "viewer/catalogue_lookup.h"

#include "linelist/catalogue_line.h"
#include "linelist/errors.h"
#include "linelist/record_file.h"

namespace nelvo {

namespace {

// Line k (from 0) of the file, without its line end; FileError "Read beyond
// end of file" when the file has shrunk below it.
CatalogueText readLine(const RecordFile& file, const LineListShape& shape, std::int64_t k) {
  const std::size_t width = catalogueLayout(shape.form).width;
  CatalogueText line{std::string(width, ' '), k + 1};
  if (file.readAt(k * shape.lineLength, line.text.data(), width) != width) {
    throw FileError::readBeyondEnd();
  }
  return line;
}

CatalogueLine decoded(const LineListShape& shape, const CatalogueText& line) {
  return decodeCatalogueLine(catalogueLayout(shape.form), line.text, line.lineNumber);
}

}  // namespace

std::vector<CatalogueText> findCatalogueLines(const std::string& path, const LineListShape& shape,
                                              double wavenumber, int molecule) {
  const RecordFile file(path);
  const auto width = static_cast<std::int64_t>(catalogueLayout(shape.form).width);
  // The whole lines, and a last one without its line end.
  std::int64_t count = file.size() / shape.lineLength;
  if (file.size() - count * shape.lineLength >= width) ++count;

  // The first line whose wavenumber is not below the one sought.
  std::int64_t low = 0;
  std::int64_t high = count;
  while (low < high) {
    const std::int64_t middle = low + (high - low) / 2;
    if (decoded(shape, readLine(file, shape, middle)).wavenumber < wavenumber) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }

  std::vector<CatalogueText> found;
  for (std::int64_t k = low; k < count; ++k) {
    CatalogueText line = readLine(file, shape, k);
    const CatalogueLine fields = decoded(shape, line);
    if (fields.wavenumber != wavenumber) break;
    if (fields.molecule == molecule) found.push_back(std::move(line));
  }
  return found;
}

}  // namespace nelvo
