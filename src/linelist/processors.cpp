/*
 * Counts the processors in this process's affinity mask, and assumes several when the mask cannot
 * be read.
 */
#include "processors.h"

#include <sched.h>

namespace nelvo {

bool severalProcessors() noexcept {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return true;
  return CPU_COUNT(&allowed) > 1;
}

}  // namespace nelvo
