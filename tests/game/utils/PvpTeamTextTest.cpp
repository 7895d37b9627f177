#include "utils/PvpTeamText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/character/heroes/Hero.h"

namespace {

std::shared_ptr<Hero> piece(int id, const std::string& code, int column, int row) {
    auto h = std::make_shared<Hero>();
    h->id = id;
    h->code = code;
    h->setLocX(column);
    h->setLocY(row);
    return h;
}

}  // namespace

TEST(PvpTeamText, PiecesTravelAsBareIdsAndRowsFromZero) {
    // Heroes 12 and 15 on cells (0, 3) and (3, 5): keys in order, ids unquoted, rows less 3, no spaces.
    const std::string text = PvpTeamText::write({piece(12, "WhiteHorse", 0, 3), piece(15, "SonGoku", 3, 5)});
    EXPECT_EQ(text, R"([{"id":12,"code":"WhiteHorse","x":0,"y":0},{"id":15,"code":"SonGoku","x":3,"y":2}])");
    // The pieces' order, not the cells', is the text's order; missing pieces are passed over.
    EXPECT_EQ(PvpTeamText::write({piece(15, "SonGoku", 5, 6), nullptr, piece(12, "WhiteHorse", 0, 3)}),
              R"([{"id":15,"code":"SonGoku","x":5,"y":3},{"id":12,"code":"WhiteHorse","x":0,"y":0}])");
    EXPECT_EQ(PvpTeamText::write({}), "[]");
}

TEST(PvpTeamText, ReadingKeepsEveryEntrysPlace) {
    const auto entries =
        PvpTeamText::read(R"([{"id":12,"code":"WhiteHorse","x":0,"y":0},7,{"id":"15","x":"3","y":"2"},{"id":"x1"}])");
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 4u);
    EXPECT_EQ((*entries)[0].id, 12);
    EXPECT_EQ((*entries)[0].code, "WhiteHorse");
    EXPECT_FALSE((*entries)[1].id);  // no object: a place without a hero
    EXPECT_EQ((*entries)[2].id, 15);  // numbers may come as text
    EXPECT_EQ((*entries)[2].x, 3);
    EXPECT_EQ((*entries)[2].y, 2);
    EXPECT_FALSE((*entries)[3].id);

    for (const char* notATeam : {"", "null", "{\"id\":1}", "[{\"id\":1}", "hello"}) EXPECT_FALSE(PvpTeamText::read(notATeam)) << notATeam;
    ASSERT_TRUE(PvpTeamText::read("[]"));
    EXPECT_TRUE(PvpTeamText::read("[]")->empty());
}
