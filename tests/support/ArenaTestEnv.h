#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/ChallengeData.h"
#include "data/MainData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "dataclass/ChallengeMyModel.h"
#include "dataclass/SystemDataModel.h"
#include "engine/Json.h"
#include "utils/LangManager.h"
#include "manager/R.h"
#include "support/GameProbe.h"
#include "support/HeroCardTestEnv.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/screens/homescreen/HomeScreen.h"

namespace testing_support {

// The arena windows over a home screen on the scripted transport: HeroCardTestEnv's tables and an
// empty roster, the server clock at kNow, the settings challenge.open 30, challenge.create 0.1 and
// challenge.cancel 0.1, a level-30 player with 10 000 000 gold. Cases make arenas with `arena`,
// open windows with `open` and answer the requests they send with `answer`.
class ArenaTestEnv : public HeroCardTestEnv {
protected:
    static constexpr std::int64_t kNow = 1'700'000'000'000;
    static constexpr std::int64_t kHour = 3'600'000;
    static constexpr int kMe = 77;

    void SetUp() override {
        HeroCardTestEnv::SetUp();
        SystemData::serverTime = kNow;
        if (!SystemData::systemDataModel) SystemData::systemDataModel = std::make_shared<SystemDataModel>();
        SystemData::systemDataModel->challenge =
            *engine::parseJson(R"({"open": 30, "create": 0.1, "cancel": 0.1})");
        UserData::userInfo.id = kMe;
        UserData::userInfo.name = "测试玩家";
        UserData::userInfo.setLevel(30);
        UserData::userInfo.setGold(10'000'000);
        MainData::isTimeDelayed = false;
    }

    // An arena of the colour made `hoursAgo` hours before the server clock, running `hours`.
    static std::shared_ptr<ChallengeMyModel> arena(int id, std::string_view colour, double hoursAgo = 1,
                                                   int hours = 24, int total = 0, int owner = kMe) {
        auto a = std::make_shared<ChallengeMyModel>();
        a->id = id;
        a->user_id = owner;
        a->level_type = std::string(colour);
        a->title = "擂主" + std::to_string(id);
        a->gold = 100000 * id;
        a->pay = 20000;
        a->time = hours;
        a->total = total;
        a->createTime = static_cast<double>(kNow - static_cast<std::int64_t>(hoursAgo * kHour));
        return a;
    }
    // The player's own arenas, loaded.
    static void myArenas(std::vector<std::shared_ptr<ChallengeMyModel>> arenas) {
        UserData::myChallengeData = std::move(arenas);
    }
    // The window of the state, built anew by way of the more menu (the hub would offer its daily
    // card pick over everything).
    template <class W>
    std::shared_ptr<W> open(int state) {
        MainData::setWStatus(R::WINDOW_STATUS_HELP);
        frames(2);
        MainData::setWStatus(state);
        frames(2);
        return std::dynamic_pointer_cast<W>(home()->currentWindow);
    }
    std::vector<engine::HttpFakeClient::Request> sent(std::string_view action) { return requestsFor(http(), action); }
    // Answers the last open request of the action, and lets the wait dialog go.
    void answer(std::string_view action, const std::string& body) {
        const auto requests = sent(action);
        ASSERT_FALSE(requests.empty()) << action;
        ASSERT_TRUE(http().complete(requests.back().id, body)) << action;
        seconds(0.3);
    }
    std::map<std::string, std::string> lastParams(std::string_view action) {
        const auto requests = sent(action);
        return requests.empty() ? std::map<std::string, std::string>{} : requestParams(requests.back());
    }
    bool shows(std::string_view text) { return showsText(stage().stage(), text); }
    bool showsKey(std::string_view key) { return shows(LangManager::lang(key)); }
    void tap(const std::string& name) {
        ASSERT_TRUE(stage().tapOn(name)) << name;
        frames(2);
    }
    std::shared_ptr<BaseDialog> dialogOf(const std::string& kind) {
        auto d = std::dynamic_pointer_cast<BaseDialog>(home()->getChildByName(kind));
        return d && !d->isClosed() ? d : nullptr;
    }
    // Runs the open question's OK (or cancel) as its button does.
    void answerQuestion(bool ok = true) {
        auto ask = dialogOf("selectDialog");
        ASSERT_TRUE(ask);
        auto step = ok ? ask->doOk : ask->doCancel;
        ask->close();
        if (step) step();
        frames(2);
    }
};

}  // namespace testing_support
