#pragma once

// What a build of the scans for processors with 256-bit integer instructions
// and fused multiply-add needs: NELVO_PAIRED_FIELD_READERS says whether the
// compiler makes such builds (1 on x86-64 with GCC or clang, else 0); the
// functions defined between NELVO_PAIRED_BUILD_BEGIN and
// NELVO_PAIRED_BUILD_END take the instruction set, the rest of the program
// stays portable, and the build is chosen at run time
// (pairedFieldReadersAvailable()).
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define NELVO_PAIRED_FIELD_READERS 1
// NELVO_WIDE_BUILD_BEGIN and NELVO_WIDE_BUILD_END do the same for processors
// with 512-bit instructions as well.
#if defined(__clang__)
#define NELVO_PAIRED_BUILD_BEGIN \
  _Pragma("clang attribute push(__attribute__((target(\"avx2,fma\"))), apply_to = function)")
// (_Pragma takes one string literal: the line is not to be split.)
// clang-format off
#define NELVO_WIDE_BUILD_BEGIN \
  _Pragma("clang attribute push(__attribute__((target(\"avx512f,avx512bw,avx2,fma\"))), apply_to = function)")
// clang-format on
#define NELVO_PAIRED_BUILD_END _Pragma("clang attribute pop")
#define NELVO_WIDE_BUILD_END _Pragma("clang attribute pop")
#else
#define NELVO_PAIRED_BUILD_BEGIN _Pragma("GCC push_options") _Pragma("GCC target(\"avx2,fma\")")
#define NELVO_WIDE_BUILD_BEGIN \
  _Pragma("GCC push_options") _Pragma("GCC target(\"avx512f,avx512bw,avx2,fma\")")
#define NELVO_PAIRED_BUILD_END _Pragma("GCC pop_options")
#define NELVO_WIDE_BUILD_END _Pragma("GCC pop_options")
#endif
#else
#define NELVO_PAIRED_FIELD_READERS 0
#endif
