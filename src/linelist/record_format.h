#pragma once

#include <cstddef>

// Layout of a reduced line-list record: 44 characters and CR LF, 46 bytes.
// Positions are 1-based and inclusive, as the format is documented.
namespace nelvo::record {

inline constexpr std::size_t kLength = 46;

inline constexpr std::size_t kWavenumberFirst = 1, kWavenumberLast = 12;
inline constexpr std::size_t kIntensityFirst = 13, kIntensityLast = 23;
inline constexpr std::size_t kExponentLetter = 20;
inline constexpr std::size_t kAirHalfWidthFirst = 24, kAirHalfWidthLast = 29;
inline constexpr std::size_t kEnergyFirst = 30, kEnergyLast = 39;
// The molecule digit; a scan reads from here to the record's end (digit, CR, LF) trimmed.
inline constexpr std::size_t kMolecule = 44;

}  // namespace nelvo::record
