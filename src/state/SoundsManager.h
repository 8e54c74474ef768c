#pragma once
// The one object that plays the game's music and interface sounds. Created with the first scene, it
// survives every scene load; screens reach it through SoundsManager::Instance (test it first).
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Statics.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"

namespace velmorin {

class SoundsManager : public engine::Component {
public:
    /// The live manager; empty until the first scene has created it.
    static inline engine::RunStatic<engine::Ref<SoundsManager>> Instance{};
    /// Null when there is no live manager.
    static SoundsManager* Get() { return Instance.Get().Get(); }

    float defaultSoundSourceVolume = 1.0f;
    float defaultMusicSourceVolume = 1.0f;
    engine::Ref<engine::AudioSource> soundSource;
    engine::Ref<engine::AudioSource> musicSource;
    engine::AudioClipPtr menuBG;
    std::vector<engine::AudioClipPtr> gameBG;
    engine::AudioClipPtr buttonPress;
    engine::AudioClipPtr GameUIclicks;
    engine::AudioClipPtr levelComplete;
    engine::AudioClipPtr levelFail;

    void Awake() override;
    void Start() override;

    void PlaySound(const engine::AudioClipPtr& _clip);
    void PlaySoundAfterStop(const engine::AudioClipPtr& _clip);
    void Stop_PlayingSound();
    void Stop_PlayingMusic();
    void Pause();
    void UnPause();
    void PlayMusic_Menu();
    void PlayMusic_Game(int index);
    void PlayMusic_Game(const engine::AudioClipPtr& sound);
    void Set_SoundVolume(float _val);
    void Set_MusicVolume(float _val);
    void Set_SoundStatus();
    void Set_MusicStatus();
};

/// Plays the button-press sound when a sound manager is running; does nothing otherwise.
void PlayButtonSound();

}  // namespace velmorin
