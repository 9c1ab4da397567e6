// A fish object used again (a pooled bot handed out in a later match) begins its new
// life as a new object would: nothing of where it swam before is seen by the frame it
// comes back in, which is what lets a match replay in an engine that never ran the
// one before it.
#include "tests/support/MatchFixture.h"

#include <algorithm>
#include <vector>

#include "engine/physics/Physics.h"

namespace gbtest {
namespace {

class FishReuseTest : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        StartMatch();
    }

    bool FoundNear(eng::Vec3 at, const gb::FishBehavior& fish) {
        const std::vector<eng::Collider*> found = eng::PhysicsSystem::Of(engine).OverlapCircle(at.XZ(), 1);
        return std::any_of(found.begin(), found.end(), [&](eng::Collider* c) {
            for (eng::GameObject* o = c->gameObject(); o; o = o->parent())
                if (o == fish.gameObject()) return true;
            return false;
        });
    }
};

TEST_F(FishReuseTest, AFishMadeLiveAgainIsFoundWhereItIsPutAndStartsAtRest) {
    const eng::Vec3 centre = player().transform().Position();
    const eng::Vec3 before = centre + eng::Vec3{30, 0, 0};
    const eng::Vec3 after = centre + eng::Vec3{-30, 0, 0};
    TestBot* bot = AddBot(100, before);
    Step(2);
    bot->body->SetVelocity({8, 0});  // swimming when its match ends
    bot->gameObject()->SetActive(false);  // back in the pool
    bot->gameObject()->SetActive(true);   // handed out again...
    bot->Init(bot->Data, after, &gm());   // ...and placed: no frame has run since

    // A bot scanning in this frame finds it at its new place, not at its old one.
    EXPECT_TRUE(FoundNear(after, *bot));
    EXPECT_FALSE(FoundNear(before, *bot));
    EXPECT_EQ(bot->body->Velocity(), eng::Vec2{});
}

}  // namespace
}  // namespace gbtest
