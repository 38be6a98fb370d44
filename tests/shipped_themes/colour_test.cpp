// The colour arithmetic the shipped themes are judged by, against published reference values.
#include <gtest/gtest.h>

#include "colour.h"

namespace huebox::kit {
namespace {

TEST(ColourSetting, IsBlueGreenRedInDecimal) {
    EXPECT_EQ(colour_setting(rgb(0xFFFFFF)), "16777215");
    EXPECT_EQ(colour_setting(rgb(0x0000FF)), "16711680");
    EXPECT_EQ(colour_setting(rgb(0x123456)), std::to_string(0x563412));
    std::optional<Rgb> c = parse_colour_setting("16711680");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->r, 0);
    EXPECT_EQ(c->b, 255);
    for (const char* bad : {"", "-1", "16777216", "12a", " 12", "000000000"})
        EXPECT_FALSE(parse_colour_setting(bad)) << bad;
}

TEST(Contrast, MatchesWcagFigures) {
    EXPECT_DOUBLE_EQ(contrast_ratio(rgb(0x000000), rgb(0xFFFFFF)), 21.0);
    EXPECT_DOUBLE_EQ(contrast_ratio(rgb(0xFFFFFF), rgb(0x000000)), 21.0);
    EXPECT_DOUBLE_EQ(contrast_ratio(rgb(0x777777), rgb(0x777777)), 1.0);
    EXPECT_NEAR(contrast_ratio(rgb(0x767676), rgb(0xFFFFFF)), 4.54, 0.01);
    EXPECT_NEAR(contrast_ratio(rgb(0x595959), rgb(0xFFFFFF)), 7.0, 0.01);
}

TEST(Lab, OfSrgbPrimaries) {
    struct Case {
        std::uint32_t hex;
        double l, a, b;
    };
    const Case cases[] = {{0xFFFFFF, 100.0, 0.0, 0.0},
                          {0xFF0000, 53.24, 80.09, 67.20},
                          {0x00FF00, 87.73, -86.18, 83.18},
                          {0x0000FF, 32.30, 79.19, -107.86}};
    for (const Case& c : cases) {
        Lab v = lab(rgb(c.hex));
        EXPECT_NEAR(v.l, c.l, 0.05) << std::hex << c.hex;
        EXPECT_NEAR(v.a, c.a, 0.05) << std::hex << c.hex;
        EXPECT_NEAR(v.b, c.b, 0.05) << std::hex << c.hex;
    }
}

// Rows of the test data of Sharma, Wu and Dalal (2005), chosen to cross the formula's branches:
// hue wrap, neutral colours, the blue rotation term.
TEST(Ciede2000, MatchesSharmasTestData) {
    struct Case {
        Lab x, y;
        double expected;
    };
    const Case cases[] = {
        {{50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}, 2.0425},
        {{50.0, -1.0, 2.0}, {50.0, 0.0, 0.0}, 2.3669},
        {{50.0, 2.49, -0.001}, {50.0, -2.49, 0.0011}, 7.2195},
        {{50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}, 27.1492},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{22.7233, 20.0904, -46.694}, {23.0331, 14.973, -42.5619}, 2.0373},
        {{2.0776, 0.0795, -1.135}, {0.9033, -0.0636, -0.5514}, 0.9082},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ciede2000(c.x, c.y), c.expected, 1e-4);
        EXPECT_NEAR(ciede2000(c.y, c.x), c.expected, 1e-4);
    }
}

TEST(Deuteranope, SeesRedAndGreenAlikeButKeepsBlueAndYellowApart) {
    auto distance = [](std::uint32_t x, std::uint32_t y) {
        return ciede2000(deuteranope_lab(rgb(x)), deuteranope_lab(rgb(y)));
    };
    EXPECT_LT(distance(0xD62728, 0x6B8E23), 10.0);  // a red and an olive green
    EXPECT_GT(distance(0x1F77B4, 0xFFD700), 40.0);  // blue and gold
    // Greys are left as they are.
    Lab grey = deuteranope_lab(rgb(0x808080)), plain = lab(rgb(0x808080));
    EXPECT_NEAR(grey.l, plain.l, 0.1);
    EXPECT_NEAR(grey.a, 0.0, 0.5);
    EXPECT_NEAR(grey.b, 0.0, 0.5);
}

}  // namespace
}  // namespace huebox::kit
