#pragma once

#include <string_view>

// Numbers as the catalogues' Fortran formats write them.
namespace nelvo {

// Reads field, a number in one of the forms Fortran writes (F, E and D
// formats): spaces, an optional sign, digits with an optional '.', an optional
// exponent, spaces. The exponent is 'E' or 'e' (and 'D' or 'd' when
// dExponents) with an optional sign and digits, or a sign and digits alone: an
// E10.3 field whose exponent needs three digits drops its letter, so
// "2.700-164" is 2.700E-164. At least one digit must come before the
// exponent; a blank field is no number. The value is the double nearest to
// the decimal (a value too small for a double reads as 0). Returns false,
// leaving value alone, for any other text or a value too large for a double.
bool readFortranNumber(std::string_view field, bool dExponents, double& value) noexcept;

// Reads field, an integer right- or left-aligned among spaces ("  6", " 12");
// false for any other text, a blank one included.
bool readFortranInteger(std::string_view field, int& value) noexcept;

}  // namespace nelvo
