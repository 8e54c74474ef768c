#pragma once
// The audio subsystem of an engine: the clip registry, the global listener (master volume and pause),
// the sound backend, and the playback clocks of the sources that are sounding. Sound runs on real
// time: the game's time scale (pause panels set it to 0) never slows or stops it.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/engine/Handles.h"
#include "platform/engine/System.h"
#include "platform/engine/ActiveList.h"
#include "platform/engine/audio/AudioBackend.h"
#include "platform/engine/audio/AudioClip.h"

namespace engine {

class AudioSource;
class AudioListener;
class HeadlessAudioBackend;

class Audio final : public System {
public:
    explicit Audio(Engine& engine);
    ~Audio() override;

    /// The audio system of the running engine.
    static Audio& Get();

    // Clips by name, for the whole run.
    /// Adds a clip under its name, replacing an older clip of that name.
    void RegisterClip(AudioClipPtr clip);
    /// The clip of that name, or null (logged once per name).
    AudioClipPtr FindClip(std::string_view name) const;
    bool HasClip(std::string_view name) const;
    size_t clipCount() const { return clips_.size(); }

    // The listener.
    float listenerVolume() const { return listenerVolume_; }
    /// Master volume, clamped to 0..1.
    void SetListenerVolume(float volume);
    bool listenerPaused() const { return listenerPaused_; }
    /// Pauses every source that does not ignore the listener's pause. Paused sources keep their
    /// position, report not playing, and go on from there when the pause ends; sources started
    /// during the pause wait for its end.
    void SetListenerPaused(bool paused);
    /// The enabled listener object that hears positioned sound (the newest one), or null.
    AudioListener* listener() const;

    // The backend.
    /// Installs the sound device; null goes back to a fresh recording backend. Call before sounds play.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }
    /// The recording backend when it is the one in use (headless runs), else null.
    HeadlessAudioBackend* recorder() const { return recorder_; }

    /// Sources with sound running or paused mid-way.
    size_t activeSourceCount() const { return active_.size(); }

    void OnAnimate(float dt, float unscaledDt) override;

private:
    friend class AudioSource;
    friend class AudioListener;
    AudioSourceId NextSourceId() { return ++lastSourceId_; }
    void SetActive(AudioSource& source, bool active);
    void ListenerEnabled(AudioListener& l);
    void ListenerDisabled(AudioListener& l);

    std::map<std::string, AudioClipPtr, std::less<>> clips_;
    mutable std::set<std::string, std::less<>> missingClipsLogged_;
    std::unique_ptr<AudioBackend> backend_;
    HeadlessAudioBackend* recorder_ = nullptr;
    ActiveList<AudioSource> active_;
    Ref<AudioListener> listener_;
    float listenerVolume_ = 1;
    bool listenerPaused_ = false;
    double lastRealtime_ = 0;
    AudioSourceId lastSourceId_ = 0;
};

}  // namespace engine
