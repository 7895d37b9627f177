/*
 * Plays the server's side for the friend windows. Rows are written as JSON text, wrapped into a
 * list body and handed to the requests still open, after which a frame runs so the game can react.
 * The request helpers all filter the same log by action or type, differing in whether finished
 * requests count.
 */
#include "support/FriendTestEnv.h"

#include <gtest/gtest.h>

#include "data/CharacterBaseData.h"
#include "data/HeroData.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "dataclass/FriendModel.h"
#include "engine/Json.h"
#include "manager/R.h"
#include "support/GameProbe.h"
#include "ui/screens/homescreen/HomeScreen.h"

namespace testing_support {

void FriendTestEnv::SetUp() {
    HomeTestEnv::SetUp();
    CharacterBaseData::initCharacter();
    HeroData::setPubData();
    UserData::userInfo.id = kOwnId;
    UserData::userInfo.name = "测试玩家";
}

std::string FriendTestEnv::row(int relationId, int userId, const std::string& name, const std::string& image,
                               int level, const std::string& race, const std::string& remark) {
    engine::Json r{{"r_id", relationId},   {"r_race", race},  {"r_image", image},
                   {"r_remark", remark},   {"r_created", "2026-12-01 10:00:00"},
                   {"r_level", level},     {"r_name", name},  {"r_user_id", userId}};
    return engine::toJsonText(r);
}

std::string FriendTestEnv::listBody(const std::vector<std::string>& rows) {
    std::string out = R"({"ret":0,"item":[)";
    // The comma goes before every row but the first; no rows at all give an empty item list.
    for (size_t i = 0; i < rows.size(); ++i) out += (i ? "," : "") + rows[i];
    return out + "]}";
}

std::shared_ptr<FriendModel> FriendTestEnv::record(int relationId, int userId, const std::string& name) {
    // The record is parsed from the same text as a listed row, so both have the same fields, with
    // the default image, level and race.
    return FriendModel::fromRow(*engine::parseJson(row(relationId, userId, name)));
}

int FriendTestEnv::answer(std::string_view actionOrType, const std::string& body) {
    int n = 0;
    for (const auto& r : requestsFor(http(), actionOrType)) {
        // Requests already finished stay in the log and must not be completed twice.
        if (!r.open) continue;
        http().complete(r.id, body);
        ++n;
    }
    frames(1);
    return n;
}

size_t FriendTestEnv::open(std::string_view actionOrType) const {
    size_t n = 0;
    for (const auto& r : requestsFor(const_cast<FriendTestEnv*>(this)->http(), actionOrType))
        if (r.open) ++n;
    return n;
}

std::vector<std::map<std::string, std::string>> FriendTestEnv::sent(std::string_view actionOrType) const {
    std::vector<std::map<std::string, std::string>> out;
    for (const auto& r : requestsFor(const_cast<FriendTestEnv*>(this)->http(), actionOrType))
        out.push_back(requestParams(r));
    return out;
}

void FriendTestEnv::openWindow(int state) {
    // A home screen already up is kept. Otherwise it is opened under the home status first, and
    // only then does the status switch to the wanted window.
    if (!home()) {
        MainData::setWStatus(R::WINDOW_STATUS_HOME);
        openHome();
    }
    MainData::setWStatus(state);
    frames(2);
}

std::string FriendTestEnv::dialogText(const std::string& name) const { return dialogMessage(home(), name); }

}  // namespace testing_support
