#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Event.h"
#include "engine/Geometry.h"
#include "ui/GameObject.h"
#include "utils/ResetRegistry.h"

namespace engine {
class Juggler;
class Quad;
}  // namespace engine
class Arrow;
class ExplainBox;
class UIButton;

// The base of every tutorial step overlay. It bears the node name "newbiScreen", so a screen holds at
// most one overlay and a step shown meanwhile is refused. Placed on the stage, the overlay builds its
// skip button and calls init(); the step then sets TYPE_REND, registers its hole and its tap and calls
// show(), which builds the mask and calls layout().
//
// The mask darkens everything but the hole with four bands that swallow touches; the hole holds an
// invisible touch quad, also named "newbiScreen", so that a finger put down there calls the step (on
// touch-down, unlike window buttons) and never reaches the control beneath. With canClickRect false
// the hole stays open and the window below takes the touch. The frame's polled touch is read, never
// consumed. The skip button ends the overlay on touch end and suppresses every later step of this
// sign-in but the scripted battle.
class NewbieBase : public GameObject {
public:
    static constexpr int TYPE_HIDE = 0;
    static constexpr int TYPE_REND = 1;
    // The name of the overlay and of its hole's touch quad.
    static constexpr std::string_view kName = "newbiScreen";
    static constexpr std::string_view kSkipName = "outGuideBtn";

    // Set by a skip button; cleared at a new sign-in.
    static inline bool outoGuide = false;
    static void reset() { outoGuide = false; }

    NewbieBase();
    ~NewbieBase() override;

    int rendType = TYPE_HIDE;
    std::optional<engine::Rect> clickRect;
    std::function<void()> clickFun;
    // Read when the mask is built.
    float maskAlpha = 0.6f;
    bool canClickRect = true;
    std::shared_ptr<UIButton> outBtn;

    // The step's hooks.
    virtual void init() {}
    virtual void layout() {}
    // Builds the mask (in TYPE_REND), then layout().
    virtual void show();
    int update() override;
    virtual void onMoveHandler() {}
    virtual void onEndHandler() {}

    void registerClickHandler(std::function<void()> fn);
    void registerClickRect(const engine::Rect& rect);
    void clearRegister();
    // Rebuilds the mask from the current registration (none: the mask is gone).
    void resetClickRect();

    // The bands and the hole's quad as built last (empty when there is no mask).
    const std::vector<std::shared_ptr<engine::Quad>>& maskParts() const { return mask_; }
    std::shared_ptr<engine::Quad> holeQuad() const { return hole_; }

    void dispose() override;

protected:
    // The explanation of a language key, w x h at (x, y), in place of the one shown.
    std::shared_ptr<ExplainBox> addExplain(std::string_view key, float w, float h, float x, float y);
    // The same, moved just above `keep` (below it where above would leave the stage) when at (x, y)
    // it would cover it: for a hint whose cell may lie anywhere on the battle grid.
    std::shared_ptr<ExplainBox> addExplainClearOf(const engine::Rect& keep, std::string_view key, float w, float h,
                                                  float x, float y);
    // A pointer centred on the span [left, left + width] at y, in place of the one shown.
    std::shared_ptr<Arrow> addPointer(float left, float width, float y);
    // A pointer at exactly (x, y), in place of the one shown.
    std::shared_ptr<Arrow> addPointerAt(float x, float y);
    // Sets up a step of one hole and one tap, and shows it.
    void showHole(const engine::Rect& hole, std::function<void()> tap);
    // The overlay's own clock for its delayed calls and tweens, made on first use (null without a frame
    // clock); it stops when the overlay ends, so nothing scheduled on it acts afterwards.
    engine::Juggler* clock();
    // Runs the function after the seconds unless the overlay has ended by then.
    void later(double seconds, std::function<void()> fn);
    void stopClock();
    // The window shown on the home screen, null on any other screen.
    static std::shared_ptr<GameObject> currentWindow();
    template <class W>
    static std::shared_ptr<W> currentWindowAs() {
        return std::dynamic_pointer_cast<W>(currentWindow());
    }
    // Puts a widget on the overlay in place of the one of the same name.
    void replaceChild(const std::shared_ptr<GameObject>& child);
    void removeNamed(std::string_view childName);

private:
    void onAdded();
    void buildSkipButton();
    void buildMask();
    void removeMask();
    void click();

    std::vector<std::shared_ptr<engine::Quad>> mask_;
    std::shared_ptr<engine::Quad> hole_;
    std::shared_ptr<engine::Juggler> clock_;
    bool maskBuilt_ = false;
    engine::ListenerId addedListener_ = 0;
};

inline const bool kNewbieBaseRelogin = ResetRegistry::atRelogin("NewbieBase", &NewbieBase::reset);
inline const bool kNewbieBaseFresh = ResetRegistry::atFresh("NewbieBase", &NewbieBase::reset);
