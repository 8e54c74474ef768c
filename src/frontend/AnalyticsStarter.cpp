#include "frontend/AnalyticsStarter.h"

#include <string>

#include "platform/analytics/Analytics.h"
#include "platform/engine/Console.h"
#include "platform/engine/device/Device.h"
#include "state/Constants.h"

namespace velmorin {

void AnalyticsStarter::Start() {
    if (Constants::GetBoolpref(Constants::Lowenddevice) || !engine::Device::HasInternet()) {
        engine::Log("Analytics stays off for this run (low-end device or no internet)");
        return;
    }
    // The answer arrives on a later frame, possibly after this scene is gone; the handler needs
    // nothing of this component.
    analytics::Client::Current().CheckDependencies([](analytics::DependencyStatus status) {
        analytics::Client& client = analytics::Client::Current();
        if (status == analytics::DependencyStatus::Available) {
            const analytics::App& app = client.DefaultInstance();
            client.SetCollectionEnabled(true);
            engine::Log("Analytics collection enabled for " + app.name);
            return;
        }
        engine::LogError("Could not resolve all analytics dependencies: " + std::string(analytics::ToString(status)));
    });
}

}  // namespace velmorin
