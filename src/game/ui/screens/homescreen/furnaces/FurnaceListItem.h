#pragma once
#include <memory>
#include <string>

#include "engine/Event.h"
#include "engine/Quad.h"
#include "engine/TextField.h"
#include "ui/screens/homescreen/ShowInfoBase.h"

class FurnaceBase;
class FurnaceCreate;

// The create window's furnace-kind slider: the six furnace pages in table order, swiped in a ring
// (ShowInfoBase's swipe), and the strip of texts over them: the kind's name, the product with its
// count, the estimate, the material with what it takes and what the warehouse holds, the stove's
// price in money and the brewing cost in gold. Every kind change sets FurnaceData's furnaceType and
// furnacesCreateMoney and has the window reset its count (defaultNum).
//
// Its touches also reach the window beneath; it holds the home screen's ticker hidden while it is on
// the stage, also while the slave picker's bar comes and goes over it.
class FurnaceListItem : public ShowInfoBase {
public:
    static constexpr std::string_view kName = "SlitherBase";

    explicit FurnaceListItem(std::weak_ptr<FurnaceCreate> window = {});

    int crtElixirNum = 0;

    // The count and the cost the window chose.
    void changeElixirInfoText(int count, int cost);
    // The product, estimate, material and ratio after an elixir change.
    void initElixirInfoText();
    // The estimate after the slave choice.
    void setTime();
    // The estimate in ms as shown now.
    int estimate() const;

    const std::shared_ptr<FurnaceBase>& page() const { return page_; }
    std::shared_ptr<engine::TextField> nameText, elixirText, timeText, materialText, priceText, costText;

protected:
    void createBackGround() override;
    void init() override;
    void addInfoPanel() override;
    void addCloseBtn() override {}
    void addPanel() override;

private:
    void showPage(bool first);
    void setKindTexts();
    void setRatio();

    std::weak_ptr<FurnaceCreate> window_;
    std::shared_ptr<FurnaceBase> page_;
};
