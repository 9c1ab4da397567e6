// The worn glove decides where a swing connects: a long thin glove reaches a fish
// ahead that a short wide one misses, and misses one beside the snout that the wide one
// catches. The shapes are set here, so the case does not move with the shipped tuning.
#include "tests/support/MatchFixture.h"

#include "game/config/GloveShapes.h"

namespace gbtest {
namespace {

struct ReachCase {
    const char* name;
    const char* glove;  // "Katana" is made long and thin, "Anchor" short and wide
    eng::Vec3 victim;   // the player is at the centre heading +z
    bool hit;
};

const ReachCase kReachCases[] = {
    {"LongGloveReachesAFishAhead", "Katana", {0, 0, 3.2f}, true},
    {"ShortGloveMissesTheFishAhead", "Anchor", {0, 0, 3.2f}, false},
    {"WideGloveCatchesAFishBesideTheSnout", "Anchor", {1.5f, 0, 1.5f}, true},
    {"ThinGloveMissesTheFishBesideTheSnout", "Katana", {1.5f, 0, 1.5f}, false},
};

class GloveReach : public MatchFixture, public testing::WithParamInterface<ReachCase> {
protected:
    void SetUp() override {
        // Before the pools are made: the glove templates take their areas from these.
        auto* configs = gb::GameConfigManager::Instance();
        configs->Load();
        gb::GloveShapesConfig shapes;
        shapes.Gloves = {{"Katana", {{3.0f, 0.8f}}}, {"Anchor", {{1.6f, 2.6f}}}};
        configs->GloveShapes = shapes;
        MatchFixture::SetUp();
        StartMatch();
    }
};

TEST_P(GloveReach, TheWornGlovesAreaDecidesTheHit) {
    const ReachCase& c = GetParam();
    player().fishRenderer->CreateBlade(c.glove, 1, false);
    auto* victim = AddBot(101, c.victim);
    const float hp = victim->Health;
    player().Strike(gb::StrikeData{gb::StrikeType::Normal});
    StepSeconds(0.5);
    EXPECT_EQ(victim->Health < hp, c.hit) << "health " << victim->Health << " of " << hp;
}

INSTANTIATE_TEST_SUITE_P(Cases, GloveReach, testing::ValuesIn(kReachCases),
                         [](const testing::TestParamInfo<ReachCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace gbtest
