/*
 * Draws the home screen's status bar and updates its parts one at a time. draw must come first: it
 * stores the container, makes the six texts and shows the energy, while the head and the
 * experience bar wait for their own calls to drawUserHead and setExp. The setters then write to
 * the texts that draw left in the static fields. The three pictures live apart from the container,
 * in one static struct; they are placed when shown and taken out by detach, so they can move on to
 * the next container.
 */
#include "ui/screens/homescreen/ShowUserInfo.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/UserData.h"
#include "engine/Image.h"
#include "engine/Sprite.h"
#include "engine/TextField.h"
#include "engine/Texture.h"
#include "manager/UserLevel.h"
#include "ui/Misc.h"
#include "utils/ResetRegistry.h"

namespace {

constexpr int kExpWidth = 258;
constexpr int kExpHeight = 13;
constexpr int kEnergyWidth = 167;
constexpr int kEnergyHeight = 12;

// Where the bar's parts stand in the window layer. The ground "bg_top" (the home screen's) carries a
// label or an icon left of each text and a track under each bar, painted for these places; the two
// currencies stand right of their badges, the premium one's being the home screen's recharge spot.
constexpr float kBarsX = 200;
constexpr float kEnergyBarY = 92;
constexpr float kExpBarY = 120;

struct Box {
    float x, y, w, h;
};
constexpr Box kName{160, 10, 200, 30};
constexpr Box kLevel{196, 46, 52, 30};
constexpr Box kLeadership{298, 46, 68, 30};
constexpr Box kGold{518, 24, 112, 30};
constexpr Box kMoney{518, 70, 112, 30};
constexpr Box kEnergy{374, 85, 86, 26};

std::shared_ptr<engine::TextField> text(const std::shared_ptr<engine::Sprite>& into, const std::string& value,
                                        const Box& box, int size, std::uint32_t colour,
                                        std::string_view alignment = "left") {
    return Misc::creatText(into, value, box.x, box.y, size, colour, box.w, box.h, alignment);
}

// The uncropped bar textures are kept beside the images, because a shorter bar is cut from the
// full texture at each update.
struct Pictures {
    std::shared_ptr<engine::Image> exp, energy, head;
    std::shared_ptr<engine::Texture> expTexture, energyTexture;
};

Pictures& pictures() {
    static Pictures p;
    return p;
}

// The cast drops the fraction: std::to_string on a double would print 120 as "120.000000".
std::string whole(double v) {
    return std::to_string(static_cast<long long>(v));
}

// A bar picture made on first use from its full-length texture, then kept.
std::shared_ptr<engine::Image> bar(std::shared_ptr<engine::Image>& image, std::shared_ptr<engine::Texture>& full,
                                   std::string_view picture, float y) {
    if (!image) {
        image = Misc::getImage(picture, R::ATLAS_UI_2);
        full = image->texture();
        image->setPosition(kBarsX, y);
        image->setTouchable(false);
    }
    return image;
}

// Adds the image only when it hangs elsewhere or nowhere, so that repeated updates do not add it
// again.
void place(const std::shared_ptr<engine::Image>& image) {
    if (image && ShowUserInfo::container && image->parent() != ShowUserInfo::container.get())
        ShowUserInfo::container->addChild(image);
}

}  // namespace

void ShowUserInfo::draw(std::shared_ptr<engine::Sprite> target) {
    container = std::move(target);
    // A null target leaves the bar switched off, since the setters below test container.
    if (!container) return;
    const UserInfo& info = UserData::userInfo;
    nameText = text(container, info.name, kName, R::FONT_SIZE_20, R::FONT_COLOR_WHITE, "center");
    userLevelText = text(container, std::to_string(info.level()), kLevel, R::FONT_SIZE_20, R::FONT_COLOR_YELLOWGREEN);
    leadershipText =
        text(container, std::to_string(info.leadership), kLeadership, R::FONT_SIZE_20, R::FONT_COLOR_YELLOWGREEN);
    // A negative balance is shown as 0, here and in the setters.
    userGold = std::max(info.gold(), 0);
    userGoldText = text(container, whole(userGold), kGold, R::FONT_SIZE_20, R::FONT_COLOR_YELLOW);
    userMoney = std::max(info.money(), 0);
    userMoneyText = text(container, whole(userMoney), kMoney, R::FONT_SIZE_20, R::FONT_COLOR_BLUE);
    energyText = text(container, "", kEnergy, R::FONT_SIZE_18, R::FONT_COLOR_WHITE, "center");
    userLevel = info.level();
    // This comes last, because it fills energyText, which was made empty above.
    setEnergy(info.energy());
}

// An empty team leaves the head as it was. Otherwise the old picture is dropped before the new one
// is asked for, so a null result leaves no head at all.
void ShowUserInfo::drawUserHead() {
    if (!container || UserData::team.length() == 0) return;
    auto& head = pictures().head;
    if (head) {
        head->removeFromParent(true);
        head.reset();
    }
    head = Misc::getUserTeamHeroImg();
    if (!head) return;
    head->setTouchable(false);
    // Centred on x 85, its bottom edge at y 133.
    head->setPosition(30 + (110 - head->width()) / 2, 133 - head->height());
    place(head);
}

// Fills the bar by the share of the current level already gained, measured from the table's exp
// for the level below to the exp for this one.
void ShowUserInfo::setExp() {
    if (!container) return;
    UserInfo& info = UserData::userInfo;
    UserLevel::getLevelInfo(1);  // the table, so that its top level is known
    if (info.level() > 1) {
        // The lower bound is written back to the account record; at level 1 the stored value is
        // used as it is.
        if (auto below = UserLevel::getLevelInfo(info.level() - 1)) info.currentLevelExp = below->exp;
    }
    // The capped level also goes into the record. A playLevelMax of 0 or less means no cap.
    if (UserLevel::playLevelMax > 0 && info.level() > UserLevel::playLevelMax) info.setLevel(UserLevel::playLevelMax);
    const auto row = UserLevel::getLevelInfo(info.level());
    if (!row) return;

    int width = 0;
    const double span = static_cast<double>(row->exp) - info.currentLevelExp;
    // An empty span would divide by zero, so the bar is then drawn with width 0.
    if (span != 0) {
        // With 100 for the level below, 300 for this one and 150 gained, 258 * 50 / 200 = 64.5,
        // rounded to 65 pixels.
        const double q = kExpWidth * (static_cast<double>(info.currentExp()) - info.currentLevelExp) / span;
        if (std::isfinite(q)) width = std::clamp(static_cast<int>(std::floor(q + 0.5)), 0, kExpWidth);
    }
    auto& p = pictures();
    auto image = bar(p.exp, p.expTexture, R::UI_BAR_EXP, kExpBarY);
    place(image);
    Misc::resetImageTextur(image, p.expTexture, {0, 0, static_cast<float>(width), kExpHeight});
}

void ShowUserInfo::setEnergy(int energy) {
    if (!container) return;
    // Energy above the maximum gives a full bar, and the text shows the maximum too.
    const int e = std::min(energy, static_cast<int>(energyUp));
    auto& p = pictures();
    auto image = bar(p.energy, p.energyTexture, R::UI_BAR_ACTION, kEnergyBarY);
    place(image);
    // Cut down, not rounded: half the maximum gives 83.5 and so 83 pixels. Negative energy gives
    // 0.
    const int width = std::max(0, static_cast<int>(static_cast<double>(e) / energyUp * kEnergyWidth));
    Misc::resetImageTextur(image, p.energyTexture, {0, 0, static_cast<float>(width), kEnergyHeight});
    if (energyText) energyText->setText(std::to_string(e) + "/" + std::to_string(energyUp));
}

void ShowUserInfo::setUserGold(int value) {
    if (!container) return;
    userGold = std::max(value, 0);
    if (userGoldText) userGoldText->setText(whole(userGold));
}

void ShowUserInfo::setUserMoney(int value) {
    if (!container) return;
    userMoney = std::max(value, 0);
    if (userMoneyText) userMoneyText->setText(whole(userMoney));
}

void ShowUserInfo::setUserLevel(int level) {
    if (!container) return;
    userLevel = level;
    if (userLevelText) userLevelText->setText(std::to_string(level));
}

void ShowUserInfo::setLeadership() {
    if (!container) return;
    if (leadershipText) leadershipText->setText(std::to_string(UserData::userInfo.leadership));
}

// The test is on the text, not on container, so the name still reaches a field kept after detach.
void ShowUserInfo::changeUserName() {
    if (nameText) nameText->setText(UserData::userInfo.name);
}

// The images leave the container but stay in pictures() for the next drawing. Clearing container
// is what switches the setters off.
void ShowUserInfo::detach() {
    auto& p = pictures();
    for (const auto& image : {p.exp, p.energy, p.head})
        if (image) image->removeFromParent(false);
    container.reset();
}

std::shared_ptr<engine::Image> ShowUserInfo::expBar() {
    return pictures().exp;
}

std::shared_ptr<engine::Image> ShowUserInfo::energyBar() {
    return pictures().energy;
}

std::shared_ptr<engine::Image> ShowUserInfo::headImage() {
    return pictures().head;
}

// The pictures stay in their struct here; the hook below empties it.
void ShowUserInfo::reset() {
    detach();
    nameText.reset();
    userLevelText.reset();
    leadershipText.reset();
    userGoldText.reset();
    userMoneyText.reset();
    energyText.reset();
    userGold = 0;
    userLevel = 0;
    userMoney = 0;
}

namespace {
// reset runs while the pictures are still known, so that detach can take them out before they are
// dropped.
const bool kShowUserInfoFresh = ResetRegistry::atFresh("ShowUserInfo", [] {
    ShowUserInfo::reset();
    // The pictures come from atlases a test may replace.
    pictures() = {};
});
// A new sign-in draws the bar anew; until then nothing is shown.
const bool kRelogin = ResetRegistry::atRelogin("ShowUserInfo", [] { ShowUserInfo::detach(); });
}  // namespace
