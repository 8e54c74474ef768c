#pragma once
// The command line of the game: parsed into Options without side effects, so tests can call it.
#include <string>
#include <vector>

#include "Options.h"

namespace velmorin::app {

struct ParseResult {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    Options options;
    /// For Action::Error: one line naming the flag and what was wrong.
    std::string error;
    /// What main returns for Help, Version (0) and Error (2).
    int exitCode = 0;
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
ParseResult ParseCommandLine(int argc, char** argv);

/// "WxH" (or "WXH") with the width in 320..16384 and the height in 240..16384; false otherwise.
bool ParseSize(const std::string& text, int& width, int& height);

std::string HelpText();

}  // namespace velmorin::app
