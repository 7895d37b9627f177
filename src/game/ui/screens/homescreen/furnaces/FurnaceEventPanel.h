#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Quad.h"
#include "engine/Sprite.h"
#include "ui/screens/homescreen/SlipModel.h"

struct FurnaceEventModel;

// A stove's event list: one line per event in a clip window 380 x 303, scrolled by the polled touch
// on its transparent background (named "FurnaceEventPanel", as is the node), with inertia after a
// flick, a pull-back past either end and a settle to the nearest resting offset.
class FurnaceEventPanel : public SlipModel {
public:
    using Events = std::vector<std::shared_ptr<FurnaceEventModel>>;
    static constexpr std::string_view kName = "FurnaceEventPanel";
    static constexpr float kWidth = 380, kHeight = 303;
    static constexpr float kLineStep = 39, kLineHeight = 33, kLineWidth = 350;

    static std::shared_ptr<FurnaceEventPanel> create(const Events& events);
    // Every line taken away and the new list drawn.
    void changeInfo(const Events& events);

    // The text of one event's line.
    static std::string lineText(const FurnaceEventModel& event);

    // The scroll state, for those who watch it.
    float contentY() const;
    float contentHeight() const { return height_; }
    bool isSettling() const { return settle_; }
    bool hasInertia() const { return inertia_; }
    std::shared_ptr<engine::Sprite> content() const { return content_; }

    FurnaceEventPanel();

protected:
    void onBeginClick() override;
    void followTouch() override;
    void stopDrag() override;
    void onSlither() override;

private:
    void build(const Events& events);
    void setContentY(float y);

    std::shared_ptr<engine::Quad> background_;
    std::shared_ptr<engine::Sprite> clip_;
    std::shared_ptr<engine::Sprite> content_;
    float height_ = 0;
    float speed_ = 0;
    bool inertia_ = false;
    float lastMove_ = 0;
    float gravity_ = 0;
    bool settle_ = false;
    float target_ = 0;
};
