#pragma once
// A private X server (Xvfb) for the windowed tests, started once per test program on a free
// display, with Mesa's software renderer. Tests skip with a clear message when none can be started.
#include <string>

namespace desktoptest {

class XDisplay {
public:
    /// Starts the server on first use; later calls return the same one.
    static XDisplay& Shared();
    bool ok() const { return ok_; }
    /// Why there is no display (for GTEST_SKIP).
    const std::string& problem() const { return problem_; }
    const std::string& name() const { return name_; }

private:
    XDisplay();
    ~XDisplay();
    bool ok_ = false;
    int pid_ = -1;
    std::string name_;
    std::string problem_;
};

/// Keeps Mesa's software GL driver loaded until the test program ends (see the .cpp).
void KeepSoftwareDriverLoaded();

}  // namespace desktoptest

/// Skips the test unless the private X server runs; sets DISPLAY and software GL for SDL.
#define REQUIRE_X_DISPLAY()                                                              \
    do {                                                                                 \
        auto& display_ = desktoptest::XDisplay::Shared();                                \
        if (!display_.ok()) GTEST_SKIP() << "no X server for the window test: " << display_.problem(); \
        desktoptest::KeepSoftwareDriverLoaded();                                         \
    } while (0)
