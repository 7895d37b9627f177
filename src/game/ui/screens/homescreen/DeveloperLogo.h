#pragma once
#include <memory>
#include <string>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/BaseWindow.h"

// The about window (state 47): the developer's logo and the client version, with Back to the more
// menu. The version is the one the sign-in's version check read; a build that signed in without
// that check (a store build) shows the embedded version file's.
class DeveloperLogo : public BaseWindow {
public:
    // The items of page "pg_developer".
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;

    // The version line's text.
    static std::string versionLine();

protected:
    void onAddedToStage() override;
};
