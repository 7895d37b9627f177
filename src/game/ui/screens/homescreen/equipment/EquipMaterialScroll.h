#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "ui/screens/homescreen/ScrollPanel.h"

class EquipMaterialModel;

// The list of the fragments tab: one row per fragment record of UserData::equipMaterialArr, in its
// stored order, reopened at the page and offset it was left on. A tap on an item picture opens the
// item's card; a tap on a composable row composes the item for gold:
//   the latch is taken -> too little gold: the "not_enough_gold" dialog, latch freed
//   -> the question (cancel frees the latch) -> compose_equip -> on success the gold is paid, the
//   task trigger set, the bag gains the item (a bag not loaded yet is left alone; the server's list
//   has the item when it loads), the record gives up one set and leaves the list when none is left,
//   the item's reveal replaces any earlier one, the list is redrawn on its page and the latch freed.
// The cue shows only when the window opens with no records. A refused request changes nothing; the
// request layer's dialogs free the latch.
class EquipMaterialScroll : public ScrollPanel {
public:
    using Record = std::shared_ptr<EquipMaterialModel>;

    static constexpr float kRevealX = 320, kRevealY = 480;

    // Where the list reopens; back to 0 on a new sign-in.
    static inline double keepPrevY = 0;
    static inline int keepCurrentPanel = 0;

    // The list for the window: once the fragments are loaded it draws itself into the window's
    // container and joins the window's children under `listName`.
    static std::shared_ptr<EquipMaterialScroll> create(const std::string& listName,
                                                       const std::shared_ptr<GameObject>& window);

    EquipMaterialScroll();

    bool isBuilt = false;

    // The composition of the record with that id, from the latch to the request.
    void compose(int id);
    // What a successful answer changes; the list and the reveal follow when the window is still there.
    void composeEquipCall(const engine::Json& answer, const Record& record);

    // Applies a composition's answer to the player's data (also when the window has gone).
    static void applyComposition(const engine::Json& answer, const Record& record);

protected:
    void mouseUpClick() override;

private:
    void build();
    void reveal(const std::string& code);

    std::string listName_;
    std::weak_ptr<GameObject> window_;
};
