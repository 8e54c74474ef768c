/*
 * Parses the JSON ad settings into an AdSettings value and keeps one shared copy for the run.
 * Loading never stops at the first bad field: each problem is logged, the readable fields are
 * still filled in, and valid ends up false. The first call to CurrentAdSettings does the loading
 * unless SetCurrentAdSettings has already stored a value.
 */
#include "ads/AdSettings.h"

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/engine/Console.h"
#include "platform/engine/DataFiles.h"
#include "platform/engine/Statics.h"

namespace velmorin {

namespace {

using Json = nlohmann::json;

void Problem(const std::filesystem::path& file, std::string_view field, std::string_view what) {
    engine::LogError("ad settings " + file.string() + ": field \"" + std::string(field) + "\" " + std::string(what));
}

// Reads one text field; false (logged) when it is missing or not text.
bool ReadText(const Json& obj, const std::filesystem::path& file, std::string_view path, std::string_view key,
              std::string& out) {
    // Nested fields are logged with their parent, such as "live.ADMOB_REWARDED_AD_ID"; top-level
    // ones by key alone.
    const std::string field = path.empty() ? std::string(key) : std::string(path) + "." + std::string(key);
    if (!obj.is_object() || !obj.contains(key)) {
        Problem(file, field, "is missing");
        return false;
    }
    const Json& v = obj.at(key);
    if (!v.is_string()) {
        Problem(file, field, std::string("must be text, not ") + v.type_name());
        return false;
    }
    out = v.get<std::string>();
    return true;
}

// Expects root to be an object, which LoadAdSettings checks first. On failure out keeps its value.
bool ReadIds(const Json& root, const std::filesystem::path& file, std::string_view key, AdmobId& out) {
    if (!root.contains(key) || !root.at(key).is_object()) {
        Problem(file, key, root.contains(key) ? "must be an object of ad unit ids" : "is missing");
        return false;
    }
    return ReadText(root.at(key), file, key, "ADMOB_REWARDED_AD_ID", out.ADMOB_REWARDED_AD_ID);
}

// Null means nothing has been loaded or set yet.
engine::RunStatic<std::shared_ptr<const AdSettings>> current{};

}  // namespace

AdSettings LoadAdSettings(const std::filesystem::path& file) {
    AdSettings s;
    s.source = file;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        engine::LogError("ad settings " + file.string() + ": the file cannot be opened; no ads will be served");
        return s;
    }
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, malformed text gives a discarded value, which the next check
    // catches.
    const Json root = Json::parse(text.str(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::LogError("ad settings " + file.string() + ": not a JSON object; no ads will be served");
        return s;
    }
    bool ok = ReadText(root, file, "", "applicationId", s.applicationId);
    if (ok && s.applicationId.empty()) {
        Problem(file, "applicationId", "is empty");
        ok = false;
    }
    // Both groups are read before the results are combined, so one load reports the problems of
    // both.
    AdmobId test, live;
    const bool testOk = ReadIds(root, file, "test", test);
    const bool liveOk = ReadIds(root, file, "live", live);
    if (testOk) s.test = test;
    if (liveOk) s.live = live;
    if (testOk && s.test.ADMOB_REWARDED_AD_ID.empty()) {
        Problem(file, "test.ADMOB_REWARDED_AD_ID", "is empty");
        ok = false;
    }
    // Live ids may stay empty in a development build; the ad manager says so if it is asked to use them.
    s.valid = ok && testOk && liveOk;
    return s;
}

const AdSettings& CurrentAdSettings() {
    // A failed load is stored too, so the file is not read again and its errors are not logged on
    // every call.
    if (!current.Get()) {
        if (const std::optional<std::filesystem::path> file = engine::FindDataFile("ads.json")) {
            current = std::make_shared<const AdSettings>(LoadAdSettings(*file));
        } else {
            // FindDataFile has logged why; the game plays on without ads.
            engine::LogWarning("ad settings: no ads.json; no ads will be served");
            // Default settings have valid false, and storing them also ends the search for the
            // file.
            current = std::make_shared<const AdSettings>();
        }
    }
    return *current.Get();
}

// This drops the store's hold on the old object, so don't keep a reference from CurrentAdSettings
// across this call.
void SetCurrentAdSettings(AdSettings settings) {
    current = std::make_shared<const AdSettings>(std::move(settings));
}

}  // namespace velmorin
