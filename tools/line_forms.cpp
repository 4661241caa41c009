#include "line_forms.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace nelvo::generator {
namespace {

constexpr std::size_t kReducedTextLength = 44;
constexpr std::size_t kHeadLength = 38;     // positions 1-38, shared by reduced and full-width
constexpr std::size_t kTailPosition = 124;  // full-width positions 124-129: the record's tail

// Writes the count lowest decimal digits of value so that they end just before end.
void digits(char* end, std::uint64_t value, int count) {
  for (int i = 0; i < count; ++i) {
    *--end = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

// Writes value right-aligned in width characters, like printf's "%Wd" for a
// value that fits.
void integer(char* out, int width, std::uint64_t value) {
  char* p = out + width;
  do {
    *--p = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (p != out) *--p = ' ';
}

// Writes units / 10^decimals right-aligned in width characters, like printf's
// "%W.Df" for a value that fits.
template <int decimals>
void fixed(char* out, int width, std::uint64_t units) {
  std::uint64_t scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  char* end = out + width;
  digits(end, units % scale, decimals);
  end[-decimals - 1] = '.';
  integer(out, width - decimals - 1, units / scale);
}

// Writes value as " d.dddE+dd" (10 characters), clamped to 1.000E-99 ..
// 9.999E+99 (NaN as the lower end). Built from digits, not printf, so no locale
// can change it.
void scientific(char* out, double value) {
  if (!(value >= 1e-99)) value = 1e-99;
  if (!(value <= 9.999e99)) value = 9.999e99;
  int exponent = static_cast<int>(std::floor(std::log10(value)));
  auto mantissa = static_cast<std::int64_t>(std::llround(value * std::pow(10.0, 3 - exponent)));
  if (mantissa >= 10000) {
    mantissa = (mantissa + 5) / 10;
    ++exponent;
  }
  out[0] = ' ';
  out[1] = static_cast<char>('0' + mantissa / 1000);
  out[2] = '.';
  digits(out + 6, static_cast<std::uint64_t>(mantissa % 1000), 3);
  out[6] = 'E';
  out[7] = exponent < 0 ? '-' : '+';
  digits(out + 10, static_cast<std::uint64_t>(exponent < 0 ? -exponent : exponent), 2);
}

// Positions 1-38 of a reduced record and of a full-width line.
void writeHead(char* out, const SyntheticLine& line) {
  fixed<6>(out, 12, line.wavenumberMicro);
  std::memcpy(out + 12, " 0.", 3);
  digits(out + 19, line.mantissa, 4);
  std::memcpy(out + 19, "E-", 2);
  digits(out + 23, line.exponent, 2);
  std::memcpy(out + 23, " .0", 3);
  digits(out + 29, line.halfWidth, 3);
  fixed<4>(out + 29, 9, line.energyUnits);
}

// The record's last six characters: five spaces and the molecule digit.
void writeTail(char* out, const SyntheticLine& line) {
  std::memcpy(out, "     ", 5);
  out[5] = static_cast<char>('0' + line.molecule);
}

// " 0.dd" and "-.00dddd": temperature exponent and pressure shift.
void writeExponentAndShift(char* out, const SyntheticLine& line) {
  std::memcpy(out, " 0.", 3);
  digits(out + 5, static_cast<std::uint64_t>(line.temperatureExponent), 2);
  std::memcpy(out + 5, "-.00", 4);
  digits(out + 13, static_cast<std::uint64_t>(line.shiftMicro), 4);
}

// Fifteen characters: ten spaces and the three vibrational quanta "v v v".
void writeVibration(char* out, const std::array<int, 3>& quanta) {
  std::memcpy(out, "          0 0 0", 15);
  for (std::size_t i = 0; i < 3; ++i) out[10 + 2 * i] = static_cast<char>('0' + quanta[i]);
}

// Fifteen characters: J, Ka, Kc as "%3d%3d%3d" and six spaces.
void writeRotation(char* out, const std::array<int, 3>& quanta) {
  std::memset(out, ' ', 15);
  for (std::size_t i = 0; i < 3; ++i)
    integer(out + 3 * i, 3, static_cast<std::uint64_t>(quanta[i]));
}

// Sixty characters of quantum numbers: upper and lower vibration, upper and
// lower rotation.
void writeQuanta(char* out, const SyntheticLine& line) {
  writeVibration(out, line.upperVibration);
  writeVibration(out + 15, line.lowerVibration);
  writeRotation(out + 30, line.upperRotation);
  writeRotation(out + 45, line.lowerRotation);
}

void writeWeight(char* out, int weight) {
  fixed<1>(out, 7, 10 * static_cast<std::uint64_t>(weight));
}

void writeReduced(char* out, const SyntheticLine& line) {
  writeHead(out, line);
  writeTail(out + kHeadLength, line);
}

void writeFullWidth(char* out, const SyntheticLine& line) {
  writeHead(out, line);
  char* p = out + kHeadLength;  // position 39
  writeExponentAndShift(p, line);
  writeQuanta(p + 13, line);
  std::memcpy(p + 73, "465554 5 8 2", 12);  // error codes and references
  writeTail(out + kTailPosition - 1, line);
  p = out + kTailPosition + 5;  // position 130
  std::memset(p, ' ', 31);
  writeWeight(p + 1, line.upperWeight);
  writeWeight(p + 8, line.lowerWeight);
}

void writeCatalogue(char* out, const SyntheticLine& line) {
  integer(out, 2, static_cast<std::uint64_t>(line.molecule));
  out[2] = static_cast<char>('0' + line.isotopologue);
  fixed<6>(out + 3, 12, line.wavenumberMicro);
  // 0.mmmm E-x written as m.mmm E-(x+1): the same decimal value.
  out[15] = ' ';
  out[16] = static_cast<char>('0' + line.mantissa / 1000);
  out[17] = '.';
  digits(out + 21, line.mantissa % 1000, 3);
  std::memcpy(out + 21, "E-", 2);
  digits(out + 25, line.exponent + 1, 2);
  scientific(out + 25, line.einsteinA);
  std::memcpy(out + 35, ".0", 2);
  digits(out + 40, line.halfWidth, 3);
  std::memcpy(out + 40, "0.", 2);
  digits(out + 45, static_cast<std::uint64_t>(line.selfWidth), 3);
  fixed<4>(out + 45, 10, line.energyUnits);
  std::memcpy(out + 55, "0.", 2);
  digits(out + 59, static_cast<std::uint64_t>(line.temperatureExponent), 2);
  std::memcpy(out + 59, "-.00", 4);
  digits(out + 67, static_cast<std::uint64_t>(line.shiftMicro), 4);
  writeQuanta(out + 67, line);
  std::memcpy(out + 127, "465554 5 8 2 5 8 2 ", 19);  // error codes, references, flag
  writeWeight(out + 146, line.upperWeight);
  writeWeight(out + 153, line.lowerWeight);
}

bool endsWithCrLf(LineForm form, LineEnd end) noexcept {
  if (end == LineEnd::FormDefault) return form != LineForm::Catalogue;
  return end == LineEnd::CrLf;
}

}  // namespace

std::size_t textLength(LineForm form) noexcept {
  return form == LineForm::Reduced ? kReducedTextLength : kFullWidthLength;
}

std::size_t lineBytes(LineForm form, LineEnd end) noexcept {
  return textLength(form) + (endsWithCrLf(form, end) ? 2 : 1);
}

void writeLine(LineForm form, LineEnd end, const SyntheticLine& line, char* out) {
  switch (form) {
    case LineForm::Reduced:
      writeReduced(out, line);
      break;
    case LineForm::Full:
      writeFullWidth(out, line);
      break;
    case LineForm::Catalogue:
      writeCatalogue(out, line);
      break;
  }
  char* lineEnd = out + textLength(form);
  if (endsWithCrLf(form, end)) {
    std::memcpy(lineEnd, "\r\n", 2);
  } else {
    *lineEnd = '\n';
  }
}

}  // namespace nelvo::generator
