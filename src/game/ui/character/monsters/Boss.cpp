/*
 * Places a monster's picture, health bars and shots around the middle of a block larger than one
 * cell. The half-cell offset is shared by the attack point and the picture, and playFire starts
 * its replay from that same attack point.
 */
#include "ui/character/monsters/Boss.h"

#include "manager/R.h"
#include "ui/character/ShotFlight.h"
#include "utils/StringUtil.h"

namespace {
// The middle of the block lies half a cell right of and below the middle of the boss's cell.
constexpr int kHalfCell = 48;
constexpr int kPictureLift = 12;
constexpr float kBarTop = 96 + 26;
constexpr float kBarLeft = 27;
constexpr int kBarHeight = 12;
}  // namespace

Boss::Boss() : Monster(kBossGround) {}

int Boss::attackPosX() { return x() + kHalfCell; }
int Boss::attackPosY() { return y() + kHalfCell; }

void Boss::create(std::string_view instanceName) {
    // Only the first "_b" goes: "Ox_b" looks up the picture "Ox", while the unit itself keeps the
    // full name.
    const std::string picture = StringUtil::replaceFirst(std::string(instanceName), "_b", "");
    name = std::string(instanceName);
    characterImg = draw(picture, R::ATLAS_CHARACTER_BIG, false, kHalfCell, kHalfCell - kPictureLift);
    // The second atlas is tried only when the first draw gave no picture.
    if (!characterImg) characterImg = draw(picture, R::ATLAS_CHARACTER_BIG2, false, kHalfCell, kHalfCell - kPictureLift);
    if (background) background->setName(name);
}

void Boss::showHealth() {
    healthHeight = kBarHeight;
    // The boss's drawn width, measured once and remembered.
    const float drawn = width();
    // A drawn width of 192 puts the left edge at 27 - 48 = -21.
    drawHealthBars(R::CHARACTER_HEALTHMETERRED_BIG, R::CHARACTER_HEALTHMETERGREEN_BIG, R::ATLAS_CHARACTER_BIG,
                   kBarLeft - drawn / 4, kBarTop);
}

void Boss::playFire(const std::vector<std::shared_ptr<FireModel>>& models, double delay) {
    const engine::Point middle{static_cast<float>(attackPosX()), static_cast<float>(attackPosY())};
    ShotFlight::replay(*this, models, delay, {middle, "_", false, nullptr});
}
