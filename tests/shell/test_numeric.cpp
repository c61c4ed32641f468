// The number-to-text rule, safe truncation and sines in degrees.
#include <gtest/gtest.h>

#include <cmath>
#include <climits>
#include <limits>

#include "host/qvstring.h"
#include "shell/numeric.h"

// Floats print with up to seventeen significant digits, so 0.1f shows the double value it holds.
// Text without a decimal point gets ".0" added, which turns infinity into inf.0.
TEST(NumberText, FloatsUseSeventeenDigitsAndAlwaysLookLikeFloats) {
    struct Case {
        float value;
        const char16_t* text;
    };
    const Case cases[] = {
        {2.0f, u"2.0"},
        {-3.0f, u"-3.0"},
        {0.0f, u"0.0"},
        {1.5f, u"1.5"},
        {0.1f, u"0.10000000149011612"},
        {1e20f, u"1.0000000200408773e+20"},
        {std::numeric_limits<float>::infinity(), u"inf.0"},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberText(c.value), String(c.text)) << c.value;
}

TEST(NumberText, IntsArePlainDecimal) {
    EXPECT_EQ(NumberText(42), u"42");
    EXPECT_EQ(NumberText(-7), u"-7");
    // INT_MIN is checked on its own because it cannot be negated as an int.
    EXPECT_EQ(NumberText(INT_MIN), u"-2147483648");
}

TEST(NumberText, TextBufferJoinsPiecesAndDropsWhatDoesNotFit) {
    TextBuffer<64> line;
    // Add returns the buffer, so pieces chain in order.
    line.Add(60).Add(u":").Add(2.0f).Add(u",").Add(0.5f);
    EXPECT_EQ(line.View(), u"60:2.0,0.5");
    TextBuffer<4> small;
    // Four characters fit. After "abc", only the "1" of 12345 fits and the rest is dropped.
    small.Add(u"abc").Add(12345);
    EXPECT_EQ(small.View(), u"abc1");
}

// NaN truncates to 0. Values past the int range clamp to INT_MAX or INT_MIN.
TEST(TruncToInt, TruncatesTowardsZeroAndSaturates) {
    EXPECT_EQ(TruncToInt(2.9), 2);
    EXPECT_EQ(TruncToInt(-2.9), -2);
    EXPECT_EQ(TruncToInt(std::nan("")), 0);
    EXPECT_EQ(TruncToInt(1e30), INT_MAX);
    EXPECT_EQ(TruncToInt(-std::numeric_limits<double>::infinity()), INT_MIN);
}

// SinDeg and CosDeg remember recent answers: whatever was asked before, in
// whatever order, each answer is the one computed afresh. Thousands of
// angles make different arguments share the memory's slots.
TEST(Degrees, RememberedAnswersAreTheComputedOnes) {
    EXPECT_EQ(CosDeg(0.0f), 1.0f) << "an empty slot must not answer for 0";
    // The reference sine and cosine multiply in float, then compute in double and narrow back, so
    // exact equality is meaningful.
    auto sine = [](float d) { return static_cast<float>(std::sin(static_cast<double>(d * D2R))); };
    auto cosine = [](float d) { return static_cast<float>(std::cos(static_cast<double>(d * D2R))); };
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = -20000; i <= 20000; ++i) {
            // Pass 0 uses whole degrees. Pass 1 uses steps of 0.37, so the remembered slots also
            // hold fractional arguments.
            const float d = static_cast<float>(i) * (pass == 0 ? 1.0f : 0.37f);
            ASSERT_EQ(SinDeg(d), sine(d)) << d;
            ASSERT_EQ(CosDeg(d), cosine(d)) << d;
        }
    }
    // -0.0f must not miss the memory or give an answer other than 1.
    EXPECT_EQ(CosDeg(-0.0f), 1.0f);
    EXPECT_TRUE(std::isnan(SinDeg(std::numeric_limits<float>::quiet_NaN())));
}
