#include "engine/sdl/FrameTimeLog.h"

#include <algorithm>
#include <cmath>

#include <spdlog/fmt/fmt.h>

namespace eng {

void FrameTimeLog::Record(double ms) {
    if (std::isfinite(ms) && ms >= 0) samples_.push_back(ms);
}

double FrameTimeLog::Percentile(double p) const {
    if (samples_.empty()) return 0;
    std::vector<double> sorted = samples_;
    p = std::clamp(p, 0.0, 1.0);
    size_t rank = static_cast<size_t>(std::ceil(p * static_cast<double>(sorted.size())));
    size_t index = rank == 0 ? 0 : rank - 1;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(index), sorted.end());
    return sorted[index];
}

std::string FrameTimeLog::Summary() const {
    return fmt::format("{} frames, median {:.2f} ms, 99th percentile {:.2f} ms", Count(), Median(),
                       Percentile(0.99));
}

}  // namespace eng
