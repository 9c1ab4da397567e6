// Glove shapes as content: the shape of a glove at a level, the default for what the
// file leaves out, and a bad file giving every glove the default (logged, no crash).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/config/GloveShapes.h"
#include "tests/support/LogCapture.h"

namespace {

using gb::GloveShape;

// Checks what shape a glove gets from a given text, then that the shipped boss gloves differ from
// one another. Each table row goes through ParseGloveShapes and ShapeOf, and the result is
// compared with the row's expected shape and with whether an error was logged. The good rows share
// this text, in which one glove lists three levels and the other only one, so both clamping and
// the fall back to Default can be seen.
constexpr const char* kTwoGloves = R"({
  "Default": {"reach": 2.0, "width": 1.5},
  "Gloves": [
    {"id": "Katana", "levels": [{"reach": 3.0, "width": 0.8}, {"reach": 3.2, "width": 0.9}, {"reach": 3.4, "width": 1.0}]},
    {"id": "Anchor", "levels": [{"reach": 1.6, "width": 2.6}]}
  ]
})";

struct ShapeCase {
    // Becomes part of the test's name, so it must be unique in the table and made of characters
    // GoogleTest accepts there.
    const char* name;
    const char* text;
    bool badFile;  // an error line is expected and every glove has the code default
    const char* glove;
    // Levels count from 1; values outside 1 to 3 are allowed and clamped.
    int level;
    GloveShape want;
};

// Bad rows expect this and not the "Default" of their own text, since nothing from an unusable
// file is kept.
const GloveShape kCodeDefault{};

// Level 7 clamps to 3 and gives {3.4, 1.0}. Anchor at level 2 is in range but not listed, so it
// gets the file's Default {2.0, 1.5} and not its own level 1 shape. In the bad rows a single
// fault, such as a reach of 0.2 or 60, a fourth level or a repeated id, makes the whole file
// unusable.
const ShapeCase kCases[] = {
    {"ListedGloveFirstLevel", kTwoGloves, false, "Katana", 1, {3.0f, 0.8f}},
    {"ListedGloveTopLevel", kTwoGloves, false, "Katana", 3, {3.4f, 1.0f}},
    {"LevelAboveThreeIsTheTopLevel", kTwoGloves, false, "Katana", 7, {3.4f, 1.0f}},
    {"LevelBelowOneIsTheFirst", kTwoGloves, false, "Katana", 0, {3.0f, 0.8f}},
    {"LevelTheEntryLeavesOutIsTheDefault", kTwoGloves, false, "Anchor", 2, {2.0f, 1.5f}},
    {"UnlistedGloveIsTheDefault", kTwoGloves, false, "Trident", 1, {2.0f, 1.5f}},
    {"NotJson", R"({"Default": {"reach": 2.0,)", true, "Katana", 1, kCodeDefault},
    {"WrongForm", R"({"Gloves": [{"id": "Katana", "levels": "long"}]})", true, "Katana", 1, kCodeDefault},
    {"ReachInsideTheBody", R"({"Gloves": [{"id": "Katana", "levels": [{"reach": 0.2, "width": 1}]}]})", true, "Katana",
     1, kCodeDefault},
    {"WidthNotPositive", R"({"Default": {"reach": 2.0, "width": -1}})", true, "Katana", 1, kCodeDefault},
    {"ReachAcrossTheArena", R"({"Gloves": [{"id": "Katana", "levels": [{"reach": 60, "width": 1}]}]})", true, "Katana",
     1, kCodeDefault},
    {"FourLevels", R"({"Gloves": [{"id": "Katana", "levels": [{}, {}, {}, {}]}]})", true, "Katana", 1, kCodeDefault},
    {"GloveListedTwice", R"({"Gloves": [{"id": "Katana", "levels": [{"reach": 3, "width": 1}]},
                                        {"id": "Katana", "levels": []}]})",
     true, "Katana", 1, kCodeDefault},
    {"EntryWithoutId", R"({"Gloves": [{"levels": [{"reach": 3, "width": 1}]}]})", true, "Katana", 1, kCodeDefault},
    {"EffectThatIsNone", R"({"Gloves": [{"id": "Katana", "effect": 9, "levels": [{"reach": 3, "width": 1}]}]})", true,
     "Katana", 1, kCodeDefault},
};

class GloveShapeOf : public testing::TestWithParam<ShapeCase> {};

TEST_P(GloveShapeOf, ReadsTheGloveAtItsLevelOrFallsBack) {
    const ShapeCase& c = GetParam();
    // Held in an optional so that only bad rows announce error lines, while the object still lives
    // until the test ends.
    std::optional<gbtest::ExpectErrorLogs> expected;
    if (c.badFile) expected.emplace();
    gbtest::LogCapture log;
    const gb::GloveShapesConfig config = gb::ParseGloveShapes(c.text, "test");
    const GloveShape got = config.ShapeOf(c.glove, c.level);
    EXPECT_FLOAT_EQ(got.reach, c.want.reach);
    EXPECT_FLOAT_EQ(got.width, c.want.width);
    // Compared both ways: a bad file must log this line and a good one must not. The "test" in it
    // is the name passed to the parser.
    EXPECT_EQ(log.Contains("Glove shapes test are unusable"), c.badFile);
}

INSTANTIATE_TEST_SUITE_P(Cases, GloveShapeOf, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ShapeCase>& p) { return std::string(p.param.name); });

// The shipped boss gloves are trophies that play unlike each other: each its own shape
// (none the default a glove left out of the file gets) and its own effect.
struct BossGlove {
    const char* id;
    gb::GloveEffect effect;
};

// The test compares all pairs, so a glove added here needs an effect that no other row has.
const BossGlove kBossGloves[] = {
    {"Kraken", gb::GloveEffect::Charge},   {"Anglerking", gb::GloveEffect::Pierce},
    {"Leviathan", gb::GloveEffect::Shove}, {"Megalodon", gb::GloveEffect::Drain},
    {"Orcalord", gb::GloveEffect::Chill},
};

TEST(ShippedGloves, EveryBossGloveHasAShapeAndAnEffectOfItsOwn) {
    const gb::GloveShapesConfig shipped = gb::LoadGloveShapes();
    for (const BossGlove& a : kBossGloves) {
        EXPECT_EQ(shipped.EffectOf(a.id), a.effect) << a.id;
        // A level missing from the file would come back as Default, so this also proves that all
        // three levels are listed.
        for (int level = 1; level <= 3; ++level)
            EXPECT_NE(shipped.ShapeOf(a.id, level), shipped.Default) << a.id << " level " << level;
        for (const BossGlove& b : kBossGloves) {
            // Rows are told apart by address, so a glove is not compared with itself. Between
            // gloves only the level 1 shapes have to differ.
            if (&a == &b) continue;
            EXPECT_NE(shipped.ShapeOf(a.id, 1), shipped.ShapeOf(b.id, 1)) << a.id << " and " << b.id;
            EXPECT_NE(shipped.EffectOf(a.id), shipped.EffectOf(b.id)) << a.id << " and " << b.id;
        }
    }
}

}  // namespace
