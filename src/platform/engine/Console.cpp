/*
 * Sends each log line to up to three places: stderr, an open file and a list in memory. The free
 * log functions reach it through a current pointer that is not owned here, with a static console
 * standing in when none is set.
 */
#include "platform/engine/Console.h"

namespace engine {

namespace {
Console* current = nullptr;

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
    }
    return "";
}
}  // namespace

Console::~Console() {
    CloseLogFile();
    if (current == this) current = nullptr;
}

void Console::Write(LogLevel level, std::string_view text) {
    const char* prefix = Prefix(level);
    // A string_view need not end in a zero, so the length is passed along with the pointer.
    if (echo_) std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
    if (file_) {
        std::fprintf(file_, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
        // Flushed per line, so the file is complete up to the last line if the process dies.
        std::fflush(file_);
    }
    if (capture_) lines_.push_back({level, std::string(text)});
}

bool Console::OpenLogFile(const std::filesystem::path& path) {
    // The old file is closed first, so a failed open leaves no file and an empty path.
    CloseLogFile();
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) return false;
    logPath_ = path;
    return true;
}

void Console::CloseLogFile() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    logPath_.clear();
}

int Console::Count(LogLevel level, std::string_view part) const {
    int n = 0;
    for (const auto& line : lines_)
        if (line.level == level && line.text.find(part) != std::string::npos) ++n;
    return n;
}

bool Console::Contains(std::string_view part) const {
    for (const auto& line : lines_)
        if (line.text.find(part) != std::string::npos) return true;
    return false;
}

Console& Console::Current() {
    static Console fallback;
    return current ? *current : fallback;
}

void Console::SetCurrent(Console* console) { current = console; }

}  // namespace engine
