// The layer map of docs/ARCHITECTURE.md, kept by the build: a file may include its own folder or
// a lower layer, and a folder may include a sibling or a higher one only through a tie named here
// (and in the map). Tests and benchmarks are left out: they sit above everything.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Layer {
    /// A folder below the source root ("src/platform/engine/render"); the longest match wins.
    std::string folder;
    int rank;
};

// Low to high. Folders of one rank are siblings: neither includes the other.
const std::vector<Layer> kLayers = {
    {"src/platform/engine", 0},  // the engine's core: objects, components, time, scenes, statics, store
    {"src/platform/engine/device", 1},
    {"src/platform/engine/input", 1},
    {"src/platform/engine/render", 2},
    {"src/platform/engine/audio", 2},
    {"src/platform/engine/anim", 2},
    {"src/platform/engine/physics", 2},
    {"src/platform/engine/ui", 3},
    {"src/platform/nav", 5},  // walkable ground and paths for people on foot, used by the shooting kit
    {"src/platform/tween", 10},
    {"src/platform/analytics", 10},
    {"src/platform/ads_sdk", 10},
    {"src/platform/vehicle", 10},
    {"src/platform/shooter", 10},
    {"src/platform/desktop", 10},
    {"src/state", 20},
    {"src/ads", 21},
    {"src/world", 30},
    {"src/transport", 40},
    {"src/offroad", 40},
    {"src/parking_taxi", 40},
    {"src/frontend", 40},
    {"src/jam", 40},
    {"src/runner", 40},
    {"src/scenes", 50},
    {"app", 60},
};

// The ties across one layer that the game's rules ask for, file by file (see the map).
const std::set<std::pair<std::string, std::string>> kTies = {
    // A tap on the world casts a ray into the physics world from the main camera; the physics
    // world installs it into the event system, which it also brings up for a scene without any
    // interface, so that tapping a car works there too.
    {"src/platform/engine/physics/WorldPointer.cpp", "platform/engine/render/Camera.h"},
    {"src/platform/engine/physics/WorldPointer.cpp", "platform/engine/ui/EventSystem.h"},
    // The jump ramp starts the offroad stunt roll.
    {"src/transport/Jump.cpp", "offroad/CarAutoRotation.h"},
    // The fail zones (offroad's rule) open the transport HUD's fail panel.
    {"src/offroad/FailFirstMode.cpp", "transport/CarTransUiManager.h"},
    {"src/offroad/FailFirstMode.cpp", "transport/TransportContacts.h"},
    // The first vehicle's parking point serves the transport hand-over and the parking mode.
    {"src/parking_taxi/PakingPointfor1stVehcile.cpp", "transport/CarTransGameController.h"},
    {"src/parking_taxi/PakingPointfor1stVehcile.cpp", "transport/CarTransUiManager.h"},
    {"src/parking_taxi/PakingPointfor1stVehcile.cpp", "transport/TransportContacts.h"},
    {"src/transport/CarTransUiManagerLinks.cpp", "parking_taxi/PakingPointfor1stVehcile.h"},
    // The front end's driver walk-in and level intro play inside the transport level.
    {"src/frontend/CarDemo.cpp", "transport/CutSceneCamera.h"},
    {"src/frontend/CarDemo.cpp", "transport/LevelManagerTransport.h"},
    {"src/frontend/CarDemo.cpp", "transport/Outfit.h"},
    {"src/frontend/CarDemo.cpp", "transport/TransportContacts.h"},
    {"src/frontend/StartEffect.cpp", "transport/CarTransUiManagerLinks.h"},
    {"src/frontend/StartEffect.cpp", "transport/TransportContacts.h"},
    // The car's stand-in switches the front end's panels off.
    {"src/transport/StandInCar.h", "frontend/PANELOFF.h"},
};

const Layer* LayerOf(const std::string& relative) {
    const Layer* best = nullptr;
    for (const Layer& l : kLayers)
        if (relative.rfind(l.folder + "/", 0) == 0 && (!best || l.folder.size() > best->folder.size()))
            best = &l;
    return best;
}

}  // namespace

/// Every include under `root` that points at a layer above the including file's own, or at a
/// sibling folder of the same rank without a named tie, as "file -> include (why)".
/// The quoted name of an `#include "..."` line, or empty.
std::string QuotedInclude(const std::string& line) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return {};
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return {};
    i = line.find_first_not_of(" \t", i + 7);
    if (i == std::string::npos || line[i] != '"') return {};
    const size_t end = line.find('"', i + 1);
    return end == std::string::npos ? std::string() : line.substr(i + 1, end - i - 1);
}

std::vector<std::string> LayerBreaks(const fs::path& root) {
    std::vector<std::string> breaks;
    for (const char* top : {"src", "app"}) {
        if (!fs::exists(root / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            const std::string file = fs::relative(entry.path(), root).generic_string();
            const Layer* from = LayerOf(file);
            if (!from) continue;
            std::ifstream in(entry.path());
            std::string line;
            while (std::getline(in, line)) {
                const std::string inc = QuotedInclude(line);
                if (inc.empty()) continue;
                // Includes are written from the source root; anything else is a neighbour file.
                if (!fs::exists(root / "src" / inc)) continue;
                const Layer* to = LayerOf("src/" + inc);
                if (!to || to == from || to->rank < from->rank) continue;
                if (kTies.count({file, inc})) continue;
                breaks.push_back(file + " -> " + inc + " (" +
                                 (to->rank > from->rank ? "a higher layer: " : "a sibling: ") + to->folder +
                                 " over " + from->folder + ")");
            }
        }
    }
    std::sort(breaks.begin(), breaks.end());
    return breaks;
}

TEST(Layers, NoFileIncludesALayerAboveItsOwn) {
    const std::vector<std::string> breaks = LayerBreaks(VELMORIN_SOURCE_DIR);
    std::string list;
    for (const std::string& b : breaks) list += "\n  " + b;
    EXPECT_TRUE(breaks.empty()) << breaks.size()
                                << " include(s) break the layer map of docs/ARCHITECTURE.md:" << list;
}

TEST(Layers, APlantedUpwardOrSiblingIncludeIsFoundAndANamedTieIsNot) {
    const fs::path root = fs::temp_directory_path() / ("velmorin_layers_" + std::to_string(::getpid()));
    fs::remove_all(root);
    const auto write = [&](const std::string& path, const std::string& text) {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    };
    write("src/transport/CarTransUiManager.h", "#pragma once\n");
    write("src/transport/Jump.cpp", "#include \"offroad/CarAutoRotation.h\"\n");
    write("src/offroad/CarAutoRotation.h", "#pragma once\n");
    write("src/platform/engine/anim/Animator.h", "#pragma once\n");
    write("src/state/newpick.cpp", "#include \"transport/CarTransUiManager.h\"\n#include \"Local.h\"\n");
    write("src/platform/engine/audio/Audio.h", "#include \"platform/engine/anim/Animator.h\"\n");
    write("src/offroad/Stayable.cpp", "#include \"offroad/CarAutoRotation.h\"\n");
    const std::vector<std::string> breaks = LayerBreaks(root);
    fs::remove_all(root);
    ASSERT_EQ(breaks.size(), 2u);
    EXPECT_EQ(breaks[0],
              "src/platform/engine/audio/Audio.h -> platform/engine/anim/Animator.h (a sibling: "
              "src/platform/engine/anim over src/platform/engine/audio)");
    EXPECT_EQ(breaks[1],
              "src/state/newpick.cpp -> transport/CarTransUiManager.h (a higher layer: src/transport over "
              "src/state)");
}
