// A hero's or boss's description promises only what its skills do in a match. Each
// effect a text may name is listed with the skills that really give it; an effect
// that no live skill gives (the rush-time and algae skills are never driven, so
// their spawns, ink, chill and speed never happen) has an empty list, and naming it
// is a fault whatever the hero carries. Figures (energy, speed, health) are the
// hero's own numbers, not skills, and are not read here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <regex>
#include <string>
#include <vector>

#include "game/config/Assets.h"
#include "game/config/FishDataConfig.h"

namespace {

using gb::SkillEnum;

struct Effect {
    const char* words;  // a pattern over the lower-case text, at word starts
    std::vector<SkillEnum> givenBy;
};

const std::vector<Effect>& Effects() {
    static const std::vector<Effect> effects = {
        {R"(\bshield)",
         {SkillEnum::Immortal10s, SkillEnum::Gain4sShieldPerKill, SkillEnum::GainShieldAfterKillEnemies,
          SkillEnum::GainShieldAfterKillBoss, SkillEnum::GainShieldAfterKillEnemies_2}},
        {R"(\bdart)", {SkillEnum::FireDartPerKill}},
        {R"(\bglove progress)", {SkillEnum::StartWith3Horn}},
        {R"(\b(comes back|reviv))", {SkillEnum::ReviveOncePerGame}},
        {R"(\b(bigger|grow|large|swell|puff|expand))",
         {SkillEnum::ExpandPerKill, SkillEnum::ExpandAtBegin, SkillEnum::GainSizeAfterKillEnemies}},
        {R"(\bfaster)", {SkillEnum::GainSpeedAfterEatSushi}},
        {R"(\b(spawn|clone|ink\b|chill|freez|slows?\b|algae|lure|swallow|venom|poison))", {}},
    };
    return effects;
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

/// The effects `description` names that none of `skills` gives.
std::vector<std::string> Unbacked(const std::string& description, const std::vector<SkillEnum>& skills) {
    std::vector<std::string> out;
    const std::string text = Lower(description);
    for (const Effect& e : Effects()) {
        std::smatch m;
        if (!std::regex_search(text, m, std::regex(e.words))) continue;
        const bool backed = std::any_of(e.givenBy.begin(), e.givenBy.end(), [&](SkillEnum s) {
            return std::find(skills.begin(), skills.end(), s) != skills.end();
        });
        if (!backed) out.push_back(m.str());
    }
    return out;
}

TEST(HeroDescriptions, TheCheckCatchesAnEffectWithoutItsSkill) {
    using S = SkillEnum;
    struct Case {
        const char* text;
        std::vector<SkillEnum> skills;
        std::vector<std::string> unbacked;
    } cases[] = {
        {"Shields every third kill.", {S::GainShieldAfterKillEnemies}, {}},
        {"Shields every third kill.", {S::ExpandPerKill}, {"shield"}},
        {"Leaves spawnlings in its wake.", {S::RushSpawnClone}, {"spawn"}},
        {"Fires a dart, then grows.", {S::FireDartPerKill}, {"grow"}},
        {"A plain fish.", {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Unbacked(c.text, c.skills), c.unbacked) << c.text;
}

TEST(HeroDescriptions, EveryShippedHeroAndBossPromisesOnlyWhatItsSkillsDo) {
    const auto catalogue = gb::LoadRecordAsset<gb::FishDataConfig>("catalogue/fish");
    ASSERT_TRUE(catalogue.has_value());
    ASSERT_FALSE(catalogue->FishDatas.empty());
    ASSERT_FALSE(catalogue->BossDatas.empty());
    for (const auto* list : {&catalogue->FishDatas, &catalogue->BossDatas})
        for (const gb::FishData& fish : *list) {
            if (!fish.ShopData) continue;
            EXPECT_EQ(Unbacked(fish.ShopData->Description, fish.Skills), std::vector<std::string>{})
                << fish.Id << ": \"" << fish.ShopData->Description << "\"";
        }
}

}  // namespace
