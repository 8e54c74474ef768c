#pragma once
// The game's sounds, synthesized at start-up: interface and gameplay effects and two music loops.
// Pure computation (no sound device), so headless runs register the same clips as the desktop.
#include <array>
#include <string_view>
#include <vector>

#include "platform/engine/audio/AudioClip.h"

namespace engine {
class Audio;
}

namespace engine {

enum class GeneratedSound {
    ButtonClick,
    Coin,
    LevelComplete,
    LevelFail,
    EngineLoop,
    Hit,
    Shot,
    Typing,
    CountdownBeep,
    Whoosh,
    MenuMusic,
    GameMusic,
};

inline constexpr std::array kGeneratedSounds = {
    GeneratedSound::ButtonClick, GeneratedSound::Coin,       GeneratedSound::LevelComplete,
    GeneratedSound::LevelFail,   GeneratedSound::EngineLoop, GeneratedSound::Hit,
    GeneratedSound::Shot,        GeneratedSound::Typing,     GeneratedSound::CountdownBeep,
    GeneratedSound::Whoosh,      GeneratedSound::MenuMusic,  GeneratedSound::GameMusic,
};

inline constexpr int kSynthRate = 44100;

/// The clip name the sound is registered under ("button_click", "music_menu", ...).
std::string_view ClipName(GeneratedSound sound);
/// Loops (engine, music) are built so the last sample runs smoothly into the first.
bool IsLoop(GeneratedSound sound);

/// Mono samples in -1..1 at kSynthRate. The same sound every time (fixed noise seed).
std::vector<float> Synthesize(GeneratedSound sound);

/// Starts synthesizing every sound in the background (once per process), so start-up can open the
/// window meanwhile. Optional: RegisterGeneratedClips starts it too when it has not been started.
void PrepareGeneratedClips();
/// Registers every sound with the audio system under its clip name (waiting for the synthesis).
void RegisterGeneratedClips(engine::Audio& audio);

}  // namespace engine
