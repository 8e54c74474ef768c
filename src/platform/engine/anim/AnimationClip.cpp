/*
 * Stores keyframe tracks and timed events, and turns a running time into poses and event calls.
 * The building methods keep key times and events in ascending order, which the binary search in
 * Find and the ordered walk in FireEvents rely on. A player maps its running time with LocalTime,
 * passes the result to Sample for the pose, and gives FireEvents the unwrapped times so that
 * passes over the end are noticed. Sample resolves child paths through Bind and reuses them from
 * the caller's ClipBinding, so the clip itself holds no per-object state and can be shared.
 */
#include "platform/engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/NamedOps.h"

namespace engine {

namespace {

// The sort is stable, so keys with equal times keep their given order; two such keys make a sudden
// jump, and their order decides its direction.
template <class Key>
void SortKeys(std::vector<Key>& keys, const std::string& clip, const std::string& path) {
    auto byTime = [](const Key& a, const Key& b) { return a.time < b.time; };
    if (std::is_sorted(keys.begin(), keys.end(), byTime)) return;
    LogWarning("animation clip '" + clip + "': keys of '" + (path.empty() ? std::string("(self)") : path) +
               "' are out of time order; sorting them");
    std::stable_sort(keys.begin(), keys.end(), byTime);
}

// Segment and blend factor of a clip time within ascending key times.
struct Segment {
    size_t a, b;
    float u;
};

// Finds the first key later than t and blends from the one before it. Keys at 0, 1 and 3 with t =
// 1.5 give keys 1 and 2 with u = 0.5 / 2 = 0.25, which Smooth turns into 0.15625. Before the first
// key or from the last one on, both indices name the same key, so its value is held. Callers must
// rule out an empty track, as index 0 is returned for it too.
Segment Find(const std::vector<float>& times, float t, KeyInterpolation interp) {
    const size_t n = times.size();
    const size_t i = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin());
    if (i == 0) return {0, 0, 0.f};
    if (i >= n) return {n - 1, n - 1, 0.f};
    const float span = times[i] - times[i - 1];
    float u = span > 0 ? (t - times[i - 1]) / span : 1.f;
    // With u at 0 the blend yields the earlier key unchanged until the next key's time is reached.
    if (interp == KeyInterpolation::Constant) u = 0;
    if (interp == KeyInterpolation::Smooth) u = u * u * (3 - 2 * u);
    return {i - 1, i, u};
}

}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::Create(std::string name, float length, WrapMode wrap) {
    return std::make_shared<AnimationClip>(std::move(name), length, wrap);
}

AnimationClip::AnimationClip(std::string n, float length, WrapMode wrap) : name(std::move(n)), wrapMode(wrap) {
    SetLength(length);
}

float AnimationClip::length() const { return length_; }

// A positive length is fixed, and keys or events added later do not extend it. Zero, or a bad
// value, makes the length follow the latest key or event, both those present now and those added
// afterwards.
void AnimationClip::SetLength(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0) {
        LogWarning("animation clip '" + name + "': bad length; taking the length from its keys");
        seconds = 0;
    }
    lengthFromKeys_ = seconds <= 0;
    length_ = seconds;
    if (lengthFromKeys_) {
        for (const auto& t : tracks_)
            if (!t.times.empty()) length_ = std::max(length_, t.times.back());
        for (const auto& e : events_) length_ = std::max(length_, e.time);
    }
}

// The reference points into tracks_ and may dangle after the next AddTrack, so fill the track
// before adding another.
TransformTrack& AnimationClip::AddTrack(std::string path, TrackProperty property, KeyInterpolation interpolation) {
    TransformTrack& t = tracks_.emplace_back();
    t.path = std::move(path);
    t.property = property;
    t.interpolation = interpolation;
    return t;
}

AnimationClip& AnimationClip::Position(std::string path, std::vector<VectorKey> keys, KeyInterpolation interp) {
    // No track is added for an empty key list, so times.back() below always has an element.
    if (keys.empty()) return *this;
    SortKeys(keys, name, path);
    TransformTrack& t = AddTrack(std::move(path), TrackProperty::Position, interp);
    for (const auto& k : keys) {
        t.times.push_back(k.time);
        t.vectors.push_back(k.value);
    }
    if (lengthFromKeys_) length_ = std::max(length_, t.times.back());
    return *this;
}

AnimationClip& AnimationClip::Scale(std::string path, std::vector<VectorKey> keys, KeyInterpolation interp) {
    if (keys.empty()) return *this;
    SortKeys(keys, name, path);
    TransformTrack& t = AddTrack(std::move(path), TrackProperty::Scale, interp);
    for (const auto& k : keys) {
        t.times.push_back(k.time);
        t.vectors.push_back(k.value);
    }
    if (lengthFromKeys_) length_ = std::max(length_, t.times.back());
    return *this;
}

AnimationClip& AnimationClip::Rotation(std::string path, std::vector<RotationKey> keys, KeyInterpolation interp) {
    if (keys.empty()) return *this;
    SortKeys(keys, name, path);
    TransformTrack& t = AddTrack(std::move(path), TrackProperty::Rotation, interp);
    for (const auto& k : keys) {
        t.times.push_back(k.time);
        // Slerp expects unit quaternions, so keys are normalized once here and not at each sample.
        t.rotations.push_back(glm::normalize(k.value));
    }
    if (lengthFromKeys_) length_ = std::max(length_, t.times.back());
    return *this;
}

// Blending happens between quaternions, not angles. Keys at 0 and 360 degrees are the same
// orientation and show no turn; a full spin needs keys in between, each less than 180 degrees from
// the last.
AnimationClip& AnimationClip::RotationEuler(std::string path, std::vector<EulerKey> keys, KeyInterpolation interp) {
    std::vector<RotationKey> q;
    q.reserve(keys.size());
    for (const auto& k : keys) q.push_back({k.time, EulerDegrees(k.degrees)});
    return Rotation(std::move(path), std::move(q), interp);
}

AnimationClip& AnimationClip::Event(float time, std::string function, float argument) {
    if (!std::isfinite(time) || time < 0) {
        LogWarning("animation clip '" + name + "': event '" + function + "' has a bad time; ignored");
        return *this;
    }
    AnimationEvent e{time, std::move(function), argument};
    // Inserting after events of the same time keeps the list sorted and lets simultaneous events
    // fire in the order they were added.
    auto at = std::upper_bound(events_.begin(), events_.end(), time,
                               [](float t, const AnimationEvent& x) { return t < x.time; });
    events_.insert(at, std::move(e));
    if (lengthFromKeys_) length_ = std::max(length_, time);
    return *this;
}

float AnimationClip::LocalTime(double time, WrapMode wrap) const {
    const double len = length_;
    // Also keeps fmod below from dividing by zero.
    if (len <= 0) return 0;
    switch (wrap) {
        case WrapMode::Once:
        case WrapMode::ClampForever: return static_cast<float>(std::clamp(time, 0.0, len));
        case WrapMode::Loop: {
            // fmod keeps the sign of the time, so backwards playback needs the shift: with length
            // 2, -0.5 becomes 1.5. A time of exactly 2 gives 0, the first pose and not the last.
            double t = std::fmod(time, len);
            if (t < 0) t += len;
            return static_cast<float>(t);
        }
        case WrapMode::PingPong: {
            // One period is there and back. With length 2, time 3 lies on the way back and gives 4
            // - 3 = 1.
            double t = std::fmod(time, 2 * len);
            if (t < 0) t += 2 * len;
            return static_cast<float>(t <= len ? t : 2 * len - t);
        }
    }
    return 0;
}

Vec3 AnimationClip::SampleVector(const TransformTrack& track, float seconds) {
    if (track.vectors.empty()) return Vec3(0);
    const Segment s = Find(track.times, seconds, track.interpolation);
    return glm::mix(track.vectors[s.a], track.vectors[s.b], s.u);
}

Quat AnimationClip::SampleRotation(const TransformTrack& track, float seconds) {
    if (track.rotations.empty()) return Quat(1, 0, 0, 0);
    const Segment s = Find(track.times, seconds, track.interpolation);
    // Returns the stored key as it is when there is nothing to blend, which covers held ends,
    // Constant tracks and exact hits on a key.
    if (s.a == s.b || s.u <= 0) return track.rotations[s.a];
    return glm::normalize(glm::slerp(track.rotations[s.a], track.rotations[s.b], s.u));
}

// Whole values are assigned, not single components, because only whole writes are seen by Tracked
// and passed on to the transform's watcher.
void AnimationClip::ApplyTrack(const TransformTrack& track, GameObject& target, float seconds) const {
    Transform& tr = target.transform();
    switch (track.property) {
        case TrackProperty::Position: tr.localPosition = SampleVector(track, seconds); break;
        case TrackProperty::Scale: tr.localScale = SampleVector(track, seconds); break;
        case TrackProperty::Rotation: tr.localRotation = SampleRotation(track, seconds); break;
    }
}

// Takes clip time, not running time: values outside the clip are clamped and wrapMode is not
// applied. Tracks whose child is not found are skipped without a log line.
void AnimationClip::SampleAnimation(GameObject& root, float seconds) const {
    const float t = std::clamp(seconds, 0.f, length_);
    for (const auto& track : tracks_) {
        if (track.path.empty()) {
            ApplyTrack(track, root, t);
        } else if (Transform* child = root.transform().Find(track.path)) {
            ApplyTrack(track, child->gameObject(), t);
        }
    }
}

// A track whose child is missing keeps an empty reference, which Sample skips. The path is not
// looked up again while the binding stays valid, so a child added later is not picked up by it.
void AnimationClip::Bind(GameObject& root, ClipBinding& binding) const {
    binding.clip = this;
    binding.root = &root;
    binding.trackCount = tracks_.size();
    binding.targets.assign(tracks_.size(), Ref<GameObject>());
    for (size_t i = 0; i < tracks_.size(); ++i) {
        const TransformTrack& track = tracks_[i];
        if (track.path.empty()) {
            binding.targets[i] = &root;
            continue;
        }
        Transform* child = root.transform().Find(track.path);
        bool logged = false;
        // Several tracks often share one path, such as position and rotation of the same child; a
        // missing child is logged for the first of them only.
        for (size_t j = 0; j < i; ++j) logged = logged || tracks_[j].path == track.path;
        if (child)
            binding.targets[i] = &child->gameObject();
        else if (!logged)
            LogWarning("animation clip '" + name + "': '" + root.name + "' has no child '" + track.path + "'");
    }
}

void AnimationClip::Sample(GameObject& root, float seconds, ClipBinding& binding) const {
    if (tracks_.empty()) return;
    // Resolves again when the binding was made for another clip or object, or when tracks were
    // added since. The track count check also keeps targets[i] below within bounds.
    if (binding.clip != this || binding.root != &root || binding.trackCount != tracks_.size()) Bind(root, binding);
    const float t = std::clamp(seconds, 0.f, length_);
    for (size_t i = 0; i < tracks_.size(); ++i)
        if (GameObject* target = binding.targets[i].Get()) ApplyTrack(tracks_[i], *target, t);
}

void AnimationClip::FireEvents(const Ref<GameObject>& target, double from, double to, WrapMode wrap,
                               bool includeFrom) const {
    // Equal times are let through only with includeFrom. A player's first step has zero length,
    // and this is how an event at its start time fires.
    if (events_.empty() || to < from || (to == from && !includeFrom)) return;
    // Leaving out the start keeps an event on a frame boundary from firing twice: with steps 0.4
    // to 0.5 and 0.5 to 0.6, an event at 0.5 belongs to the first only.
    auto inRange = [&](double x) { return (x > from || (includeFrom && x == from)) && x <= to; };
    // False once the object is gone or switched off by an earlier event.
    auto fire = [&](const AnimationEvent& e) {
        GameObject* g = target.Get();
        if (!g || !g->activeInHierarchy()) return false;
        SendByName(*g, e.function, e.argument);
        return true;
    };
    const double len = length_;
    if (wrap == WrapMode::Once || wrap == WrapMode::ClampForever) {
        for (const auto& e : events_)
            if (inRange(e.time) && !fire(e)) return;
        return;
    }
    if (len <= 0) return;
    const double period = wrap == WrapMode::Loop ? len : 2 * len;
    // Cycles are counted from running time, with floor so that negative times fall in the right
    // one. For a loop of length 2 and a step from 1.9 to 2.6, cycles 0 and 1 are searched, and an
    // event at 0.5 fires at 2 + 0.5 = 2.5.
    double c0 = std::floor(from / period);
    const double c1 = std::floor(to / period);
    if (c1 - c0 > 1) c0 = c1 - 1;  // a frame longer than a whole cycle fires each event once
    for (double c = c0; c <= c1; ++c) {
        const double base = c * period;
        for (const auto& e : events_)
            if (inRange(base + e.time) && !fire(e)) return;
        if (wrap != WrapMode::PingPong) continue;
        // The way back meets the events in reverse, so walking the list from its end keeps the
        // calls in time order. With length 2, an event at 0.5 comes again at 4 - 0.5 = 3.5. An
        // event at the very end is left out, since the turn is a single moment already covered by
        // the forward pass.
        for (auto it = events_.rbegin(); it != events_.rend(); ++it)
            if (it->time < len && inRange(base + 2 * len - it->time) && !fire(*it)) return;
    }
}

}  // namespace engine
