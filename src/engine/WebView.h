#pragma once
#include <memory>
#include <string>

#include "engine/Geometry.h"

namespace engine {

class Application;
class Quad;
class Sprite;
class TextField;

// A web page laid over the stage, as the platform's native web view is: placed in device pixels (the
// window's), attached on top of everything the game draws and never part of the game's own tree.
// This platform has no web engine, so the view draws a framed panel over its rectangle naming the
// address it was asked to load, and a tap on the panel opens that address in the system browser
// (Application::openURL, which takes only http and https). Detaching, or the view's end, takes the
// panel off the stage.
class WebView {
public:
    explicit WebView(Application& app);
    ~WebView();
    WebView(const WebView&) = delete;
    WebView& operator=(const WebView&) = delete;

    // The rectangle in device pixels; an attached view moves at once.
    void setViewPort(const Rect& devicePixels);
    const Rect& viewPort() const { return viewPort_; }
    // A line under the address, in the program's own words (what a tap does).
    void setCaption(const std::string& text);

    // On top of the stage; twice is harmless.
    void attach();
    void detach();
    bool attached() const;

    void loadURL(const std::string& url);
    const std::string& location() const { return location_; }

    // The panel standing for the page, in stage coordinates; null until first attached.
    const std::shared_ptr<Sprite>& panel() const { return panel_; }

private:
    void build();
    void place();
    void open();

    Application& app_;
    Rect viewPort_;
    std::string location_;
    std::string caption_;
    std::shared_ptr<Sprite> panel_;
    std::shared_ptr<Quad> ground_;
    std::shared_ptr<Sprite> frame_;
    std::shared_ptr<TextField> address_;
    std::shared_ptr<TextField> captionText_;
};

}  // namespace engine
