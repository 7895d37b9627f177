#pragma once
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/TextField.h"
#include "ui/screens/homescreen/drawItem/BaseListItem.h"

class Hero;
class ParticleBox;

// The hero row of the hero lists, drawn from one Hero: the row background, the portrait in its quality
// frame with the level under it, the race, health and attack (each figure green when the hero's
// equipment adds to it), up to five skill icons and the name of the hero's kind. Row classes call
// drawCommon from their drawSelf and add their own marks; rows of other records reuse drawBg (after
// setting heroData and recordId) and the layout constants.
//
// Touch names: the background and the row node are "bg_" + id, the portrait "head" + id, and the
// frame's border keeps the hero code (the portrait's name when the frame was made).
//
// Selectable rows: a check box at (selectImgX, selectImgY) with the tick "enter" over it, shown when
// the record's id is among the list's picks (drawSelectBox); the list flips the tick itself.
class CharacterBaseListItem : public BaseListItem {
public:
    static constexpr int selectImgX = 490;
    static constexpr int selectImgY = 42;
    static constexpr int lockY = 26;
    static constexpr int nameTextX = 164;
    static constexpr int heroNameTextY = 17;
    static constexpr int heroNameTextWidth = 169;
    static constexpr int phyleImgX = 120;
    static constexpr int phyleImgY = 14;
    static constexpr int liveIconX = 123;
    static constexpr int liveIconY = 55;
    static constexpr int attackIconX = 220;
    static constexpr int levelIconY = 72;
    static constexpr int physicalPowerY = 60;
    static constexpr int missionStatusY = 60;
    static constexpr int splaceX = 4;
    static constexpr int vitalityTextWidth = 88;
    static constexpr int vitalityTextHight = 25;
    static constexpr int levelTextWidth = 39;

    // The standard row for the hero.
    void drawCommon(const std::shared_ptr<Hero>& hero);
    // The background (kept in blackground) and the portrait base. A row class may add to it.
    virtual void drawBg();
    // The framed portrait with its level.
    void drawCharacter();
    // The check box and, over it, the tick "enter", visible when the id is among the picks.
    std::shared_ptr<engine::Image> drawSelectBox(const std::vector<int>* recordSelects);

    // A row background for the record id, touchable and named "bg_" + id; dimmed (brightness -0.2)
    // for a record that cannot be chosen now.
    static std::shared_ptr<engine::Image> makeBackground(const std::string& id, bool dimmed);
    static bool isDimmed(const engine::DisplayObject& background);

    // The hero of a standard row; null for another record.
    std::shared_ptr<Hero> hero() const;
    const std::shared_ptr<engine::Image>& background() const { return blackground; }
    const std::shared_ptr<ParticleBox>& frameBox() const { return frame_; }
    const std::shared_ptr<engine::TextField>& levelText() const { return levelText_; }
    const std::shared_ptr<engine::TextField>& healthText() const { return healthText_; }
    const std::shared_ptr<engine::TextField>& damageText() const { return damageText_; }
    const std::shared_ptr<engine::TextField>& nameText() const { return nameText_; }
    const std::vector<std::shared_ptr<engine::Image>>& skillIcons() const { return skills_; }

protected:
    // The row's record; a Hero (shared_ptr) for the standard row.
    std::any heroData;
    // The id that names the row's pictures.
    std::string recordId;
    std::shared_ptr<engine::Image> blackground;

private:
    void drawRace(const Hero& hero);
    void drawHealth(const Hero& hero);
    void drawAttack(const Hero& hero);
    void drawSkills(Hero& hero);
    void drawName(const Hero& hero);

    std::shared_ptr<ParticleBox> frame_;
    std::shared_ptr<engine::TextField> levelText_;
    std::shared_ptr<engine::TextField> healthText_;
    std::shared_ptr<engine::TextField> damageText_;
    std::shared_ptr<engine::TextField> nameText_;
    std::vector<std::shared_ptr<engine::Image>> skills_;
};
