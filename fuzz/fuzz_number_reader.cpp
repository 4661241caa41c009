// Fuzzes the number text readers and writer on arbitrary bytes.
//
// Float reading is checked against a reference: a plain grammar checker decides
// acceptance, and the C library's correctly rounded strtod (in the "C" locale
// this process never leaves) gives the exact value of an accepted text, after
// the text is rewritten into a form strtod reads the same way. Overflow must
// fail; underflow reads as zero or a subnormal with the text's sign.
// writeFloat is checked on every value read and on the input's first eight
// bytes taken as a double: its text keeps the documented form, rereads within
// 15-digit rounding and writes back to the same text.
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "linelist/errors.h"
#include "linelist/escaped_text.h"
#include "linelist/number_text.h"

namespace {

using nelvo::fuzz::require;

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view digitsAt(std::string_view text, std::size_t& i) {
  const std::size_t first = i;
  while (i < text.size() && isDigit(text[i])) ++i;
  return text.substr(first, i - first);
}

// spaces* [+|-] digit* ['.' digit*] [(E|e) [+|-] digit*] spaces*, spaces being
// code 32 only; not empty or spaces only, and no sign at the very end. On
// acceptance, plain is the same number as "[-]D.D[eXN]" for strtod.
bool referenceGrammar(std::string_view text, std::string& plain) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i == text.size()) return false;

  bool negative = false;
  if (text[i] == '+' || text[i] == '-') {
    negative = text[i] == '-';
    if (++i == text.size()) return false;
  }
  const std::string_view integer = digitsAt(text, i);
  std::string_view fraction;
  if (i < text.size() && text[i] == '.') fraction = digitsAt(text, ++i);

  char exponentSign = '+';
  std::string_view exponent;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      exponentSign = text[i];
      if (++i == text.size()) return false;
    }
    exponent = digitsAt(text, i);
  }
  while (i < text.size() && text[i] == ' ') ++i;
  if (i != text.size()) return false;

  plain.assign(negative ? 1 : 0, '-');
  plain += integer.empty() ? "0" : integer;
  plain += '.';
  plain += fraction.empty() ? "0" : fraction;
  if (!exponent.empty()) {
    plain += 'e';
    plain += exponentSign;
    plain += exponent;
  }
  return true;
}

// A conversion error's text: the offending text quoted as escapedText writes
// it, which must leave no control byte (below 0x20, 0x7F) in the message.
std::string conversionMessage(std::string_view text, const char* tail) {
  const std::string quoted = nelvo::quotedText(text);
  for (const char c : quoted) {
    const auto byte = static_cast<unsigned char>(c);
    require(byte >= 0x20 && byte != 0x7f, "a control byte is quoted raw");
  }
  return quoted + " " + tail;
}

bool sameDouble(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The exact, correctly rounded value of an accepted text; false on overflow.
bool referenceValue(const std::string& plain, double& value) {
  errno = 0;
  value = std::strtod(plain.c_str(), nullptr);
  return !(errno == ERANGE && std::isinf(value));
}

// writeFloat's form: "0", or [-] followed by fixed digits "D[.D]" / "0.000D",
// or "d[.ddd]E[-]x"; at most 15 significant digits, no trailing fraction zeros,
// no '+' and no leading exponent zeros; fixed exactly when the decimal exponent
// of the leading digit is -4..14.
void checkWrittenForm(std::string_view text) {
  if (text == "0") return;
  std::size_t i = text.size() > 0 && text[0] == '-' ? 1 : 0;
  const std::string_view integer = digitsAt(text, i);
  require(!integer.empty(), "writeFloat: no integer digits");
  require(integer.size() == 1 || integer[0] != '0', "writeFloat: leading zero");
  std::string_view fraction;
  if (i < text.size() && text[i] == '.') {
    fraction = digitsAt(text, ++i);
    require(!fraction.empty() && fraction.back() != '0', "writeFloat: fraction form");
  }

  std::size_t leadingZeros = 0;  // of the significant digits, in "0.000ddd"
  if (integer == "0") {
    while (leadingZeros < fraction.size() && fraction[leadingZeros] == '0') ++leadingZeros;
    require(leadingZeros < fraction.size(), "writeFloat: zero written as digits");
  }
  const std::size_t significant =
      integer == "0" ? fraction.size() - leadingZeros : integer.size() + fraction.size();
  require(significant <= 15, "writeFloat: more than 15 significant digits");

  if (i == text.size()) {
    const long exponent = integer == "0" ? -static_cast<long>(leadingZeros) - 1
                                         : static_cast<long>(integer.size()) - 1;
    require(exponent >= -4 && exponent <= 14, "writeFloat: fixed form out of its range");
    return;
  }
  require(text[i] == 'E' && integer.size() == 1 && integer[0] != '0',
          "writeFloat: scientific form");
  ++i;
  const bool negative = i < text.size() && text[i] == '-';
  if (negative) ++i;
  const std::string_view exponent = digitsAt(text, i);
  require(i == text.size() && !exponent.empty() && exponent.size() <= 3 && exponent[0] != '0',
          "writeFloat: exponent form");
  const long value = std::strtol(std::string(exponent).c_str(), nullptr, 10);
  require(negative ? value > 4 : value > 14, "writeFloat: scientific form for a fixed value");
}

void checkWriteFloat(double value) {
  const std::string text = nelvo::writeFloat(value);
  if (std::isnan(value)) return require(text == "NAN", "writeFloat: NaN");
  if (std::isinf(value)) return require(text == (value < 0 ? "-INF" : "INF"), "writeFloat: inf");
  checkWrittenForm(text);

  std::string plain;
  require(referenceGrammar(text, plain), "writeFloat: text outside the number grammar");
  double reread = 0;
  if (!nelvo::tryReadFloat(text, reread)) {
    // Only the largest doubles round up past the largest double at 15 digits.
    require(std::fabs(value) > 1.797693134862315e308, "writeFloat: text does not reread");
    return;
  }
  // Half a unit in the 15th digit, plus the rounding of that decimal to a double.
  const double tolerance = 5e-15 * std::fabs(value) +
                           std::fabs(reread - std::nextafter(reread, 0.0)) +
                           std::numeric_limits<double>::denorm_min();
  require(std::fabs(reread - value) <= tolerance, "writeFloat: reread beyond 15-digit rounding");
  require(nelvo::writeFloat(reread) == text, "writeFloat: reread value writes another text");
}

void checkFloatReading(std::string_view text) {
  double tried = 0;
  const bool accepted = nelvo::tryReadFloat(text, tried);

  bool thrown = false;
  double read = 0;
  try {
    read = nelvo::readFloat(text);
  } catch (const nelvo::ConversionError& error) {
    thrown = true;
    require(error.what() == conversionMessage(text, "is not a valid floating point value"),
            "readFloat: error text");
  }
  require(accepted != thrown, "tryReadFloat and readFloat disagree on acceptance");
  if (accepted) require(sameDouble(tried, read), "tryReadFloat and readFloat disagree on value");

  std::string plain;
  if (!referenceGrammar(text, plain)) {
    require(!accepted, "accepted a text outside the grammar");
    return;
  }
  double expected = 0;
  if (!referenceValue(plain, expected)) {
    require(!accepted, "accepted a value too large for a double");
    return;
  }
  require(accepted, "rejected a text of the grammar with a finite value");
  require(sameDouble(tried, expected), "value differs from the correctly rounded one");
  checkWriteFloat(tried);
}

// An optional sign and at least one decimal digit, nothing else, within int32.
bool referenceInteger(std::string_view text, int& value) {
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) ++i;
  if (i == text.size()) return false;
  std::int64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    if (!isDigit(text[i])) return false;
    magnitude = std::min<std::int64_t>(magnitude * 10 + (text[i] - '0'), std::int64_t{1} << 40);
  }
  const std::int64_t result = negative ? -magnitude : magnitude;
  if (result < std::numeric_limits<int>::min() || result > std::numeric_limits<int>::max()) {
    return false;
  }
  value = static_cast<int>(result);
  return true;
}

void checkIntegerReading(std::string_view text) {
  int tried = 0;
  const bool accepted = nelvo::tryReadInteger(text, tried);
  int expected = 0;
  require(accepted == referenceInteger(text, expected), "tryReadInteger: acceptance");
  if (accepted) require(tried == expected, "tryReadInteger: value");
  try {
    const int read = nelvo::readInteger(text);
    require(accepted && read == tried, "readInteger accepted what tryReadInteger rejected");
  } catch (const nelvo::ConversionError& error) {
    require(!accepted, "readInteger rejected what tryReadInteger accepted");
    require(error.what() == conversionMessage(text, "is not a valid integer value"),
            "readInteger: error text");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  checkFloatReading(text);
  checkIntegerReading(text);
  if (size >= sizeof(double)) {
    double bits = 0;
    std::memcpy(&bits, data, sizeof bits);
    checkWriteFloat(bits);
  }
  return 0;
}
