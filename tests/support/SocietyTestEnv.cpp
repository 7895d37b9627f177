/*
 * Puts the shared user and society data into a known state, then plays the home screen's windows
 * through the stage and the fake HTTP client. A case fills in data such as the team, changes the
 * shared window status to reach a window, taps in it and answers the request that the tap sent.
 * Helpers that act on the screen run frames before they return, so a check that follows sees the
 * effect.
 */
#include "support/SocietyTestEnv.h"

#include <cmath>

#include <gtest/gtest.h>

#include "data/MainData.h"
#include "data/SocietyData.h"
#include "data/UserData.h"
#include "data/UserTeam.h"
#include "manager/R.h"
#include "dataclass/FriendModel.h"
#include "dataclass/ShopBuyModel.h"
#include "dataclass/SlaveModel.h"
#include "dataclass/SocietyEventModel.h"
#include "dataclass/SocietyHistoryModel.h"
#include "dataclass/SocietyRankModel.h"
#include "support/GameProbe.h"
#include "ui/character/heroes/Hero.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/screens/homescreen/HomeScreen.h"

namespace testing_support {

void SocietyTestEnv::SetUp() {
    HeroCardTestEnv::SetUp();
    MainData::isPlaying = false;
    SocietyData::reset();
    // What the society windows load is held (empty), so that no wait dialog covers a window that a
    // case reaches through another; a case that wants a request drops the list first.
    UserData::friendData.emplace();
    UserData::shopBuyInfo.emplace();
    UserData::societyRankData.emplace();
    UserData::societySlaveData.emplace();
    UserData::societyEventData.emplace();
    SocietyData::societyHistory.emplace();
    UserData::userInfo.society_jointime = "2026-12-01 10:00:00";
}

std::shared_ptr<Hero> SocietyTestEnv::heroById(int id) {
    if (!UserData::heroDatas) return nullptr;
    // Empty roster slots are skipped, and an unknown id gives null, as an unloaded roster does.
    for (const auto& h : *UserData::heroDatas)
        if (h && h->id == id) return h;
    return nullptr;
}

void SocietyTestEnv::societyTeam(const std::vector<std::pair<int, int>>& slotAndId) {
    // Writes into the challenge's own team, so societyChallenge and its selectTeam must exist
    // before the call. Members left from an earlier call are cleared first.
    auto& team = *SocietyData::societyChallenge->selectTeam;
    team.clearTeam();
    for (const auto& [slot, id] : slotAndId) team.addMember(heroById(id), slot);
}

void SocietyTestEnv::openWindow(int state, int from) {
    // By way of the menu the fixture starts on, so that the window is built anew; `from` itself is
    // never built (its loading would send requests nobody answers).
    MainData::setWStatus(R::WINDOW_STATUS_HELP);
    // The frames let the menu take effect. None run between the next two status changes, so the
    // source window is recorded as the previous state without being built.
    frames(2);
    MainData::setWStatus(from);
    MainData::setWStatus(state);
    seconds(0.6);
}

void SocietyTestEnv::tap(const std::string& name) {
    ASSERT_TRUE(stage().tapOn(name)) << name;
    frames(2);
}

bool SocietyTestEnv::shows(const std::string& text) { return showsText(stage().stage(), text); }

std::vector<engine::HttpFakeClient::Request> SocietyTestEnv::sent(const std::string& action) {
    return requestsFor(http(), action);
}

void SocietyTestEnv::answer(const std::string& action, const std::string& body) {
    const auto requests = sent(action);
    // Stops here when nothing was sent, since back() on an empty list is undefined. With several
    // requests of the action, the newest one is answered.
    ASSERT_FALSE(requests.empty()) << action;
    ASSERT_TRUE(http().complete(requests.back().id, body)) << action;
    seconds(0.5);
}

void SocietyTestEnv::answerDialog(const std::string& name, bool ok) {
    auto d = std::dynamic_pointer_cast<BaseDialog>(home()->getChildByName(name));
    ASSERT_TRUE(d && !d->isClosed()) << name;
    // The callback is copied out before the dialog closes and runs after it, so a dialog that the
    // callback opens is not the one being closed.
    auto call = ok ? d->doOk : d->doCancel;
    d->close();
    if (call) call();
    frames(2);
}

void SocietyTestEnv::closeDialogs() {
    for (const char* name : {"confirmationDialog", "selectDialog"})
        if (auto d = home()->getChildByName(name)) home()->removeChild(d);
    frames(2);
}

void SocietyTestEnv::dragTo(engine::Point from, engine::Point to) {
    stage().press(from);
    frames(1);
    const float dx = to.x - from.x, dy = to.y - from.y;
    // The longer axis sets the step count: a drag by (50, 10) gives 50 / 20 = 2.5, rounded up to 3
    // moves. A drag of no length still makes one move, which avoids a division by zero.
    const int steps = std::max(1, static_cast<int>(std::ceil(std::max(std::abs(dx), std::abs(dy)) / 20)));
    for (int i = 1; i <= steps; ++i) {
        stage().move({from.x + dx * i / steps, from.y + dy * i / steps});
        frames(1);
    }
    stage().release(to);
    seconds(0.5);
}

engine::Point SocietyTestEnv::centreOf(const std::string& name) {
    const auto node = stage().find(name);
    // A missing node gives (-1, -1) and not a failure, so the caller has to check for it.
    if (!node) return {-1, -1};
    const auto box = node->getBounds(nullptr);
    return {box.x + box.width / 2, box.y + box.height / 2};
}

}  // namespace testing_support
