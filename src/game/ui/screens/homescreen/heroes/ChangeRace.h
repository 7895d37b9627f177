#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/Image.h"
#include "engine/TextField.h"
#include "manager/PageLayout.h"
#include "ui/screens/homescreen/BaseWindow.h"

class ShopBuyModel;

// The race change window (state 52): the three races with a check box each, the price (the shop's
// "change_race" offer, in the premium currency) and the change button. A tap on a race's box only
// moves the mark; the change button asks, checks the money and sends the request; the player's race
// and money change after the server accepted and the player confirmed the success message. Without
// the offer the price line stays empty and the change button does nothing.
//
// The re-entry latch (MainData::isTimeDelayed) is held from the change button until the success
// message's OK, the question's cancel, the pay dialog's cancel or pay, or the same-race hint.
class ChangeRace : public BaseWindow {
public:
    static constexpr int clickRange = 80;

    // The items of page "pg_changerace".
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;

    // The race chosen on screen: the player's race when the window is built.
    std::string changeRacName;
    // The shop's "change_race" offer; null when the shop list lacks it.
    std::shared_ptr<ShopBuyModel> buyInfo;
    // The selection mark.
    std::shared_ptr<engine::Image> selectIcon;

    // The tap zones' actions, each given its zone's name.
    void selectHuman(const std::string& zone);
    void selectMonster(const std::string& zone);
    void selectGod(const std::string& zone);
    void changeRaceClick();
    // The question's OK.
    void isChange();
    void toChangeRace();
    // The accepted change: the success message, whose OK sets the race and takes the price. It does
    // not need the window, which may have gone before the answer came.
    static void changeSuccess(const std::string& oldRace, const std::string& newRace, int price);
    // A race's display name: "human", "monster", and the god race's for any other value.
    static std::string getCName(std::string_view race);
    void onBack();

    const std::shared_ptr<engine::TextField>& priceText() const { return priceText_; }

protected:
    void onAddedToStage() override;

private:
    void select(const std::string& race);

    std::shared_ptr<engine::TextField> priceText_;
    // The check boxes of human, monster and god.
    std::shared_ptr<engine::Image> boxes_[3];
};
