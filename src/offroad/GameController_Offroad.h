#pragma once
// The offroad level controller: at scene start it puts the vehicle on the played level's start
// marker, builds the level from its template ("OffRoadLevels/Level" + number) under the level
// parent, and hands the player the clock, the pause button, the cameras and the driving controls.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Statics.h"

namespace velmorin {

class GameController_Offroad : public engine::Component {
public:
    /// Set when the object is created.
    static inline engine::RunStatic<engine::Ref<GameController_Offroad>> instance{};
    /// Level templates are this text followed by the level number (index + 1).
    static constexpr const char* kTemplatePrefix = "OffRoadLevels/Level";

    engine::Ref<engine::GameObject> vehicle;
    /// A start marker per level index.
    std::vector<engine::Ref<engine::GameObject>> Startposition;
    engine::Ref<engine::GameObject> LevelParent;
    /// The built level.
    engine::Ref<engine::GameObject> CurrentLevel;
    /// The on-screen driving controls.
    engine::Ref<engine::GameObject> CarController;
    /// The chase camera rig.
    engine::Ref<engine::GameObject> CarCamera;
    /// The rig that turns about the parked vehicle.
    engine::Ref<engine::GameObject> camrotate;

    /// The template name of level index `L`.
    static std::string TemplateName(int L) { return kTemplatePrefix + std::to_string(L + 1); }

    void Awake() override;
    void Start() override;
    void GenerateLevels(int L);
    void LevelsDecision();
};

}  // namespace velmorin
