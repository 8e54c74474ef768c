/*
 * Ties one engine to one temporary folder: construction makes the folder and starts the engine,
 * Restart replaces the engine but keeps the folder, and destruction removes both. Frames and
 * Seconds advance the engine, and FindPath searches its current root objects.
 */
#include "harness/Harness.h"

#include <cstdlib>
#include <stdexcept>

#include "platform/ads_sdk/AdNetwork.h"
#include "platform/engine/ui/SoftLockWatchdog.h"
#include "state/InitialContents.h"

namespace harness {

Harness::Harness(Options options) : options_(options) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "velmorin-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot create a temporary folder");
    dir_ = tmpl;
    Start();
}

Harness::~Harness() {
    // The engine goes first, so it is finished with the folder before that is deleted. The error
    // code keeps remove_all from throwing out of the destructor.
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

void Harness::Start() {
    engine::EngineConfig cfg;
    cfg.userDataDir = dir_;
    cfg.echoConsole = options_.echo;
    cfg.captureConsole = true;
    if (options_.seedGame) cfg.seedFreshStore = [](engine::PrefStore& s) { velmorin::SeedFreshInstall(s); };
    engine_ = std::make_unique<engine::Engine>(cfg);
    ads::AdNetwork& network = engine_->GetSystem<ads::AdNetwork>();
    ads::SdkConfig ads = network.config();
    ads.seed = options_.adSeed;
    network.Configure(std::move(ads));
    // Every test run watches for a stopped game with nothing to press.
    engine_->GetSystem<engine::ui::SoftLockWatchdog>();
}

void Harness::Restart() {
    // Without this, Start would build the new engine while the old one still held the same folder.
    engine_.reset();
    Start();
}

void Harness::Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
}

void Harness::Seconds(double seconds) {
    // Rounds to the nearest frame: 1.5 s at 1/60 gives 90.
    const int n = static_cast<int>(seconds / options_.frameTime + 0.5);
    Frames(n < 1 ? 1 : n);
}

engine::GameObject* Harness::FindPath(std::string_view path) const {
    if (path.starts_with('/')) path.remove_prefix(1);
    const size_t cut = path.find('/');
    const std::string_view rootName = path.substr(0, cut);
    const std::string_view rest = cut == std::string_view::npos ? std::string_view{} : path.substr(cut + 1);
    for (engine::GameObject* root : engine_->RootObjects())
        if (root->name == rootName)
            if (engine::Transform* t = root->transform().Find(rest)) return &t->gameObject();
    return nullptr;
}

}  // namespace harness
