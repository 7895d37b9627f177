/*
 * Checks how a JSON row turns into a friend record. fromRow reads the r_ keys, converts text and
 * numbers as the field needs, and still fills a field whose key is absent or unusable. shownName
 * chooses between remark and name when called, so later edits to either field count.
 */
#include "dataclass/FriendModel.h"

#include <gtest/gtest.h>

#include "engine/Json.h"

namespace {

// The parse result is dereferenced unchecked, so the text must be valid JSON.
engine::Json row(const char* text) { return *engine::parseJson(text); }

}  // namespace

TEST(FriendModel, ARowIsReadFieldByField) {
    const auto f = FriendModel::fromRow(row(R"({"r_id":"17","r_race":"monster","r_image":"Pigsy","r_remark":"二师兄",
        "r_created":"2026-12-01 10:00:00","r_level":12.7,"r_name":"八戒","r_user_id":4,"r_extra":"ignored"})"));
    EXPECT_EQ(f->id, 17);
    EXPECT_EQ(f->race, "monster");
    EXPECT_EQ(f->image, "Pigsy");
    EXPECT_EQ(f->remark, "二师兄");
    EXPECT_EQ(f->created_time, "2026-12-01 10:00:00");
    EXPECT_EQ(f->level, 12);
    EXPECT_EQ(f->name, "八戒");
    EXPECT_EQ(f->user_id, 4);
    EXPECT_FALSE(f->stoveArr);
    EXPECT_EQ(f->shownName(), "二师兄");
}

TEST(FriendModel, AbsentKeysReadUndefinedAndNullReadsNull) {
    const auto f = FriendModel::fromRow(row(R"({"r_id":3,"r_name":null,"r_level":"x"})"));
    EXPECT_EQ(f->id, 3);
    // Null and absent give different texts, and a name of "null" is shown as it stands.
    EXPECT_EQ(f->name, "null");
    EXPECT_EQ(f->level, 0);  // not a number
    EXPECT_EQ(f->user_id, 0);
    for (const std::string* text : {&f->image, &f->remark, &f->race}) EXPECT_EQ(*text, "undefined");
    EXPECT_EQ(f->created_time, "undefined");
    // A remark that never came shows the name, as an empty one does.
    EXPECT_EQ(f->shownName(), "null");
    f->remark = "";
    f->name = "八戒";
    EXPECT_EQ(f->shownName(), "八戒");

    // A row that is no object: every field absent.
    const auto odd = FriendModel::fromRow(row("[1,2]"));
    EXPECT_EQ(odd->id, 0);
    EXPECT_EQ(odd->name, "undefined");
}

TEST(FriendModel, NumbersHoldTo32Bits) {
    // Numbers beyond 32 bits stop at the nearest limit instead of wrapping round.
    const auto f = FriendModel::fromRow(row(R"({"r_id":99999999999,"r_user_id":-99999999999,"r_level":true})"));
    EXPECT_EQ(f->id, INT32_MAX);
    EXPECT_EQ(f->user_id, INT32_MIN);
    EXPECT_EQ(f->level, 1);
}
