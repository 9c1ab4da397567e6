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

}  // namespace
}  // namespace gbtest
