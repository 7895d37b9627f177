/*
 * Draws one log entry as a background with two texts over it, the date above the sentence. Both
 * texts give up touch so that a tap on them can reach the background, which carries the row's
 * name.
 */
#include "ui/screens/homescreen/drawItem/SocietyEventListItem.h"

#include "dataclass/SocietyEventModel.h"
#include "engine/Sprite.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "utils/StringUtil.h"

namespace {

constexpr float kTextX = 30, kDateY = 12, kSentenceY = 48;
constexpr float kTextWidth = 520, kDateWidth = 240;

}  // namespace

void SocietyEventListItem::drawSelf(const ListRecord& data, const std::vector<int>*) {
    const auto* record = data.as<std::shared_ptr<SocietyEventModel>>();
    if (!record || !*record) return;
    const SocietyEventModel& m = **record;
    heroData = *record;
    recordId = std::to_string(m.id);
    blackground = makeBackground(recordId, false);
    name = backgroundName(recordId);
    container->addChild(blackground);
    // The date is printed as the string it arrives as, without parsing or conversion.
    auto date = Misc::creatText(container, m.created, kTextX, kDateY, R::FONT_SIZE_18, R::FONT_COLOR_GREEN, kDateWidth, 32);
    date->setTouchable(false);
    // The sentence quotes other players' names: shown as typed, never read as markup.
    auto sentence = Misc::creatText(container, StringUtil::plainText(m.evenStr), kTextX, kSentenceY, R::FONT_SIZE_20,
                                    R::FONT_COLOR_WHITE, kTextWidth, 60);
    // Keeps the first line at the top of the 60-unit box, close under the date, however few lines
    // the sentence fills.
    sentence->setVAlign(engine::VAlign::Top);
    sentence->setTouchable(false);
}
