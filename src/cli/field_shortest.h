#pragma once

#include <cstddef>

namespace nelvo::cli {

// The bytes writeFieldShortest may read at a field, whatever its length.
inline constexpr std::size_t kFieldReadLength = 16;

// Writes the number a record's field holds, at out, as writeShortest writes the
// double read from it, straight from the field's digits; returns the end, or
// nullptr (having written nothing) where the field is not a decimal this
// takes, for the caller to write the double instead. The field is the first
// length (at most kFieldReadLength) of the kFieldReadLength bytes readable at
// field. Needs kShortestDoubleMaxLength bytes of room at out: it stores whole
// blocks of digits, and may leave bytes past the end it returns changed.
//
// It takes: spaces, an optional '-', digits with at most one '.', an optional
// exponent ('E' or 'e', an optional sign, one to three digits), spaces. With at
// most 15 significant digits such a decimal is the only one of so few digits
// that reads back to the double nearest to it, so its digits, without leading
// and trailing zeros, are the shortest. It leaves to the caller zero, more
// digits, numbers from 10^15 up or below 10^-300, and an exponent with a point
// among the digits ("1.5E+02").
char* writeFieldShortest(const char* field, std::size_t length, char* out) noexcept;

}  // namespace nelvo::cli
