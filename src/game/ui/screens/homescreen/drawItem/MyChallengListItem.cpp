/*
 * Draws one of the player's arenas as a titled row with its figures in columns, and works out
 * whether the arena is still running. timeLeft is the single source for that: timeText chooses the
 * wording from it and drawSelf the colour. Both are worked out at drawing time, so a row that
 * stays on screen does not change by itself when the arena ends.
 */
#include "ui/screens/homescreen/drawItem/MyChallengListItem.h"

#include <cmath>

#include "dataclass/ChallengeMyModel.h"
#include "engine/Image.h"
#include "engine/Sprite.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "utils/StringUtil.h"

namespace {

constexpr float kPlateX = 16, kPlateY = 10;
constexpr float kLine1Y = 48, kLine2Y = 82;
constexpr float kLeftX = 20, kMiddleX = 200, kRightX = 380;
constexpr int kTitleSize = 22;
constexpr float kColumnWidth = 180, kLineHeight = 30;

// Joins the translated label of the key and a value with a colon, the form shared by the figures
// in the row.
std::string pair(std::string_view key, const std::string& value) { return Misc::lang(key) + ":" + value; }

}  // namespace

std::int64_t MyChallengListItem::timeLeft(const ChallengeMyModel& arena) {
    // An unreadable or absurd creation date would make no instant: such an arena is over.
    if (!std::isfinite(arena.createTime) || std::fabs(arena.createTime) > 1e15) return 0;
    // The checks above keep this cast defined: 1e15 lies well inside the 64-bit range, whereas
    // converting NaN, infinity or a value too large for the type would be undefined behaviour.
    return Misc::timeCheck(arena.time, static_cast<std::int64_t>(arena.createTime));
}

// The number shown is the arena's whole duration, not what remains: an arena with time 24 shows 24
// until timeLeft reaches 0, then the time-out text replaces it.
std::string MyChallengListItem::timeText(const ChallengeMyModel& arena) {
    if (timeLeft(arena) <= 0) return Misc::lang("challenge_time_out");
    return Misc::lang("challenge_time") +
           StringUtil::replace(Misc::lang("hour_text"), "{time}", std::to_string(arena.time));
}

void MyChallengListItem::drawSelf(const ListRecord& data, const std::vector<int>*) {
    const auto* record = data.as<std::shared_ptr<ChallengeMyModel>>();
    if (!record || !*record) return;
    const ChallengeMyModel& arena = **record;
    heroData = *record;
    recordId = std::to_string(arena.id);
    blackground = makeBackground(recordId, false);
    // The row itself takes the background name for this id, so it can be identified without going
    // through its child.
    name = backgroundName(recordId);
    container->addChild(blackground);

    // Created before the title because its width and height give the box in which the title is
    // centred.
    auto plate = Misc::getImage(R::UI_NAME_BLACK_HEAD_PIC, R::ATLAS_UI_2);
    plate->setPosition(kPlateX, kPlateY);
    plate->setTouchable(false);
    container->addChild(plate);
    // Players chose these names: shown as typed, never read as markup.
    title_ = Misc::creatText(container, StringUtil::plainText(arena.title), kPlateX, kPlateY, kTitleSize,
                             kTextColour, plate->width(), plate->height(), "center");

    Misc::creatText(container, pair("reward", std::to_string(arena.gold)), kLeftX, kLine2Y, R::FONT_SIZE_18,
                    kTextColour, kColumnWidth, kLineHeight);
    Misc::creatText(container, pair("level_type", Misc::getColor(arena.level_type)), kMiddleX, kLine1Y,
                    R::FONT_SIZE_18, kTextColour, kColumnWidth, kLineHeight);
    Misc::creatText(container, pair("challenge_fee", std::to_string(arena.pay)), kMiddleX, kLine2Y, R::FONT_SIZE_18,
                    kTextColour, kColumnWidth, kLineHeight);
    Misc::creatText(container, pair("challenge_count", std::to_string(arena.total)), kRightX, kLine1Y,
                    R::FONT_SIZE_18, kTextColour, kColumnWidth, kLineHeight);
    // The colour uses the same boundary as timeText, with exactly 0 counting as over, so the
    // time-out text goes with kOverColour. Each makes its own call to timeLeft.
    time_ = Misc::creatText(container, timeText(arena), kRightX, kLine2Y, R::FONT_SIZE_18,
                            timeLeft(arena) > 0 ? kTextColour : kOverColour, kColumnWidth, kLineHeight);
}
