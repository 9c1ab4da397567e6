// A fish object used again (a bot put back while it swam, at a match's end, and handed
// out in the next match) begins its new life as a new object would: at rest. What the
// match before left on the body would otherwise move it on its first frame, which a
// replay, in an engine that never ran that match, cannot know.
#include "tests/support/MatchFixture.h"

#include "engine/physics/Physics.h"

namespace gbtest {
namespace {

class FishReuseTest : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        StartMatch();
    }
};

TEST_F(FishReuseTest, AFishPutBackWhileItSwamStartsItsNextLifeAtRest) {
    const eng::Vec3 centre = player().transform().Position();
    TestBot* bot = AddBot(100, centre + eng::Vec3{30, 0, 0});
    Step(2);
    bot->body->SetVelocity({8, 0});       // swimming when its match ends
    bot->gameObject()->SetActive(false);  // back in the pool
    bot->gameObject()->SetActive(true);   // handed out again...
    bot->Init(bot->Data, centre + eng::Vec3{-30, 0, 0}, &gm());
    EXPECT_EQ(bot->body->Velocity(), eng::Vec2{});
}

// A bot handed out again stands where it is placed from its first frame: the other
// bots' scans of that frame must not find it at the spot it died.
TEST_F(FishReuseTest, AFishHandedOutAgainIsFoundWhereItIsPlacedNotWhereItDied) {
    const eng::Vec3 centre = player().transform().Position();
    const eng::Vec3 died = centre + eng::Vec3{30, 0, 0}, placed = centre + eng::Vec3{-30, 0, 0};
    TestBot* bot = AddBot(100, died);
    Step(2);
    bot->gameObject()->SetActive(false);
    bot->gameObject()->SetActive(true);
    bot->Init(bot->Data, placed, &gm());
    auto finds = [&](eng::Vec3 at) {
        for (eng::Collider* c : eng::PhysicsSystem::Of(engine).OverlapCircle(at.XZ(), 2))
            if (c->gameObject() == bot->gameObject()) return true;
        return false;
    };
    EXPECT_FALSE(finds(died));
    EXPECT_TRUE(finds(placed));
}

}  // namespace
}  // namespace gbtest
