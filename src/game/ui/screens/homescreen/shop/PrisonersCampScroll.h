#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "ui/screens/homescreen/MultiSelectScroll.h"

class UserWarehouseListModel;

// The captive camp's list: the warehouse rows (the pooled experience always among them), dearest
// first, with the volume as rows / capacity. It is the multi-select list with the sale bar: a tap
// flips a row and the bar totals the gold of the picks. A press held 400 ms on an unpicked row
// (moving sideways cancels it) picks every row of the page, and lifting that finger picks nothing
// more. Sell asks first, then sends the picks grouped by kind ("ids"); on success the sold creatures
// leave the warehouse and the list, the pooled experience drops to 0 and the gold the list worked
// out is credited.
//
// The re-entry latch is held from the sale's yes to its answer; meanwhile taps, long presses and
// cancel do nothing.
class PrisonersCampScroll : public MultiSelectScroll {
public:
    using Row = std::shared_ptr<UserWarehouseListModel>;

    static constexpr int kLongPressMs = 400;
    static constexpr double kMoveCancel = 0.6;

    // Where the list reopens; back to 0 on a new sign-in.
    static inline double keepPrevY = 0;
    static inline int keepCurrentPanel = 0;

    // The list for the window: once the warehouse is there it draws itself into the window's
    // container and joins the window's children under `listName`.
    static std::shared_ptr<PrisonersCampScroll> create(const std::string& listName,
                                                       const std::shared_ptr<GameObject>& window);
    // The "ids" of a sale of these rows, in picking order: one group per code, where its first row
    // was picked; a creature group as code ":" count, the experience as "exp:" and the pooled amount.
    static std::string saleIds(const std::vector<Row>& rows);

    PrisonersCampScroll();

    bool isBuilt = false;
    // The current touch has fired its long press.
    bool isLoginPress = false;
    // The running total of the picks, worked out again from the rows.
    int gold = 0;

    // Every row of the page that is not picked becomes picked, in the page's order.
    void allSelect();
    // The picks' total from the rows.
    int goldCount() const;
    // The sell button: the question, then the sale.
    void sell();
    void salePrisonerCall(const std::vector<Row>& sold);
    // The picked rows in picking order.
    std::vector<Row> pickedRows() const;
    bool longPressPending() const { return timer_ != 0; }

    void dispose() override;

protected:
    void mouseDownClick() override;
    void mouseMoveClick() override;
    void mouseUpClick() override;

private:
    void build();
    void cancelTimer();

    std::string listName_;
    std::weak_ptr<GameObject> window_;
    engine::TimerId timer_ = 0;
};
