#pragma once
#include <memory>
#include <string>

#include "dataclass/LayoutModel.h"
#include "ui/screens/homescreen/ScrollPanel.h"

class WarReady;

// The pre-battle window's list of spare pieces for the shown slot: the bag's entries of that slot type
// with a count above 0, lowest quality first (pieces above the hero's quality are listed too), rows
// named by the item code. The marker is the code worn in the shown slot; its rows carry no wear button.
//
// A tap on a row's picture ("head" + code) opens the piece's card; a tap on its background ("bg_" +
// code) puts the piece on (WarReady::wear). The list remembers its page and scroll offset when it
// leaves the stage and opens on that page, clamped, scrolled to the top.
class WarReadyScroll : public ScrollPanel {
public:
    static inline double keepPrevY = 0;
    static inline int keepCurrentPanel = 0;

    // The list for the window: it draws into the window's container and joins its children.
    static std::shared_ptr<WarReadyScroll> create(const std::string& listName,
                                                  std::shared_ptr<const LayoutModel> layout,
                                                  const std::shared_ptr<WarReady>& window);

    WarReadyScroll();

    // Rebuilds the rows for the slot type with that marker, from the top.
    void siftType(int slotType, int heroQuality, const std::string& marker);
    // The shown rows take their counts from the bag and their wear buttons from the marker.
    void refreshRows(const std::string& marker);
    // The language key of the empty-list cue of a slot type.
    void setCueStr(int slotType);

    // The code worn in the shown slot, which the rows read.
    static inline std::string codeObject;

protected:
    void mouseUpClick() override;

private:
    std::string listName_;
    std::shared_ptr<const LayoutModel> layout_;
    std::weak_ptr<WarReady> window_;
    bool drawn_ = false;
};
