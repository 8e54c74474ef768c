#pragma once
// A path through a list of points, walked by the fraction of its length: At(0) is the first point,
// At(1) exactly the last, and equal steps of the fraction cover equal distances.
#include <cstddef>
#include <span>
#include <vector>

#include "platform/engine/Math.h"

namespace tween {

enum class PathShape : unsigned char {
    Linear,  // straight segments from point to point
    Curved,  // a smooth curve through every point (Catmull-Rom)
};

class PathCurve {
public:
    /// `resolution` is the number of pieces each segment of a curved path is sampled into (at least
    /// 1); straight segments are exact whatever the resolution.
    void Build(std::span<const engine::Vec3> points, PathShape shape, int resolution);

    engine::Vec3 At(float fraction) const;
    /// Unit direction of travel at this fraction; zero for a path without length.
    engine::Vec3 Direction(float fraction) const;
    float Length() const { return cumulative_.empty() ? 0.f : cumulative_.back(); }
    /// Fraction of the length at which the path passes point `i`.
    float FractionAtPoint(size_t i) const;
    const std::vector<engine::Vec3>& points() const { return points_; }

private:
    size_t SegmentAt(float distance) const;

    std::vector<engine::Vec3> points_;
    std::vector<engine::Vec3> samples_;  // the polyline that is walked
    std::vector<float> cumulative_;      // distance from the start to each sample
    std::vector<size_t> sampleOfPoint_;  // index in samples_ of each input point
};

}  // namespace tween
