/*
 * Checks that Misc turns an arena's colour key into its Chinese name, and builds a title from the
 * arena's name and that colour in full-width brackets, which stay empty for an unknown key.
 */
#include <gtest/gtest.h>

#include <string>

#include "ui/Misc.h"

TEST(MiscArenaTitleTest, AnArenasTitleIsTheNameAndTheColourInBrackets) {
    struct Case {
        const char* colour;
        const char* name;
    };
    const Case cases[] = {{"white", "白色"},   {"green", "绿色"},  {"blue", "蓝色"}, {"purple", "紫色"},
                          {"orange", "橙色"},  {"golden", "金色"}, {"gold", ""},     {"White", ""},
                          {"", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(Misc::getChallengeName(c.colour), c.name) << c.colour;
        EXPECT_EQ(Misc::getTitleName("悟空", c.colour), std::string("悟空【") + c.name + "】") << c.colour;
    }
    EXPECT_EQ(Misc::getTitleName("", "blue"), "【蓝色】");
}
