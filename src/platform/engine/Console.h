#pragma once
// Log lines of the game: info, warning and error, to stderr and to a log file.
// Tests capture the lines in memory and read them back.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Console {
public:
    Console() = default;
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    void Write(LogLevel level, std::string_view text);

    /// Also append lines to this file (created or truncated). False when it cannot be opened.
    bool OpenLogFile(const std::filesystem::path& path);
    void CloseLogFile();
    const std::filesystem::path& LogFilePath() const { return logPath_; }

    /// Echo to stderr (on by default; tests turn it off to keep output short).
    void SetEcho(bool echo) { echo_ = echo; }
    /// Keep every line in memory for tests. Off by default so long runs stay flat in memory.
    void SetCapture(bool capture) { capture_ = capture; }
    const std::vector<LogLine>& Lines() const { return lines_; }
    void ClearLines() { lines_.clear(); }
    /// Number of captured lines of this level whose text contains `part`.
    int Count(LogLevel level, std::string_view part) const;
    bool Contains(std::string_view part) const;

    /// The console of the running engine, or a process-wide fallback when none runs.
    static Console& Current();
    static void SetCurrent(Console* console);

private:
    std::FILE* file_ = nullptr;
    std::filesystem::path logPath_;
    bool echo_ = true;
    bool capture_ = false;
    std::vector<LogLine> lines_;
};

inline void Log(std::string_view text) { Console::Current().Write(LogLevel::Info, text); }
inline void LogWarning(std::string_view text) { Console::Current().Write(LogLevel::Warning, text); }
inline void LogError(std::string_view text) { Console::Current().Write(LogLevel::Error, text); }

}  // namespace engine
