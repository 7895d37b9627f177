#pragma once
#include <memory>
#include <string>

#include "ui/screens/homescreen/ScrollPanel.h"

// The list of the evolution-item tab: one row per item of VitData::userVit, in its order, always
// opened on its first page at the top. A tap on a row's background or picture opens that item's card
// while the latch is clear; nothing else answers. It waits for VitData::initVitBaseData and builds
// nothing for a window that has left meanwhile.
class VitMaterialScroll : public ScrollPanel {
public:
    static std::shared_ptr<VitMaterialScroll> create(const std::string& listName,
                                                     const std::shared_ptr<GameObject>& window);

    VitMaterialScroll();

    bool isBuilt = false;

protected:
    void mouseUpClick() override;

private:
    void build();

    std::string listName_;
    std::weak_ptr<GameObject> window_;
};
