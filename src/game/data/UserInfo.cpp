#include "data/UserInfo.h"

#include <algorithm>
#include <climits>

#include "ui/screens/homescreen/ShowUserInfo.h"

namespace {

int integer(const engine::Json& answer, std::string_view key) {
    const std::int64_t v = engine::jint(answer, key);
    return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

// As received: text unchanged, a missing key or null empty.
std::string received(const engine::Json& answer, std::string_view key) { return engine::jstr(answer, key); }

}  // namespace

void UserInfo::setLevel(int value) {
    level_ = value;
    ShowUserInfo::setUserLevel(value);
}

void UserInfo::setCurrentExp(int value) {
    currentExp_ = value;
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
    energy_ = value;
    ShowUserInfo::setEnergy(value);
}

void UserInfo::setFriendship(int delta) {
    const std::int64_t total = static_cast<std::int64_t>(friendship_) + delta;
    friendship_ = static_cast<int>(std::clamp<std::int64_t>(total, 0, INT_MAX));
}

void UserInfo::fill(const engine::Json& a) {
    id = integer(a, "id");
    name = received(a, "name");
    race = received(a, "race");
    setLevel(integer(a, "level"));
    setCurrentExp(integer(a, "exp"));
    setGold(integer(a, "gold"));
    setMoney(integer(a, "money"));
    setEnergy(integer(a, "energy"));
    eneygy_max = integer(a, "eneygy_max");
    leadership = integer(a, "leadership");
    hero_max = integer(a, "hero_max");
    prisoner_max = integer(a, "prisoner_max");
    friend_max = integer(a, "friend_max");
    backpack_max = integer(a, "equip_max");
    slave_max = integer(a, "slave_max");
    furnace_max = integer(a, "furnace_max");
    setFriendship(integer(a, "friendship"));
    pvp = integer(a, "pvp");
    buy_energy_count = integer(a, "buy_energy_count");
    buy_energy_date = engine::jtext(a, "buy_energy_date");
    society_exittime = engine::jtext(a, "society_exittime");
    society_jointime = engine::jtext(a, "society_jointime");
    society_pre_rank = integer(a, "society_pre_rank");
    society_rank = integer(a, "society_rank");
    society_score = integer(a, "society_score");
    society_team = engine::jtext(a, "society_team");
    login_lottery = engine::jtext(a, "login_lottery");
}
