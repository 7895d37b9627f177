#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/GlowFilter.h"
#include "engine/TextField.h"
#include "ui/screens/homescreen/BaseWindow.h"
#include "utils/ResetRegistry.h"

class FurnaceListItem;
class FurnaceSelectSlaveScroll;
struct MaterialElixirModel;
class PressButton;

// A new stove (state 80): the furnace kind (the six pages of FurnaceListItem, swiped in a ring), the
// recipe (six elixir boxes; a box held shows the elixir's info), the count (within the materials'
// limit, and the kind's limit at the start), and up to six slaves seated through the slave picker.
// The start runs its checks in a fixed order, sends create_stove and, on success, applies the costs
// at once and returns to the own stoves once they are fetched anew.
//
// While the picker is open the lower panel is hidden and elixir and seat taps do nothing. The start
// holds MainData::isTimeDelayed from its first check to its refusal or the end of its success steps.
class FurnaceCreate : public BaseWindow {
public:
    FurnaceCreate();
    ~FurnaceCreate() override;

    static constexpr int kElixirs = 6;
    static constexpr int kLeastCount = 2;
    static constexpr float kElixirY = 738;
    static constexpr float kElixirGap = 13;
    static constexpr std::string_view kPickerName = "FurnaceSelectSlaveScroll";
    static constexpr std::string_view kNotEnoughMaterial = "没有足够的材料";

    // The chosen slaves as the ids of their master-slave rows, in the order chosen; emptied when the
    // window leaves the stage.
    static inline std::vector<int> slaveArr;
    static void reset() { slaveArr.clear(); }

    int elixirNum = 0;
    int gold = 0;
    std::array<int, kElixirs> elixirCountArr{};
    int prevIndex = 0;
    std::shared_ptr<MaterialElixirModel> crtMaterialElixirModel;
    bool isClick = true;
    std::shared_ptr<engine::TextField> elixirNumText;

    // The count set to the materials' limit of the chosen elixir, with its cost.
    void defaultNum();
    void elixirChoice(int index);
    void elixirInfo(int index);
    void countChange(bool plus);
    void seatTap();
    void pickerClosed();
    void start();

    const std::shared_ptr<FurnaceListItem>& slider() const { return slider_; }
    const std::shared_ptr<FurnaceSelectSlaveScroll>& picker() const { return picker_; }
    const std::shared_ptr<engine::Sprite>& lowerPanel() const { return lower_; }
    const std::shared_ptr<engine::Sprite>& infoPanel() const { return info_; }
    // The figures seated now, back and front of the furnace.
    int figureCount() const;
    bool isLoaded() const { return loaded_; }
    const std::shared_ptr<PressButton>& elixirBox(int i) const { return boxes_[static_cast<size_t>(i)]; }

protected:
    void onAddedToStage() override;

private:
    void build();
    void drawSeats();
    void setGlow(int index);
    void created();

    std::shared_ptr<FurnaceListItem> slider_;
    std::shared_ptr<FurnaceSelectSlaveScroll> picker_;
    std::shared_ptr<engine::Sprite> pickerLayer_;
    std::shared_ptr<engine::Sprite> lower_;
    std::shared_ptr<engine::Sprite> backFigures_;
    std::shared_ptr<engine::Sprite> sliderLayer_;
    std::shared_ptr<engine::Sprite> frontFigures_;
    std::shared_ptr<engine::Sprite> info_;
    std::shared_ptr<engine::TextField> infoName_, infoNeed_, infoUse_;
    std::array<std::shared_ptr<PressButton>, kElixirs> boxes_;
    std::shared_ptr<engine::GlowFilter> glow_;
    engine::ListenerId removedListener_ = 0;
    bool loaded_ = false;
};

inline const bool kFurnaceCreateReset = ResetRegistry::atFresh("FurnaceCreate", &FurnaceCreate::reset);
