#pragma once
#include <memory>

#include "engine/Event.h"
#include "engine/Geometry.h"
#include "manager/PageLayout.h"
#include "ui/screens/homescreen/BaseWindow.h"

namespace engine {
class WebView;
}

// The notice window (state 62): a title, Back to the more menu and, over the rest, the notice page
// (Config::noticeURL) in the platform's web view. The view lies over the stage from the window's
// arrival until it leaves the stage, whatever makes it leave; on this platform it is a panel whose
// tap opens the page in the system browser (engine::WebView).
class NetNotice : public BaseWindow {
public:
    NetNotice();
    ~NetNotice() override;

    // The items of page "pg_notice".
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;

    // The stage's rectangle (10, 228) to (630, 794) in device pixels, through the letterbox rectangle
    // of the stage on the device screen.
    static engine::Rect webViewRect(const engine::Rect& gameRect);

    // The view while the window is on the stage; null otherwise.
    const std::unique_ptr<engine::WebView>& webView() const { return webView_; }

protected:
    void onAddedToStage() override;

private:
    void removeWebView();

    std::unique_ptr<engine::WebView> webView_;
    engine::ListenerId removedListener_ = 0;
};
