// The store's reading of what is on disk, from any bytes: the page scan and record decoding of a
// damaged file, and opening the bytes as the store file itself (with a WAL file when the input says
// so). Nothing crashes; the store always opens, reads, writes and reopens.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/engine/PrefStore.h"
#include "platform/engine/PrefStoreSalvage.h"

namespace {
std::filesystem::path dir;

void Write(const std::filesystem::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietConsole();
    // Memory-backed when the machine has it: each run writes and reopens a small file.
    const std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    dir = base / ("velmorin-fuzz-store-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t mode = data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    // The record decoder and the page scan alone.
    engine::salvage::DecodeRecord(std::span<const std::uint8_t>(data + 1, size - 1), 1);
    const std::size_t cut = bytes.size() * (mode & 0x0f) / 16;
    for (const auto& row : engine::salvage::ScanImage(bytes.substr(0, cut), bytes.substr(cut))) FUZZ_CHECK(!row.key.empty());

    // The bytes as the store file (and the rest as its WAL when the mode says so).
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir);
    const auto file = dir / "prefs.db";
    if (mode & 0x80) {
        Write(file, bytes.substr(0, cut));
        Write(file.string() + "-wal", bytes.substr(cut));
    } else {
        Write(file, bytes);
    }
    engine::PrefStoreOptions options;
    options.seedFresh = [](engine::PrefStore& s) { s.SetInt("seeded", 1); };
    {
        auto store = engine::PrefStore::Open(file, options);
        FUZZ_CHECK(store != nullptr);
        FUZZ_CHECK(store->IsPersistent());
        if (store->WasCreatedFresh()) FUZZ_CHECK(store->GetInt("seeded") == 1);
        FUZZ_CHECK(store->SetInt("fuzz", 7));
    }
    auto again = engine::PrefStore::Open(file, options);
    FUZZ_CHECK(again->GetInt("fuzz") == 7);
    FUZZ_CHECK(!again->WasCreatedFresh());
    return 0;
}
