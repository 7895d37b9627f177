/*
 * Runs a trace pane on the stage and filters what goes into it. Text passes through write, which
 * masks secrets, evens out line ends, appends to the text area and cuts the oldest lines; writeln
 * and the call traces end in the same path. The text area is made on demand, so text written
 * before a stage is known shows up once build puts up the view. built_ keeps that to one time,
 * until clear takes everything down again.
 */
#include "utils/DebugManager.h"

#include <algorithm>
#include <cctype>
#include <ctime>

#include "data/MainData.h"
#include "engine/GlowFilter.h"
#include "engine/Json.h"
#include "engine/KeyboardEvent.h"
#include "engine/Quad.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/TextArea.h"
#include "engine/TextField.h"
#include "engine/TextLayout.h"
#include "engine/TouchEvent.h"

namespace {

bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Case does not matter, and the endings need their underscore except for pwd and password:
// "userPwd" and "access_token" are secret, "monkey" is not although it ends in key.
bool isSecretName(std::string_view name) {
    const std::string n = lower(name);
    static const char* const exact[] = {"token", "sig", "pwd", "key", "password", "md5_key"};
    for (const char* e : exact)
        if (n == e) return true;
    static const char* const endings[] = {"pwd", "password", "_token", "_key", "_sig"};
    for (const char* e : endings)
        if (n.ends_with(e)) return true;
    return false;
}

// Index just past a quoted text starting at `open` (backslash escapes honoured), or the end.
size_t pastQuoted(std::string_view s, size_t open) {
    const char q = s[open];
    for (size_t k = open + 1; k < s.size(); ++k) {
        if (s[k] == '\\') {
            ++k;
        } else if (s[k] == q) {
            return k + 1;
        }
    }
    // A quote that never closes takes the rest of the text with it, so no part of such a value is
    // shown.
    return s.size();
}

void replaceAll(std::string& s, const std::string& what) {
    // Short values would hit ordinary words; real keys and tokens are longer.
    if (what.size() < 6) return;
    // Going on three characters later steps over the stars just written, so they are not searched
    // again.
    for (size_t pos = s.find(what); pos != std::string::npos; pos = s.find(what, pos + 3)) s.replace(pos, what.size(), "***");
}

}  // namespace

DebugManager::DebugManager() : clock_(std::make_shared<engine::RealClock>()) {}

DebugManager& DebugManager::console() {
    static DebugManager instance;
    return instance;
}

void DebugManager::setStage(const std::shared_ptr<engine::Stage>& stage) {
    DebugManager& c = console();
    c.stage_ = stage;
    c.build();
}

bool DebugManager::build() {
    if (!Config::DEBUG) return false;
    if (built_) return true;
    auto stage = stage_.lock();
    if (!stage) return false;
    // Set before the view is built, so a write made during buildView finds build done and does not
    // start a second view.
    built_ = true;
    visible_ = Config::dubugMsg;
    buildView(stage);
    return true;
}

namespace {

// Shared by the pane and visibleLines, so the line count is measured in the format the text is
// shown in.
engine::TextFormat paneFormat() {
    engine::TextFormat f;
    f.fontName = "Verdana";
    f.size = DebugManager::kFontSize;
    f.hAlign = engine::HAlign::Left;
    f.vAlign = engine::VAlign::Top;
    return f;
}

}  // namespace

void DebugManager::buildView(const std::shared_ptr<engine::Stage>& stage) {
    pConsole = engine::Sprite::create();
    pConsole->setName("DebugConsole");
    pConsole->setPosition(static_cast<float>(stage->stageWidth()) - kPaneWidth - kEdge,
                          static_cast<float>(stage->stageHeight()) - kPaneHeight - kEdge);
    auto pane = engine::Sprite::create();
    pane->setName("DebugConsolePane");
    pane->setAlpha(0.8f);
    pane->addChild(engine::Quad::create(kPaneWidth, kPaneHeight, 0xC8C8C8));  // the border
    auto ground = engine::Quad::create(kPaneWidth - 2, kPaneHeight - 2, 0x000000);
    ground->setPosition(1, 1);
    pane->addChild(ground);
    // Makes the text area unless an earlier write has; the local sprite of the same name hides the
    // method, hence the explicit this.
    this->pane();
    pane->addChild(tfConsole);
    pConsole->addChild(pane);

    scrollBar = std::make_shared<TextScrollBar>(*this, kPaneHeight);
    scrollBar->setName("DebugConsoleScrollBar");
    scrollBar->setClock([this] { return clock_->nowMs(); });
    // Over the pane's left margin.
    scrollBar->setX(1);
    pConsole->addChild(scrollBar);

    dragBar = engine::Quad::create(kPaneWidth, kDragBarHeight, 0x000000);
    dragBar->setName("DebugConsoleDragBar");
    dragBar->setAlpha(0.8f);
    dragBar->setY(-kDragBarHeight);
    dragBar->addEventListener(engine::events::Touch, [this](engine::Event& e) { onDragBarTouch(e); });
    pConsole->addChild(dragBar);
    // The console's touches are its own, never the game's polled touch.
    pConsole->addEventListener(engine::events::Touch, [](engine::Event& e) { e.stopPropagation(); });

    pConsole->setVisible(visible_);
    stage->addChild(pConsole);
    // The ids are kept because the stage can outlive the console, and removeView needs them to
    // detach these handlers.
    keyListener_ = stage->addEventListener(engine::events::KeyDown, [this](engine::Event& e) { onKey(e); });
    frameListener_ = stage->addEventListener(engine::events::EnterFrame, [this](engine::Event&) {
        if (scrollBar) scrollBar->frame();
    });
}

engine::TextArea& DebugManager::pane() {
    if (!tfConsole) {
        engine::TextFormat f = paneFormat();
        f.colour = 0xE6E6E6;
        tfConsole = engine::TextArea::create(kPaneWidth - kLeftMargin, kPaneHeight, f);
        tfConsole->setName("tfConsole");
        tfConsole->setX(kLeftMargin);
        tfConsole->field().setFilter(std::make_shared<engine::GlowFilter>(0x000000, 1, 2, 1));
        // Looks onScroll up at the time of scrolling, so the handler can be set or cleared after
        // the pane is made.
        tfConsole->onScroll = [this] {
            if (onScroll) onScroll();
        };
    }
    return *tfConsole;
}

void DebugManager::removeView() {
    if (auto stage = stage_.lock()) {
        if (keyListener_) stage->removeEventListener(keyListener_);
        if (frameListener_) stage->removeEventListener(frameListener_);
    }
    keyListener_ = frameListener_ = 0;
    onScroll = nullptr;
    if (pConsole) {
        pConsole->removeFromParent(false);
        pConsole->dispose();
    }
    // The text area can exist without a container when text came before any stage, so it is
    // disposed in its own right.
    if (tfConsole) tfConsole->dispose();
    pConsole.reset();
    tfConsole.reset();
    scrollBar.reset();
    dragBar.reset();
    draggingConsole_ = false;
}

void DebugManager::onKey(engine::Event& e) {
    const engine::Key k = static_cast<engine::KeyboardEvent&>(e).key();
    if (k == engine::Key::F2 || k == engine::Key::F8 || k == engine::Key::F9) {
        toggle();
        bringToTop();
    }
}

void DebugManager::onDragBarTouch(engine::Event& e) {
    const auto& t = static_cast<engine::TouchEvent&>(e).touch();
    if (!pConsole) return;
    if (t.phase == engine::TouchPhase::Began) {
        draggingConsole_ = true;
        // Keeps the gap between the touch and the container, not the bar: touched at 710 with the
        // console at 697, the gap is 13, and a move to 650 puts the console at 637.
        dragDX_ = t.globalX - pConsole->x();
        dragDY_ = t.globalY - pConsole->y();
    } else if (t.phase == engine::TouchPhase::Moved && draggingConsole_) {
        // Without bounds: the console may be dragged partly off the stage.
        pConsole->setPosition(t.globalX - dragDX_, t.globalY - dragDY_);
    } else if (t.phase == engine::TouchPhase::Ended) {
        draggingConsole_ = false;
    }
}

void DebugManager::bringToTop() {
    auto stage = stage_.lock();
    if (!stage || !pConsole || pConsole->parent() != stage.get()) return;
    const int top = stage->numChildren() - 1;
    if (stage->getChildIndex(pConsole.get()) != top) stage->setChildIndex(pConsole.get(), top);
}

int DebugManager::visibleLines() {
    static const int lines = engine::TextArea::linesThatFit(paneFormat(), kPaneHeight);
    return lines;
}

int DebugManager::scrollV() const { return tfConsole ? tfConsole->scrollV() : 1; }

int DebugManager::maxScrollV() const { return tfConsole ? tfConsole->maxScrollV() : 1; }

void DebugManager::setScrollV(int line) {
    if (tfConsole) tfConsole->setScrollV(line);
}

int DebugManager::numLines() const { return empty() ? 0 : tfConsole->numLines(); }

bool DebugManager::empty() const { return !tfConsole || tfConsole->text().empty(); }

void DebugManager::setDebugMsgVisible(bool visible) {
    if (!built_) return;
    visible_ = visible;
    if (pConsole) pConsole->setVisible(visible_);
    // A hidden field must give up the keyboard focus, or typing would go on into text nobody sees.
    if (!visible_ && tfConsole) tfConsole->blur();
}

void DebugManager::toggle() {
    if (!Config::DEBUG || !built_) return;
    visible_ = !visible_;
    if (pConsole) pConsole->setVisible(visible_);
    if (!visible_ && tfConsole) tfConsole->blur();
}

void DebugManager::setClock(std::shared_ptr<engine::Clock> clock) {
    clock_ = clock ? std::move(clock) : std::make_shared<engine::RealClock>();
}

void DebugManager::clear() {
    // Comes first, because it needs stage_ to detach the key and frame listeners.
    removeView();
    built_ = false;
    visible_ = false;
    stage_.reset();
    clock_ = std::make_shared<engine::RealClock>();
}

std::string DebugManager::text() const { return tfConsole ? tfConsole->text() : std::string(); }

void DebugManager::write(std::string_view raw) {
    if (!Config::DEBUG) return;
    // Puts the view up if a stage is known by now; otherwise the text waits in the pane until one
    // is.
    build();
    std::string t = redact(raw);
    // One kind of line end, as the pane shows them.
    t = [&] {
        std::string out;
        out.reserve(t.size());
        for (size_t i = 0; i < t.size(); ++i) {
            // Both "\r\n" and a lone "\r" become one "\n", so "a\r\nb\rc" turns into three lines.
            if (t[i] == '\r') {
                out += '\n';
                if (i + 1 < t.size() && t[i + 1] == '\n') ++i;
            } else {
                out += t[i];
            }
        }
        return out;
    }();
    if (t.empty()) return;
    engine::TextArea& p = pane();
    p.appendText(t);
    // Before the scrolling below, so that maxScrollV counts only the lines that stay.
    trimToLimit();
    if (pConsole) {
        bringToTop();
        // Always to the last line, as a console follows its output.
        p.setScrollV(p.maxScrollV());
        if (onScroll) onScroll();
    }
}

void DebugManager::writeln(std::string_view text, bool /*force*/) {
    if (!Config::DEBUG) return;
    if (empty()) {
        write(text);
    } else {
        // The break goes in front, not behind, so the next write can still continue this line.
        std::string t = "\n";
        t += text;
        write(t);
    }
}

void DebugManager::trimToLimit() {
    // The first displayed lines go, line ends included; the rest keeps its wrapping.
    if (tfConsole && tfConsole->numLines() > MAXLINES) tfConsole->removeFirstLines(tfConsole->numLines() - MAXLINES);
}

std::string DebugManager::numberText(double v) { return engine::numberText(v); }

std::string DebugManager::callTrace(std::string_view name, const std::string& args) const {
    const std::time_t secs = static_cast<std::time_t>(clock_->epochMs() / 1000);
    std::tm tm{};
    localtime_r(&secs, &tm);
    char date[40];
    std::strftime(date, sizeof date, "%a %b %d %H:%M:%S %Y", &tm);
    // Makes the blank line above a trace; the break that ends the previous text comes from
    // writeln.
    std::string out = "\n";
    out += date;
    out += " Client try to call:  \n";
    out += name;
    out += "?";
    out += args;
    return out;
}

// One pass copies the text and swaps values for stars as it meets secret names: "user=ann&pwd=abc"
// becomes "user=ann&pwd=***". A secret name followed by neither "=" nor a JSON colon, as in "token
// expired", is left alone.
std::string DebugManager::redact(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    const size_t n = in.size();
    size_t i = 0;
    while (i < n) {
        if (!isNameChar(in[i]) || (i > 0 && isNameChar(in[i - 1]))) {
            out += in[i++];
            continue;
        }
        size_t j = i;
        while (j < n && isNameChar(in[j])) ++j;
        const std::string_view name = in.substr(i, j - i);
        out += name;
        i = j;
        // Only the name is passed over, so its value is scanned as ordinary text and a secret
        // field nested in it is still found.
        if (!isSecretName(name)) continue;
        // A name at the very start has nothing before it; the first test keeps that index from
        // wrapping below zero.
        const bool quotedName = j > name.size() && in[j - name.size() - 1] == '"' && j < n && in[j] == '"';
        if (quotedName) {
            // JSON member: "name" : value
            size_t k = j + 1;
            while (k < n && (in[k] == ' ' || in[k] == '\t')) ++k;
            // A quoted word without a colon is a value, not a member name, as "key" in ["key", 1].
            if (k >= n || in[k] != ':') continue;
            out.append(in.substr(j, k + 1 - j));
            ++k;
            while (k < n && (in[k] == ' ' || in[k] == '\t')) out += in[k++];
            if (k < n && in[k] == '"') {
                out += "\"***\"";
                k = pastQuoted(in, k);
            } else {
                // A bare value such as a number or null ends at a comma, closing bracket, line end
                // or space, which is left for the main loop to copy.
                size_t e = k;
                while (e < n && in[e] != ',' && in[e] != '}' && in[e] != ']' && in[e] != '\n' && in[e] != ' ') ++e;
                // An empty value gets no stars, so the trace shows that it was empty.
                if (e > k) out += "***";
                k = e;
            }
            i = k;
        } else if (j < n && in[j] == '=') {
            // Query pair (name=value&...) or attribute (name="value").
            out += '=';
            size_t k = j + 1;
            if (k < n && (in[k] == '"' || in[k] == '\'')) {
                out += in[k];
                out += "***";
                out += in[k];
                k = pastQuoted(in, k);
            } else {
                size_t e = k;
                while (e < n && in[e] != '&' && in[e] != '"' && in[e] != '\'' && !std::isspace(static_cast<unsigned char>(in[e]))) ++e;
                if (e > k) out += "***";
                k = e;
            }
            i = k;
        }
    }
    // Catches current secrets that stand under other names or in free text; they are read at each
    // call, so a changed token is covered.
    for (const std::string* secret : {&Config::md5_key, &MainData::md5_key, &Config::Token}) replaceAll(out, *secret);
    return out;
}
