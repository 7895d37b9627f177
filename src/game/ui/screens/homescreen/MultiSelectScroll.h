#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/TextField.h"
#include "manager/R.h"
#include "manager/PageLayout.h"
#include "ui/screens/homescreen/ScrollPanel.h"

class UIButton;

// The paged list in which the player picks several rows and then confirms them on a bar that takes
// the place of the home screen's bottom menu: the tavern's buy and rent lists, the hero team, the
// decomposition list, the feed picker, the captive camp and the equipment bag's copy pick and sale
// are this list with their own settings.
//
// Picks: the ids of the picked rows, in picking order, are recordSelects, which every row is drawn
// with (a row draws its own tick "enter" from it, so picks survive page turns and redraws); the list
// flips the tick of a tapped row. A row without a tick can never be picked. A tap on an unpicked row
// goes through, in order: the window's veto when it refuses silently; the cap (refused, with the
// window's message if it gives one); the bar opening (FirstTap); the veto when it refuses with a
// message; then the pick, which adds the row's value to the bar's total. A tap on a picked row
// unpicks it and takes its value off again.
//
// Dimming (dimAtCap): while the picks fill the cap, every unpicked row of the page is drawn darker
// (brightness -0.2), rows drawn later included; below the cap none is.
//
// The bar: the empty bottom strip with the total and count boxes and the confirm and cancel buttons,
// placed by the window's page items (or by default places). It is removed and the bottom menu shown
// again on every way out: the last pick undone (closeWhenEmpty), cancel, clearSelection after a
// confirmed request, and the window leaving the stage.
class MultiSelectScroll : public ScrollPanel {
public:
    // Why a row may not be picked now: nullopt lets it be; "" refuses without a word; any other text
    // refuses with that message. `total` is the bar's total before the pick.
    using Veto = std::function<std::optional<std::string>(const ListRecord& record, double total)>;
    // When the bar opens: at the first tap on a row that may be picked, only once a pick is made, or
    // as the list opens (then again at the first tap after it closed).
    enum class BarOpens { FirstTap, FirstPick, AtEntry };

    struct Bar {
        // The confirm button's picture ("" draws none) and the cancel button's.
        std::string confirm;
        std::string cancel = std::string(R::UI_BTN_CANCEL);
        // The label pictures of the two boxes ("" leaves a box out), the icon beside the total and its
        // scale.
        std::string totalLabel = "tx_zongji";
        std::string countLabel = "tx_selected";
        std::string totalIcon;
        float totalIconScale = 1;
        // The total as shown; the whole number by default.
        std::function<std::string(double total)> totalText;
        // The window's page: its items of the button names place the buttons.
        std::shared_ptr<const PageLayout::Page> page;
    };

    struct Settings {
        // The most picks; 0 for no cap.
        int cap = 0;
        // Shown in a message dialog when a pick is refused at the cap; "" refuses silently.
        std::string capMessage;
        bool dimAtCap = false;
        Veto veto;
        // What a pick adds to the total; nothing by default.
        std::function<double(const ListRecord& record)> valueOf;
        BarOpens barOpens = BarOpens::FirstTap;
        // Undoing the last pick closes the bar.
        bool closeWhenEmpty = true;
        // Row taps count while the re-entry latch is set (MainData::isTimeDelayed).
        bool tapsWhileLatched = false;
        Bar bar;
        // The confirm button.
        std::function<void()> onConfirm;
        // The cancel button, in place of clearSelection; ignored while the latch is set either way.
        std::function<void()> onCancel;
        // A tap on a row's portrait, with the id after "head"; latched or not.
        std::function<void(const std::string& id)> onHeadTap;
    };

    static constexpr std::string_view kBarName = "confirmBar";

    Settings settings;

    // Builds the list into the window's container from the records, with the picks it opens with,
    // and puts it among the window's children under its name. With no records only the cue shows.
    // The scroll offset and page are kept where given when the list leaves the stage.
    void open(const std::string& listName, std::vector<ListRecord> records,
              std::shared_ptr<engine::Sprite> windowContainer, GameObject::Children& windowChildren,
              std::vector<int> picks = {}, double* keepPrevY = nullptr, int* keepCurrentPanel = nullptr);

    int selectNum() const { return static_cast<int>(recordSelects.size()); }
    double total() const { return total_; }
    bool isPicked(int id) const;
    bool atCap() const { return settings.cap > 0 && selectNum() >= settings.cap; }

    // A tap on the background of the row with that id (the row drawn on the page).
    void tapRow(const std::shared_ptr<engine::DisplayObject>& background, int id);

    bool barOpen() const { return bar_ != nullptr; }
    const std::shared_ptr<GameObject>& bar() const { return bar_; }
    const std::shared_ptr<engine::TextField>& countText() const { return countText_; }
    const std::shared_ptr<engine::TextField>& totalText() const { return totalText_; }
    void openBar();
    void closeBar();
    // No picks: every drawn tick hidden, nothing dimmed, the total 0, the bar closed.
    void clearSelection();
    // These picks instead (a window's saved choice): ticks and dimming of the drawn rows follow them,
    // the total is summed again. The bar stays as it is.
    void restoreSelection(std::vector<int> ids);
    // The cancel button: the window's own cancel or clearSelection; nothing while the latch is set.
    void cancel();

protected:
    void mouseUpClick() override;
    void rowDrawn(BaseListItem& row, const ListRecord& record) override;

private:
    const ListRecord* recordOf(int id) const;
    double valueOf(int id) const;
    // The ticks and dimming of the rows drawn on the page, as the picks now say.
    void applyToPage();
    void setDimmed(const std::shared_ptr<engine::Sprite>& row, bool dimmed);
    void showCounters();
    std::shared_ptr<UIButton> barButton(const std::string& picture, float defaultX, std::function<void()> onTap);
    void addBox(const std::string& label, float y, std::shared_ptr<engine::TextField>& text, const std::string& icon,
                float iconScale);

    double total_ = 0;
    std::shared_ptr<GameObject> bar_;
    std::shared_ptr<engine::TextField> countText_;
    std::shared_ptr<engine::TextField> totalText_;
};
