/*
 * Flattens a path into a polyline and walks it by distance. Build fills samples_ and, in step with
 * it, cumulative_, whose values never decrease for finite points. At and Direction turn a fraction
 * into a distance, let SegmentAt find the piece by binary search, and work within that piece. Each
 * Build replaces the earlier path entirely.
 */
#include "platform/tween/PathCurve.h"

#include <algorithm>

namespace tween {

namespace {

// Uniform Catmull-Rom between p1 and p2.
engine::Vec3 CatmullRom(const engine::Vec3& p0, const engine::Vec3& p1, const engine::Vec3& p2,
                        const engine::Vec3& p3, float t) {
    // The weights reduce to p1 at t = 0 and p2 at t = 1, so the curve passes through the points
    // themselves.
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.f * p1) + (-p0 + p2) * t + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * t2 +
                   (-p0 + 3.f * p1 - 3.f * p2 + p3) * t3);
}

}  // namespace

void PathCurve::Build(std::span<const engine::Vec3> points, PathShape shape, int resolution) {
    points_.assign(points.begin(), points.end());
    samples_.clear();
    cumulative_.clear();
    sampleOfPoint_.clear();
    // Must come before the reserve below, where size() - 1 would wrap round for an empty list.
    if (points_.empty()) return;
    const int pieces = shape == PathShape::Curved ? std::max(1, resolution) : 1;
    // Four points at resolution 8 give 3 * 8 + 1 = 25 samples.
    samples_.reserve((points_.size() - 1) * pieces + 1);
    const size_t n = points_.size();
    for (size_t i = 0; i < n; ++i) {
        sampleOfPoint_.push_back(samples_.size());
        samples_.push_back(points_[i]);
        if (i + 1 == n || pieces == 1) continue;
        // The ends are mirrored so the curve starts and ends heading at its neighbours.
        const engine::Vec3& p1 = points_[i];
        const engine::Vec3& p2 = points_[i + 1];
        const engine::Vec3 p0 = i > 0 ? points_[i - 1] : 2.f * p1 - p2;
        const engine::Vec3 p3 = i + 2 < n ? points_[i + 2] : 2.f * p2 - p1;
        // Starts at 1 because the point itself is already stored, and stops short of `pieces`
        // because the next pass stores that end.
        for (int k = 1; k < pieces; ++k)
            samples_.push_back(
                CatmullRom(p0, p1, p2, p3, static_cast<float>(k) / static_cast<float>(pieces)));
    }
    cumulative_.resize(samples_.size());
    cumulative_[0] = 0.f;
    for (size_t i = 1; i < samples_.size(); ++i)
        cumulative_[i] = cumulative_[i - 1] + glm::length(samples_[i] - samples_[i - 1]);
}

size_t PathCurve::SegmentAt(float distance) const {
    // Last sample at or before `distance`, kept below the final sample so [i, i + 1] is a segment.
    auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), distance);
    // For distances {0, 2, 5}, a distance of 2 gives segment 1, and 5 gives index 2, which is
    // lowered to 1. Callers make sure there are at least two samples, or size() - 2 would wrap.
    size_t i = it == cumulative_.begin() ? 0 : static_cast<size_t>(it - cumulative_.begin()) - 1;
    return std::min(i, samples_.size() - 2);
}

engine::Vec3 PathCurve::At(float fraction) const {
    if (samples_.empty()) return engine::Vec3(0.f);
    if (samples_.size() == 1 || fraction >= 1.f) return samples_.back();
    // Written as a negation so that NaN also lands on the first point.
    if (!(fraction > 0.f)) return samples_.front();
    const float total = Length();
    if (total <= 0.f) return samples_.back();
    const float d = fraction * total;
    const size_t i = SegmentAt(d);
    const float len = cumulative_[i + 1] - cumulative_[i];
    if (len <= 0.f) return samples_[i + 1];
    // For distances {0, 2, 5} and a fraction of 0.6, d is 3, the piece starts at 2 with length 3,
    // and u is one third.
    const float u = std::clamp((d - cumulative_[i]) / len, 0.f, 1.f);
    return samples_[i] + (samples_[i + 1] - samples_[i]) * u;
}

engine::Vec3 PathCurve::Direction(float fraction) const {
    if (samples_.size() < 2 || Length() <= 0.f) return engine::Vec3(0.f);
    const float d = std::clamp(fraction, 0.f, 1.f) * Length();
    size_t i = SegmentAt(d);
    // A zero-length piece (a repeated point) has no direction: look ahead, then behind.
    size_t j = i;
    while (j + 1 < samples_.size() && cumulative_[j + 1] - cumulative_[j] <= 0.f) ++j;
    // Only empty pieces lay ahead, as when the last point is repeated, so the last piece with
    // length before them gives the direction.
    if (j + 1 >= samples_.size()) {
        j = i;
        while (j > 0 && cumulative_[j + 1] - cumulative_[j] <= 0.f) --j;
    }
    const engine::Vec3 v = samples_[j + 1] - samples_[j];
    const float len = glm::length(v);
    return len > 0.f ? v / len : engine::Vec3(0.f);
}

float PathCurve::FractionAtPoint(size_t i) const {
    // Without a usable length or index, the last point and anything past it count as 1, earlier
    // points as 0.
    if (i >= sampleOfPoint_.size() || Length() <= 0.f) return i + 1 >= sampleOfPoint_.size() ? 1.f : 0.f;
    return cumulative_[sampleOfPoint_[i]] / Length();
}

}  // namespace tween
