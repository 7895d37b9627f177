#pragma once

#include "ui/screens/homescreen/drawItem/FriendListItem.h"

// A row of the friend applications, drawn from one FriendModel: what a friend row shows of the
// applicant (always the name, never a remark) and the agree and reject buttons, "agree1" and "agree2"
// followed by the relation id.
class FriendAddListItem : public FriendListItem {
public:
    static constexpr float kNameWidth = 140;
    static constexpr float kAgreeX = 350, kRejectX = 450, kButtonY = 66;

    // The names of the two buttons: "agree" + answer ("1" agree, "2" reject) + relation id.
    static std::string buttonName(char answer, int relationId);

    void drawSelf(const ListRecord& data, const std::vector<int>* recordSelects = nullptr) override;
};
