/*
 * Drives two audio sources, one for music and one for short sounds, and keeps their volumes in
 * step with the preferences. A new volume is brought into range, applied to its source, stored,
 * and kept in the matching default field, from which the status methods can apply it again. Either
 * source may be unset: playback calls then do nothing, while volumes are still stored.
 */
#include "state/SoundsManager.h"

#include <cmath>
#include <string>

#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefStore.h"

namespace velmorin {

namespace {
// The sliders give 0..1; anything else is a caller's slip, kept in range and logged.
float CheckedVolume(float v, const char* what) {
    if (std::isfinite(v) && v >= 0.f && v <= 1.f) return v;
    // Thus -0.2 becomes 0 and 1.5 becomes 1, while NaN and both infinities become 1.
    const float fixed = std::isfinite(v) ? (v < 0.f ? 0.f : 1.f) : 1.f;
    engine::LogWarning(std::string(what) + " volume " + std::to_string(v) + " is outside 0..1; using " +
                       std::to_string(fixed));
    return fixed;
}

float StoreVolume(const char* key, float v) {
    if (auto* store = engine::PrefStore::Current()) {
        store->SetFloat(key, v);
        // Hands back what the store now holds, so the caller's field agrees with it; with no store
        // open, the value passed in is kept.
        return store->GetFloat(key, v);
    }
    engine::LogError(std::string("no preference store is open: cannot store \"") + key + "\"");
    return v;
}
}  // namespace

void SoundsManager::Awake() {
    Instance = engine::Ref<SoundsManager>(this);
    gameObject().SurviveLoads();
}

void SoundsManager::Start() {
    // Both volumes are set before the menu track starts, so it does not begin at another level.
    Set_SoundVolume(defaultSoundSourceVolume);
    Set_MusicVolume(defaultMusicSourceVolume);
    PlayMusic_Menu();
}

void SoundsManager::PlaySound(const engine::AudioClipPtr& _clip) {
    if (soundSource && _clip) soundSource->PlayOneShot(_clip);
}

void SoundsManager::PlaySoundAfterStop(const engine::AudioClipPtr& _clip) {
    if (!soundSource) return;
    // Stops even when the clip is null, so such a call simply silences the sound source.
    soundSource->Stop();
    if (_clip) soundSource->PlayOneShot(_clip);
}

void SoundsManager::Stop_PlayingSound() {
    if (soundSource) soundSource->Stop();
}

void SoundsManager::Stop_PlayingMusic() {
    if (musicSource) musicSource->Stop();
}

void SoundsManager::Pause() {
    if (musicSource) musicSource->Pause();
}

void SoundsManager::UnPause() {
    if (musicSource) musicSource->UnPause();
}

void SoundsManager::PlayMusic_Menu() {
    engine::Log("pLAYmUSIC ");
    // menuBG is a clip, so this picks the clip overload and skips the index check.
    PlayMusic_Game(menuBG);
}

void SoundsManager::PlayMusic_Game(int index) {
    // A bad index returns before the music source is touched, so the current track plays on.
    if (index < 0 || index >= static_cast<int>(gameBG.size())) {
        engine::LogError("PlayMusic_Game: no game track " + std::to_string(index) + " (there are " +
                         std::to_string(gameBG.size()) + ")");
        return;
    }
    PlayMusic_Game(gameBG[static_cast<size_t>(index)]);
}

void SoundsManager::PlayMusic_Game(const engine::AudioClipPtr& sound) {
    if (!musicSource) return;
    musicSource->SetClip(sound);  // a new clip starts from the beginning
    musicSource->SetTime(0);
    musicSource->Play();
}

void SoundsManager::Set_SoundVolume(float _val) {
    _val = CheckedVolume(_val, "sound");
    if (soundSource) soundSource->SetVolume(_val);
    defaultSoundSourceVolume = StoreVolume("SoundVolume", _val);
}

void SoundsManager::Set_MusicVolume(float _val) {
    _val = CheckedVolume(_val, "music");
    if (musicSource) musicSource->SetVolume(_val);
    defaultMusicSourceVolume = StoreVolume("MusicVolume", _val);
}

void SoundsManager::Set_SoundStatus() {
    // The field is applied without CheckedVolume, so code that sets it directly must keep it
    // within 0..1.
    if (soundSource) soundSource->SetVolume(defaultSoundSourceVolume);
    StoreVolume("SoundVolume", defaultSoundSourceVolume);
}

void SoundsManager::Set_MusicStatus() {
    if (musicSource) musicSource->SetVolume(defaultMusicSourceVolume);
    StoreVolume("MusicVolume", defaultMusicSourceVolume);
}

void PlayButtonSound() {
    // An unset buttonPress clip is harmless, as PlaySound ignores null clips.
    if (SoundsManager* sm = SoundsManager::Get()) sm->PlaySound(sm->buttonPress);
}

}  // namespace velmorin
