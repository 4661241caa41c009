/*
 * Checks IntensityAxisEdge's text form in both directions. Reading accepts only the exact
 * lower-case words, plus "weakestLine" as a second spelling of Weakest. Writing gives text that
 * reads back to the same edge.
 */
#include "viewer/intensity_axis_edge.h"

#include <gtest/gtest.h>

namespace nelvo {
namespace {

TEST(IntensityAxisEdgeText, ReadsItsTextFormAndTheEarlierSettingsName) {
  // A capital letter, a trailing space, empty text and a digit each give no edge, never a default
  // one.
  const std::pair<const char*, std::optional<IntensityAxisEdge>> cases[] = {
      {"fixed", IntensityAxisEdge::Fixed},
      {"weakest", IntensityAxisEdge::Weakest},
      {"weakestLine", IntensityAxisEdge::Weakest},  // settings files of earlier versions
      {"", std::nullopt},
      {"Fixed", std::nullopt},
      {"weakest ", std::nullopt},
      {"1", std::nullopt},
  };
  for (const auto& [text, edge] : cases) EXPECT_EQ(readIntensityAxisEdge(text), edge) << text;
}

TEST(IntensityAxisEdgeText, WritesWhatItReads) {
  for (const IntensityAxisEdge edge : {IntensityAxisEdge::Fixed, IntensityAxisEdge::Weakest}) {
    EXPECT_EQ(readIntensityAxisEdge(intensityAxisEdgeText(edge)), edge);
  }
  // Writing uses "weakest", never "weakestLine", although both spellings read.
  EXPECT_EQ(intensityAxisEdgeText(IntensityAxisEdge::Weakest), "weakest");
}

}  // namespace
}  // namespace nelvo
