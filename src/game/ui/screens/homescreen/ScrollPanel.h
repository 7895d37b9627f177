#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Sprite.h"
#include "engine/TextField.h"
#include "engine/TouchEvent.h"
#include "ui/GameObject.h"
#include "ui/screens/homescreen/drawItem/BaseListItem.h"

namespace engine {
class Event;
}  // namespace engine
struct LayoutModel;

// The paged, flick-scrolled list that the home windows' lists derive from. One page of rows at a time
// (rows of the page only exist while it is shown); a vertical drag scrolls it with a rubber band past
// either end and a flick keeps it gliding; a sideways swipe of more than 30 px turns the page, wrapping
// at both ends. The visible part is the clipped `maskLayer`, which the window adds to its container;
// the list itself goes into the window's children map so that it is updated every frame.
//
// A list class sets the settings in its constructor and then, once it is owned by a shared_ptr, builds
// with buildInto (or buildRows, for the rows alone):
//   with records:    setDataArr, setY(keepPrevY), setCurrentPanel(keepCurrentPanel), setTopContainer,
//                    init, listenOnLayer, add maskLayer to the window's container, put the list into the
//                    window's children map under its name, drawScrollPannel(name);
//   without records: setTopContainer, addScrollSprite, addExplain (the cue only).
// It overrides mouseUpClick for taps (see isTap) and calls refreshContainer after a change of its data.
class ScrollPanel : public GameObject {
public:
    using RowFactory = std::function<std::shared_ptr<BaseListItem>()>;

    ScrollPanel();
    ~ScrollPanel() override;

    // The leave animation of the list initialised last (or a window's own); the home screen clears it
    // on every window switch, and the window redirect runs it before it changes the window.
    static inline std::function<void()> redirect;

    // --- settings, set by the list class before init
    RowFactory listItemClass;
    template <class Row>
    void setListItemClass() {
        listItemClass = [] { return std::make_shared<Row>(); };
    }
    int pageSize = 20;
    int itemHeight = 154;
    int itemSpace = 8;
    int initX = 34;
    int initY = 235;
    int itemStartX = 700;
    int maskX = 0;
    int maskY = 229;
    int maskWidth = 630;
    int maskHeight = 566;
    int baseHeight = 521;
    int panel_Up_EndY = 520;
    int PageProportionX = 32;
    int PageProportionY = 760;
    bool isShowPage = true;
    bool isShowVolume = true;
    int max = 0;
    std::string cueStr;
    int changeDescY = 0;
    int decEndX = 60;
    int itemNumLimit = 5;

    // --- state
    // Null until set: a list without data takes the empty path.
    std::optional<std::vector<ListRecord>> dataArr;
    int total = 0;
    int pageCount = 0;
    int currentPage = 0;
    int index = 0;
    int panelBigItemNum = 0;
    int pannelHeight = 0;
    double prevY = 0;
    int scrollItemNum = -1;
    std::string itemName;
    std::shared_ptr<engine::Sprite> maskLayer;
    std::shared_ptr<engine::Sprite> moveLayer;
    std::shared_ptr<engine::Sprite> firstContainer;
    std::shared_ptr<engine::Sprite> secondContainer;
    std::shared_ptr<engine::Sprite> scrollSprite;
    int changePanelNum = 0;
    std::vector<std::shared_ptr<engine::Sprite>> itemArr;
    std::vector<int> recordSelects;
    std::shared_ptr<engine::Sprite> topContainer;
    std::shared_ptr<engine::TextField> labPageInfo;
    std::shared_ptr<engine::TextField> labVolume;
    std::shared_ptr<engine::TextField> dec;
    std::function<void()> removeDecFunction;

    // --- touch state, in the list layer's coordinates
    std::optional<engine::Touch> touch;
    double startX = 0, startY = 0;
    double currentX = 0, currentY = 0, parentX = 0, parentY = 0;
    double disX = 0, dis = 0;
    double radian = 0, angleNum = 0;
    double endX = 0, endY = 0;
    bool isMoveX = false;
    bool isMoveY = false;
    bool isMove_XorY = false;
    double gravity = 0;
    bool isSlither = false;
    double speed = 0;
    double slitherRatio = 0.99;
    bool isLeft = false;
    double angle = 0;

    // --- set-up
    void setDataArr(std::vector<ListRecord> data) { dataArr = std::move(data); }
    void clearDataArr() { dataArr.reset(); }
    void setY(double offset) { prevY = offset; }
    void setCurrentPanel(int page) { currentPage = page; }
    void setTopContainer(std::shared_ptr<engine::Sprite> target) { topContainer = std::move(target); }
    void setRemoveDec(std::function<void()> fn) { removeDecFunction = std::move(fn); }
    // The empty-list path: a bare container in topContainer stands for the page.
    void addScrollSprite();
    // Builds the layer and counts the data; with data it also becomes the window's leave animation.
    void init();
    // Touches on the list layer go to onTouch; when the layer leaves the stage the offset and page are
    // kept where given (a list class's statics), the list lock is released and onRemoved runs.
    void listenOnLayer(double* keepPrevY = nullptr, int* keepCurrentPanel = nullptr,
                       std::function<void()> onRemoved = {});
    // Names the list, makes the labels, applies prevY and draws the current page.
    void drawScrollPannel(const std::string& listName, std::shared_ptr<const LayoutModel> layout = nullptr);
    // The whole build into a window's container: the rows reopened where the statics keep them (or at
    // the top), or, with no rows, the cue alone; either way the list joins the window's children.
    void buildInto(GameObject& window, const std::string& listName, std::vector<ListRecord> rows,
                   std::string_view cue, double* keepPrevY = nullptr, int* keepCurrentPanel = nullptr);
    // The cue alone in the window's container, as buildInto draws it for no rows, once: a cue shown
    // already stays as it is.
    void showCue(GameObject& window);
    // The rows alone, as buildInto draws them, for a list that may have shown its cue before: that cue
    // goes with its holder first.
    void buildRows(GameObject& window, const std::string& listName, std::vector<ListRecord> rows,
                   std::shared_ptr<const LayoutModel> layout = nullptr, double* keepPrevY = nullptr,
                   int* keepCurrentPanel = nullptr);

    // --- pages and rows
    void drawListItem(const std::string& listName = "");
    void resetPageInfo();
    int getPannelHeight();
    // Rebuilds the list from dataArr after a change of the data.
    void refreshContainer(double offset = 0, bool isShowDesc = true, int dex = 60);
    void setLengthAndMaxText();
    // The cue text after the rows.
    void addExplain();
    // The leave animation: the visible rows slide out and fade, the cue fades.
    void leave();
    // The scroll offset (the y of the page shown).
    double offset() const;

    // --- touch
    void onTouch(engine::Event& event);
    // A release that moved less than MOUSE_CLICK_RANGE on each axis and started no flick.
    bool isTap() const;
    // The object the touch began on, and its parent (a row container is named by its record id).
    std::shared_ptr<engine::DisplayObject> touchedObject() const;
    // The number a touched node's name carries after `prefix` ("fight12" gives 12); none when the
    // name has another start or anything but digits after it.
    static std::optional<int> numberAfter(std::string_view name, std::string_view prefix);

    // Inertia, then snap-back, then the children.
    int update() override;
    // Also stops the glide and lets the list layer go.
    void dispose() override;

protected:
    virtual void onMouseDown();
    virtual void onMove();
    virtual void onMouseUp();
    // Hooks for the list classes, empty here.
    virtual void mouseDownClick() {}
    virtual void mouseMoveClick() {}
    virtual void mouseUpClick() {}
    // A row of the record has just been drawn and named, before it is placed on its page.
    virtual void rowDrawn(BaseListItem&, const ListRecord&) {}
    void onMouseUp_resetting();
    void moveX();
    void moveY();
    void drawNextPanel();
    void drawNextItem(const std::string& listName = "");
    void removeParentSprite(const std::shared_ptr<engine::Sprite>& page);
    // The container holding the current page: page turns alternate between the two.
    const std::shared_ptr<engine::Sprite>& currentPageContainer() const;
    // For a list that builds once its data has come: `start` runs on the list `ms` later on the game's
    // clock (at once without one), unless the list has gone or `window` has left the stage meanwhile:
    // a window that has left gets no rows.
    void startWhileShown(int ms, std::shared_ptr<engine::Sprite> window, std::function<void(ScrollPanel&)> start);

private:
    static constexpr double min_angle = 50;
    static constexpr double max_angle = 125;
    static constexpr double slitherMaxNum = 26;
    static constexpr double can_move_num = 30;
    static constexpr int moveItem_num = 7;

    // The row of the record at `index`; null for a missing record or without a row class.
    std::shared_ptr<BaseListItem> makeRow();
    std::string pageText() const;
    std::string volumeText() const;
    void setOffset(double offset);
    void makePageContainers();
    void slideTo(const std::shared_ptr<engine::DisplayObject>& object, float x, double seconds);
    void later(int ms, std::function<void()> step);

    bool init_ScrollSprite_Y = false;
    double tweenEndY = 0;
    // The snap-back comes down to the top (content pulled past its top), else up to the end.
    bool snapDown = false;
};
