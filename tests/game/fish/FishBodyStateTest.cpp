// The body's animator states: a state set again without force triggers nothing, force
// always triggers, and a body back in its pool ignores everything but force.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Animator.h"
#include "engine/core/Engine.h"
#include "game/fish/Blade.h"
#include "game/fish/FishBody.h"
#include "game/fish/StrikeSlash.h"

namespace {

using gb::FishBody;
using gb::FishState;

TEST(FishBodyStateTest, TriggersFollowTheStateChangesOnly) {
    eng::Engine engine;
    eng::GameObject* go = engine.CreateObject("Body");
    auto* animator = engine.CreateObject("Rig", go)->AddComponent<eng::Animator>();
    auto* body = go->AddComponent<FishBody>();
    std::vector<std::string> fired;
    animator->triggerSet.Connect([&](const std::string& t) { fired.push_back(t); });

    struct Step {
        FishState state;
        bool force;
        const char* trigger;  // nullptr: nothing fires
    };
    body->Init();  // taken from its pool: Idle
    const Step steps[] = {
        {FishState::Move, false, FishBody::IsMove}, {FishState::Move, false, nullptr},
        {FishState::Move, true, FishBody::IsMove},  {FishState::Hitted, false, FishBody::IsHit},
        {FishState::Dead, false, FishBody::IsDead}, {FishState::Dead, false, nullptr},
    };
    for (const Step& s : steps) {
        fired.clear();
        body->SetState(s.state, s.force);
        if (s.trigger) {
            ASSERT_EQ(fired.size(), 1u) << static_cast<int>(s.state);
            EXPECT_EQ(fired[0], s.trigger);
        } else {
            EXPECT_TRUE(fired.empty()) << static_cast<int>(s.state);
        }
    }
    EXPECT_EQ(body->deadEffects, 1);

    body->isDestroy = true;  // back in its pool
    fired.clear();
    body->SetState(FishState::Idle, false);
    EXPECT_TRUE(fired.empty());
    body->SetState(FishState::Idle, true);
    EXPECT_EQ(fired.size(), 1u);
}

}  // namespace
