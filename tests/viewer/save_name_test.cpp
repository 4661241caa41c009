/*
 * Checks bitmapSaveName: a name that contains ".bmp" anywhere, case-sensitively, is kept. Any
 * other name gets ".bmp" appended, so "plot.BMP" becomes "plot.BMP.bmp".
 */
#include "viewer/save_name.h"

#include <gtest/gtest.h>

namespace nelvo {
namespace {

TEST(BitmapSaveName, AddsBmpUnlessTheNameContainsItExactly) {
  const std::pair<const char*, const char*> cases[] = {
      {"plot", "plot.bmp"},
      {"plot.bmp", "plot.bmp"},
      {"plot.BMP", "plot.BMP.bmp"},
      {"a.bmp.png", "a.bmp.png"},
      {"/tmp/x.bmpfile", "/tmp/x.bmpfile"},
      {"/tmp/chart.png", "/tmp/chart.png.bmp"},
  };
  for (const auto& [chosen, saved] : cases) EXPECT_EQ(bitmapSaveName(chosen), saved);
}

}  // namespace
}  // namespace nelvo
