#pragma once

// Number texts to put into a catalogue line's fields: the catalogues' usual
// shapes and odd ones that the scan's fast readers must hand to the general
// reader or read to the same bits.
#include <string>
#include <vector>

namespace nelvo::testing {

inline const std::vector<std::string> kCatalogueFieldTexts = {
    "2041.288360", "   0.000001",  "99999.999999", "1.571E-21", "1.571e-21", "2.700-164",
    "2.700+100",   "1.234D-20",    "1.234d-20",    "9.999E+99", "1.000-307", "4.940-324",
    "1.0E-400",    "1.0-400",      "1.0+400",      "1.0E+308",  "1.0E+309",  "1059.8353",
    "0.0000",      "0.",           ".5",           ".",         "  .  ",     "-.002100",
    "-1059.8353",  "+1.5",         "-1.5E-3",      "1.5E",      "1.5-",      "1.5E-",
    "1.5E-3 ",     "1.5 ",         "1 5",          "1.2.3",     "1,5",       "1.5E-3x",
    "\t1.5",       "1.5E-3-2",     "1-5-3",        "E-5",       "-",         "",
    "7",           "123456789012", "0.0-0",        "1.5e+05",   "5.-10",     "1.5E0003",
};

}  // namespace nelvo::testing
