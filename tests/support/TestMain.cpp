// Shared main() of the test executables.
//
// An error-level log line is a fault the game reports; a test that does not declare it
// expects one (gbtest::ExpectErrorLogs) fails when one is written while it runs, so a
// regression that only shows in the log is still caught.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "tests/support/LogCapture.h"

namespace {

class UnexpectedErrorLogs : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override {
        observer_ = eng::log::AddObserver([](eng::log::Level level, std::string_view text) {
            if (level == eng::log::Level::Error && !gbtest::ExpectErrorLogs::Active() && !gbtest::IsRoutineTrace(text))
                ADD_FAILURE() << "unexpected error-level log line: " << std::string(text);
        });
    }
    void OnTestEnd(const testing::TestInfo&) override {
        eng::log::RemoveObserver(observer_);
        observer_ = 0;
    }

private:
    int observer_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new UnexpectedErrorLogs);
    return RUN_ALL_TESTS();
}
