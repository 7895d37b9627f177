/*
 * Draws a ranking row and supplies the head and name drawing that the master and slave list
 * reuses. drawSelf works from left to right: head, name, rank with trend, score, and finally the
 * relation column. That last column ends the method early for the player's own row and for a
 * slave, so anything added after those returns would be absent from such rows.
 */
#include "ui/screens/homescreen/drawItem/SocietyListItem.h"

#include "data/HeroData.h"
#include "data/UserData.h"
#include "dataclass/SocietyRankModel.h"
#include "engine/Sprite.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/ParticleBox.h"
#include "ui/UIButton.h"
#include "ui/character/heroes/Hero.h"
#include "utils/StringUtil.h"

namespace {

constexpr float kFrameX = 21, kFrameY = 18;
constexpr float kLineX = 164;
constexpr float kNameY = 10, kRankY = 46, kScoreY = 82;
constexpr float kArrowX = 330, kTrendX = 364;
constexpr float kRightX = 440;
constexpr float kMarkY = 8, kButtonY = 50, kRelationY = 46;
constexpr float kMarkScale = 0.5f;

// Pictures placed here are decoration: with touch off they do not take taps from the background or
// button beneath them.
std::shared_ptr<engine::Image> place(const std::shared_ptr<engine::Sprite>& row, std::string_view texture,
                                     std::string_view atlas, float x, float y) {
    auto picture = Misc::getImage(texture, atlas);
    picture->setPosition(x, y);
    picture->setTouchable(false);
    row->addChild(picture);
    return picture;
}

}  // namespace

SocietyListItem::Trend SocietyListItem::trend(int rank, int preRank) {
    // A smaller rank number is better, so a negative difference is a rise. Going from 5 to 3 gives
    // d = -2, the green arrow and "2"; going from 3 to 5 gives d = 2, the red arrow and "-2".
    const int d = rank - preRank;
    if (d < 0) return {R::UI_SOCIETY_STONE_GREEN_ARROW, std::to_string(-d)};
    if (d > 0) return {R::UI_SOCIETY_STONE_RED_ARROW, std::to_string(-d)};
    // The empty arrow name tells drawSelf to place no picture for an unchanged rank.
    return {"", "--"};
}

std::string SocietyListItem::headOf(int id) { return "head" + std::to_string(id); }

std::shared_ptr<engine::Image> SocietyListItem::drawHead(const std::shared_ptr<engine::Sprite>& row,
                                                         const std::string& code, int id, bool touchable) {
    // The base plate is added before the hero lookup, so it is there even when the code is
    // unknown. It starts 4 units up and left of the frame to show as a border around it.
    place(row, R::BG_HEAD_BASE, R::ATLAS_UI_2, kFrameX - 4, kFrameY - 4);
    const auto prototype = HeroData::pubHeros.get(code);
    if (!prototype) return nullptr;
    auto portrait = Misc::getImage(prototype->code, R::ATLAS_HERO);
    // The ranking passes true so that the head can be tapped; the master and slave list passes
    // false.
    portrait->setTouchable(touchable);
    auto frame = ParticleBox::create(portrait, 1);
    frame->setPosition(kFrameX, kFrameY);
    row->addChild(frame);
    // The frame takes the portrait's name as it is when made; only then is it renamed.
    portrait->setName(headOf(id));
    return portrait;
}

std::shared_ptr<engine::TextField> SocietyListItem::drawName(const std::shared_ptr<engine::Sprite>& row,
                                                             const std::string& name) {
    // Player names are free text, so they pass through plainText before they reach the text field.
    auto field = Misc::creatText(row, StringUtil::plainText(name), kLineX, kNameY, R::FONT_SIZE_25,
                                 R::FONT_COLOR_YELLOWGREEN, heroNameTextWidth, 32);
    field->setAutoScale(true);
    field->setTouchable(false);
    return field;
}

void SocietyListItem::drawSelf(const ListRecord& data, const std::vector<int>*) {
    const auto* record = data.as<std::shared_ptr<SocietyRankModel>>();
    if (!record || !*record) return;
    const SocietyRankModel& m = **record;
    heroData = *record;
    recordId = std::to_string(m.id);
    drawBg();
    drawHead(container, m.image, m.id, true);
    drawName(container, m.name);

    // Only two zeros together mean unranked. A rank of 0 with an earlier rank above 0 still goes
    // to the other branch and shows a number with a trend.
    if (m.society_rank == 0 && m.society_pre_rank == 0) {
        rankText_ = Misc::creatText(container, Misc::lang("not_on_rank"), kLineX, kRankY, R::FONT_SIZE_20,
                                    R::FONT_COLOR_WHITE, 160, 30);
    } else {
        rankText_ = Misc::creatText(container, std::to_string(m.society_rank), kLineX, kRankY,
                                    R::FONT_SIZE_20, R::FONT_COLOR_WHITE, 160, 30);
        const Trend t = trend(m.society_rank, m.society_pre_rank);
        // For an unchanged rank arrow_ stays unset, while the text "--" is still drawn.
        if (!t.arrow.empty()) {
            arrow_ = place(container, t.arrow, R::ATLAS_UI_1, kArrowX, kRankY - 6);
            arrow_->setScaleX(0.8f);
            arrow_->setScaleY(0.8f);
        }
        // Red goes with the red arrow alone, so both a rise and the unchanged "--" are green.
        trendText_ = Misc::creatText(container, t.text, kTrendX, kRankY, R::FONT_SIZE_20,
                                     t.arrow == R::UI_SOCIETY_STONE_RED_ARROW ? R::FONT_COLOR_RED : R::FONT_COLOR_GREEN, 60, 30);
    }
    Misc::creatText(container, Misc::lang("society_score") + ":" + std::to_string(m.society_score), kLineX, kScoreY,
                    R::FONT_SIZE_20, R::FONT_COLOR_YELLOWGREEN, 200, 30);

    // The player's own row gets a label in place of a relation and returns before the button is
    // made.
    if (m.id == UserData::userInfo.id) {
        Misc::creatText(container, "自己", kRightX, kRelationY, R::FONT_SIZE_25, R::FONT_COLOR_YELLOW, 110, 32, "center");
        return;
    }
    // 2 means the member is the player's slave and 1 the player's master; any other value gets the
    // plain fight button without a mark.
    const int relation = Misc::checkSlaveHold(m.id);
    if (relation == 2) {
        Misc::creatText(container, Misc::lang("society_slave"), kRightX, kRelationY, R::FONT_SIZE_25, R::FONT_COLOR_YELLOW,
                        110, 32, "center");
        auto mark = place(container, R::UI_BG_NU, R::ATLAS_UI_1, kRightX + 15, kMarkY);
        mark->setScaleX(kMarkScale);
        mark->setScaleY(kMarkScale);
        // Returning here is what keeps the fight button off a slave's row.
        return;
    }
    // No return in this branch: the master's mark sits at y 8, above the button at y 50, and both
    // are drawn.
    if (relation == 1) {
        auto mark = place(container, R::UI_BG_ZHU, R::ATLAS_UI_1, kRightX + 15, kMarkY);
        mark->setScaleX(kMarkScale);
        mark->setScaleY(kMarkScale);
    }
    auto button = Misc::getImage(R::UI_SOCIETY_STONE_BTN, R::ATLAS_UI_1);
    // The name carries the member's id: member 42 gives "fight42".
    button->setName("fight" + recordId);
    button->setTouchable(true);
    button->setPosition(kRightX, kButtonY);
    container->addChild(button);
    // Placed at 0, 0 first because its size is needed to centre it on the button. With a button
    // 100 wide and a label 60 wide, x becomes 440 + 20 = 460. Being untouchable, it leaves the tap
    // to the button below.
    auto label = place(container, R::UI_FIGHT_HIM, R::ATLAS_UI_1, 0, 0);
    label->setPosition(kRightX + (button->width() - label->width()) / 2, kButtonY + (button->height() - label->height()) / 2);
}
