// The platform's file service: where there is none (the desktop) nothing is offered
// and asking fails cleanly; an installed one gets what was asked.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/FileExchange.h"
#include "engine/core/Log.h"

namespace {

TEST(FileExchange, WithoutAServiceNothingIsOfferedAndAskingFails) {
    // The failing calls below are expected, so logging is off while they run and back on at the
    // end.
    eng::log::SetEnabled(false);
    // An exchange with neither function set stands for a platform without a file service.
    eng::SetFileExchange({});
    EXPECT_FALSE(eng::CanSaveFiles());
    EXPECT_FALSE(eng::CanPickFiles());
    EXPECT_FALSE(eng::SaveFileForPlayer("a.gbreplay", "bytes"));
    // A refused pick reports failure through its return value alone; the callback must not run, or
    // the caller would handle an answer it was told not to expect.
    bool answered = false;
    EXPECT_FALSE(eng::PickFileFromPlayer(".gbreplay", 10, [&](eng::PickedFile) { answered = true; }));
    EXPECT_FALSE(answered);
    eng::log::SetEnabled(true);
}

TEST(FileExchange, AnInstalledServiceGetsTheFileAndAnswersThePick) {
    std::string savedName, savedBytes, pickedSuffix;
    std::size_t pickedLimit = 0;
    eng::FileExchange fake;
    fake.save = [&](const std::string& name, std::string_view bytes) {
        savedName = name;
        savedBytes = bytes;
        return true;
    };
    fake.pick = [&](const std::string& suffix, std::size_t maxBytes, std::function<void(eng::PickedFile)> done) {
        pickedSuffix = suffix;
        pickedLimit = maxBytes;
        // Answers before pick returns, which is why the test can read the result straight after
        // asking.
        done({"match.gbreplay", "GBREPLAY...", ""});
        return true;
    };
    eng::SetFileExchange(fake);
    EXPECT_TRUE(eng::CanSaveFiles() && eng::CanPickFiles());
    // The explicit length keeps the zero byte and what follows it; a plain literal would stop at
    // "x".
    EXPECT_TRUE(eng::SaveFileForPlayer("a.gbreplay", std::string("x\0y", 3)));
    EXPECT_EQ(savedName, "a.gbreplay");
    EXPECT_EQ(savedBytes, std::string("x\0y", 3));  // bytes, not a C string
    std::string got;
    EXPECT_TRUE(eng::PickFileFromPlayer(".gbreplay", 1024, [&](eng::PickedFile f) { got = f.bytes; }));
    EXPECT_EQ(pickedSuffix, ".gbreplay");
    EXPECT_EQ(pickedLimit, 1024u);
    EXPECT_EQ(got, "GBREPLAY...");
    // The fake's functions hold references to this test's locals, so it must not stay installed
    // after the test.
    eng::SetFileExchange(eng::PlatformFileExchange());
}

}  // namespace
