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
    return s.size();
}

void replaceAll(std::string& s, const std::string& what) {
    // Short values would hit ordinary words; real keys and tokens are longer.
    if (what.size() < 6) return;
    for (size_t pos = s.find(what); pos != std::string::npos; pos = s.find(what, pos + 3)) s.replace(pos, what.size(), "***");
}

bool isPaneSpace(std::string_view s, size_t i, size_t& len) {
    if (s[i] == ' ' || s[i] == '\t') {
        len = 1;
        return true;
    }
    if (s.substr(i, 3) == "\xE3\x80\x80") {  // ideographic space
        len = 3;
        return true;
    }
    return false;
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
    built_ = true;
    visible_ = Config::dubugMsg;
    buildView(stage);
    return true;
}

namespace {

engine::TextFormat paneFormat() {
    engine::TextFormat f;
    f.fontName = "Verdana";
    f.size = DebugManager::kFontSize;
    f.hAlign = engine::HAlign::Left;
    f.vAlign = engine::VAlign::Top;
    return f;
}

std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else
            out += c;
    }
    return out;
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
    tfConsole = engine::TextField::create(kPaneWidth - kLeftMargin, kPaneHeight, "", "Verdana", kFontSize, 0xE6E6E6);
    tfConsole->setName("tfConsole");
    tfConsole->setHAlign(engine::HAlign::Left);
    tfConsole->setVAlign(engine::VAlign::Top);
    tfConsole->setX(kLeftMargin);
    tfConsole->setFilter(std::make_shared<engine::GlowFilter>(0x000000, 1, 2, 1));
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
    keyListener_ = stage->addEventListener(engine::events::KeyDown, [this](engine::Event& e) { onKey(e); });
    frameListener_ = stage->addEventListener(engine::events::EnterFrame, [this](engine::Event&) {
        if (scrollBar) scrollBar->frame();
    });
    refreshPane();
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
    pConsole.reset();
    tfConsole.reset();
    scrollBar.reset();
    dragBar.reset();
    draggingConsole_ = false;
    scrollV_ = 1;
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
    // Measured once: the height of one line and of the box's gutter at this font size.
    static const int lines = [] {
        const auto f = paneFormat();
        const float one = engine::TextLayout::make("Ag", f, kPaneWidth, 1e9f).textHeight();
        const float two = engine::TextLayout::make("Ag\nAg", f, kPaneWidth, 1e9f).textHeight();
        const float line = two - one > 0 ? two - one : (one > 0 ? one : kFontSize);
        const float gutter = std::max(0.0f, one - line);
        return std::max(1, static_cast<int>((kPaneHeight - gutter) / line));
    }();
    return lines;
}

int DebugManager::maxScrollV() const { return std::max(1, lines_ - visibleLines() + 1); }

void DebugManager::setScrollV(int line) {
    const int v = std::clamp(line, 1, maxScrollV());
    if (v == scrollV_) return;
    scrollV_ = v;
    refreshPane();
    if (onScroll) onScroll();
}

void DebugManager::refreshPane() {
    if (!tfConsole) return;
    // The displayed lines from the scroll position on, as many as the pane holds.
    const int first = scrollV_ - 1;
    const int last = first + visibleLines();
    std::string shown;
    int index = 0;
    for (const auto& p : paragraphs_) {
        const int n = static_cast<int>(p.lineStarts.size());
        if (index + n <= first) {
            index += n;
            continue;
        }
        for (int i = 0; i < n && index < last; ++i, ++index) {
            if (index < first) continue;
            const size_t from = p.lineStarts[static_cast<size_t>(i)];
            const size_t to = i + 1 < n ? p.lineStarts[static_cast<size_t>(i) + 1] : p.text.size();
            if (!shown.empty() || index > first) shown += '\n';
            shown += escaped(std::string_view(p.text).substr(from, to - from));
        }
        if (index >= last) break;
    }
    tfConsole->setText(std::move(shown));
}

void DebugManager::setDebugMsgVisible(bool visible) {
    if (!built_) return;
    visible_ = visible;
    if (pConsole) pConsole->setVisible(visible_);
}

void DebugManager::toggle() {
    if (!Config::DEBUG || !built_) return;
    visible_ = !visible_;
    if (pConsole) pConsole->setVisible(visible_);
}

void DebugManager::setClock(std::shared_ptr<engine::Clock> clock) {
    clock_ = clock ? std::move(clock) : std::make_shared<engine::RealClock>();
}

void DebugManager::clear() {
    removeView();
    paragraphs_.clear();
    lines_ = 0;
    built_ = false;
    visible_ = false;
    stage_.reset();
    clock_ = std::make_shared<engine::RealClock>();
}

std::string DebugManager::text() const {
    std::string out;
    for (size_t i = 0; i < paragraphs_.size(); ++i) {
        if (i) out += '\n';
        out += paragraphs_[i].text;
    }
    return out;
}

void DebugManager::write(std::string_view raw) {
    if (!Config::DEBUG) return;
    build();
    std::string t = redact(raw);
    // One kind of line end, as the pane shows them.
    t = [&] {
        std::string out;
        out.reserve(t.size());
        for (size_t i = 0; i < t.size(); ++i) {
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
    auto addParagraph = [this] {
        paragraphs_.push_back({std::string(), {0}});
        ++lines_;
    };
    if (paragraphs_.empty()) addParagraph();
    size_t start = 0;
    for (bool first = true;; first = false) {
        const size_t nl = t.find('\n', start);
        const std::string_view piece =
            std::string_view(t).substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!first) addParagraph();
        if (!piece.empty()) {
            Paragraph& p = paragraphs_.back();
            lines_ -= static_cast<int>(p.lineStarts.size());
            p.text += piece;
            layout(p);
            lines_ += static_cast<int>(p.lineStarts.size());
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    trimToLimit();
    if (pConsole) {
        bringToTop();
        // Always to the last line, as a console follows its output.
        scrollV_ = maxScrollV();
        refreshPane();
        if (onScroll) onScroll();
    }
}

void DebugManager::writeln(std::string_view text, bool /*force*/) {
    if (!Config::DEBUG) return;
    if (empty()) {
        write(text);
    } else {
        std::string t = "\n";
        t += text;
        write(t);
    }
}

void DebugManager::layout(Paragraph& p) const {
    p.lineStarts.assign(1, 0);
    if (p.text.empty()) return;
    const auto lines = engine::TextLayout::make(escaped(p.text), paneFormat(), kPaneWidth - kLeftMargin, 1e9f).lineTexts();
    // Where each displayed line starts: the blanks at a soft break end the line before.
    size_t pos = lines.empty() ? 0 : lines[0].size();
    for (size_t i = 1; i < lines.size(); ++i) {
        size_t at = pos, len = 0;
        while (at < p.text.size() && isPaneSpace(p.text, at, len)) at += len;
        const size_t found = lines[i].empty() ? at : p.text.find(lines[i], at);
        if (found != std::string::npos) at = found;
        at = std::min(at, p.text.size());
        p.lineStarts.push_back(at);
        pos = std::min(at + lines[i].size(), p.text.size());
    }
}

void DebugManager::trimToLimit() {
    while (lines_ > MAXLINES && !paragraphs_.empty()) {
        const size_t excess = static_cast<size_t>(lines_ - MAXLINES);
        Paragraph& p = paragraphs_.front();
        if (p.lineStarts.size() <= excess && paragraphs_.size() > 1) {
            // The whole paragraph goes, with the line end after it.
            lines_ -= static_cast<int>(p.lineStarts.size());
            paragraphs_.pop_front();
            continue;
        }
        // The first lines of this paragraph go; the rest wraps as before.
        const size_t cut = std::min(excess, p.lineStarts.size() - 1);
        if (cut == 0) break;
        const size_t bytes = p.lineStarts[cut];
        p.text.erase(0, bytes);
        p.lineStarts.erase(p.lineStarts.begin(), p.lineStarts.begin() + static_cast<long>(cut));
        for (auto& s : p.lineStarts) s -= bytes;
        lines_ -= static_cast<int>(cut);
    }
}

std::string DebugManager::numberText(double v) { return engine::numberText(v); }

std::string DebugManager::callTrace(std::string_view name, const std::string& args) const {
    const std::time_t secs = static_cast<std::time_t>(clock_->epochMs() / 1000);
    std::tm tm{};
    localtime_r(&secs, &tm);
    char date[40];
    std::strftime(date, sizeof date, "%a %b %d %H:%M:%S %Y", &tm);
    std::string out = "\n";
    out += date;
    out += " Client try to call:  \n";
    out += name;
    out += "?";
    out += args;
    return out;
}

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
        if (!isSecretName(name)) continue;
        const bool quotedName = j > name.size() && in[j - name.size() - 1] == '"' && j < n && in[j] == '"';
        if (quotedName) {
            // JSON member: "name" : value
            size_t k = j + 1;
            while (k < n && (in[k] == ' ' || in[k] == '\t')) ++k;
            if (k >= n || in[k] != ':') continue;
            out.append(in.substr(j, k + 1 - j));
            ++k;
            while (k < n && (in[k] == ' ' || in[k] == '\t')) out += in[k++];
            if (k < n && in[k] == '"') {
                out += "\"***\"";
                k = pastQuoted(in, k);
            } else {
                size_t e = k;
                while (e < n && in[e] != ',' && in[e] != '}' && in[e] != ']' && in[e] != '\n' && in[e] != ' ') ++e;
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
    for (const std::string* secret : {&Config::md5_key, &MainData::md5_key, &Config::Token}) replaceAll(out, *secret);
    return out;
}
