/*
 * Loads the relations, builds the list once, and handles the two taps on a row: freeing a slave
 * and fighting the master. create() frees the latch MainData::isTimeDelayed and starts the
 * requests, and their last answer calls show(). freeSlave() and fightHim() take the latch again
 * and free it on each refusal. A freed slave is removed from the cached relations in UserData, and
 * the rows are then drawn again from that cache.
 */
#include "ui/screens/homescreen/arena/SocietySlaveScroll.h"

#include <algorithm>

#include "data/MainData.h"
#include "data/ShopData.h"
#include "data/SocietyData.h"
#include "data/UserData.h"
#include "dataclass/SlaveModel.h"
#include "engine/Json.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/screens/homescreen/arena/SocietyList.h"
#include "ui/screens/homescreen/drawItem/SocietySlaveListItem.h"
#include "utils/StringUtil.h"

namespace {

void release() { MainData::isTimeDelayed = false; }

std::vector<ListRecord> records() {
    if (!UserData::societySlaveData) return {};
    return ListRecord::of(*UserData::societySlaveData, [](const std::shared_ptr<SlaveModel>& r) {
        return r ? std::to_string(r->id) : std::string();
    });
}

// Relations that are not loaded count as none, so the capacity check in fightHim() then depends on
// slave_max alone.
int relations() { return UserData::societySlaveData ? static_cast<int>(UserData::societySlaveData->size()) : 0; }

void toFight() { Misc::redirect(R::STATE_SOCIETYFIGHT); }

}  // namespace

SocietySlaveScroll::SocietySlaveScroll() {
    itemHeight = 124;
    setListItemClass<SocietySlaveListItem>();
}

std::shared_ptr<SocietySlaveScroll> SocietySlaveScroll::create(const std::shared_ptr<GameObject>& window) {
    auto list = std::make_shared<SocietySlaveScroll>();
    list->window_ = window;
    list->max = UserData::userInfo.slave_max;
    // With a slave_max of 0 the capacity line is switched off.
    list->isShowVolume = list->max > 0;
    release();
    // The answers hold the list weakly, so a window closed during loading is not kept alive and
    // the late answer does nothing.
    std::weak_ptr<GameObject> weak = list;
    auto relationsStep = [weak] {
        SocietyData::getSlaveData([weak] {
            if (auto l = std::static_pointer_cast<SocietySlaveScroll>(weak.lock())) l->show();
        });
    };
    if (UserData::shopBuyInfo)
        relationsStep();
    else
        ShopData::getShopInfo(relationsStep);
    return list;
}

void SocietySlaveScroll::show() {
    auto window = window_.lock();
    if (!window || window->isReleased() || built_) return;
    built_ = true;
    // The kept position is static and would carry over from the previous list; clearing it opens
    // this one at the top of its first page.
    keepPrevY = 0;
    keepCurrentPanel = 0;
    buildInto(*window, std::string(R::UI_BG_PAGE_GROUND), records(), "not_slave", &keepPrevY, &keepCurrentPanel);
}

void SocietySlaveScroll::mouseUpClick() {
    if (!isTap() || MainData::isTimeDelayed) return;
    const auto target = touchedObject();
    if (!target) return;
    if (const auto id = numberAfter(target->name(), "fight"))
        fightHim(*id);
    else if (const auto freed = numberAfter(target->name(), "free"))
        freeSlave(*freed);
}

// Takes the id of the relation, whereas fightHim() takes a user id. An id that is no longer among
// the relations just frees the latch.
void SocietySlaveScroll::freeSlave(int id) {
    if (MainData::isTimeDelayed) return;
    MainData::isTimeDelayed = true;
    std::shared_ptr<SlaveModel> row;
    if (UserData::societySlaveData)
        for (const auto& r : *UserData::societySlaveData)
            if (r && r->id == id) {
                row = r;
                break;
            }
    if (!row) return release();
    if (row->status == 1) {
        Misc::showHint(Misc::lang("slave_is_use"));
        return release();
    }
    std::weak_ptr<GameObject> weak = weak_from_this();
    // The latch stays held while the question is open and during the request. It is freed by the
    // answer, or by release() as the window's last argument.
    Misc::showSelectWindows(
        Misc::lang("is_free_slave"),
        [weak, id] {
            SocietyData::freeSlave(engine::Json{{"id", id}}, [weak, id] {
                auto& rows = UserData::societySlaveData;
                if (rows) {
                    // Searched again by id instead of keeping a position from before, as the rows
                    // may have changed while the question and the request were open.
                    const auto at = std::find_if(rows->begin(), rows->end(), [id](const auto& r) { return r && r->id == id; });
                    if (at != rows->end()) rows->erase(at);
                }
                // The cache is already updated at this point, so a closed list loses nothing and
                // only the redraw is skipped.
                auto list = std::static_pointer_cast<SocietySlaveScroll>(weak.lock());
                if (list && list->dataArr) {
                    list->setDataArr(records());
                    // The cue only under an empty list.
                    if (list->dataArr->empty()) list->cueStr = "not_slave";
                    list->setLengthAndMaxText();
                    list->refreshContainer(0);
                }
                release();
            });
        },
        &release);
}

void SocietySlaveScroll::fightHim(int id) {
    if (MainData::isTimeDelayed) return;
    MainData::isTimeDelayed = true;
    SocietyData::pvp_id = id;
    if (!SocietyList::isMember()) {
        Misc::showHint(Misc::lang("you_not_in_society"));
        return release();
    }
    // If getSlave() finds no relation for the id, this check is passed over.
    if (const auto master = SocietyData::getSlave(id); master && master->isQuit) {
        Misc::showHint(StringUtil::plainText(master->name) + "已退出江湖");
        return release();
    }
    // With no attempts left and the capacity full as well, only the attempts offer appears,
    // because this branch returns first.
    if (UserData::userInfo.pvp <= 0) {
        ShopData::connectbuyPvp(&toFight, Misc::lang("pvp_equal_zero"));
        return;
    }
    if (relations() >= UserData::userInfo.slave_max) {
        ShopData::slaveMax(&toFight, Misc::lang("slave_max_full"));
        return;
    }
    toFight();
}
