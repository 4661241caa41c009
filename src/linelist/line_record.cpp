#include "line_record.h"

#include "number_text.h"
#include "record_format.h"

namespace nelvo {

namespace {

// A number field as the scans read it, untrimmed: the number grammar takes the
// spaces around the number and refuses any other blank.
double readField(std::string_view record, std::size_t first, std::size_t last) {
  return readFloat(positions(record, first, last));
}

}  // namespace

double recordWavenumber(std::string_view record) {
  return readField(record, record::kWavenumberFirst, record::kWavenumberLast);
}

int recordMolecule(std::string_view record) {
  return readInteger(trimmed(positions(record, record::kMolecule, record::kLength)));
}

double recordIntensity(std::string_view record) {
  // The scans trim the intensity of every blank.
  return readFloat(trimmed(positions(record, record::kIntensityFirst, record::kIntensityLast)));
}

double recordEnergy(std::string_view record) {
  return readField(record, record::kEnergyFirst, record::kEnergyLast);
}

double recordAirHalfWidth(std::string_view record) {
  return readField(record, record::kAirHalfWidthFirst, record::kAirHalfWidthLast);
}

LineRecord decodeRecord(std::string_view record) {
  LineRecord line;
  line.wavenumber = recordWavenumber(record);
  line.molecule = recordMolecule(record);
  line.intensity = recordIntensity(record);
  line.energy = recordEnergy(record);
  line.airHalfWidth = recordAirHalfWidth(record);
  return line;
}

}  // namespace nelvo
