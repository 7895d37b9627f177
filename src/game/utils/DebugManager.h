#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "data/Config.h"
#include "engine/Clock.h"
#include "engine/Event.h"
#include "extras/TextScrollBar.h"
#include "utils/ResetRegistry.h"

namespace engine {
class Quad;
class Sprite;
class Stage;
class TextArea;
}  // namespace engine

// The developer's trace console. It exists only where Config::DEBUG is set; elsewhere every output
// call does nothing. It keeps the last MAXLINES lines as the 300-point-wide pane displays them
// (a long line wraps into several), and never holds a token, a signing key or a password: fields of
// those names in requests and answers are written as "***".
//
// The console floats on the native overlay above the game (the stage's top child): the pane, its
// scroll bar over the pane's left margin and a drag bar above it, in the stage's bottom-right corner.
// F2, F8 and F9 show and hide it; dragging the bar moves it. Its touches never reach the game. A
// developer can click into the pane and type, select and copy there; the program's writes still go
// to the end.
class DebugManager : public ScrollableText {
public:
    static constexpr int MAXLINES = 1000;
    // The pane: 300 x 380 points, Verdana 12 with a left margin of 15.
    static constexpr float kPaneWidth = 300;
    static constexpr float kPaneHeight = 380;
    static constexpr float kLeftMargin = 15;
    static constexpr int kFontSize = 12;

    static DebugManager& console();
    // The entry object hands the stage over once, right after the splash is up.
    static void setStage(const std::shared_ptr<engine::Stage>& stage);

    // Appends the text unchanged (but for the redaction).
    void write(std::string_view text);
    // Appends the text on a line of its own. The flag is kept for callers; it never overrides DEBUG.
    void writeln(std::string_view text, bool force = false);
    // A call trace: date and time, " Client try to call:  ", then "name?arg1,arg2...".
    template <class... A>
    void showCallFunc(std::string_view name, const A&... args) {
        if (!Config::DEBUG) return;
        std::string joined;
        bool first = true;
        ((joined += (first ? "" : ","), joined += argText(args), first = false), ...);
        writeln(callTrace(name, joined));
    }
    // Shows or hides the console; nothing happens while no console exists.
    void setDebugMsgVisible(bool visible);
    bool debugMsgVisible() const { return visible_; }
    // F2, F8 and F9 toggle the console.
    void toggle();
    bool exists() const { return built_; }

    // The console as built (null while none exists): the container, the scroll bar and the drag bar.
    // The pane holds the text from the first write on, and is put up when the console is built.
    std::shared_ptr<engine::Sprite> pConsole;
    std::shared_ptr<engine::TextArea> tfConsole;
    std::shared_ptr<TextScrollBar> scrollBar;
    std::shared_ptr<engine::Quad> dragBar;
    static constexpr float kDragBarHeight = 30;
    static constexpr float kEdge = 3;

    // The pane's scrolling: positions count displayed lines from 1; the largest shows the last line
    // at the bottom of the pane.
    int scrollV() const override;
    int maxScrollV() const override;
    void setScrollV(int line) override;
    // Displayed lines the pane has room for.
    static int visibleLines();

    // The pane's text and its number of displayed lines.
    std::string text() const;
    int numLines() const;
    bool empty() const;

    // The text with the values of secret fields (token, sig, pwd, key, password, md5_key and names
    // ending in pwd, password, _token, _key or _sig) and the current keys and token replaced by "***".
    // Knows query strings (name=value&...), JSON members ("name": value) and XML attributes.
    static std::string redact(std::string_view text);

    // The clock whose date the call traces show (the real clock unless a test gives one).
    void setClock(std::shared_ptr<engine::Clock> clock);
    // Empties the pane and forgets the stage (tests).
    void clear();

private:
    DebugManager();
    bool build();
    engine::TextArea& pane();
    void buildView(const std::shared_ptr<engine::Stage>& stage);
    void removeView();
    void bringToTop();
    void onKey(engine::Event& e);
    void onDragBarTouch(engine::Event& e);
    void trimToLimit();
    std::string callTrace(std::string_view name, const std::string& args) const;

    template <class T>
    static std::string argText(const T& v) {
        if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string(std::string_view(v));
        } else if constexpr (std::is_same_v<T, bool>) {
            return v ? "true" : "false";
        } else if constexpr (std::is_integral_v<T>) {
            return std::to_string(v);
        } else if constexpr (std::is_arithmetic_v<T>) {
            return numberText(static_cast<double>(v));
        } else if constexpr (requires { v.toString(); }) {
            return v.toString();
        } else {
            return "[object]";
        }
    }
    static std::string numberText(double v);

    bool built_ = false;
    bool visible_ = false;
    std::weak_ptr<engine::Stage> stage_;
    std::shared_ptr<engine::Clock> clock_;
    engine::ListenerId keyListener_ = 0;
    engine::ListenerId frameListener_ = 0;
    bool draggingConsole_ = false;
    float dragDX_ = 0, dragDY_ = 0;
};

inline const bool kDebugManagerReset = ResetRegistry::atFresh("DebugManager", [] { DebugManager::console().clear(); });
