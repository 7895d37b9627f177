#pragma once
#include <memory>
#include <vector>

#include "engine/TextField.h"
#include "ui/screens/homescreen/drawItem/BaseListItem.h"

// A row of an arena's attack history, drawn from one ChallengeEventModel: the background
// "bg_" + event id, the date as the server wrote it in green, and the line "玩家", the attacker's
// name and the outcome.
class ChallengeListItem : public BaseListItem {
public:
    void drawSelf(const ListRecord& data, const std::vector<int>* recordSelects = nullptr) override;

    const std::shared_ptr<engine::TextField>& line() const { return line_; }

private:
    std::shared_ptr<engine::TextField> line_;
};
