/*
 * Keeps the address, caption and rectangle as plain values and copies them into stage objects once
 * those exist. The first attach builds the panel and then places it, so the setters may run in any
 * order before that. After it, a setter changes both the stored value and the live text or layout.
 * A tap on the panel hands the stored address to the application.
 */
#include "engine/WebView.h"

#include <algorithm>

#include "engine/Application.h"
#include "engine/Quad.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "engine/TouchEvent.h"

namespace engine {

namespace {

constexpr std::uint32_t kGround = 0xF6F1E3;
constexpr std::uint32_t kFrame = 0x4A3B2A;
constexpr std::uint32_t kInk = 0x2B2118;
constexpr float kEdge = 3;

}  // namespace

WebView::WebView(Application& app) : app_(app) {}

// The touch listener holds a bare this, and a caller may still share the panel through panel().
// Its listeners are removed first, so a panel that outlives the view can no longer call open().
WebView::~WebView() {
    if (!panel_) return;
    panel_->removeEventListeners();
    detach();
    panel_->dispose();
}

void WebView::build() {
    panel_ = Sprite::create();
    panel_->setName("webView");
    ground_ = Quad::create(1, 1, kGround);
    panel_->addChild(ground_);
    frame_ = Sprite::create();
    frame_->setTouchable(false);
    panel_->addChild(frame_);
    address_ = TextField::create(1, 1, location_, "", 20, kInk);
    address_->setHAlign(HAlign::Center);
    address_->setVAlign(VAlign::Bottom);
    address_->setTouchable(false);
    panel_->addChild(address_);
    captionText_ = TextField::create(1, 1, caption_, "", 18, kFrame);
    captionText_->setHAlign(HAlign::Center);
    captionText_->setVAlign(VAlign::Top);
    captionText_->setTouchable(false);
    panel_->addChild(captionText_);
    // A tap is a touch that began on the panel and ended: the target is fixed at touch-down.
    panel_->addEventListener(events::Touch, [this](Event& e) {
        if (static_cast<TouchEvent&>(e).getTouch(panel_.get(), TouchPhase::Ended)) open();
    });
}

void WebView::place() {
    if (!panel_) return;
    // Device pixels back to the stage through the same letterbox that draws it.
    const Point topLeft = app_.windowToStage({viewPort_.x, viewPort_.y});
    const Point bottomRight = app_.windowToStage({viewPort_.right(), viewPort_.bottom()});
    const float w = std::max(bottomRight.x - topLeft.x, 0.f);
    const float h = std::max(bottomRight.y - topLeft.y, 0.f);
    panel_->setPosition(topLeft.x, topLeft.y);
    ground_->setSize(w, h);
    // Each placement makes four new edges; without this the old ones would stay behind at their
    // former size.
    frame_->removeChildren(0, -1, true);
    for (Rect r : {Rect{0, 0, w, kEdge}, Rect{0, h - kEdge, w, kEdge}, Rect{0, 0, kEdge, h}, Rect{w - kEdge, 0, kEdge, h}}) {
        auto edge = Quad::create(std::max(r.width, 0.f), std::max(r.height, 0.f), kFrame);
        edge->setPosition(r.x, r.y);
        frame_->addChild(edge);
    }
    // Two edge widths stay free on each side: a panel 300 wide leaves 300 - 12 = 288, starting at
    // x = 6.
    const float inner = std::max(w - 4 * kEdge, 0.f);
    // The address just above the middle, what a tap does just below it.
    const float gap = std::min(10.f, h / 4);
    // With h = 200 the gap is 10, so the address fills 0 to 90 and the caption 110 to 200. With h
    // = 20 the gap shrinks to 5, giving 0 to 5 and 15 to 20.
    address_->setBoxSize(inner, std::max(h / 2 - gap, 0.f));
    address_->setPosition(2 * kEdge, 0);
    captionText_->setBoxSize(inner, std::max(h / 2 - gap, 0.f));
    captionText_->setPosition(2 * kEdge, h / 2 + gap);
}

void WebView::setViewPort(const Rect& devicePixels) {
    viewPort_ = devicePixels;
    place();
}

void WebView::setCaption(const std::string& text) {
    caption_ = text;
    if (captionText_) captionText_->setText(caption_);
}

void WebView::attach() {
    if (!panel_) {
        build();
        place();
    }
    // A panel already on the stage is not added again and keeps its place among the stage's
    // children.
    if (panel_->parent() != &app_.stage()) app_.stage().addChild(panel_);
}

void WebView::detach() {
    if (panel_) panel_->removeFromParent();
}

bool WebView::attached() const { return panel_ && panel_->parent() == &app_.stage(); }

void WebView::loadURL(const std::string& url) {
    location_ = url;
    if (address_) address_->setText(location_);
}

void WebView::open() {
    if (!location_.empty()) app_.openURL(location_);
}

}  // namespace engine
