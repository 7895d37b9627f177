#pragma once
#include <string>
#include <string_view>

#include "manager/R.h"
#include "ui/UIButton.h"
#include "utils/ResetRegistry.h"

// The dialogs' buttons: the stone background (touchable) with a label picture centred on it. Each kind
// counts the buttons it made; the node and its background are named with the kind's prefix and the new
// count, so every stone button of a process gets a name of its own. The dialog that places a stone
// button sets its click handler.
class StoneButton : public UIButton {
public:
    int update() override;

protected:
    StoneButton(std::string_view prefix, std::string_view label, int& counter);

private:
    int* counter_;
};

// One stone-button kind: its own counter, prefix and label.
template <class Kind>
class StoneButtonOf : public StoneButton {
public:
    static inline int buttonCount = 0;
    StoneButtonOf() : StoneButton(Kind::prefix, Kind::label, buttonCount) { (void)registered_; }

private:
    // Counters start again from 0 for each test case.
    static inline const bool registered_ =
        ResetRegistry::atFresh(Kind::prefix, [] { StoneButtonOf::buttonCount = 0; });
};

namespace stone_kinds {
struct ComOK {
    static constexpr std::string_view prefix = "combtnok_", label = R::UI_COMMON_OK;
};
struct ComCancel {
    static constexpr std::string_view prefix = "combtncancel_", label = R::UI_COMMON_CANCEL;
};
struct ComSale {
    static constexpr std::string_view prefix = "combtnSale_", label = R::UI_COMMON_SALE;
};
struct Expand {
    static constexpr std::string_view prefix = "combtnExpand_", label = R::UI_COMMON_EXPAND;
};
// These two prefixes have no underscore: the count follows the word directly.
struct SpeciallyDrop {
    static constexpr std::string_view prefix = "specially", label = R::UI_DROP_SPECIALLY;
};
struct NormalDrop {
    static constexpr std::string_view prefix = "normalDrop", label = R::UI_DROP_NORMAL;
};
struct PayMoney {
    static constexpr std::string_view prefix = "combtnPayMoney_", label = R::UI_COMMON_PAYMONEY;
};
struct AgainBattle {
    static constexpr std::string_view prefix = "btnagainbattle_", label = R::UI_BG_FIGHT_AGAIN;
};
struct Updata {
    static constexpr std::string_view prefix = "BtnUpdata_", label = R::UI_BTN_UPDATE;
};
struct NextUpdata {
    static constexpr std::string_view prefix = "BtnNextUpdata_", label = R::UI_BTN_UPDATENEXT;
};
}  // namespace stone_kinds

using ButtonComOK = StoneButtonOf<stone_kinds::ComOK>;
using ButtonComCancel = StoneButtonOf<stone_kinds::ComCancel>;
using ButtonComSale = StoneButtonOf<stone_kinds::ComSale>;
using ButtonExpand = StoneButtonOf<stone_kinds::Expand>;
using ButtonSpeciallyDrop = StoneButtonOf<stone_kinds::SpeciallyDrop>;
using ButtonNormalDrop = StoneButtonOf<stone_kinds::NormalDrop>;
using ButtonPayMoney = StoneButtonOf<stone_kinds::PayMoney>;
using BtnAgainBattle = StoneButtonOf<stone_kinds::AgainBattle>;
using BtnUpdata = StoneButtonOf<stone_kinds::Updata>;
using BtnNextUpdata = StoneButtonOf<stone_kinds::NextUpdata>;
