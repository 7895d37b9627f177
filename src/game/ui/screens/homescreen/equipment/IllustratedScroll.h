#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/ScrollPanel.h"

class EquipModel;

// The grid list of the handbook tabs: one list row per grid row of cells, the tab read from the
// window state (IllustratedWindow::tabOf). Rows are 92 high with 28 between them; the tab's row gives
// the cells per row and the rows per page. The list always opens on its first page at the top, shows
// no capacity and no cue, and a tab without entries shows no list at all.
//
// A tap (the touch ends within 16 points of its start without a flick) on a cell's picture or frame,
// named by the entry's code, goes to the tab's tap; every other object does nothing.
class IllustratedScroll : public ScrollPanel {
public:
    // One grid row: its number, the cells per row and the number of entries of the tab.
    struct Row {
        int row = 0;
        int col = 0;
        int len = 0;
    };

    // The equipment entries: the table in chain order, two empty records after each fourth entry of
    // a chain. Built on the first visit of the equipment tab, kept for the process.
    static inline std::vector<std::shared_ptr<EquipModel>> equipArr;
    static inline bool equipArrBuilt = false;
    // The code of the creature last tapped in the monsters or others tab.
    static inline std::string selectCode;

    IllustratedScroll(std::string itemName, std::shared_ptr<const LayoutModel> layout,
                      std::shared_ptr<engine::Sprite> windowContainer, GameObject::Children& windowChildren,
                      std::shared_ptr<const PageLayout::Page> page, std::function<void()> goBack);

    // The rows of the tab, then the first page; nothing at all without rows.
    void start();
    // The row records of the tab shown now.
    std::vector<Row> setIllustratedArr();
    // Builds equipArr once from UserData::systemEquip.
    static void setEquipArr();

    std::vector<Row> rows;

protected:
    void mouseUpClick() override;

private:
    std::string itemName_;
    std::shared_ptr<const LayoutModel> layout_;
    std::shared_ptr<engine::Sprite> windowContainer_;
    GameObject::Children* windowChildren_ = nullptr;
    std::shared_ptr<const PageLayout::Page> page_;
    std::function<void()> goBack_;
};
