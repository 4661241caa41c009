#include "molecule_census.h"

#include <limits>

namespace nelvo {

ScanRequest moleculeCensusRequest() {
  ScanRequest request;
  request.lower = -std::numeric_limits<double>::infinity();
  request.upper = std::numeric_limits<double>::infinity();
  // Energies are never scaled, so no line has its isotopologue read.
  request.quantity = ScanQuantity::Energies;
  request.scale = 1.0;
  request.ticked.fill(true);
  return request;
}

}  // namespace nelvo
