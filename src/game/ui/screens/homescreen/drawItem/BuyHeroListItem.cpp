/*
 * Draws a row of the hero sale list on top of the standard hero row. drawnUnlocked() chooses
 * between two endings: a locked hero gets the lock and the unlock price, an unlocked one the check
 * box and its own cost.
 */
#include "ui/screens/homescreen/drawItem/BuyHeroListItem.h"

#include <algorithm>
#include <string>

#include "data/SystemData.h"
#include "data/UserData.h"
#include "dataclass/SystemDataModel.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/character/heroes/Hero.h"
#include "utils/StringUtil.h"

namespace {

constexpr std::string_view kLockPicture = "锁图标";
constexpr float kPriceX = 300;
constexpr float kPriceY = 60;

}  // namespace

// A gold unlock is looked up first and is enough alone. Otherwise the mission must lie below
// maxMissionID: with unlock_mission 5, a maxMissionID of 5 keeps the row locked and 6 opens it.
bool BuyHeroListItem::drawnUnlocked(const Hero& hero) {
    if (const auto& codes = UserData::pubUnlockData;
        codes && std::find(codes->begin(), codes->end(), hero.code) != codes->end())
        return true;
    return UserData::maxMissionID > hero.unlock_mission && hero.unlock_mission != 0;
}

void BuyHeroListItem::drawSelf(const ListRecord& data, const std::vector<int>* recordSelects) {
    const auto* record = data.as<std::shared_ptr<Hero>>();
    if (!record || !*record) return;
    const Hero& hero = **record;
    drawCommon(*record);
    // The text ends 8 short of the check box or lock, which both stand at selectImgX.
    const float width = static_cast<float>(selectImgX - kPriceX - 8);
    if (!drawnUnlocked(hero)) {
        lock = creatImage(kLockPicture, R::ATLAS_UI_1, true);
        lock->setName(std::string(R::ITEM_LOCK));
        lock->setPosition(static_cast<float>(selectImgX), static_cast<float>(lockY));
        container->addChild(lock);
        // The price reads 0 when the system data is not loaded.
        const int price = SystemData::systemDataModel ? SystemData::systemDataModel->unlock_hero : 0;
        priceText = Misc::creatText(container, Misc::lang("unlockPrice") + std::to_string(price) + "金币", kPriceX,
                                    kPriceY, R::FONT_SIZE_20, R::FONT_COLOR_FTT, width, 30);
        priceText->setName(std::string(R::UI_NAME_GOLD));
        return;
    }
    tick = drawSelectBox(recordSelects);
    // Holds the bare number under a fixed name, while the visible line below wraps it in a
    // sentence. In a locked row the same name belongs to the whole unlock line.
    auto gold = Misc::creatText(container, std::to_string(hero.cost), 0, 0, R::FONT_SIZE_20, R::FONT_COLOR_WHITE, 80, 20,
                                "left", false, false);
    gold->setName(std::string(R::UI_NAME_GOLD));
    priceText = Misc::creatText(container, StringUtil::replaceFirst(Misc::lang("needMoney"), "{money}", std::to_string(hero.cost)),
                                kPriceX, kPriceY, R::FONT_SIZE_20, R::FONT_COLOR_YELLOWGREEN, width, 30);
}
