/*
 * Holds the account figures and passes level, experience, gold, money and energy on to the status
 * bar whenever they are set. fill reads the sign-in answer and uses the same setters, so the bar
 * follows a sign-in as it does a later change. Friendship is the exception among the setters: it
 * takes a change, not a new total.
 */
#include "data/UserInfo.h"

#include <algorithm>
#include <climits>

#include "ui/screens/homescreen/ShowUserInfo.h"

namespace {

// As received: text unchanged, a missing key or null empty.
std::string received(const engine::Json& answer, std::string_view key) { return engine::jstr(answer, key); }

}  // namespace

void UserInfo::setLevel(int value) {
    level_ = value;
    ShowUserInfo::setUserLevel(value);
    // The bar spans the level's own range: experience added before a level-up is measured again.
    if (ShowUserInfo::container) ShowUserInfo::setExp();
}

void UserInfo::setCurrentExp(int value) {
    currentExp_ = value;
    // The experience bar is redrawn only while its container exists; the value is stored either
    // way.
    if (ShowUserInfo::container) ShowUserInfo::setExp();
}

void UserInfo::setGold(int value) {
    gold_ = value;
    ShowUserInfo::setUserGold(value);
}

void UserInfo::setMoney(int value) {
    money_ = value;
    ShowUserInfo::setUserMoney(value);
}

void UserInfo::setEnergy(int value) {
    // The value is stored as given; applyReward applies the energy cap before it calls this.
    energy_ = value;
    ShowUserInfo::setEnergy(value);
}

void UserInfo::setFriendship(int delta) {
    // The 64-bit sum cannot overflow before the clamp: 30 with a change of -50 gives 0, and a sum
    // above INT_MAX stays at INT_MAX.
    const std::int64_t total = static_cast<std::int64_t>(friendship_) + delta;
    friendship_ = static_cast<int>(std::clamp<std::int64_t>(total, 0, INT_MAX));
}

void UserInfo::fill(const engine::Json& a) {
    id = engine::jint32(a, "id");
    name = received(a, "name");
    race = received(a, "race");
    // Level comes before experience, so the redraw made by setCurrentExp already sees the new
    // level. currentLevelExp and nextLevelExp are not filled here.
    setLevel(engine::jint32(a, "level"));
    setCurrentExp(engine::jint32(a, "exp"));
    setGold(engine::jint32(a, "gold"));
    setMoney(engine::jint32(a, "money"));
    setEnergy(engine::jint32(a, "energy"));
    eneygy_max = engine::jint32(a, "eneygy_max");
    leadership = engine::jint32(a, "leadership");
    hero_max = engine::jint32(a, "hero_max");
    prisoner_max = engine::jint32(a, "prisoner_max");
    friend_max = engine::jint32(a, "friend_max");
    backpack_max = engine::jint32(a, "equip_max");
    slave_max = engine::jint32(a, "slave_max");
    furnace_max = engine::jint32(a, "furnace_max");
    // This adds to the present total, so filling twice without clearForRelogin in between counts
    // friendship twice.
    setFriendship(engine::jint32(a, "friendship"));
    pvp = engine::jint32(a, "pvp");
    buy_energy_count = engine::jint32(a, "buy_energy_count");
    buy_energy_date = engine::jtext(a, "buy_energy_date");
    society_exittime = engine::jtext(a, "society_exittime");
    society_jointime = engine::jtext(a, "society_jointime");
    society_pre_rank = engine::jint32(a, "society_pre_rank");
    society_rank = engine::jint32(a, "society_rank");
    society_score = engine::jint32(a, "society_score");
    society_team = engine::jtext(a, "society_team");
    login_lottery = engine::jtext(a, "login_lottery");
}
