/*
 * Fills a team-picking list from the roster and works with three pieces of state: the picks in
 * recordSelects, the saved team in UserData::team and the latch MainData::isTimeDelayed. create
 * configures the list and opens it with the saved ids picked; selectEnter checks the picks, sets
 * the latch and calls confirm, which sends them. The answer runs changeTeam and then, if the list
 * is still on the stage, revert. Picks are held as hero ids and looked up again through
 * Misc::getHeroUId when a hero is needed. While the latch is set, selectEnter and cancelSelect do
 * nothing.
 */
#include "ui/screens/homescreen/heroes/MyTeamScroll.h"

#include <algorithm>

#include "connection/DataBridge.h"
#include "data/HeroData.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/character/heroes/Hero.h"
#include "ui/screens/homescreen/heroes/MyTeam.h"
#include "ui/screens/homescreen/ShowUserInfo.h"

namespace {

using Heroes = std::vector<std::shared_ptr<Hero>>;

const Heroes& roster() {
    // The static empty list gives the returned reference something lasting to point at while
    // heroDatas is null.
    static const Heroes none;
    return UserData::heroDatas ? *UserData::heroDatas : none;
}

std::vector<ListRecord> recordsOf(const Heroes& heroes) {
    return ListRecord::of(heroes, [](const std::shared_ptr<Hero>& h) { return std::to_string(h->id); });
}

// The pointer is borrowed from the record, so it must not outlive it; callers check for null.
const Hero* heroOf(const ListRecord& record) {
    const auto* h = record.as<std::shared_ptr<Hero>>();
    return h ? h->get() : nullptr;
}

// The server kept the team: slot i holds the i-th hero sent.
void changeTeam(const Heroes& sent) {
    // Clearing first matters when the new team is smaller: old members would otherwise stay in the
    // higher slots.
    UserData::team.clearTeam();
    for (size_t i = 0; i < sent.size() && i < static_cast<size_t>(MyTeamScroll::kTeamCap); ++i)
        UserData::team.addMember(sent[i], static_cast<int>(i));
    Misc::showHint(Misc::lang("team_set_success"));
}

}  // namespace

MyTeamScroll::MyTeamScroll() = default;

std::vector<std::shared_ptr<Hero>> MyTeamScroll::setHeroData() {
    Heroes heroes;
    for (const auto& hero : roster()) {
        if (!hero) continue;
        // The test is for nonzero, not positive, because a bought hero carries -1 and has to pass
        // as well.
        if (hero->use_count != 0 || Misc::isTeamHold(hero->u_id)) heroes.push_back(hero);
    }
    // Null heroes were skipped above, so the comparison may dereference both sides. The stable
    // sort keeps heroes that compare equal in roster order.
    std::stable_sort(heroes.begin(), heroes.end(),
                     [](const auto& a, const auto& b) { return Misc::compareHero(*a, *b) < 0; });
    return heroes;
}

int MyTeamScroll::getHeroLeadership(int id) {
    const auto hero = Misc::getHeroUId(id);
    return hero ? hero->leadership : 0;
}

std::vector<int> MyTeamScroll::savedTeamIds() {
    std::vector<int> ids;
    for (const auto& hero : UserData::team.getTeams())
        if (hero) ids.push_back(hero->id);
    return ids;
}

std::shared_ptr<MyTeamScroll> MyTeamScroll::create(const std::string& itemName,
                                                   std::shared_ptr<engine::Sprite> windowContainer,
                                                   GameObject::Children& windowChildren,
                                                   std::shared_ptr<const PageLayout::Page> page, bool fromWarReady,
                                                   std::function<void()> goToHome) {
    auto list = std::make_shared<MyTeamScroll>();
    // Releases a latch still set from before, such as by revert's pre-battle path; left set, it
    // would block confirming and cancelling here.
    MainData::isTimeDelayed = false;
    list->fromWarReady = fromWarReady;
    list->goToHome = std::move(goToHome);
    list->configure(std::move(page));
    list->max = UserData::userInfo.hero_max;
    // With no roster only the back button shows: no rows and no cue.
    list->MultiSelectScroll::open(itemName, recordsOf(setHeroData()), std::move(windowContainer), windowChildren,
                                  savedTeamIds());
    return list;
}

void MyTeamScroll::configure(std::shared_ptr<const PageLayout::Page> page) {
    configureTeam(std::move(page), "tx_shezhimiddle", "tx_selected", call(&MyTeamScroll::selectEnter),
                  call(&MyTeamScroll::cancelSelect));
    auto& s = settings;
    s.valueOf = [](const ListRecord& record) {
        const Hero* hero = heroOf(record);
        return hero ? static_cast<double>(hero->leadership) : 0.0;
    };
    // The total does not yet include this hero. With a limit of 100 and a total of 90, a hero of
    // 10 is accepted (100) and one of 15 refused (105).
    s.veto = [](const ListRecord& record, double total) -> std::optional<std::string> {
        const Hero* hero = heroOf(record);
        if (hero && total + hero->leadership > UserData::userInfo.leadership) return Misc::lang("many_leadership");
        return std::nullopt;
    };
    s.bar.totalLabel = "tx_lead";
    s.bar.totalText = [](double total) {
        return std::to_string(static_cast<long long>(total)) + "/" + std::to_string(UserData::userInfo.leadership);
    };
}

void MyTeamScroll::prevSelect() {
    restoreSelection(savedTeamIds());
}

bool MyTeamScroll::isHaveForeverHero() const {
    return std::any_of(recordSelects.begin(), recordSelects.end(), [](int id) {
        const auto hero = Misc::getHeroUId(id);
        return hero && hero->use_count == -1;
    });
}

void MyTeamScroll::selectEnter() {
    if (recordSelects.empty()) {
        Misc::showConfirmationDialog(Misc::lang("once_need"));
        return;
    }
    if (!isHaveForeverHero()) {
        Misc::showConfirmationDialog(Misc::lang("once_select_forever_Hero"));
        return;
    }
    if (MainData::isTimeDelayed) return;
    // Set before the request goes out, so a second press before the answer stops at the check
    // above.
    MainData::isTimeDelayed = true;
    confirm();
}

void MyTeamScroll::confirm() {
    Heroes sent;
    // A pick whose id finds no hero is left out, so the team sent can be shorter than
    // recordSelects.
    for (int id : recordSelects)
        if (auto hero = Misc::getHeroUId(id)) sent.push_back(std::move(hero));
    const std::string text = HeroData::teamText(sent);
    // The callback holds the list weakly but the sent heroes by value, so the saved team can be
    // updated after the list is gone.
    std::weak_ptr<GameObject> weak = weak_from_this();
    DataBridge::set_team2(engine::Json{{"team", text}}, [weak, sent](const URLRequestOperation&) {
        changeTeam(sent);
        // On the stage, revert takes care of the latch; otherwise it must be released here.
        auto list = std::static_pointer_cast<MyTeamScroll>(weak.lock());
        if (list && list->maskLayer && list->maskLayer->stage())
            list->revert();
        else
            MainData::isTimeDelayed = false;
        ShowUserInfo::drawUserHead();
    });
}

void MyTeamScroll::revert() {
    if (fromWarReady) {
        // The pre-battle window releases the latch when it builds its list.
        Misc::redirect(R::WINDOW_STATUS_WARREADY);
        return;
    }
    // The rows are rebuilt first because setHeroData depends on the team just saved.
    setDataArr(recordsOf(setHeroData()));
    currentPage = 0;
    restoreSelection(savedTeamIds());
    refreshContainer(0, false);
    closeBar();
    MainData::isTimeDelayed = false;
}

void MyTeamScroll::cancelSelect() {
    // With the bar closed there is nothing to cancel.
    if (MainData::isTimeDelayed || !barOpen()) return;
    closeBar();
    prevSelect();
}

void MyTeamScroll::onBack() {
    if (UserData::team.length() > 0) cancelSelect();
    if (goToHome) goToHome();
}
