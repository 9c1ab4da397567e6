// A glove's effect rides on its wearer's landed hits. Each case strikes a bot straight
// ahead twice over: once wearing a glove with the effect, once wearing the same shape
// without it, so what is compared is the effect alone and not the tuning around it.
#include <functional>

#include "tests/support/MatchFixture.h"

#include "game/config/GloveShapes.h"

namespace gbtest {
namespace {

/// What the test reads after the hit: the player and the struck bot.
using Reading = std::function<float(gb::FishBehavior& player, gb::FishBehavior& victim)>;

struct EffectCase {
    const char* name;
    gb::GloveEffect effect;
    /// Sets the scene up before the strike (a shield, a wound).
    std::function<void(gb::FishBehavior& player, gb::FishBehavior& victim)> before;
    Reading reading;
    /// The reading with the effect against the same reading without it.
    std::function<bool(float with, float without)> holds;
    const char* expected;
};

const EffectCase kEffectCases[] = {
    {"ChargeDoublesTheEnergyOfAHit", gb::GloveEffect::Charge,
     [](gb::FishBehavior& p, gb::FishBehavior&) { p.UpdateEnergy(0); },
     [](gb::FishBehavior& p, gb::FishBehavior&) { return p.CurEnergy; },
     [](float with, float without) { return without > 0 && with > 1.99f * without && with < 2.01f * without; },
     "twice the energy"},
    {"PierceDamagesThroughAShield", gb::GloveEffect::Pierce,
     [](gb::FishBehavior&, gb::FishBehavior& v) { v.importalTimeout = 5; },
     [](gb::FishBehavior&, gb::FishBehavior& v) { return v.MaxHealth - v.Health; },
     [](float with, float without) { return without == 0 && with > 0; }, "damage only with the effect"},
    {"ShoveSlidesTheStruckFishTwiceAsFar",
     gb::GloveEffect::Shove,
     {},
     [](gb::FishBehavior&, gb::FishBehavior& v) { return v.knockBackSpeed; },
     [](float with, float without) { return without > 0 && with > 1.5f * without; },
     "a faster, longer slide"},
    {"DrainHealsTheWearer", gb::GloveEffect::Drain,
     [](gb::FishBehavior& p, gb::FishBehavior&) { p.Health = p.MaxHealth / 2; },
     [](gb::FishBehavior& p, gb::FishBehavior&) { return p.Health; },
     [](float with, float without) { return with > without; }, "more health with the effect"},
    {"ChillSlowsTheStruckFish",
     gb::GloveEffect::Chill,
     {},
     [](gb::FishBehavior&, gb::FishBehavior& v) { return v.negativeSpeed; },
     [](float with, float without) { return without == 0 && with > 0; },
     "a chill only with the effect"},
};

class GloveEffects : public MatchFixture, public testing::WithParamInterface<EffectCase> {
protected:
    void SetUp() override {
        // Two gloves of one shape, one with the effect: the glove templates take their
        // areas and effects from these before the pools are made.
        auto* configs = gb::GameConfigManager::Instance();
        configs->Load();
        gb::GloveShapesConfig shapes;
        shapes.Gloves = {{"Katana", {{2.6f, 1.6f}}, GetParam().effect}, {"Cutlass", {{2.6f, 1.6f}}}};
        configs->GloveShapes = shapes;
        MatchFixture::SetUp();
        StartMatch();
    }

    /// Strikes a fresh bot ahead wearing `glove` and answers the case's reading.
    float StrikeWearing(const char* glove, int botId) {
        const EffectCase& c = GetParam();
        player().fishRenderer->CreateBlade(glove, 1, false);
        auto* victim = AddBot(botId, player().transform().Position() + eng::Vec3{0, 0, 1.8f});
        ResetCooldown();
        if (c.before) c.before(player(), *victim);
        player().Strike(gb::StrikeData{gb::StrikeType::Normal});
        StepSeconds(0.25);  // the swing lands; the knock-back and the chill are still running
        const float reading = c.reading(player(), *victim);
        victim->TeleportFishToPos({40, 0, 40});  // out of the next swing's way
        StepSeconds(0.8);
        return reading;
    }
};

TEST_P(GloveEffects, TheEffectChangesWhatAHitDoes) {
    const EffectCase& c = GetParam();
    EXPECT_EQ(player().WornGloveEffect(), gb::GloveEffect::None);
    const float without = StrikeWearing("Cutlass", 101);
    const float with = StrikeWearing("Katana", 102);
    EXPECT_EQ(player().WornGloveEffect(), c.effect);
    EXPECT_TRUE(c.holds(with, without)) << c.expected << ": with " << with << ", without " << without;
}

INSTANTIATE_TEST_SUITE_P(Cases, GloveEffects, testing::ValuesIn(kEffectCases),
                         [](const testing::TestParamInfo<EffectCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace gbtest
