/*
 * Checks the application's statistics text: placeholders until a second of fake time has passed,
 * measured figures afterwards.
 */
#include <gtest/gtest.h>

#include "support/TestStage.h"

using testing_support::TestStage;

TEST(ApplicationStats, ShowsFramesAndDrawCallsOncePerSecond) {
    TestStage t;
    t.app().setShowStats(true);
    EXPECT_TRUE(t.app().showsStats());
    t.runFrames(30);
    // 30 frames at 60 a second are half a second, too short for a first figure.
    EXPECT_EQ(t.app().statsText(), "FPS: -\nDRAW: -");
    t.runFrames(40);  // past one second of the fake clock
    const std::string text = t.app().statsText();
    EXPECT_EQ(text.rfind("FPS: ", 0), 0u) << text;
    EXPECT_NE(text.find("\nDRAW: "), std::string::npos) << text;
    EXPECT_EQ(text.find("FPS: -"), std::string::npos) << text;
    t.app().setShowStats(false);
    EXPECT_FALSE(t.app().showsStats());
    t.runFrames(2);
}
