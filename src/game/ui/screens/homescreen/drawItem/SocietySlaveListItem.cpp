/*
 * Draws one master or slave relation, borrowing the head and name from SocietyListItem so that
 * both lists look alike. The relation type is resolved once into a flag, which then picks the
 * other player's id, the mark, the button's name and the button's label. Figures come from the
 * ranking entry of that other player if one is found.
 */
#include "ui/screens/homescreen/drawItem/SocietySlaveListItem.h"

#include "dataclass/SlaveModel.h"
#include "dataclass/SocietyRankModel.h"
#include "engine/Sprite.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/screens/homescreen/drawItem/SocietyListItem.h"

namespace {

constexpr float kLineX = 164;
constexpr float kLevelY = 46, kFiguresY = 82;
constexpr float kRightX = 440, kMarkY = 8, kButtonY = 50;
constexpr float kMarkScale = 0.5f;

}  // namespace

void SocietySlaveListItem::drawSelf(const ListRecord& data, const std::vector<int>*) {
    const auto* record = data.as<std::shared_ptr<SlaveModel>>();
    if (!record || !*record) return;
    const SlaveModel& m = **record;
    heroData = *record;
    recordId = std::to_string(m.id);
    drawBg();
    // The head is not touchable here, unlike in the ranking.
    SocietyListItem::drawHead(container, m.image, m.id, false);
    SocietyListItem::drawName(container, m.name);

    const bool master = m.relation == R::SLAVE_TYPE_MASTER;
    // A relation holds both players' ids. When the other party is the master it is user_id,
    // otherwise slave_id.
    const int other = master ? m.user_id : m.slave_id;
    // The relation's own figures are the starting values; a ranking entry, when found, replaces
    // all three together, so the two sources are never mixed in one row.
    int level = m.level, rank = m.society_rank, score = m.society_score;
    if (const auto row = Misc::getSocietyUser(other)) {
        level = row->level;
        rank = row->society_rank;
        score = row->society_score;
    }
    Misc::creatText(container, "等级:" + std::to_string(level), kLineX, kLevelY, R::FONT_SIZE_20, R::FONT_COLOR_WHITE, 120, 30);
    Misc::creatText(container, "排行:" + std::to_string(rank), kLineX + 124, kLevelY, R::FONT_SIZE_20, R::FONT_COLOR_WHITE,
                    140, 30);
    Misc::creatText(container, "积分:" + std::to_string(score), kLineX, kFiguresY, R::FONT_SIZE_20,
                    R::FONT_COLOR_YELLOWGREEN, 200, 30);

    auto mark = Misc::getImage(master ? R::UI_BG_ZHU : R::UI_BG_NU, R::ATLAS_UI_1);
    mark->setTouchable(false);
    mark->setScaleX(kMarkScale);
    mark->setScaleY(kMarkScale);
    mark->setPosition(kRightX + 15, kMarkY);
    container->addChild(mark);

    auto button = Misc::getImage(R::UI_COMMON_BUTTON_BG, R::ATLAS_UI_1);
    // The two names carry different kinds of id. For relation 7 between user 12 and slave 30, a
    // master's row has "fight12" and a slave's row "free7", so whoever reads the number must look
    // at the prefix first.
    button->setName(master ? "fight" + std::to_string(m.user_id) : "free" + recordId);
    button->setTouchable(true);
    button->setScaleX(0.8f);
    button->setScaleY(0.8f);
    button->setPosition(kRightX - 5, kButtonY);
    container->addChild(button);
    auto label = Misc::getImage(master ? R::UI_FIGHT_SINGLE : R::UI_SOCIETY_ACQUITTAL, R::ATLAS_UI_1);
    label->setTouchable(false);
    // Reads the button's position and size, so it has to come after the button has been scaled and
    // placed.
    label->setPosition(button->x() + (button->width() - label->width()) / 2,
                       button->y() + (button->height() - label->height()) / 2);
    container->addChild(label);
}
