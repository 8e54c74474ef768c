#pragma once
// The real parking-jam scene in a fresh harness, with helpers that play it as a player does: a
// press on a car and a swipe on the screen.
#include <gtest/gtest.h>

#include <string>

#include "harness/Harness.h"
#include "harness/UiDriver.h"
#include "jam/Car.h"
#include "jam/GameManager.h"
#include "jam/LevelManager.h"
#include "jam/PlayerMovement.h"
#include "platform/engine/audio/Audio.h"
#include "platform/engine/audio/SoundSynth.h"
#include "platform/engine/render/Camera.h"
#include "scenes/GameScenes.h"
#include "scenes/ParkingJamScene.h"

namespace velmorin::jam::testing {

struct JamRun {
    harness::Harness h;

    explicit JamRun(int levelIndex = 0, int levelNo = -1) {
        h.store().SetInt(GameManager::kLevelKey, levelIndex);
        h.store().SetInt(GameManager::kLevelNoKey, levelNo < 0 ? levelIndex : levelNo);
        h.store().SetInt("Mode_Select", 5);
        engine::RegisterGeneratedClips(h.engine().GetSystem<engine::Audio>());
        h.engine().scenes().Register(kJamSceneName, BuildParkingJamScene);
        h.engine().scenes().Register("SelectionVelmorin", [](engine::Engine& e) { e.CreateObject("SelectionRoot"); });
        h.engine().scenes().LoadScene(kJamSceneName);
        h.Frames(2);
    }

    GameManager& gm() { return *GameManager::Get(); }
    engine::GameObject* Level() { return gm().level.Get(); }
    LevelManager* Levels() { return Level() ? Level()->GetComponent<LevelManager>() : nullptr; }
    engine::GameObject* CarObject(int i) {
        LevelManager* lm = Levels();
        return lm && i < static_cast<int>(lm->ParkingCars.size()) ? lm->ParkingCars[static_cast<size_t>(i)].Get() : nullptr;
    }
    Car* CarAt(int i) {
        engine::GameObject* o = CarObject(i);
        return o ? o->GetComponent<Car>() : nullptr;
    }
    engine::GameObject* Part(const std::string& name) {
        engine::Transform* t = Level() ? Level()->transform().Find(name) : nullptr;
        return t ? &t->gameObject() : nullptr;
    }
    bool Shown(const char* path) {
        engine::GameObject* o = h.FindPath(path);
        return o && o->activeInHierarchy();
    }
    /// Where a car's roof is on the screen.
    engine::Vec2 ScreenOf(engine::GameObject& o) {
        const engine::Vec3 p = engine::Camera::main()->WorldToScreenPoint(o.transform().position() + engine::Vec3(0, 0.6f, 0));
        return {p.x, p.y};
    }
    /// Presses on car `i` and swipes `pixels` along the screen direction that sends it `d` along its
    /// axis (right or up for +1).
    void Swipe(int i, int d, float pixels = 160.f) {
        engine::GameObject* o = CarObject(i);
        ASSERT_NE(o, nullptr) << "car " << i;
        const engine::Vec2 from = ScreenOf(*o);
        const engine::Vec2 dir = CarAt(i)->horizontal ? engine::Vec2(static_cast<float>(d), 0) : engine::Vec2(0, static_cast<float>(d));
        harness::Drag(h, from, from + dir * pixels, 6);
    }
    void Play() { ASSERT_TRUE(harness::Click(h, "Canvas/StartScreen/Play")); }
};

}  // namespace velmorin::jam::testing
