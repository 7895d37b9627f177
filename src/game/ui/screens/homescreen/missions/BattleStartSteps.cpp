/*
 * Builds named steps for a StartChain, each pairing a test with the offer or notice to run when
 * the test holds. An offer receives the chain's two ends and passes them to the dialogs: goOn
 * continues towards the battle, end stops it. Limits and missions come in as functions, so they
 * are read when the step runs and not when the chain is built.
 */
#include "ui/screens/homescreen/missions/BattleStartSteps.h"

#include <string>

#include "data/HeroData.h"
#include "data/MainData.h"
#include "data/ShopData.h"
#include "data/UserData.h"
#include "manager/R.h"
#include "ui/character/heroes/Hero.h"
#include "ui/Misc.h"
#include "utils/StringUtil.h"

using Ends = StartChain::Ends;

// Exactly hero_max heroes still pass; one more triggers the offer.
StartChain::Step BattleStartSteps::heroCapacity(std::string text) {
    return {"heroCapacity", [] { return Misc::getHeroClubLength() > UserData::userInfo.hero_max; },
            [text = std::move(text)](const Ends& ends) { HeroData::heroMax(0, ends.goOn, text); }};
}

StartChain::Step BattleStartSteps::captives(std::string text, std::function<void()> toSale,
                                            std::function<void()> cancelled) {
    // Unlike the hero and bag checks, this one already fires at the limit: 50 captives in 50
    // places are stopped.
    return {"captives",
            [] { return Misc::prisonerMax() >= UserData::userInfo.prisoner_max; },
            [text = std::move(text), toSale = std::move(toSale), cancelled = std::move(cancelled)](const Ends& ends) {
                // The caller's hook runs before the window switch, and the chain is ended last.
                const auto sell = [toSale, end = ends.end] {
                    if (toSale) toSale();
                    MainData::setWStatus(R::WINDOW_STATUS_SALECAPTIVE);
                    end();
                };
                const auto cancel = [cancelled, end = ends.end] {
                    if (cancelled) cancelled();
                    end();
                };
                const auto expand = [goOn = ends.goOn, end = ends.end] {
                    ShopData::judgePrisonerLimitInChain(goOn, end);
                };
                Misc::showPrisonerLimit(text, sell, cancel, {}, expand);
            }};
}

StartChain::Step BattleStartSteps::bag() {
    return {"bag", [] { return Misc::getEquipNum() > UserData::userInfo.backpack_max; },
            [](const Ends& ends) { ShopData::equipMax(ends.goOn, Misc::lang("装备背包不足")); }};
}

StartChain::Step BattleStartSteps::energy(std::function<std::shared_ptr<MissionModel>()> mission) {
    return {"energy", [mission] { return UserData::userInfo.energy() < Misc::getMissionEnery(mission()); },
            [](const Ends& ends) { ShopData::buyEnergy(ends.goOn, Misc::lang("not_enough_energy")); }};
}

StartChain::Step BattleStartSteps::level(std::function<int()> limit) {
    return {"level", [limit] { return UserData::userInfo.level() < limit(); },
            [limit](const Ends& ends) {
                Misc::showSelectWindows(
                    StringUtil::replace(Misc::lang("levellimited"), "{limited}", std::to_string(limit())), nullptr);
                ends.end();
            }};
}

StartChain::Step BattleStartSteps::tenancy(std::function<void()> toTeam) {
    return {"tenancy",
            [] {
                // A count of 1 means the coming battle uses up the hire; negative counts are not
                // matched.
                for (const auto& member : UserData::team.getTeams())
                    if (member && member->use_count == 1) return true;
                return false;
            },
            [toTeam](const Ends& ends) {
                const auto leave = [toTeam, end = ends.end] {
                    if (toTeam) toTeam();
                    MainData::setWStatus(R::WINDOW_STATUS_MYTEAM);
                    end();
                };
                // A false answer means no question took over the ends, so the chain must be
                // continued here or it would stall.
                if (!HeroData::checkReHireHero(leave, ends.goOn)) ends.goOn();
            }};
}
