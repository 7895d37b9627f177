#pragma once
#include <memory>
#include <string>

#include "engine/Image.h"
#include "engine/TextField.h"
#include "ui/screens/homescreen/heroes/RoleInfoAttribute.h"

class Character;

// The attribute page of the monster card, drawn at once when its container joins the stage (page
// "pg_roleattribute"): the title, two dividers and the big portrait box with the unit's big picture,
// the name, the race, four rows (level "nothing", health/maximum, attack, the armour's percentage of
// the attack), the introduction with the description, and the skills: icons named "skill" + index +
// name, eight to a row 8 apart, a further row 4 below, the first row 25 higher when a second row is
// needed. The first skill glows and its text shows under the icons.
//
// It keeps the hero page's fields (pic, glow, skillImgArr, skillDesc) and replaces its drawing; a
// page made without a unit shows the monster table's record of IllustratedScroll::selectCode.
class IllustratedMosterInfo : public RoleInfoAttribute {
public:
    static constexpr std::string_view kName = "illustratedMoster";
    static constexpr float kIconSize = 52;
    static constexpr float kIconGap = 8;
    static constexpr float kRowGap = 4;
    static constexpr float kSkillX = 80, kSkillY = 640, kSkillLift = 25;
    static constexpr float kSkillDescX = 60, kSkillDescWidth = 520, kSkillDescHeight = 60, kSkillDescGap = 6;

    explicit IllustratedMosterInfo(std::shared_ptr<Character> unit = nullptr);

    // Entry `index` of the unit's skill texts in the description box (made on first use).
    void show_SkillDesc(int index);
    // The glow onto icon `index`; nothing when it glows there already or there is no such icon.
    void set_Golw(int index);

    std::shared_ptr<engine::Image> prevGlowImage;
    int prevIndex = 0;
    bool isFirstGlow = false;

    // What the page shows (tests).
    std::string valueText(int row) const;
    const std::shared_ptr<engine::TextField>& nameText() const { return nameText_; }
    const std::shared_ptr<engine::TextField>& raceText() const { return raceText_; }
    const std::shared_ptr<engine::TextField>& descriptionText() const { return descText_; }
    const std::shared_ptr<engine::Image>& portrait() const { return portrait_; }

    void onAdded() override;
    void layout() override;
    void gethero() override;
    void addHeroInfo() override;

private:
    void drawRows();
    void drawDescription();
    void drawSkills();

    std::vector<std::string> skills_;
    std::shared_ptr<engine::TextField> values_[4];
    std::shared_ptr<engine::TextField> nameText_;
    std::shared_ptr<engine::TextField> raceText_;
    std::shared_ptr<engine::TextField> descText_;
    std::shared_ptr<engine::Image> portrait_;
    bool laidOut_ = false;
};
