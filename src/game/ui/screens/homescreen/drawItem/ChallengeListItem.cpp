/*
 * Draws one past attack as a background with two lines of text over it; the background goes in
 * first so that it lies beneath them.
 */
#include "ui/screens/homescreen/drawItem/ChallengeListItem.h"

#include "dataclass/ChallengeEventModel.h"
#include "engine/Image.h"
#include "engine/Sprite.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/screens/homescreen/drawItem/CharacterBaseListItem.h"
#include "utils/StringUtil.h"

void ChallengeListItem::drawSelf(const ListRecord& data, const std::vector<int>*) {
    const auto* record = data.as<std::shared_ptr<ChallengeEventModel>>();
    // Two cases end here without a row: a gap or a record of another type, and a record whose
    // pointer is null.
    if (!record || !*record) return;
    const ChallengeEventModel& event = **record;
    const std::string id = std::to_string(event.id);
    name = backgroundName(id);
    container->addChild(CharacterBaseListItem::makeBackground(id, false));
    Misc::creatText(container, StringUtil::plainText(event.created), 24, 20, 22, R::FONT_COLOR_GREEN, 400, 30);
    // Attackers chose their names: shown as typed, never read as markup.
    line_ = Misc::creatText(container,
                            "玩家" + StringUtil::plainText(event.name) +
                                (event.result == 1 ? "挑战成功,奖金待分配。" : "挑战失败"),
                            24, 64, R::FONT_SIZE_20, R::FONT_COLOR_YELLOWGREEN, 400, 30);
}
