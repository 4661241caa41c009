/*
 * Converts the intensity-axis edge choice to and from the text used by the command line and the
 * settings file.
 */
#include "viewer/intensity_axis_edge.h"

namespace nelvo {

namespace {

constexpr std::string_view kFixedText = "fixed";
constexpr std::string_view kWeakestText = "weakest";
// Read but never written: Weakest is always written as kWeakestText.
constexpr std::string_view kEarlierWeakestText = "weakestLine";

}  // namespace

std::string_view intensityAxisEdgeText(IntensityAxisEdge edge) {
  // Any value other than Weakest is written as "fixed".
  return edge == IntensityAxisEdge::Weakest ? kWeakestText : kFixedText;
}

std::optional<IntensityAxisEdge> readIntensityAxisEdge(std::string_view text) {
  if (text == kFixedText) return IntensityAxisEdge::Fixed;
  if (text == kWeakestText || text == kEarlierWeakestText) return IntensityAxisEdge::Weakest;
  return std::nullopt;
}

}  // namespace nelvo
