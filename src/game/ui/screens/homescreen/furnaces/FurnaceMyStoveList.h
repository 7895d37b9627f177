#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Quad.h"
#include "engine/TextField.h"
#include "ui/screens/homescreen/ShowInfoBase.h"

class MyStoveModel;
class FurnaceBase;
class FurnaceEventPanel;

// A list of stoves shown one page at a time (ShowInfoBase's swipe, at most six pages): the furnace
// page of the stove's kind with its slave figures, the kind's and the product's names, ten progress
// cells, the fire and elixir lines, and one countdown above the pages. The countdown and each page
// build switch the host's buttons: running = collect off, fire on; finished = fire off, collect on.
// With events on, the event box opens the stove's event list (FurnaceEventPanel), fetched anew on
// each opening; no page changes while it loads or shows.
//
// The slider builds at once when it joins the stage; it sets FurnaceData::currentStove to the stove
// on show. Its touches also reach the window beneath, and it leaves the home screen's ticker as it is.
class FurnaceMyStoveList : public ShowInfoBase {
public:
    // The window whose fire and collect buttons the slider switches.
    class Host {
    public:
        virtual ~Host() = default;
        virtual void btnEnabled() = 0;
        virtual void btnOpen() = 0;
        virtual void addFireBtnColse() = 0;
        virtual void addFireOpen() = 0;
    };
    using Stoves = std::vector<std::shared_ptr<MyStoveModel>>;

    static constexpr std::string_view kName = "SlitherBase";
    static constexpr std::string_view kEventBox = "eventBox";
    static constexpr float kSurfaceTop = 230, kSurfaceHeight = 530;

    // Without a host, the own-stoves window (FurnaceMy::_this) hosts while its state is shown.
    FurnaceMyStoveList(Stoves stoves, bool showSeats = false, bool showEvents = false,
                       std::weak_ptr<Host> host = {});

    // R of currentStove anew, with the host's buttons and the cells.
    void getStoveTime();
    // The events of currentStove fetched again and the open list redrawn; then the latch is released.
    void getEventAddFire();

    std::shared_ptr<engine::TextField> timeText;
    std::shared_ptr<engine::TextField> fireNumText;
    std::shared_ptr<engine::TextField> elixirNumText;
    bool isOpenEvent = false;
    std::shared_ptr<FurnaceEventPanel> eventPanel;

    // What the page on show is: its page object, its cells, R and the tenths of the last recount.
    const std::shared_ptr<FurnaceBase>& page() const { return page_; }
    int cellCount() const;
    int remaining() const { return remaining_; }
    int tenths() const { return tenths_; }
    const Stoves& stoves() const { return stoves_; }

    int update() override;
    void dispose() override;

protected:
    void createBackGround() override;
    void init() override;
    void addInfoPanel() override;
    void addCloseBtn() override {}
    void _onMouseUp(const std::string& name) override;
    void addPanel() override;

private:
    void showPage(bool first);
    void drawPageInfo();
    void drawCells(int n);
    void running();
    void finished();
    void countDown();
    void openEvent(bool open);
    Host* host() const;

    Stoves stoves_;
    std::vector<std::string> classes_;
    bool showSeats_;
    bool showEvents_;
    std::weak_ptr<Host> host_;
    std::shared_ptr<FurnaceBase> page_;
    std::shared_ptr<engine::Sprite> cells_;
    std::shared_ptr<engine::Quad> surface_;
    std::shared_ptr<engine::Image> triangle_;
    std::shared_ptr<engine::Sprite> eventArea_;
    int remaining_ = 0;
    int tenths_ = 0;
    bool marked_ = false;
    double mark_ = 0;
};
