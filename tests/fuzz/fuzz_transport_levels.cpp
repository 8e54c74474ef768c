// The transport level table from any bytes: it never crashes, always gives every level, and every
// level it gives stays inside the table's bounds.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "scenes/TransportLevels.h"

// libFuzzer calls the first function once, to quiet the console, and the second for each input,
// which is parsed as the text of a level file and then checked level by level. A failed check
// aborts, which libFuzzer reports as a crash on that input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const velmorin::TransportTable table = velmorin::ParseTransportLevels(text, "fuzz.json");
    FUZZ_CHECK(table.levels.size() == static_cast<std::size_t>(velmorin::kTransportLevelCount));
    for (const velmorin::TransportLevel& L : table.levels) {
        FUZZ_CHECK(L.route.size() >= 2);
        FUZZ_CHECK(std::isfinite(L.time) && L.time >= 30 && L.time <= 3600);
        FUZZ_CHECK(L.props.size() <= velmorin::TransportLimit("props"));
        FUZZ_CHECK(L.pickups.size() <= velmorin::TransportLimit("pickups"));
        // The finite test matters here: a radius of minus infinity would pass the upper bound
        // alone. Fail zones are checked for finite sizes only, with no cap.
        for (const auto& h : L.hills) FUZZ_CHECK(std::isfinite(h.radius) && h.radius <= velmorin::TransportLimit("hillRadius"));
        for (const auto& b : L.failZones)
            FUZZ_CHECK(std::isfinite(b.size.x) && std::isfinite(b.size.y) && std::isfinite(b.size.z));
        for (const auto& r : L.roads) FUZZ_CHECK(r.points.size() <= velmorin::TransportLimit("points"));
    }
    return 0;
}
