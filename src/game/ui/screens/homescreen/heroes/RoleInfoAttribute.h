#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/GlowFilter.h"
#include "engine/Image.h"
#include "engine/TextField.h"
#include "manager/PageLayout.h"
#include "ui/screens/homescreen/BaseWindow.h"

class Character;
class ParticleBox;

// The attribute page of the hero card: the portrait in its quality frame with the name, race name and
// badge, six value rows (level, health, damage or heal, armour, leadership, agility), the description,
// the skills with the selected one's text, and the race button "race", which the card answers.
//
// Order: the container joins the stage -> onAdded reads the page's items and 10 ms later runs layout
// (gethero, the title and dividers, the values, addHeroInfo, the rows, the description, the skills,
// the race button). Every step is public and the first four may be overridden: the monster card of
// the handbooks is a kind of this page and replaces them, keeping the fields below and their values.
//
// Health, damage and armour are shown only for a friendly Hero; each part of the hero's equipment
// bonus above 0 adds its green "/(base+part)" beside the value. A page without a hero draws its frame
// and labels only.
class RoleInfoAttribute : public BaseWindow {
public:
    static constexpr int kDrawDelayMs = 10;
    // The skill icons: eight to a row; more than eight start higher to leave room for the second row.
    static constexpr int kSkillsPerRow = 8;
    static constexpr int kSkillX = 134;
    static constexpr int kSkillY = 658;
    static constexpr int kSkillYMany = 633;
    static constexpr int kSkillStep = 56;

    explicit RoleInfoAttribute(std::shared_ptr<Character> hero = nullptr);
    ~RoleInfoAttribute() override;

    // The items of page "pg_roleattribute".
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;

    // Row k's value lies at (picBgX, picBgY + k x (textHight + place)), textWidth by textHight.
    int picBgX = 379;
    int picBgY = 172;
    int textWidth = 203;
    int textHight = 38;
    int place = 0;
    // Row k's label lies at (iconX, iconY + 38 k).
    static constexpr int iconX = 296;
    static constexpr int iconY = 182;
    // A portrait background (the monster card's).
    std::shared_ptr<engine::Image> pic;
    // The selected skill's text, made on first use.
    std::shared_ptr<engine::TextField> skillDesc;
    // The skill icons in skill order.
    std::vector<std::shared_ptr<engine::Image>> skillImgArr;
    std::shared_ptr<engine::GlowFilter> glow;
    std::shared_ptr<Character> currentHero;
    // Value rows with a background, from the health row down.
    int bgNum = 5;
    // The health to show in place of the hero's own (a battle hero's at the moment the card opened).
    std::optional<int> shownHealth;

    virtual void onAdded();
    virtual void layout();
    virtual void gethero() {}
    // Portrait, name, race name and badge.
    virtual void addHeroInfo();
    // Entry `index` of the hero's skill texts; nothing for an index outside them.
    void showSkillDesc(int index);
    // The glow onto skill icon `index`; nothing when it already glows there or there is no such icon.
    void setGolw(int index);

    // The hero's big portrait (atlas CharacterBig, else CharacterBig2) in its big quality frame, and
    // the name of its kind (its prototype's, else its own); the equipment page shows them too.
    static std::shared_ptr<ParticleBox> bigPortrait(const Character& hero);
    static std::string heroName(const Character& hero);

    // What the page shows (tests): the value rows' texts, "" for a row not drawn, and the green parts.
    std::string valueText(int row) const;
    std::string healthPart() const;
    std::string damagePart() const;
    std::string armorPart() const;
    int glowingSkill() const { return glowIndex_; }
    bool isDrawn() const { return drawn_; }

    void dispose() override;

protected:
    void onAddedToStage() override;

private:
    void addBuff();
    void equipbuff();
    void drawRows();
    void drawDescription();
    void drawSkills();
    void drawRaceButton();
    std::shared_ptr<engine::TextField> valueField(int row, const std::string& text);
    std::shared_ptr<engine::TextField> addPart(const std::shared_ptr<engine::TextField>& value, const std::string& part);

    // The health, damage and armour texts, and their green equipment parts ("" for none).
    std::string health_, damage_, armor_;
    std::string healthPartText_, damagePartText_, armorPartText_;
    std::vector<std::shared_ptr<engine::TextField>> values_;
    std::shared_ptr<engine::TextField> healthPart_, damagePart_, armorPart_;
    std::shared_ptr<ParticleBox> portrait_;
    std::shared_ptr<engine::Image> glowing_;
    int glowIndex_ = -1;
    std::uint64_t drawTimer_ = 0;
    bool drawn_ = false;
};
