/*
 * Turns component callbacks into one ordered list of "id.Callback" strings, which tests read back
 * with Joined. The list is shared by every recorder in the process and nothing here empties it, so
 * a test clears CallLog before the part it checks.
 */
#pragma once
// A component that writes every lifecycle callback it receives into a shared log.
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace enginetest {

inline std::vector<std::string>& CallLog() {
    static std::vector<std::string> log;
    return log;
}

class Recorder : public engine::Component {
public:
    std::string id;
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        ++updates;
        if (logUpdates) Note("Update");
    }
    void LateUpdate() override {
        if (logUpdates) Note("LateUpdate");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    int updates = 0;
    // Off by default to keep per-frame entries out of the log; updates counts either way.
    bool logUpdates = false;

private:
    void Note(const char* what) { CallLog().push_back(id + "." + what); }
};

inline std::string Joined() {
    std::string s;
    for (const auto& e : CallLog()) s += (s.empty() ? "" : " ") + e;
    return s;
}

}  // namespace enginetest
