#pragma once

namespace nelvo {

// Whether this process may run on more than one processor (its affinity, as
// `taskset` sets it): a second thread only helps then.
bool severalProcessors() noexcept;

}  // namespace nelvo
