/*
 * Walks a game object along points with one path tween, steered by the component's lifecycle: the
 * first enable builds the walk, later ones resume it, disabling pauses it and destroying kills it.
 */
#include "platform/tween/PathMover.h"

#include "platform/engine/Console.h"

namespace tween {

void PathMover::OnEnable() {
    if (!begun_) {
        Begin();
        return;
    }
    walk_.Resume();
}

void PathMover::OnDisable() {
    walk_.Pause();
}

void PathMover::OnDestroy() {
    walk_.Kill();
}

void PathMover::Restart() {
    walk_.Kill();
    arrived_ = false;
    begun_ = false;
    // While disabled, the cleared `begun_` leaves the start to the next OnEnable.
    if (isActiveAndEnabled()) Begin();
}

void PathMover::Begin() {
    begun_ = true;
    std::vector<engine::Vec3> path;
    if (!waypoints.empty()) {
        path.reserve(waypoints.size());
        // Empty references are skipped; if all are empty, `points` is still not used.
        for (const auto& w : waypoints)
            if (w) path.push_back(w->transform().position());
    } else {
        path = points;
    }
    if (path.empty()) {
        engine::LogWarning("PathMover on '" + gameObject().name + "' has no points to walk");
        return;
    }

    float seconds = duration;
    if (!(seconds > 0.f)) {
        engine::Vec3 at = transform().position();
        float length = 0.f;
        for (const engine::Vec3& p : path) {
            length += glm::length(p - at);
            at = p;
        }
        // With speed 5, legs of 10 and 5 units take 15 / 5 = 3 seconds; a speed of zero or less
        // gives 0, which completes on the first step.
        seconds = speed > 0.f ? length / speed : 0.f;
    }

    PathOptions options;
    options.space = Space::World;
    options.shape = shape;
    options.resolution = resolution;
    options.faceTravel = faceTravel;
    options.yawOnly = yawOnly;
    walk_ = FollowPath(gameObject(), path, seconds, options).WithEase(ease).Unscaled(unscaledTime);
    if (repeat != Repeat::Once) {
        walk_.Loops(-1, repeat == Repeat::PingPong ? LoopMode::PingPong : LoopMode::Restart);
        return;
    }
    // The mover outlives none of its walks (OnDestroy kills them), so `this` is safe here.
    walk_.OnDone([this] {
        arrived_ = true;
        if (onArrived) onArrived();
    });
}

}  // namespace tween
