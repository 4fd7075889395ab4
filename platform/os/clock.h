// The high-resolution clock.
#pragma once

namespace os {

// Seconds from an arbitrary start, from the performance counter; from the
// millisecond clock where the machine has no counter.
double clockSeconds();

} // namespace os
