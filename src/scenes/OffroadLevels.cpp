#include "scenes/OffroadLevels.h"

namespace velmorin {

OffroadLevel FallbackOffroadLevel(int index) {
    OffroadLevel L;
    L.index = index;
    L.name = "Straight run";
    L.ground = {0, 70, 200, 2, 0.5f, index + 1, 0};
    L.track = {{0, 0, -10}, {0, 0, 130}};
    L.trackWidth = 14;
    L.start = {{0, 0, 0}, 0};
    L.goal = {{0, 0, 110}, 0};
    return L;
}

OffroadTable ParseOffroadTable(std::string_view, std::string_view) {
    OffroadTable t;
    for (int i = 0; i < kOffroadLevelCount; ++i) t.levels.push_back(FallbackOffroadLevel(i));
    return t;
}

OffroadTable LoadOffroadTable() { return ParseOffroadTable("", "offroad.json"); }

}  // namespace velmorin
