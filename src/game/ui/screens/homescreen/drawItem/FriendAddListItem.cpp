/*
 * Draws an application row from the parts inherited from the friend row, then adds the two answer
 * buttons, whose names carry both the answer and the relation id.
 */
#include "ui/screens/homescreen/drawItem/FriendAddListItem.h"

#include <string>

#include "dataclass/FriendModel.h"
#include "engine/Image.h"
#include "manager/R.h"
#include "ui/Misc.h"

// For answer '1' and relation 57 the name is "agree157": one character of answer, the rest the id.
// The literal is made a string first, since adding a char to it directly would move a pointer.
std::string FriendAddListItem::buttonName(char answer, int relationId) {
    return std::string("agree") + answer + std::to_string(relationId);
}

void FriendAddListItem::drawSelf(const ListRecord& data, const std::vector<int>*) {
    const auto* record = data.as<std::shared_ptr<FriendModel>>();
    if (!record || !*record) return;
    const FriendModel& f = **record;
    heroData = *record;
    drawPlayer(f);
    name_ = drawName(f.name, kNameWidth);
    for (const auto& [answer, picture, x] : {std::tuple{'1', R::UI_BTN_AGREE, kAgreeX},
                                             std::tuple{'2', R::UI_BTN_REJECT, kRejectX}}) {
        auto button = Misc::getImage(picture, R::ATLAS_UI_1, true);
        button->setName(buttonName(answer, f.id));
        button->setTouchable(true);
        button->setPosition(x, kButtonY);
        container->addChild(button);
    }
}
