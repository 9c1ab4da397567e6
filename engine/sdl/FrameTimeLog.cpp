/*
 * Recording only appends to plain lists; each figure is worked out on reading, from a copy, so
 * asking for one never reorders the samples.
 */
#include "engine/sdl/FrameTimeLog.h"

#include <algorithm>
#include <cmath>

#include <spdlog/fmt/fmt.h>

namespace eng {

void FrameTimeLog::Record(double ms) {
    if (std::isfinite(ms) && ms >= 0) samples_.push_back(ms);
}

namespace {

// Takes its own copy because nth_element reorders it; the input need not be sorted. Rank counts
// from 1: four samples at p = 0.5 give rank 2, index 1, the lower middle value, never an average.
double NearestRank(std::vector<double> sorted, double p) {
    if (sorted.empty()) return 0;
    p = std::clamp(p, 0.0, 1.0);
    size_t rank = static_cast<size_t>(std::ceil(p * static_cast<double>(sorted.size())));
    // p = 0 gives rank 0, where subtracting 1 would wrap around; it yields the smallest sample
    // instead.
    size_t index = rank == 0 ? 0 : rank - 1;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(index), sorted.end());
    return sorted[index];
}

}  // namespace

double FrameTimeLog::Percentile(double p) const { return NearestRank(samples_, p); }

void FrameTimeLog::RecordDraws(int drawCalls, int textureSwitches) {
    // One bad value drops both, so the two lists stay equally long.
    if (drawCalls < 0 || textureSwitches < 0) return;
    drawCalls_.push_back(drawCalls);
    switches_.push_back(textureSwitches);
}

double FrameTimeLog::MedianDrawCalls() const { return NearestRank(drawCalls_, 0.5); }
double FrameTimeLog::MedianTextureSwitches() const { return NearestRank(switches_, 0.5); }

std::string FrameTimeLog::Summary() const {
    std::string s = fmt::format("{} frames, median {:.2f} ms, 99th percentile {:.2f} ms", Count(), Median(),
                                Percentile(0.99));
    if (!drawCalls_.empty())
        s += fmt::format(
            ", draw calls per frame median {:.0f} (max {:.0f}), texture switches median {:.0f} (max {:.0f})",
            MedianDrawCalls(), NearestRank(drawCalls_, 1), MedianTextureSwitches(), NearestRank(switches_, 1));
    return s;
}

}  // namespace eng
