// Per-frame durations of a windowed run, for the frame-time figures written to the
// log at exit (median and 99th percentile).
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
    /// The p-quantile (0..1) by nearest rank; 0 with no samples.
    double Percentile(double p) const;
    double Median() const { return Percentile(0.5); }
    /// "N frames, median X ms, 99th percentile Y ms".
    std::string Summary() const;
    void Clear() { samples_.clear(); }

private:
    std::vector<double> samples_;
};

}  // namespace eng
