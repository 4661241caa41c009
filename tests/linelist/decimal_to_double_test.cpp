#include "linelist/decimal_to_double.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>

namespace nelvo {
namespace {

std::uint64_t bitsOf(double value) {
  return std::bit_cast<std::uint64_t>(value);
}

// The correctly rounded value by the standard library.
double reference(std::uint64_t significand, int exponent) {
  const std::string text = std::to_string(significand) + "e" + std::to_string(exponent);
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

using Conversion = bool (*)(std::uint64_t, int, double&) noexcept;

struct Method {
  const char* name;
  Conversion convert;
};

const Method kMethods[] = {{"decimalToDouble", decimalToDouble},
                           {"decimalToDoubleByProduct", decimalToDoubleByProduct}};

// Either the correctly rounded value or "undecided"; counts the undecided.
void expectExactOrUndecided(const Method& method, std::uint64_t significand, int exponent,
                            int& undecided) {
  double value = -1.0;
  if (!method.convert(significand, exponent, value)) {
    EXPECT_EQ(value, -1.0) << "value changed though undecided";
    ++undecided;
    return;
  }
  ASSERT_EQ(bitsOf(value), bitsOf(reference(significand, exponent)))
      << method.name << " " << significand << "e" << exponent;
}

TEST(DecimalToDouble, IsCorrectlyRoundedOverTheWholeTable) {
  for (const Method& method : kMethods) {
    std::mt19937_64 random(2015);
    int undecided = 0;
    constexpr int kCases = 1'000'000;
    for (int i = 0; i < kCases; ++i) {
      // Significands of every length, exponents over the whole table.
      const std::uint64_t significand = random() >> (random() % 64);
      const int exponent = static_cast<int>(random() % 401) - 200;
      expectExactOrUndecided(method, significand, exponent, undecided);
      if (HasFatalFailure()) return;
    }
    EXPECT_LT(undecided, kCases / 1000) << method.name;
  }
}

// The scans' shapes: up to 16 digits with negative exponents, the intensity's
// 0.dddd E-dd read as a significand with trailing zeros.
TEST(DecimalToDouble, IsCorrectlyRoundedForLineListFields) {
  for (const Method& method : kMethods) {
    std::mt19937_64 random(46);
    int undecided = 0;
    for (int i = 0; i < 1'000'000; ++i) {
      const std::uint64_t digits = random() % 10'000'000'000'000'000;
      const int exponent = -static_cast<int>(random() % 50);
      expectExactOrUndecided(method, digits, exponent, undecided);
      expectExactOrUndecided(method, (1000 + random() % 9000) * 10000, exponent, undecided);
      if (HasFatalFailure()) return;
    }
    EXPECT_EQ(undecided, 0) << method.name;
  }
}

// Values exactly halfway between two doubles round to the even one; these come
// only with exponents >= 0 (odd part of significand * 5^e with 54 bits).
TEST(DecimalToDouble, RoundsExactTiesToEven) {
  std::mt19937_64 random(54);
  for (const Method& method : kMethods) {
    int undecided = 0;
    int ties = 0;
    for (int exponent = 0; exponent <= 22; ++exponent) {
      std::uint64_t power = 1;
      for (int i = 0; i < exponent; ++i) power *= 5;
      for (int i = 0; i < 2000; ++i) {
        // An odd multiple of 5^e in [2^53, 2^54) with a set lowest bit is a tie.
        const std::uint64_t low = ((std::uint64_t{1} << 53) + power - 1) / power;
        const std::uint64_t high = ((std::uint64_t{1} << 54) - 1) / power;
        if (low > high) break;
        const std::uint64_t odd = (low + random() % (high - low + 1)) | 1;
        if (odd > high) continue;
        ++ties;
        expectExactOrUndecided(method, odd, exponent, undecided);
        // The same value with the significand scaled up and the exponent down.
        if (exponent > 0) expectExactOrUndecided(method, odd * 10, exponent - 1, undecided);
        if (HasFatalFailure()) return;
      }
    }
    EXPECT_GT(ties, 10000);
    EXPECT_EQ(undecided, 0) << method.name;
  }
}

TEST(DecimalToDouble, HandlesZeroAndTheTableEdges) {
  for (const Method& method : kMethods) {
    SCOPED_TRACE(method.name);
    double value = -1.0;
    ASSERT_TRUE(method.convert(0, 150, value));
    EXPECT_EQ(bitsOf(value), bitsOf(0.0));

    int undecided = 0;
    for (const int exponent : {-200, -199, -23, -22, 22, 23, 55, 56, 199, 200}) {
      for (const std::uint64_t significand :
           {std::uint64_t{1}, std::uint64_t{9}, std::uint64_t{1} << 53,
            (std::uint64_t{1} << 53) + 1, ~std::uint64_t{0}}) {
        expectExactOrUndecided(method, significand, exponent, undecided);
      }
    }
    EXPECT_EQ(undecided, 0);

    value = -1.0;
    EXPECT_FALSE(method.convert(1, 201, value));
    EXPECT_FALSE(method.convert(1, -201, value));
    EXPECT_EQ(value, -1.0);
  }
}

}  // namespace
}  // namespace nelvo
