// The test server's forbidden-word test against the game's own, over the embedded list.

#include "testserver/ForbiddenWords.h"

#include <gtest/gtest.h>

#include "manager/ForbiddenWord.h"
#include "utils/ResetRegistry.h"

TEST(ForbiddenWords, TheServerRefusesExactlyWhatTheGameRefuses) {
    ResetRegistry::fresh();
    struct Case {
        const char* text;
        bool refused;
    };
    const Case cases[] = {
        {"找客服小王", true},
        {"SuperADMIN", true},
        {"Game Master", true},
        {"q\nq", true},                  // "." takes a line break
        {"Q测q", true},                  // and a whole Chinese character
        {"fuc\u212A", true},             // the Kelvin sign folds to "k"
        {"\u017Fhit", true},             // the long s to "s"
        {"100%中奖", true},
        {"\xFF\xFE" "admin", true},      // bytes that are no character stop no search
        {"李逍遥", false},
        {"ＡＤＭＩＮ", false},           // full-width letters are other letters
        {"game  master", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ForbiddenWord::containsWord(c.text), c.refused) << "game: " << c.text;
        EXPECT_EQ(testserver::holdsForbiddenWord(c.text), c.refused) << "server: " << c.text;
    }
    ResetRegistry::fresh();
}
