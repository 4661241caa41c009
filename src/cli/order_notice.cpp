/*
 * Prints the order notice at most once per process, flushing standard output first so earlier rows
 * precede it.
 */
#include "order_notice.h"

#include <cstdio>

#include "linelist/line_list.h"

namespace nelvo::cli {

void tellLinesOutOfOrder(std::int64_t afterLine) {
  static bool told = false;
  if (afterLine <= 0 || told) return;
  told = true;
  std::fflush(stdout);
  std::fprintf(stderr, "nelvo: %s\n", outOfOrderNotice(afterLine).c_str());
}

}  // namespace nelvo::cli
