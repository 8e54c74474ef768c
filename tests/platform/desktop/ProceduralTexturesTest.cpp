#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/desktop/ProceduralTextures.h"

// Mip levels are built on the CPU: each texel the rounded mean of the 2x2 block above it, down to
// 1x1, so what the driver shows at a distance is the picture's own average.
TEST(ProceduralTextures, MipLevelsHalveToOneTexelAndAverageTheirBlocks) {
    const int size = 4;
    std::vector<uint8_t> full(size * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            for (int c = 0; c < 4; ++c) full[(y * size + x) * 4 + c] = static_cast<uint8_t>(c == 3 ? 255 : (x + y * size) * 16 + c);
    const desktop::MipChain chain = desktop::MakeMipChain(full, size);
    ASSERT_EQ(chain.size(), 3u) << "4x4, 2x2, 1x1";
    EXPECT_EQ(chain[0], full);
    EXPECT_EQ(chain[1].size(), 2u * 2 * 4);
    EXPECT_EQ(chain[2].size(), 4u);
    // Top-left block: texels 0, 1, 4, 5 -> mean 2.5 * 16 = 40 (red channel).
    EXPECT_EQ(chain[1][0], 40);
    EXPECT_EQ(chain[1][3], 255) << "opaque stays opaque";
    // The whole picture: mean of 0..15 times 16 = 120 (+1 in green for its offset).
    EXPECT_EQ(chain[2][0], 120);
    EXPECT_EQ(chain[2][1], 121);

    // An odd size clamps at the edge instead of reading past it.
    const desktop::MipChain odd = desktop::MakeMipChain(std::vector<uint8_t>(3 * 3 * 4, 200), 3);
    ASSERT_EQ(odd.size(), 2u) << "3x3, then 1x1";
    EXPECT_EQ(odd[1], std::vector<uint8_t>(4, 200));
}

TEST(ProceduralTextures, EveryTextureComesWithItsWholeChain) {
    const auto texture = desktop::MakeProceduralTexture("asphalt", 64);
    const desktop::MipChain chain = desktop::MakeMipChain(texture, 64);
    ASSERT_EQ(chain.size(), 7u) << "64 down to 1";
    for (size_t l = 0, s = 64; l < chain.size(); ++l, s /= 2) EXPECT_EQ(chain[l].size(), s * s * 4) << "level " << l;
}
