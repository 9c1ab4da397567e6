// Per-frame durations of a windowed run, for the frame-time figures written to the
// log at exit (median and 99th percentile), with the renderer's draw calls and
// texture switches of each frame (median and worst).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace eng {

class FrameTimeLog {
public:
    /// One frame's duration in milliseconds (negative or non-finite values are
    /// ignored: they come from a clock going wrong, not from a frame).
    void Record(double ms);
    size_t Count() const { return samples_.size(); }
    /// One frame's draw calls and texture switches (negative values are ignored).
    void RecordDraws(int drawCalls, int textureSwitches);
    /// Median draw calls and texture switches per frame; 0 with no frames recorded.
    double MedianDrawCalls() const;
    double MedianTextureSwitches() const;
    /// The p-quantile (0..1) by nearest rank; 0 with no samples.
    double Percentile(double p) const;
    double Median() const { return Percentile(0.5); }
    /// "N frames, median X ms, 99th percentile Y ms", followed, once draws were
    /// recorded, by ", draw calls per frame median C (max M), texture switches median
    /// S (max T)".
    std::string Summary() const;
    void Clear() {
        samples_.clear();
        drawCalls_.clear();
        switches_.clear();
    }

private:
    std::vector<double> samples_;
    std::vector<double> drawCalls_, switches_;
};

}  // namespace eng
