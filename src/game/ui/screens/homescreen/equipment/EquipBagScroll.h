#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/MultiSelectScroll.h"

class EquipBase;
struct UserEquipModel;

// The one list of the player's equipment, in the bag and in the sale window. Which of its four uses it
// serves is read from the shared selection fields when it opens and stays fixed:
//   slot pick   (UserData::selectEquip -1): a piece for one slot of the hero of HeroEquip::_this;
//               the tapped row's code becomes HeroEquip::selectEquipCode, one tick at most;
//   copy pick   (a selection and UserData::selectUpgradeHeroId -2): up to five spare pieces of the
//               item EquipJoin strengthens, the rest dimmed at five;
//   main pick   (selectUpgradeHeroId -1): the kind to strengthen, in one tap;
//   sale        (otherwise): every piece in the bag, ticked for sale across pages and sold for gold.
// The copy pick and the sale are the multi-select list with their settings; the two single picks take
// their taps here. A tap on an item's picture opens its card in every use; row backgrounds answer only
// in the bag (window state 18) and not after a pick was confirmed.
//
// Records: the single picks list the bag's kinds (EquipBase), the copy pick and the sale one record
// per piece (UserEquipModel, ids from 1). goToHome is called whenever a pick is confirmed or cancelled.
// The list always opens on its first page, scrolled to the top.
class EquipBagScroll : public MultiSelectScroll {
public:
    enum class Mode { SlotPick, CopyPick, MainPick, Sale };

    // One use of the list: when it applies, its rows, their order (null keeps the rows as made) and
    // the cue when it has none ("" shows nothing at all).
    struct ModeRow {
        Mode mode;
        bool (*applies)();
        std::vector<ListRecord> (*rows)();
        void (*order)(std::vector<ListRecord>& rows);
        std::string (*emptyCue)();
    };
    // The four uses, the first that applies winning.
    static const std::vector<ModeRow>& modes();
    static const ModeRow& modeNow();

    // The hero's quality while a slot pick is open; the rows mark items above it.
    static inline int heroLevelType = 0;

    // Builds the list on the window's container and children, in the use the fields ask for; it starts
    // at once, or after the bag is fetched when it is not loaded yet.
    static std::shared_ptr<EquipBagScroll> create(const std::string& itemName,
                                                  std::shared_ptr<const LayoutModel> layout,
                                                  std::shared_ptr<engine::Sprite> windowContainer,
                                                  GameObject::Children& windowChildren,
                                                  std::shared_ptr<const PageLayout::Page> page,
                                                  std::function<void()> goToHome);

    EquipBagScroll();

    Mode mode = Mode::Sale;
    bool started = false;
    // The kinds of the single picks, and the piece rows of the copy pick and the sale.
    std::vector<std::shared_ptr<EquipBase>> siftData;
    std::vector<std::shared_ptr<UserEquipModel>> sellData;
    // The row that carries the slot pick's tick.
    int prevSlect = -1;
    // A pick was confirmed: later row taps and Cancel do nothing.
    bool isEnter = false;
    // Pieces per code of the sale request under way, codes in the order of their first piece.
    std::vector<std::pair<std::string, int>> codeStringArr;
    std::function<void()> goToHome;

    void joinCue() { cueStr = "join_equip_enough"; }
    // The sale bar with its two boxes.
    void addEnter() { openBar(); }
    // No piece ticked for sale.
    void reset() { clearSelection(); }

    // The selling request of the pieces ticked now; nothing while a request is under way.
    void sell();
    // The `code` text of a tally: "Bar:2;Sword:1".
    static std::string saleCode(const std::vector<std::pair<std::string, int>>& tally);

protected:
    void mouseUpClick() override;

private:
    void open(std::shared_ptr<engine::Sprite> windowContainer, GameObject::Children& windowChildren);
    void start();
    void configure();
    void slotTap(const std::shared_ptr<engine::DisplayObject>& background, int id);
    void mainTap(int id);
    void confirmCopies();
    void cancelCopies();
    void askSale();
    void sold();

    std::shared_ptr<engine::Sprite> windowContainer_;
    GameObject::Children* windowChildren_ = nullptr;
    std::string itemName_;
    std::shared_ptr<const PageLayout::Page> page_;
};
