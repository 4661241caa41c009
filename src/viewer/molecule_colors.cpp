#include "viewer/molecule_colors.h"

#include <cmath>

namespace nelvo {

namespace {

// Molecules kMoleculeCount + 1 onwards: N2O, CO, CH4, O2, NO, SO2, NO2, NH3,
// HNO3, OH, HF, HCl, HBr, HI, ClO, OCS.
constexpr std::array<std::uint32_t, 16> kPickedColors = {
    0xFFFF8C00u,  // dark orange
    0xFF800080u,  // purple
    0xFF00CED1u,  // dark turquoise
    0xFFA52A2Au,  // brown
    0xFFFF1493u,  // deep pink
    0xFF808000u,  // olive
    0xFF000080u,  // navy
    0xFF32CD32u,  // lime green
    0xFFDAA520u,  // goldenrod
    0xFF4682B4u,  // steel blue
    0xFF8B008Bu,  // dark magenta
    0xFF2F4F4Fu,  // dark slate grey
    0xFFD2691Eu,  // chocolate
    0xFF6A5ACDu,  // slate blue
    0xFF008B8Bu,  // dark cyan
    0xFFBC8F8Fu,  // rosy brown
};

// A colour of hue `degrees` (0..359), saturation 0.75 and the given value, as
// ARGB. Hues one degree apart differ in at least one channel at these values.
std::uint32_t hueColor(int degrees, double value) {
  const double chroma = value * 0.75;
  const double sector = degrees / 60.0;
  const double second = chroma * (1.0 - std::fabs(std::fmod(sector, 2.0) - 1.0));
  double red = 0.0;
  double green = 0.0;
  double blue = 0.0;
  switch (degrees / 60) {
    case 0:
      red = chroma, green = second;
      break;
    case 1:
      red = second, green = chroma;
      break;
    case 2:
      green = chroma, blue = second;
      break;
    case 3:
      green = second, blue = chroma;
      break;
    case 4:
      red = second, blue = chroma;
      break;
    default:
      red = chroma, blue = second;
      break;
  }
  const double lift = value - chroma;
  const auto channel = [lift](double c) {
    return static_cast<std::uint32_t>(std::lround((c + lift) * 255.0));
  };
  return 0xFF000000u | channel(red) << 16 | channel(green) << 8 | channel(blue);
}

}  // namespace

std::uint32_t moleculeColor(int molecule) {
  if (molecule <= kMoleculeCount) return kMoleculeColors[static_cast<std::size_t>(molecule - 1)];
  const int picked = molecule - kMoleculeCount - 1;
  if (picked < static_cast<int>(kPickedColors.size())) {
    return kPickedColors[static_cast<std::size_t>(picked)];
  }
  // 83 is prime to 360, so the molecules' hues are all different; light and
  // dark alternate so that neighbours stand apart.
  return hueColor(molecule * 83 % 360, molecule % 2 == 0 ? 0.8 : 0.55);
}

}  // namespace nelvo
