// The bool-array text of the store from any bytes: decoding never crashes and never makes more than
// the stored bits or the padding allowance, Base64 decoding agrees with encoding, and any array
// made from the input comes back exactly.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "state/Base64.h"
#include "state/PreferenceArrays.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using velmorin::PreferenceArrays;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // As a stored text.
    const std::vector<bool> decoded = PreferenceArrays::DecodeBoolArray("fuzz", text);
    const std::size_t storedBits = size * 8;  // the Base64 text holds fewer bits than its bytes
    FUZZ_CHECK(decoded.size() <= std::max<std::size_t>(storedBits, PreferenceArrays::kMaxPaddedElements));

    // Base64 both ways.
    // (The decoder takes non-zero bits under the padding, so the text itself may not come back.)
    if (auto bytes = velmorin::Base64Decode(text)) FUZZ_CHECK(velmorin::Base64Decode(velmorin::Base64Encode(*bytes)) == bytes);
    const std::string encoded = velmorin::Base64Encode(std::span<const std::uint8_t>(data, size));
    auto back = velmorin::Base64Decode(encoded);
    FUZZ_CHECK(back && back->size() == size && std::equal(back->begin(), back->end(), data));

    // The input's bits as an array round-trip.
    std::vector<bool> array;
    for (std::size_t i = 0; i < size && array.size() < 4096; ++i)
        for (int b = 0; b < 8; ++b) array.push_back((data[i] >> b) & 1);
    if (size) array.resize(array.size() - data[0] % 8);
    const auto raw = PreferenceArrays::EncodeBoolArray(array);
    FUZZ_CHECK(PreferenceArrays::DecodeBoolArray("fuzz", velmorin::Base64Encode(raw)) == array);
    return 0;
}
