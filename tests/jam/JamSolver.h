#pragma once
// A solver for jam lots on the level grid. A car leaves when its lane to the lot's edge is clear of
// cars and obstacles; the solver takes out every car that can leave, round after round, which finds
// a way out whenever one exists with straight exits (taking a car out never blocks another).
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "jam/JamLevels.h"

namespace velmorin::jam::testing {

struct Move {
    int car;        // index in the level's car list
    int direction;  // +1 forwards along the car's axis, -1 backwards
};

struct Solution {
    std::vector<Move> moves;  // one swipe per car, in an order that works
    int rounds = 0;           // longest chain of "this car must leave before that one"
};

inline std::vector<std::pair<int, int>> CellsOf(const JamCar& c) {
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < c.length; ++i) out.emplace_back(c.horizontal ? c.x + i : c.x, c.horizontal ? c.z : c.z + i);
    return out;
}

/// The direction in which car `i` can leave now (0 when it cannot), given the cars still in the lot.
inline int ExitDirection(const JamLevel& lv, const std::vector<bool>& inLot, int i) {
    std::set<std::pair<int, int>> taken;
    for (size_t j = 0; j < lv.cars.size(); ++j)
        if (inLot[j] && static_cast<int>(j) != i)
            for (auto p : CellsOf(lv.cars[j])) taken.insert(p);
    for (const JamHurdle& h : lv.hurdles) taken.insert({h.x, h.z});
    const JamCar& c = lv.cars[static_cast<size_t>(i)];
    for (int d : {1, -1}) {
        bool clear = true;
        const int from = d > 0 ? (c.horizontal ? c.x : c.z) + c.length : (c.horizontal ? c.x : c.z) - 1;
        const int end = c.horizontal ? lv.cols : lv.rows;
        for (int k = from; k >= 0 && k < end; k += d)
            if (taken.count(c.horizontal ? std::make_pair(k, c.z) : std::make_pair(c.x, k))) clear = false;
        if (clear) return d;
    }
    return 0;
}

inline std::optional<Solution> Solve(const JamLevel& lv) {
    std::vector<bool> inLot(lv.cars.size(), true);
    Solution s;
    size_t left = lv.cars.size();
    while (left > 0) {
        std::vector<Move> round;
        for (size_t i = 0; i < lv.cars.size(); ++i)
            if (inLot[i])
                if (int d = ExitDirection(lv, inLot, static_cast<int>(i))) round.push_back({static_cast<int>(i), d});
        if (round.empty()) return std::nullopt;
        for (const Move& m : round) inLot[static_cast<size_t>(m.car)] = false;
        left -= round.size();
        s.moves.insert(s.moves.end(), round.begin(), round.end());
        ++s.rounds;
    }
    return s;
}

}  // namespace velmorin::jam::testing
