#include "conversion_report.h"

#include <numeric>

namespace nelvo {

std::int64_t ConversionCount::otherMoleculeLines() const noexcept {
  return std::accumulate(otherMolecules.begin(), otherMolecules.end(), std::int64_t{0});
}

std::string conversionMessage(std::int64_t converted) {
  return std::to_string(converted) + " lines have been converted.";
}

std::string skippedLinesMessage(std::int64_t skipped, std::size_t minLength) {
  return std::to_string(skipped) + " lines shorter than " + std::to_string(minLength) +
         " characters were skipped.";
}

std::string conversionReport(const ConversionCount& count) {
  std::string report = conversionMessage(count.converted);
  if (const std::int64_t others = count.otherMoleculeLines(); others > 0) {
    report += "\n" + std::to_string(others) + " lines of other molecules were skipped (";
    const char* separator = "";
    for (int molecule = 0; molecule < kMoleculeNumbers; ++molecule) {
      if (count.otherMolecules[molecule] == 0) continue;
      report += separator + std::to_string(molecule) + ": " +
                std::to_string(count.otherMolecules[molecule]);
      separator = ", ";
    }
    report += ").";
  }
  if (count.skipped > 0) {
    report += "\n" + skippedLinesMessage(count.skipped, count.form == SourceForm::Columns160
                                                            ? kColumns160MinLength
                                                            : kFullWidthMinLength);
  }
  if (count.unreadable > 0) {
    report += "\n" + std::to_string(count.unreadable) +
              " lines whose numbers would not read back were skipped (the first is line " +
              std::to_string(count.firstUnreadableLine) + ").";
  }
  if (count.joinedLines > 0) {
    report += "\n" + std::to_string(count.joinedLines) +
              " lines ended by a lone CR were joined to the next line: the source's lines end at "
              "LF.";
  }
  if (count.sorted) report += "\nThe source was not in wavenumber order; the lines were sorted.";
  return report;
}

std::string noLineFoundMessage(const ConversionCount& count) {
  return conversionReport(count) + "\nNo line of H2O, CO2 or O3 was found; nothing was written.";
}

}  // namespace nelvo
