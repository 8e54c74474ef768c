/*
 * Turns the program's arguments into a ParseResult and holds the options of the current run. The
 * argc/argv overload copies the arguments into strings and hands them to the vector overload,
 * which fills the options left to right and stops at the first problem. Parsing never touches the
 * stored options: main stores them with SetRunOptions after it has settled the data folder, and
 * RunOptions reads that one shared copy.
 */
#include "CommandLine.h"

#include <charconv>

namespace velmorin::app {

namespace {

Options& Stored() {
    // Built with its defaults on first use, so RunOptions works before anything was stored.
    // RunOptions hands out a reference to this object, so a reference kept by a caller sees a
    // later SetRunOptions.
    static Options options;
    return options;
}

// Takes decimal digits only: a sign, a space or an empty string fails before from_chars runs. A
// number too large for T fails too, through ec: 4294967296 does not fit a uint32_t. Leading zeros
// pass as long as the text stays within 20 characters.
template <class T>
bool ParseWhole(const std::string& s, T& out) {
    if (s.empty() || s.size() > 20) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// Starts from a fresh ParseResult, so options read before the error are dropped and the caller
// sees defaults.
ParseResult Fail(std::string message) {
    ParseResult r;
    r.action = ParseResult::Action::Error;
    r.error = std::move(message);
    r.exitCode = 2;
    return r;
}

}  // namespace

const Options& RunOptions() { return Stored(); }
void SetRunOptions(const Options& options) { Stored() = options; }

const char* ToString(AdsMode mode) {
    switch (mode) {
        case AdsMode::Fill: return "fill";
        case AdsMode::NoFill: return "nofill";
        case AdsMode::Off: return "off";
    }
    // Reached only by a value outside the enumerators. With no default case, compilers can warn
    // when a new mode lacks its text.
    return "?";
}

// Splits at the first x: "1280x720" gives 1280 and 720, while "1280x720x2" fails because "720x2"
// is not all digits. The outputs are written only after every check has passed, so on failure the
// caller keeps its old size.
bool ParseSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    if (!ParseWhole(text.substr(0, x), w) || !ParseWhole(text.substr(x + 1), h)) return false;
    if (w < 320 || h < 240 || w > 16384 || h > 16384) return false;
    width = w;
    height = h;
    return true;
}

std::string HelpText() {
    return "usage: velmorin [options]\n"
           "  --windowed          play in a window (the default)\n"
           "  --fullscreen        play full screen\n"
           "  --size WxH          window size, for example 1280x720 (the default)\n"
           "  --headless          run without a window or sound device\n"
           "  --frames N          stop after N frames\n"
           "  --screenshot FILE   write a PNG of the last frame to FILE\n"
           "  --data-dir DIR      keep saves and logs in DIR (default: $XDG_DATA_HOME/velmorin)\n"
           "  --scene NAME        start at this scene instead of the first one\n"
           "  --offline           behave as if there were no internet connection\n"
           "  --ads MODE          simulated ad network: fill, nofill or off (default: fill)\n"
           "  --seed N            seed the game's random numbers (repeatable runs)\n"
           "  --version           print the version and exit\n"
           "  --help              print this help and exit\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& opt = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // The value is whatever argument comes next, even one that begins with dashes.
        const bool hasValue = i + 1 < args.size();
        auto needValue = [&]() { return Fail("velmorin: " + a + " needs a value (see --help)"); };
        if (a == "--help" || a == "-h") {
            // Returns at once, so arguments after it are not looked at: "--help --bogus" prints
            // the help, but "--bogus --help" is an error.
            r.action = ParseResult::Action::Help;
            return r;
        } else if (a == "--version") {
            r.action = ParseResult::Action::Version;
            return r;
        } else if (a == "--headless") {
            opt.headless = true;
        } else if (a == "--windowed") {
            opt.display = DisplayMode::Windowed;
        } else if (a == "--fullscreen") {
            opt.display = DisplayMode::Fullscreen;
        } else if (a == "--offline") {
            opt.offline = true;
        } else if (a == "--frames") {
            if (!hasValue) return needValue();
            const std::string& v = args[++i];
            long n = 0;
            // "-1" is refused here, so running without a limit is asked for by leaving the flag
            // out. 0 is accepted, and main then runs no frame.
            if (!ParseWhole(v, n)) return Fail("velmorin: --frames wants a whole number of frames, not '" + v + "'");
            opt.frames = n;
        } else if (a == "--size") {
            if (!hasValue) return needValue();
            const std::string& v = args[++i];
            if (!ParseSize(v, opt.width, opt.height))
                return Fail("velmorin: --size wants WIDTHxHEIGHT with a width of 320 to 16384 and a height of 240 "
                            "to 16384 pixels, for example 1280x720, not '" + v + "'");
        } else if (a == "--screenshot") {
            if (!hasValue) return needValue();
            opt.screenshot = args[++i];
            if (opt.screenshot.empty()) return Fail("velmorin: --screenshot wants a file name");
        } else if (a == "--data-dir") {
            if (!hasValue) return needValue();
            opt.dataDir = args[++i];
            // An empty folder means "not given" to main, which would quietly use the default one.
            // The empty checks for --screenshot and --scene keep the same distinction.
            if (opt.dataDir.empty()) return Fail("velmorin: --data-dir wants a folder");
        } else if (a == "--scene") {
            if (!hasValue) return needValue();
            opt.scene = args[++i];
            if (opt.scene.empty()) return Fail("velmorin: --scene wants a scene name");
        } else if (a == "--ads") {
            if (!hasValue) return needValue();
            const std::string& v = args[++i];
            if (v == "fill")
                opt.ads = AdsMode::Fill;
            else if (v == "nofill")
                opt.ads = AdsMode::NoFill;
            else if (v == "off")
                opt.ads = AdsMode::Off;
            else
                return Fail("velmorin: --ads wants fill, nofill or off, not '" + v + "'");
        } else if (a == "--seed") {
            if (!hasValue) return needValue();
            const std::string& v = args[++i];
            uint32_t seed = 0;
            if (!ParseWhole(v, seed))
                return Fail("velmorin: --seed wants a whole number from 0 to 4294967295, not '" + v + "'");
            // Stored as an optional, so an explicit seed of 0 still differs from no seed.
            opt.seed = seed;
        } else {
            return Fail("velmorin: unknown option '" + a + "' (see --help)");
        }
    }
    // Checked after the loop so that the order of the two flags makes no difference.
    if (opt.headless && !opt.screenshot.empty())
        return Fail("velmorin: --screenshot needs the window; it cannot be used with --headless");
    return r;
}

ParseResult ParseCommandLine(int argc, char** argv) {
    std::vector<std::string> args;
    // Starts at 1 to skip the program name.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return ParseCommandLine(args);
}

}  // namespace velmorin::app
