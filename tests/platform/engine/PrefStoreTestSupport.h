#pragma once
// Helpers for tests of the preference store: a temporary folder, a capturing console, and direct
// SQLite access to look at a store file the way another program would.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Console.h"

namespace storetest {

class TempDir {
public:
    TempDir() {
        std::string tmpl = "/tmp/velmorin-store-XXXXXX";
        if (!mkdtemp(tmpl.data())) ADD_FAILURE() << "mkdtemp failed";
        path_ = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    /// Names in the folder, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path path_;
};

/// Makes itself the current console for its lifetime and keeps every line.
class CaptureConsole {
public:
    CaptureConsole() {
        console_.SetEcho(false);
        console_.SetCapture(true);
        engine::Console::SetCurrent(&console_);
    }
    ~CaptureConsole() { engine::Console::SetCurrent(nullptr); }
    CaptureConsole(const CaptureConsole&) = delete;
    CaptureConsole& operator=(const CaptureConsole&) = delete;

    engine::Console& console() { return console_; }
    int Errors(std::string_view part = "") const { return console_.Count(engine::LogLevel::Error, part); }
    int Warnings(std::string_view part = "") const { return console_.Count(engine::LogLevel::Warning, part); }
    std::vector<std::string> ErrorLines() const {
        std::vector<std::string> out;
        for (const auto& line : console_.Lines())
            if (line.level == engine::LogLevel::Error) out.push_back(line.text);
        return out;
    }
    std::string All() const {
        std::string out;
        for (const auto& line : console_.Lines()) out += line.text + "\n";
        return out;
    }
    void Clear() { console_.ClearLines(); }

private:
    engine::Console console_;
};

inline std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// A plain SQLite connection, as a tool outside the game would open the file.
class RawDb {
public:
    explicit RawDb(const std::filesystem::path& file) {
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK)
            ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(db_);
    }
    ~RawDb() { sqlite3_close(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    void Exec(const std::string& sql) {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK)
            ADD_FAILURE() << sql << ": " << err;
        sqlite3_free(err);
    }
    /// First column of every row, as text.
    std::vector<std::string> Column(const std::string& sql) {
        std::vector<std::string> out;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
            return out;
        }
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            out.emplace_back(text ? text : "");
        }
        sqlite3_finalize(stmt);
        return out;
    }
    /// The stored value of a key as an integer, or nullopt when the key is not in the file.
    std::optional<std::int64_t> Int(const std::string& key) {
        sqlite3_stmt* stmt = nullptr;
        std::optional<std::int64_t> out;
        if (sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr) !=
            SQLITE_OK) {
            ADD_FAILURE() << sqlite3_errmsg(db_);
            return out;
        }
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW) out = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
        return out;
    }
    sqlite3* get() { return db_; }

private:
    sqlite3* db_ = nullptr;
};

/// An SQLite file layer that opens every file read-only, as on a read-only folder or disk (the
/// tests run as any user, so file modes cannot be relied on). Name: "readonly-fs".
inline const char* ReadOnlyVfs() {
    static sqlite3_vfs vfs = [] {
        static sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
        sqlite3_vfs v = *real;
        v.zName = "readonly-fs";
        v.pNext = nullptr;
        v.xOpen = [](sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
            if (flags & SQLITE_OPEN_READWRITE) {
                flags &= ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
                flags |= SQLITE_OPEN_READONLY;
            }
            return real->xOpen(real, name, file, flags, outFlags);
        };
        v.xDelete = [](sqlite3_vfs*, const char*, int) { return SQLITE_IOERR_DELETE; };
        sqlite3_vfs_register(&v, 0);
        return v;
    }();
    return vfs.zName;
}

}  // namespace storetest
