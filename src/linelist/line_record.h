#pragma once

#include <string_view>

namespace nelvo {

// Every field of one reduced record, as its text reads.
struct LineRecord {
  int molecule = 0;           // position 44 (to the record's end, trimmed), as written: not checked
                              // against 1..kMoleculeCount
  double wavenumber = 0.0;    // positions 1-12, cm-1
  double intensity = 0.0;     // positions 13-23, cm/molecule at 296 K
  double energy = 0.0;        // positions 30-39, lower-state energy, cm-1
  double airHalfWidth = 0.0;  // positions 24-29, air-broadened half-width, cm-1/atm
};

// The record's wavenumber, read as a scan reads it (positions 1-12).
// Throws ConversionError "'TEXT' is not a valid floating point value".
double recordWavenumber(std::string_view record);

// The record's molecule number, read as a scan reads it (positions 44 to the
// end, CR and LF included, trimmed; a 44-character record without its line end
// is read the same). Throws ConversionError "'TEXT' is not a valid integer value".
int recordMolecule(std::string_view record);

// The record's intensity at 296 K (positions 13-23, trimmed of every blank),
// read as decodeRecord reads it. Throws ConversionError "'TEXT' is not a valid
// floating point value".
double recordIntensity(std::string_view record);

// The record's lower-state energy (positions 30-39) and air-broadened
// half-width (positions 24-29), read as decodeRecord reads them. Throw
// ConversionError "'TEXT' is not a valid floating point value".
double recordEnergy(std::string_view record);
double recordAirHalfWidth(std::string_view record);

// Reads every field of record, the 46 bytes of one reduced record (a shorter
// text reads its missing positions as empty), by the rules the scans use:
// strict number text with '.' as the separator, in any locale. Fields are read
// in the order wavenumber, molecule, intensity, energy, air half-width, and the
// first one that is not a number throws ConversionError with its text, so a
// record a scan would refuse is refused with the same error. For example, the
// record "   1000.5000 0.1234E-19 .0700 1234.5678     1\r\n" decodes to
// {1, 1000.5, 1.234e-20, 1234.5678, 0.07}.
LineRecord decodeRecord(std::string_view record);

}  // namespace nelvo
