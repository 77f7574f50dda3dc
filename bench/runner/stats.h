#pragma once

#include <vector>

namespace vortema::bench {

// The middle value (the mean of the two middle ones for an even count);
// 0 for no values.
double median(std::vector<double> values);

// The nearest-rank percentile, `p` in (0, 100]; 0 for no values.
double percentile(std::vector<double> values, double p);

} // namespace vortema::bench
