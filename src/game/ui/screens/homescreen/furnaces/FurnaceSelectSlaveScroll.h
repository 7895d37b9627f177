#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/Quad.h"
#include "manager/PageLayout.h"
#include "ui/screens/homescreen/MultiSelectScroll.h"

struct LayoutModel;
class SlaveModel;

// The slave picker of the create-stove window: the player's master-slave rows that are slaves and
// work at none of the player's stoves, ticked up to six in the order ticked (a seventh tick is
// refused without a word), with OK and Cancel. OK makes the ticks FurnaceCreate::slaveArr; Cancel
// leaves slaveArr as it was; both then call the window's close callback, which removes the picker.
//
// It opens with slaveArr's ticks and builds once the relations are there (SocietyData); if they
// never come, nothing shows. With no relations at all the cue "not_slave" shows over a dimmed,
// blocked window; with relations but none to offer the list is empty and silent.
class FurnaceSelectSlaveScroll : public MultiSelectScroll {
public:
    using Close = std::function<void()>;

    static constexpr int kMaxSlaves = 6;
    static constexpr std::string_view kDimName = "slaveDim";

    // The list named `listName` (layout `listItem`) into `listLayer`, registered among the owner's
    // children, its buttons placed by `page`.
    static std::shared_ptr<FurnaceSelectSlaveScroll> create(const std::string& listName,
                                                            std::shared_ptr<const LayoutModel> listItem,
                                                            std::shared_ptr<engine::Sprite> listLayer,
                                                            const std::shared_ptr<GameObject>& owner,
                                                            std::shared_ptr<const PageLayout::Page> page, Close close);

    FurnaceSelectSlaveScroll();

    // The rows offered, in the order of UserData::societySlaveData.
    std::vector<std::shared_ptr<SlaveModel>> tempSlaveData;
    bool isBuilt() const { return built_; }

    void enter();
    void cancelPick();

private:
    void build();

    std::string listName_;
    std::shared_ptr<const LayoutModel> listItem_;
    std::shared_ptr<engine::Sprite> listLayer_;
    std::weak_ptr<GameObject> owner_;
    Close close_;
    bool built_ = false;
    bool closed_ = false;
};
