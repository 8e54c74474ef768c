/*
 * Draws the interface icons from formulas instead of image files. Each icon is a function that
 * takes a point, y up, and gives a signed distance that is negative inside the shape. Small
 * primitives are joined with min and max into icons, and a table pairs each icon with a name. A
 * name or prefixed sprite string becomes a position in that table, and the position then serves to
 * ask for the distance at one point or to fill a square byte image. The table and name list are
 * built on first use and stay constant.
 */
#include "platform/engine/ui/Icons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>

namespace engine::ui {

namespace {

// ---- distance primitives (negative inside)

float Circle(Vec2 p, Vec2 c, float r) { return glm::length(p - c) - r; }
// The abs folds the inside of the circle outwards, so the band runs from r - halfWidth to r +
// halfWidth.
float Ring(Vec2 p, Vec2 c, float r, float halfWidth) { return std::abs(glm::length(p - c) - r) - halfWidth; }
// The corner radius is taken off the half size first and added back at the end, so `half` remains
// the full extent whatever the rounding. A round equal to the smaller half size gives a capsule.
float Box(Vec2 p, Vec2 c, Vec2 half, float round = 0) {
    const Vec2 q = glm::abs(p - c) - (half - Vec2(round));
    return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.f) - round;
}
/// A stroke from a to b with round ends.
float Line(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
    const Vec2 pa = p - a, ba = b - a;
    // h is the place of the nearest point along the stroke, 0 at a and 1 at b; the clamp is what
    // makes the ends round. The tiny floor on the divisor turns a stroke with a == b into a dot
    // instead of dividing by zero.
    const float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-9f), 0.f, 1.f);
    return glm::length(pa - ba * h) - halfWidth;
}
/// Any simple polygon (either winding).
float Polygon(Vec2 p, std::initializer_list<Vec2> pts) {
    const Vec2* v = pts.begin();
    const size_t n = pts.size();
    // Squared distances are compared in the loop, so a single square root at the end is enough. At
    // least one point is needed, and neighbouring points must differ because the squared edge
    // length is a divisor.
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1;
    // j trails i by one and starts at the last point, so the first pass handles the closing edge.
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        const Vec2 e = v[j] - v[i], w = p - v[i];
        const Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.f, 1.f);
        d = std::min(d, glm::dot(b, b));
        // Counts crossings of the horizontal line through p on one side of it, flipping the sign
        // at each, which is why the winding does not matter. One end of the height test includes
        // equality and the other does not, so a corner exactly level with p is not counted twice.
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
/// The part of a shape on the side of the line through `a` along `dir` where the left normal points.
float HalfPlane(Vec2 p, Vec2 a, Vec2 dir) {
    // This normal points to the right of `dir`, so the result is negative on the left. For dir (0,
    // -1) it is (-1, 0), which keeps the points with x greater than a.x.
    const Vec2 n = glm::normalize(Vec2(dir.y, -dir.x));
    return glm::dot(p - a, n);
}
// Turns the point anticlockwise. Passing a turned point to a shape turns the drawn shape the other
// way: with -90, the point (0, 0.8) becomes (0.8, 0), so a right arrow has its tip at the top.
Vec2 Rotate(Vec2 p, float degrees) {
    const float a = degrees * kDeg2Rad, c = std::cos(a), s = std::sin(a);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}
// Min and max keep the sign right, but the size of the result may only approximate the true
// distance, for example inside overlapping shapes.
float Union(std::initializer_list<float> ds) { return std::min(ds); }
// Negating b swaps its inside and outside, so what remains is the part of a outside b. The order
// of the arguments matters.
float Cut(float a, float b) { return std::max(a, -b); }
float Both(float a, float b) { return std::max(a, b); }

/// An arc of a ring from `fromDeg` anticlockwise to `toDeg` (degrees from +x), with square ends.
float Arc(Vec2 p, Vec2 c, float r, float halfWidth, float fromDeg, float toDeg) {
    const Vec2 q = p - c;
    float a = std::atan2(q.y, q.x) * kRad2Deg;
    float span = toDeg - fromDeg;
    // Measures the angle from the start of the sweep, wrapped into 0..360; the 720 keeps the fmod
    // argument positive for the angles used here. With a sweep of 70 to 380 the span is 310: a
    // point at 0 degrees gives 290 and is in, one at 45 gives 335 and falls in the gap.
    float rel = std::fmod(a - fromDeg + 720.f, 360.f);
    const float ring = Ring(p, c, r, halfWidth);
    if (rel <= span) return ring;
    // Outside the sweep: distance to the nearer end cap.
    auto cap = [&](float deg) {
        // The cap is a stroke of no width across the band, so distances outside the sweep never go
        // negative and the end stays square.
        const Vec2 dir(std::cos(deg * kDeg2Rad), std::sin(deg * kDeg2Rad));
        return Line(p, c + dir * (r - halfWidth), c + dir * (r + halfWidth), 0.f);
    };
    return std::min(cap(fromDeg), cap(toDeg));
}
/// A triangle arrow head with its tip at `tip`, pointing along `dir`.
float Head(Vec2 p, Vec2 tip, Vec2 dir, float length, float halfWidth) {
    const Vec2 d = glm::normalize(dir), n(-d.y, d.x);
    // The tip is the fixed point; the length extends backwards from it, so moving the tip moves
    // the whole head.
    const Vec2 base = tip - d * length;
    return Polygon(p, {tip, base + n * halfWidth, base - n * halfWidth});
}

// ---- the icons, each in a box -1..1 with a little margin left

float ArrowRight(Vec2 p) {
    // The shaft ends at x = 0.12 and the head starts at 0.05, so they overlap and no seam shows.
    return Union({Box(p, {-0.3f, 0}, {0.42f, 0.17f}, 0.06f), Polygon(p, {{0.05f, 0.62f}, {0.8f, 0}, {0.05f, -0.62f}})});
}
float Play(Vec2 p) { return Polygon(p, {{-0.45f, 0.72f}, {0.75f, 0}, {-0.45f, -0.72f}}); }
float Pause(Vec2 p) { return Union({Box(p, {-0.32f, 0}, {0.18f, 0.7f}, 0.07f), Box(p, {0.32f, 0}, {0.18f, 0.7f}, 0.07f)}); }
float Next(Vec2 p) {
    return Union({Polygon(p, {{-0.75f, 0.65f}, {0.3f, 0}, {-0.75f, -0.65f}}), Box(p, {0.55f, 0}, {0.14f, 0.65f}, 0.05f)});
}
float Back(Vec2 p) {
    return Union({Line(p, {0.35f, 0.65f}, {-0.3f, 0}, 0.16f), Line(p, {-0.3f, 0}, {0.35f, -0.65f}, 0.16f)});
}
float Restart(Vec2 p) {
    // A ring open at the top right with an arrow head closing it clockwise.
    return Union({Arc(p, {0, -0.02f}, 0.58f, 0.14f, 70.f, 380.f), Head(p, {0.62f, 0.52f}, {0.15f, -1.f}, 0.5f, 0.32f)});
}
// Both heads follow the ring anticlockwise: down on the left, up on the right.
float Reload(Vec2 p) {
    return Union({Arc(p, {0, 0}, 0.6f, 0.12f, 20.f, 160.f), Arc(p, {0, 0}, 0.6f, 0.12f, 200.f, 340.f),
                  Head(p, {-0.6f, -0.22f}, {0, -1.f}, 0.36f, 0.27f), Head(p, {0.6f, 0.22f}, {0, 1.f}, 0.36f, 0.27f)});
}
float Home(Vec2 p) {
    const float roof = Polygon(p, {{0, 0.82f}, {0.85f, 0.05f}, {-0.85f, 0.05f}});
    const float body = Box(p, {0, -0.33f}, {0.55f, 0.45f}, 0.05f);
    // The door reaches down to -0.8, just past the body's lower edge at -0.78, so the cut opens at
    // the bottom instead of leaving a thin sill.
    const float door = Box(p, {0, -0.45f}, {0.15f, 0.35f}, 0.04f);
    return Cut(Union({roof, body}), door);
}
float Settings(Vec2 p) {
    float d = Circle(p, {0, 0}, 0.56f);
    // One tooth above the centre is repeated by turning the point in steps of 45 degrees. It
    // starts at 0.48 from the centre, inside the 0.56 disc, so every tooth is joined to it.
    for (int i = 0; i < 8; ++i) d = std::min(d, Box(Rotate(p, 45.f * i), {0, 0.68f}, {0.15f, 0.2f}, 0.04f));
    return Cut(d, Circle(p, {0, 0}, 0.24f));
}
float Speaker(Vec2 p) {
    return Union({Box(p, {-0.6f, 0}, {0.16f, 0.24f}, 0.03f), Polygon(p, {{-0.5f, 0.24f}, {-0.05f, 0.62f}, {-0.05f, -0.62f}, {-0.5f, -0.24f}})});
}
float Sound(Vec2 p) {
    // Both waves share one centre, which keeps the gap between them even.
    return Union({Speaker(p), Arc(p, {-0.1f, 0}, 0.38f, 0.08f, -45.f, 45.f), Arc(p, {-0.1f, 0}, 0.68f, 0.08f, -45.f, 45.f)});
}
float SoundOff(Vec2 p) {
    return Union({Speaker(p), Line(p, {0.2f, 0.3f}, {0.8f, -0.3f}, 0.09f), Line(p, {0.2f, -0.3f}, {0.8f, 0.3f}, 0.09f)});
}
float Music(Vec2 p) {
    const Vec2 q = Rotate(p - Vec2(-0.42f, -0.52f), 20.f), r = Rotate(p - Vec2(0.48f, -0.36f), 20.f);
    const float heads = std::min(Box(q, {0, 0}, {0.24f, 0.17f}, 0.17f), Box(r, {0, 0}, {0.24f, 0.17f}, 0.17f));
    const float stems = std::min(Box(p, {-0.24f, 0.12f}, {0.07f, 0.62f}), Box(p, {0.66f, 0.28f}, {0.07f, 0.62f}));
    // The beam's ends line up with the outer edges of the stems at x = -0.31 and 0.73, and its
    // slope covers the stem tops at 0.74 and 0.9. Moving a stem means moving the beam too.
    const float beam = Polygon(p, {{-0.31f, 0.55f}, {0.73f, 0.75f}, {0.73f, 0.95f}, {-0.31f, 0.75f}});
    return Union({heads, stems, beam});
}
float Coin(Vec2 p) {
    const float disc = Circle(p, {0, 0}, 0.85f);
    const float groove = Ring(p, {0, 0}, 0.64f, 0.05f);
    const float mark = Box(p, {0, 0}, {0.12f, 0.36f}, 0.1f);
    return Cut(Cut(disc, groove), mark);
}
float Video(Vec2 p) {
    const float body = Box(p, {-0.18f, 0}, {0.6f, 0.45f}, 0.12f);
    const float lens = Polygon(p, {{0.45f, 0.1f}, {0.88f, 0.4f}, {0.88f, -0.4f}, {0.45f, -0.1f}});
    const float play = Polygon(p, {{-0.36f, 0.24f}, {0.06f, 0}, {-0.36f, -0.24f}});
    return Cut(Union({body, lens}), play);
}
float Lock(Vec2 p) {
    // Max with a negated box works like Cut: it drops the ring below y = 0.1, leaving the arch.
    // The legs then carry it down into the body.
    const float shackle = Both(Ring(p, {0, 0.2f}, 0.38f, 0.11f), -Box(p, {0, -0.3f}, {1.f, 0.4f}));
    const float legs = std::min(Box(p, {-0.38f, 0.1f}, {0.11f, 0.15f}), Box(p, {0.38f, 0.1f}, {0.11f, 0.15f}));
    const float body = Box(p, {0, -0.35f}, {0.62f, 0.48f}, 0.1f);
    const float hole = Union({Circle(p, {0, -0.25f}, 0.13f), Box(p, {0, -0.45f}, {0.055f, 0.2f})});
    // The keyhole is cut from the body alone, before the union, so it cannot bite into the shackle
    // or legs.
    return Union({shackle, legs, Cut(body, hole)});
}
float Star(Vec2 p) {
    std::array<Vec2, 10> v;
    for (int i = 0; i < 10; ++i) {
        // Even points are the outer tips and odd ones the notches, 36 degrees apart from the top.
        // The shift down by 0.06 evens the margins: the top tip lands at 0.84 and the lowest at
        // about -0.79.
        const float a = (90.f + 36.f * i) * kDeg2Rad, r = i % 2 == 0 ? 0.9f : 0.38f;
        v[i] = {r * std::cos(a), r * std::sin(a) - 0.06f};
    }
    // Polygon takes an initializer list, which cannot be made from an array, so the points are
    // spelled out.
    return Polygon(p, {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]});
}
float Close(Vec2 p) {
    return Union({Line(p, {-0.55f, -0.55f}, {0.55f, 0.55f}, 0.15f), Line(p, {-0.55f, 0.55f}, {0.55f, -0.55f}, 0.15f)});
}
float Check(Vec2 p) {
    return Union({Line(p, {-0.6f, 0.02f}, {-0.18f, -0.42f}, 0.15f), Line(p, {-0.18f, -0.42f}, {0.62f, 0.48f}, 0.15f)});
}
float Shop(Vec2 p) {
    const float basket = Polygon(p, {{-0.6f, 0.45f}, {0.8f, 0.45f}, {0.6f, -0.2f}, {-0.42f, -0.2f}});
    const float handle = Line(p, {-0.6f, 0.45f}, {-0.75f, 0.72f}, 0.08f);
    const float grip = Line(p, {-0.75f, 0.72f}, {-0.92f, 0.72f}, 0.08f);
    const float frame = Line(p, {-0.42f, -0.2f}, {-0.48f, -0.4f}, 0.07f);
    const float bar = Line(p, {-0.48f, -0.4f}, {0.62f, -0.4f}, 0.07f);
    const float wheels = std::min(Circle(p, {-0.35f, -0.68f}, 0.14f), Circle(p, {0.5f, -0.68f}, 0.14f));
    return Union({basket, handle, grip, frame, bar, wheels});
}
/// A pedal: a rounded plate with grooves across it.
float Pedal(Vec2 p, Vec2 half, int grooves) {
    float d = Box(p, {0, 0}, half, 0.16f);
    // Spaces the grooves evenly with equal gaps at both ends. For a half height of 0.5 and 3
    // grooves the step is 0.25, placing them at -0.25, 0 and 0.25.
    const float step = 2.f * half.y / (grooves + 1);
    for (int i = 1; i <= grooves; ++i) d = Cut(d, Box(p, {0, -half.y + step * i}, {half.x - 0.16f, 0.045f}, 0.04f));
    return d;
}
float Gas(Vec2 p) { return Pedal(p, {0.42f, 0.85f}, 5); }
float Brake(Vec2 p) { return Pedal(p, {0.78f, 0.5f}, 3); }
float Handbrake(Vec2 p) {
    // A "P" inside a ring, the brake warning sign.
    const float ring = Ring(p, {0, 0}, 0.72f, 0.1f);
    const float stem = Box(p, {-0.16f, 0}, {0.09f, 0.42f}, 0.03f);
    // Only the right half of the small ring is kept. Its strokes cover y from 0.27 to 0.43 and
    // from -0.09 to 0.07, the same heights as the two bars that join it to the stem.
    const float bowl = Both(Ring(p, {0.06f, 0.17f}, 0.18f, 0.08f), HalfPlane(p, {0.06f, 0}, {0, -1.f}));
    const float bars = std::min(Box(p, {-0.05f, 0.35f}, {0.11f, 0.08f}), Box(p, {-0.05f, -0.01f}, {0.11f, 0.08f}));
    const float sides = std::min(Arc(p, {0, 0}, 0.92f, 0.07f, 135.f, 225.f), Arc(p, {0, 0}, 0.92f, 0.07f, -45.f, 45.f));
    return Union({ring, stem, bowl, bars, sides});
}
float Wheel(Vec2 p) {
    const float rim = Ring(p, {0, 0}, 0.74f, 0.14f);
    const float hub = Circle(p, {0, 0}, 0.2f);
    // The spokes stop at about 0.7, within the rim's band of 0.6 to 0.88, so they meet it without
    // poking out.
    const float spokes = Union({Line(p, {0, 0}, {-0.7f, 0.08f}, 0.1f), Line(p, {0, 0}, {0.7f, 0.08f}, 0.1f),
                                Line(p, {0, 0}, {0, -0.7f}, 0.1f)});
    return Union({rim, hub, spokes});
}
float Joystick(Vec2 p) {
    const float base = Box(p, {0, -0.66f}, {0.7f, 0.18f}, 0.16f);
    const float stick = Line(p, {0, -0.5f}, {0, 0.2f}, 0.09f);
    const float ball = Circle(p, {0, 0.4f}, 0.3f);
    return Union({base, stick, ball});
}
float Tilt(Vec2 p) {
    const Vec2 q = Rotate(p, -25.f);
    const float phone = Cut(Box(q, {0, 0}, {0.3f, 0.58f}, 0.1f), Box(q, {0, 0.04f}, {0.2f, 0.44f}, 0.03f));
    // Each head has its tip 10 degrees past the end of its arc and points along the tangent at
    // that end. Its length of 0.24 exceeds the 0.14 or so travelled in those 10 degrees, so it
    // overlaps the arc.
    const float arrows = Union({Arc(p, {0, 0}, 0.82f, 0.06f, 110.f, 150.f), Arc(p, {0, 0}, 0.82f, 0.06f, 290.f, 330.f),
                                Head(p, Rotate({0.82f, 0}, 160.f), Rotate({0, 1.f}, 150.f), 0.24f, 0.16f),
                                Head(p, Rotate({0.82f, 0}, 340.f), Rotate({0, 1.f}, 330.f), 0.24f, 0.16f)});
    return Union({phone, arrows});
}
float Aim(Vec2 p) {
    return Union({Ring(p, {0, 0}, 0.55f, 0.08f), Circle(p, {0, 0}, 0.1f), Box(p, {0, 0.7f}, {0.06f, 0.2f}),
                  Box(p, {0, -0.7f}, {0.06f, 0.2f}), Box(p, {0.7f, 0}, {0.2f, 0.06f}), Box(p, {-0.7f, 0}, {0.2f, 0.06f})});
}
float Fire(Vec2 p) {
    // A round: case and pointed bullet.
    const Vec2 q = Rotate(p, -35.f);
    const float shell = Box(q, {0, -0.35f}, {0.22f, 0.42f}, 0.04f);
    const float rim = Box(q, {0, -0.8f}, {0.27f, 0.06f}, 0.02f);
    const float tip = Union({Box(q, {0, 0.2f}, {0.22f, 0.15f}), Circle(q, {0, 0.32f}, 0.22f),
                             Polygon(q, {{-0.2f, 0.4f}, {0.2f, 0.4f}, {0, 0.85f}})});
    // Case and bullet are cut separately, so the case ends at 0.05 and the bullet starts at 0.07,
    // leaving a thin slit between them.
    return Union({Cut(shell, Box(q, {0, 0.08f}, {0.3f, 0.03f})), rim, Cut(tip, Box(q, {0, 0.04f}, {0.3f, 0.03f}))});
}
// The same shape as the "arrow_up" entry.
float Jump(Vec2 p) { return ArrowRight(Rotate(p, -90.f)); }
float Clock(Vec2 p) {
    return Union({Ring(p, {0, 0}, 0.72f, 0.1f), Line(p, {0, 0}, {0, 0.45f}, 0.08f), Line(p, {0, 0}, {0.32f, -0.16f}, 0.08f)});
}
float Plus(Vec2 p) { return Union({Box(p, {0, 0}, {0.7f, 0.17f}, 0.06f), Box(p, {0, 0}, {0.17f, 0.7f}, 0.06f)}); }
float Gamepad(Vec2 p) {
    const float body = Union({Box(p, {0, 0.05f}, {0.75f, 0.36f}, 0.3f), Circle(p, {-0.55f, -0.28f}, 0.3f),
                              Circle(p, {0.55f, -0.28f}, 0.3f)});
    const float pad = Union({Box(p, {-0.45f, 0.02f}, {0.2f, 0.06f}), Box(p, {-0.45f, 0.02f}, {0.06f, 0.2f})});
    const float keys = Union({Circle(p, {0.42f, 0.12f}, 0.08f), Circle(p, {0.58f, -0.04f}, 0.08f)});
    // The cuts come after the whole body is joined, so the grips cannot fill the holes again.
    return Cut(Cut(body, pad), keys);
}

// Gamepad face buttons: a disc with its letter cut out.
float LetterA(Vec2 p) {
    return Union({Line(p, {-0.3f, -0.42f}, {0, 0.42f}, 0.09f), Line(p, {0, 0.42f}, {0.3f, -0.42f}, 0.09f),
                  Line(p, {-0.16f, -0.1f}, {0.16f, -0.1f}, 0.08f)});
}
float LetterB(Vec2 p) {
    const float stem = Line(p, {-0.24f, -0.42f}, {-0.24f, 0.42f}, 0.09f);
    const float bars = Union({Line(p, {-0.24f, 0.42f}, {0.02f, 0.42f}, 0.09f), Line(p, {-0.24f, 0.02f}, {0.06f, 0.02f}, 0.09f),
                              Line(p, {-0.24f, -0.42f}, {0.06f, -0.42f}, 0.09f)});
    // The half rings continue the bars: the upper one has its strokes centred on y = 0.42 and
    // 0.02, the lower one on 0.02 and -0.42. Ring centres, radii and bars have to change together.
    const float top = Both(Ring(p, {0.02f, 0.22f}, 0.2f, 0.09f), HalfPlane(p, {0.02f, 0}, {0, -1.f}));
    const float bottom = Both(Ring(p, {0.06f, -0.2f}, 0.22f, 0.09f), HalfPlane(p, {0.06f, 0}, {0, -1.f}));
    return Union({stem, bars, top, bottom});
}
float LetterX(Vec2 p) {
    return Union({Line(p, {-0.3f, -0.42f}, {0.3f, 0.42f}, 0.09f), Line(p, {-0.3f, 0.42f}, {0.3f, -0.42f}, 0.09f)});
}
float LetterY(Vec2 p) {
    return Union({Line(p, {-0.3f, 0.42f}, {0, 0}, 0.09f), Line(p, {0.3f, 0.42f}, {0, 0}, 0.09f), Line(p, {0, 0}, {0, -0.42f}, 0.09f)});
}
float PadButton(Vec2 p, float (*letter)(Vec2)) { return Cut(Circle(p, {0, 0}, 0.88f), letter(p)); }

// The function wrapper lets plain functions and the lambdas that mirror or turn another icon share
// one table.
struct IconDef {
    const char* name;
    std::function<float(Vec2)> shape;
};

// An entry's position is the icon number used by all the lookups below, so inserting or reordering
// entries renumbers those after the change, while names stay valid.
const std::vector<IconDef>& Defs() {
    static const std::vector<IconDef> defs = {
        {"arrow_right", ArrowRight},
        {"arrow_left", [](Vec2 p) { return ArrowRight({-p.x, p.y}); }},
        {"arrow_up", [](Vec2 p) { return ArrowRight(Rotate(p, -90.f)); }},
        {"arrow_down", [](Vec2 p) { return ArrowRight(Rotate(p, 90.f)); }},
        {"gas", Gas},
        {"brake", Brake},
        {"handbrake", Handbrake},
        {"wheel", Wheel},
        {"joystick", Joystick},
        {"tilt", Tilt},
        {"pause", Pause},
        {"play", Play},
        {"restart", Restart},
        {"home", Home},
        {"next", Next},
        {"settings", Settings},
        {"sound", Sound},
        {"sound_off", SoundOff},
        {"music", Music},
        {"coin", Coin},
        {"video", Video},
        {"lock", Lock},
        {"star", Star},
        {"back", Back},
        {"close", Close},
        {"check", Check},
        {"shop", Shop},
        {"fire", Fire},
        {"reload", Reload},
        {"aim", Aim},
        {"jump", Jump},
        {"clock", Clock},
        {"plus", Plus},
        {"gamepad", Gamepad},
        {"pad_a", [](Vec2 p) { return PadButton(p, LetterA); }},
        {"pad_b", [](Vec2 p) { return PadButton(p, LetterB); }},
        {"pad_x", [](Vec2 p) { return PadButton(p, LetterX); }},
        {"pad_y", [](Vec2 p) { return PadButton(p, LetterY); }},
    };
    return defs;
}

}  // namespace

// Keeps the order of the table, so a position here is also a valid icon number.
const std::vector<std::string>& IconNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const IconDef& d : Defs()) n.emplace_back(d.name);
        return n;
    }();
    return names;
}

// Exact, case-sensitive match by linear search; an unknown name gives -1.
int IconIndex(std::string_view name) {
    const auto& names = IconNames();
    const auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

// For example, "icon:gas" gives 4, the fifth entry. A string without the prefix, or with an
// unknown name after it, gives -1; one shorter than the prefix just fails the comparison.
int IconOfSprite(std::string_view sprite) {
    constexpr std::string_view kPrefix = "icon:";
    if (sprite.substr(0, kPrefix.size()) != kPrefix) return -1;
    return IconIndex(sprite.substr(kPrefix.size()));
}

float IconDistance(int icon, Vec2 p) {
    // A bad number, including the -1 of a failed lookup, reads as far outside the shape
    // everywhere.
    if (icon < 0 || icon >= static_cast<int>(Defs().size())) return 1e9f;
    return Defs()[static_cast<size_t>(icon)].shape(p);
}

// `range` is the distance, in icon units, at which the bytes saturate on either side of the edge.
// Rows run from top to bottom.
std::vector<uint8_t> IconField(int icon, int size, float range) {
    std::vector<uint8_t> out(static_cast<size_t>(size) * size, 0);
    // Bad arguments leave the bytes at zero, the value for far outside, so the image shows no
    // shape.
    if (icon < 0 || icon >= static_cast<int>(Defs().size()) || size <= 0 || range <= 0) return out;
    const auto& shape = Defs()[static_cast<size_t>(icon)].shape;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Pixel centres; the top row is y = +1.
            const Vec2 p((x + 0.5f) / size * 2.f - 1.f, 1.f - (y + 0.5f) / size * 2.f);
            // The sign is flipped so that inside is bright: 255 at `range` or deeper, 0 at `range`
            // or further out, 128 on the edge. With a range of 0.25, a distance of -0.125 gives
            // 0.5 and is stored as 191.
            const float d = std::clamp(-shape(p) / range, -1.f, 1.f);
            out[static_cast<size_t>(y) * size + x] = static_cast<uint8_t>(std::lround(127.5f + d * 127.5f));
        }
    return out;
}

}  // namespace engine::ui
