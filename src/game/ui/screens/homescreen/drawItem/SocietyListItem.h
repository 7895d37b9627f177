#pragma once
#include <memory>
#include <vector>

#include "engine/Image.h"
#include "engine/TextField.h"
#include "ui/screens/homescreen/drawItem/CharacterBaseListItem.h"

class SocietyRankModel;

// A row of the society ranking: the member's head (when the avatar names a hero; "head" + id takes
// taps), name, rank with its trend since the last ranking, score and relation to the player. The
// player's own row and a slave's row offer no fight; every other row has the button "fight" + id,
// the master's with the master mark.
class SocietyListItem : public CharacterBaseListItem {
public:
    void drawSelf(const ListRecord& data, const std::vector<int>* recordSelects = nullptr) override;

    // The trend of a rank against the one before: the arrow picture ("" for none) and the text
    // shown beside it.
    struct Trend {
        std::string_view arrow;
        std::string text;
    };
    static Trend trend(int rank, int preRank);
    // The picture name of a player's head drawn in a society row ("head" + id).
    static std::string headOf(int id);

    const std::shared_ptr<engine::TextField>& rankText() const { return rankText_; }
    const std::shared_ptr<engine::TextField>& trendText() const { return trendText_; }
    const std::shared_ptr<engine::Image>& arrow() const { return arrow_; }

    // A head in a quality frame of level 1 from the hero code, or the empty frame alone when the code
    // names no hero; returns the head picture (null for none).
    static std::shared_ptr<engine::Image> drawHead(const std::shared_ptr<engine::Sprite>& row, const std::string& code,
                                                   int id, bool touchable);
    // A member's name, shrunk to fit its box.
    static std::shared_ptr<engine::TextField> drawName(const std::shared_ptr<engine::Sprite>& row, const std::string& name);

private:
    std::shared_ptr<engine::TextField> rankText_;
    std::shared_ptr<engine::TextField> trendText_;
    std::shared_ptr<engine::Image> arrow_;
};
