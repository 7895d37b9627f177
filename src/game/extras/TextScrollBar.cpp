/*
 * Builds a vertical scroll bar from two arrows, a track and a thumb, and keeps it and a text pane
 * in step in both directions. The constructors only build and lay out; the bar reacts to nothing
 * until start() has run, which the added-to-stage event triggers for a plain bar and frame() for a
 * skinned one. After that the pane's onScroll moves the thumb through follow(), while a touch
 * records a held arrow or a dragged thumb that frame() turns into further scrolling. The pane is
 * held by a bare pointer, so it must outlive the bar or the bar's dispose().
 */
#include "extras/TextScrollBar.h"

#include <algorithm>
#include <cmath>

#include "engine/Clock.h"
#include "engine/HoverEvent.h"
#include "engine/Stage.h"
#include "engine/Quad.h"
#include "engine/TouchEvent.h"
#include "utils/DebugManager.h"

namespace {

constexpr std::uint32_t kButtonGrey = 0xB4B4B4;
constexpr std::uint32_t kButtonHover = 0xC8C8C8;
constexpr std::uint32_t kButtonPressed = 0x8C8C8C;
constexpr std::uint32_t kTrack = 0x3C3C3C;
constexpr std::uint32_t kThumbLight = 0xD2D2D2;

std::shared_ptr<engine::Quad> quad(float x, float y, float w, float h, std::uint32_t colour, float alpha = 1) {
    auto q = engine::Quad::create(w, h, colour);
    q->setPosition(x, y);
    q->setAlpha(alpha);
    return q;
}

}  // namespace

TextScrollBar::TextScrollBar(ScrollableText& text, float height) : text_(&text) {
    ScrollBarHeight = height;
    buildPlain();
}

TextScrollBar::TextScrollBar(ScrollableText& text, std::shared_ptr<engine::Sprite> skin, float height)
    : text_(&text) {
    ScrollBarHeight = height;
    if (skin) {
        useSkin(skin);
    } else {
        buildPlain();
    }
}

TextScrollBar::TextScrollBar(ScrollableText& text, const std::any& other) : text_(&text) {
    // any_cast matches the stored type exactly and converts nothing, so a height held as long or
    // unsigned reaches the last branch and keeps the default of 100.
    if (const auto* h = std::any_cast<float>(&other)) {
        ScrollBarHeight = *h;
    } else if (const auto* d = std::any_cast<double>(&other)) {
        ScrollBarHeight = static_cast<float>(*d);
    } else if (const auto* i = std::any_cast<int>(&other)) {
        ScrollBarHeight = static_cast<float>(*i);
    } else {
        DebugManager::console().writeln("TextScrollBar使用非法参数,启动无皮肤模式");
    }
    buildPlain();
}

TextScrollBar::~TextScrollBar() {
    // The callback captures `this`; left in place, the pane's next scroll would call into a
    // destroyed bar.
    if (text_) text_->onScroll = nullptr;
}

void TextScrollBar::dispose() {
    if (text_) text_->onScroll = nullptr;
    // From here on the null pointer turns follow(), step(), start() and the destructor's cleanup
    // into no-ops, so the pane may go before the bar does.
    text_ = nullptr;
    engine::Sprite::dispose();
}

void TextScrollBar::buildPlain() {
    ScrollBarMc = engine::Sprite::create();
    upBtn = directionButton(1);
    upBtn->setName("upBtn");
    bottonBtn = directionButton(2);
    bottonBtn->setName("bottonBtn");
    bgMc = quad(0, 0, kWidth, 1, kTrack);
    bgMc->setName("bgMc");
    auto thumb = engine::Sprite::create();
    thumb->setName("slipMc");
    thumb->addChild(quad(0, 0, kWidth, kThumb, 0x000000, 0));  // transparent ground, still hit
    // The light bar with its corners rounded off by two rows of shorter strips at each end.
    const float bar = kWidth - 2;
    thumb->addChild(quad(1, 2, bar, kThumb - 4, kThumbLight));
    for (float inset : {1.0f, 2.0f}) {
        const float row = 2 - inset;  // 1 at the very end, 0 next to it
        // With a bar 10 wide, inset 1 gives a strip 8 wide at row 1 and inset 2 one 6 wide at row
        // 0, the outermost. The next line mirrors them at rows 28 and 29.
        thumb->addChild(quad(1 + inset, row, bar - 2 * inset, 1, kThumbLight));
        thumb->addChild(quad(1 + inset, kThumb - 1 - row, bar - 2 * inset, 1, kThumbLight));
    }
    slipMc = thumb;
    // Later children lie on top, so the thumb comes last to stay above the track.
    for (const auto& part : {bgMc, upBtn, bottonBtn, slipMc}) ScrollBarMc->addChild(part);
    addChild(ScrollBarMc);
    // Needs all four parts assigned, as it lays out nothing while one is null.
    setHeight(ScrollBarHeight);
    // A plain bar starts once it is on the stage.
    addedListener_ = addEventListener(engine::events::AddedToStage, [this](engine::Event&) { start(); });
}

void TextScrollBar::useSkin(const std::shared_ptr<engine::Sprite>& skin) {
    skinned_ = true;
    ScrollBarMc = skin;
    upBtn = skin->getChildByName("upBtn");
    bottonBtn = skin->getChildByName("bottonBtn");
    bgMc = skin->getChildByName("bgMc");
    slipMc = skin->getChildByName("slipMc");
    addChild(ScrollBarMc);
    setHeight(ScrollBarHeight);
}

void TextScrollBar::setHeight(float h) {
    ScrollBarHeight = h;
    if (!upBtn || !bottonBtn || !bgMc || !slipMc) return;
    // Height 100 leaves a track of 76 and, less the thumb's 30, a travel of 46: the thumb's top
    // moves between 12 and 58.
    const float track = std::max(0.0f, h - 2 * kButton);
    upBtn->setPosition(0, 0);
    bottonBtn->setPosition(0, h - kButton);
    bgMc->setPosition(0, kButton);
    // Only a plain quad is stretched; a skin's track of another type keeps its own size. The
    // minimum keeps the quad's height above zero when the bar is no taller than its two arrows.
    if (auto q = std::dynamic_pointer_cast<engine::Quad>(bgMc)) {
        q->setHeight(std::max(track, 0.001f));
    }
    slipMc->setPosition(0, kButton);
    slipHeight = std::max(0.0f, track - kThumb);
}

void TextScrollBar::start() {
    // Both the stage event and frame() may lead here, so a second call must not add the listeners
    // again.
    if (started_ || !text_) return;
    started_ = true;
    if (addedListener_) removeEventListener(addedListener_);
    addedListener_ = 0;
    text_->onScroll = [this] { follow(); };
    touchListener_ = addEventListener(engine::events::Touch, [this](engine::Event& e) { onTouch(e); });
    if (!skinned_) hoverListener_ = addEventListener(engine::events::Hover, [this](engine::Event& e) { onHover(e); });
    // Picks up any scrolling the pane did before the bar was listening.
    follow();
}

void TextScrollBar::follow() {
    // While dragging, frame() sets the pane's position and the pane calls back here; placing the
    // thumb then would pull it away from the finger.
    if (!text_ || dragging_ || !slipMc) return;
    const int max = text_->maxScrollV();
    // A largest position of 1 means there is nothing to scroll, so thumb and visibility stay as
    // they are.
    if (max == 1) return;
    setVisible(true);
    placeThumbFor(text_->scrollV());
}

void TextScrollBar::placeThumbFor(int position) {
    const int max = std::max(1, text_->maxScrollV());
    slipVar = static_cast<double>(position) / max;
    const float y = position <= 1 ? trackTop() : trackTop() + slipHeight * static_cast<float>(slipVar);
    slipMc->setY(y);
}

void TextScrollBar::step(int delta) {
    if (!text_) return;
    text_->setScrollV(text_->scrollV() + delta);
    // Read back because the pane limits the value. Its onScroll may already have placed the thumb
    // through follow(); the placement below has the last word.
    const int pos = text_->scrollV();
    // The thumb goes back to the top only from the up arrow.
    if (delta < 0 && pos <= 1) {
        slipVar = 0;
        slipMc->setY(trackTop());
    } else {
        slipVar = static_cast<double>(pos) / std::max(1, text_->maxScrollV());
        slipMc->setY(trackTop() + slipHeight * static_cast<float>(slipVar));
    }
}

void TextScrollBar::onTouch(engine::Event& e) {
    const auto& t = static_cast<engine::TouchEvent&>(e).touch();
    const auto target = t.targetObject();
    // A touch lands on the innermost quad, so the parents are walked up to find which part it
    // belongs to.
    const auto isPart = [&](const std::shared_ptr<engine::DisplayObject>& part) {
        for (const engine::DisplayObject* o = target.get(); o; o = o->parent())
            if (o == part.get()) return true;
        return false;
    };
    if (t.phase == engine::TouchPhase::Began) {
        if (isPart(upBtn) || isPart(bottonBtn)) {
            const int way = isPart(upBtn) ? 1 : 2;
            auto& button = static_cast<engine::Sprite&>(way == 1 ? *upBtn : *bottonBtn);
            if (!skinned_) directionButtonDisplayState(button, way, kButton, 2);
            holding_ = way == 1 ? -1 : 1;
            step(holding_);
            // The first step has just been made; the repeat delay counts from here.
            putTime = now_ ? now_() : engine::RealClock().nowMs();
        } else if (isPart(slipMc)) {
            dragging_ = true;
            grabY_ = slipMc->globalToLocal({t.globalX, t.globalY}).y;
        }
    } else if (t.phase == engine::TouchPhase::Moved) {
        if (dragging_ && ScrollBarMc) {
            // The grab offset keeps the held point under the finger: a thumb taken 10 below its
            // top, with the finger at 40 in the bar, goes to 30. Only the thumb moves here;
            // frame() passes the position on to the pane.
            const float y = ScrollBarMc->globalToLocal({t.globalX, t.globalY}).y - grabY_;
            slipMc->setY(std::clamp(y, trackTop(), trackTop() + slipHeight));
        }
    } else if (t.phase == engine::TouchPhase::Ended) {
        if (holding_ && !skinned_) {
            // Released over the button it stays lit; the stage tells of a move off it afterwards.
            const auto stageNow = stage();
            const auto over = stageNow ? stageNow->hoverTarget() : nullptr;
            for (int way : {1, 2}) {
                const auto& button = way == 1 ? upBtn : bottonBtn;
                const bool hovered = engine::HoverEvent::within(over.get(), button.get());
                directionButtonDisplayState(static_cast<engine::Sprite&>(*button), way, kButton, hovered ? 1 : 0);
            }
        }
        // Cleared only after the faces are redrawn, since the test above needs to know that an
        // arrow was held.
        holding_ = 0;
        dragging_ = false;
    }
}

// Registered for plain bars only, so both buttons are sprites made by directionButton().
void TextScrollBar::onHover(engine::Event& e) {
    const auto& h = static_cast<engine::HoverEvent&>(e);
    for (int way : {1, 2}) {
        const auto& button = way == 1 ? upBtn : bottonBtn;
        // A held button stays pressed.
        if (holding_ == (way == 1 ? -1 : 1)) continue;
        if (h.entered(button.get())) directionButtonDisplayState(static_cast<engine::Sprite&>(*button), way, kButton, 1);
        if (h.left(button.get())) directionButtonDisplayState(static_cast<engine::Sprite&>(*button), way, kButton, 0);
    }
}

void TextScrollBar::frame() {
    if (!started_) {
        // A skinned bar has no stage listener, so it is polled for here.
        if (skinned_ && stage()) start();
        return;
    }
    if (!text_) return;
    // A bar of height 54 or less leaves the thumb no travel, and the division below would be by
    // zero.
    if (dragging_ && slipHeight > 0) {
        const double f = (slipMc->y() - trackTop()) / slipHeight;
        text_->setScrollV(static_cast<int>(std::lround(f * text_->maxScrollV())));
    } else if (holding_) {
        const std::int64_t now = now_ ? now_() : engine::RealClock().nowMs();
        // Repeats do not renew putTime, so once the delay has passed each further frame scrolls
        // one line.
        if (now - putTime > kRepeatDelayMs) step(holding_);
    }
}

std::shared_ptr<engine::Sprite> TextScrollBar::directionButton(int way, float size) {
    auto b = engine::Sprite::create();
    directionButtonDisplayState(*b, way, size, 0);
    return b;
}

// The first call on an empty sprite draws the whole button; later calls use only `state`, and
// `way` and `size` have no effect.
void TextScrollBar::directionButtonDisplayState(engine::Sprite& b, int way, float size, int state) {
    const std::uint32_t face = state == 2 ? kButtonPressed : state == 1 ? kButtonHover : kButtonGrey;
    // A drawn button only changes its face: a touch that began on one of its parts stays on it.
    if (b.numChildren() > 0) {
        // Relies on the face being the first child added. The highlight is translucent, so the new
        // colour shows through it.
        if (auto q = std::dynamic_pointer_cast<engine::Quad>(b.getChildAt(0))) q->setColour(face);
        return;
    }
    b.addChild(quad(0, 0, size, size, face));
    // The half toward the arrow is lit.
    const float half = size / 2;
    switch (way) {
        case 1: b.addChild(quad(0, 0, size, half, 0xFFFFFF, 0.4f)); break;
        case 2: b.addChild(quad(0, half, size, half, 0xFFFFFF, 0.4f)); break;
        case 3: b.addChild(quad(0, 0, half, size, 0xFFFFFF, 0.4f)); break;
        default: b.addChild(quad(half, 0, half, size, 0xFFFFFF, 0.4f)); break;
    }
    // A black triangle with its corners a quarter of the size from the centre, one row of pixels at
    // a time.
    const float q = size / 4;
    // Size 12 gives q = 3 and six rows one point thick, growing from length 1 at the tip to 6 at
    // the base. At least one row is kept so that the divisions by `rows` hold for tiny sizes.
    const int rows = std::max(1, static_cast<int>(std::lround(2 * q)));
    for (int i = 0; i < rows; ++i) {
        const float len = 2 * q * (static_cast<float>(i) + 1) / static_cast<float>(rows);
        const float across = half - len / 2;
        const float along = half - q + static_cast<float>(i) * (2 * q / static_cast<float>(rows));
        switch (way) {
            case 1: b.addChild(quad(across, along, len, 2 * q / rows, 0x000000)); break;
            // Mirrors the up arrow. A row's own thickness is subtracted too, so at size 12 the tip
            // covers 8 to 9 where the up arrow's covers 3 to 4.
            case 2: b.addChild(quad(across, size - along - 2 * q / rows, len, 2 * q / rows, 0x000000)); break;
            case 3: b.addChild(quad(along, across, 2 * q / rows, len, 0x000000)); break;
            default: b.addChild(quad(size - along - 2 * q / rows, across, 2 * q / rows, len, 0x000000)); break;
        }
    }
}
