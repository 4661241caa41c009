#pragma once

#include <cstddef>

#include "catalogue_layout.h"
#include "fast_fields.h"

// Fast readers of the number fields a catalogue scan reads on every line or
// every taken line: the wavenumber, the intensity and the lower-state energy,
// at the columns of one catalogue form. Each reads its field in the shapes the
// catalogues write with the 16-byte readers of fast_fields.h and gives the
// value readFortranNumber gives for the same text, or returns false for any
// other shape; the caller then reads the field with readFortranNumber, which
// decides the value or the error. Off x86-64 they always return false.
namespace nelvo {

// Reads a fixed-point field of kFieldLength characters that ends just before
// fieldEnd in the shape: spaces, digits with at most one '.', spaces, at least
// one digit; leading spaces vary from line to line (E" from "   0.0000" to
// "10000.0000") without another layout to learn. The 16 bytes before fieldEnd
// must be readable.
template <int kFieldLength>
class FortranFixedPointReader {
 public:
  [[gnu::always_inline]] bool read(const char* fieldEnd, double& value) noexcept {
#if defined(__SSE2__) && defined(__x86_64__)
    // "  ." is no number in Fortran's forms, though its spaces read as zeros would be.
    const __m128i bytes = detail::load16(fieldEnd - 16);
    if ((static_cast<unsigned>(_mm_movemask_epi8(detail::classifyDigits(bytes))) & kField) == 0) {
      return false;
    }
#endif
    return reader_.read(fieldEnd, value);
  }

 private:
  static constexpr unsigned kField = 0xFFFFu & ~((1u << (16 - kFieldLength)) - 1);
  RightAlignedFieldReader<kFieldLength> reader_;
};

// The fast readers of one scan of a catalogue of form kForm (Columns160 or
// Columns252), for one run of lines on one thread: each remembers the layout
// of its field last read. line is a whole line with 16 readable bytes before it.
template <LineListForm kForm>
class CatalogueFieldReaders {
 public:
  static constexpr const CatalogueLayout& kLayout = catalogueLayout(kForm);

  [[gnu::always_inline]] bool wavenumber(const char* line, double& value) noexcept {
    return wavenumber_.read(line + kLayout.wavenumber.last, value);
  }
  [[gnu::always_inline]] bool intensity(const char* line, double& value) noexcept {
    return intensity_.read(line + kLayout.intensity.last, value);
  }
  [[gnu::always_inline]] bool energy(const char* line, double& value) noexcept {
    return energy_.read(line + kLayout.energy.last, value);
  }

 private:
  static constexpr ExponentForm kExponents =
      kLayout.dExponents ? ExponentForm::FortranWithD : ExponentForm::Fortran;

  FortranFixedPointReader<static_cast<int>(kLayout.wavenumber.width())> wavenumber_;
  ScientificFieldReader<static_cast<int>(kLayout.intensity.width()), kExponents> intensity_;
  FortranFixedPointReader<static_cast<int>(kLayout.energy.width())> energy_;
};

}  // namespace nelvo
