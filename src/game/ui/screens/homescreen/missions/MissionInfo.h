#pragma once
#include <memory>
#include <string_view>

#include "engine/TextField.h"
#include "manager/PageLayout.h"
#include "ui/screens/homescreen/BaseWindow.h"

class MissionModel;

// The mission info window (window state 85): the current mission (UserData::currentMissionType and
// currentMissionID, looked up anew with its layout's cells and boss) with its title, the boss's large
// picture, attack, life and armour and name, or "无BOSS" and three zeros. "Next" leads to the
// pre-battle window; back returns to the level list at once. The drop, boss-skill and mop-up buttons do
// nothing.
class MissionInfo : public BaseWindow {
public:
    // Read on the first entry and kept.
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;

    // The mission shown; null when the current id names none.
    std::shared_ptr<MissionModel> mission;
    std::shared_ptr<engine::TextField> titleText;
    std::shared_ptr<engine::TextField> bossName;
    std::shared_ptr<engine::TextField> damageText;
    std::shared_ptr<engine::TextField> healthText;
    std::shared_ptr<engine::TextField> armorText;

protected:
    void onAddedToStage() override;

private:
    std::shared_ptr<const LayoutModel> item(std::string_view name) const;
    void drawBoss();
    void drawButtons();
};
