#pragma once
// Walks its object along a list of points while the component is enabled: opponents on their race
// line, passengers walking to a taxi. Disabling it halts the walk where it is; enabling it again
// carries on. Built on a path tween, so an idle or finished mover costs nothing per frame.
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/Tween.h"

namespace tween {

class PathMover : public engine::Component {
public:
    enum class Repeat : unsigned char {
        Once,      // stop at the last point
        Restart,   // jump back to the start and walk again, without end
        PingPong,  // walk back and forth without end
    };

    /// The points to pass, in order: these objects' world positions when the walk begins.
    std::vector<engine::Ref<engine::GameObject>> waypoints;
    /// World points, used when `waypoints` is empty.
    std::vector<engine::Vec3> points;
    /// Units per second along the path; ignored when `duration` is positive.
    float speed = 5.f;
    /// Seconds for the whole path, if set.
    float duration = 0.f;
    Repeat repeat = Repeat::Once;
    Ease ease = Ease::Linear;
    PathShape shape = PathShape::Linear;
    /// Pieces per segment of a curved path.
    int resolution = 10;
    /// Turn to face the way it walks; about the vertical axis only when `yawOnly`.
    bool faceTravel = true;
    bool yawOnly = true;
    /// Walk on unscaled time (keeps going while the game is paused).
    bool unscaledTime = false;
    /// Called once when a walk that is not repeated reaches its last point.
    std::function<void()> onArrived;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Starts the walk again from where the object is now (also after it has arrived).
    void Restart();
    bool walking() const { return walk_.active() && !walk_.paused(); }
    bool arrived() const { return arrived_; }
    /// The path tween of the current walk (inert before the first walk and after it ends).
    const Tween& walk() const { return walk_; }

private:
    void Begin();

    Tween walk_;
    bool begun_ = false;
    bool arrived_ = false;
};

}  // namespace tween
