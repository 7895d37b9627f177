#pragma once
#include <string>
#include <string_view>
#include <vector>

// The web build's link to the page that hosts it. The game calls the page's functions by name,
// without arguments, and expects nothing back; the one it calls is the page's sign-in again, for an
// answer with `ret` 1002 (the request layer's hook, which the link installs). Made by the game root
// at start-up in the web build; lives as long as the root.
//
// No page hosts the game on this platform: the link answers as a stand-in page would, later and never
// inside the call. Its sign-in again brings the player back to a fresh sign-in (the game's relogin
// reset), as the page does by signing in and starting the game anew.
class WebHost {
public:
    // The page's sign-in again.
    static constexpr std::string_view RELOGIN = "fusion2.dialog.relogin";

    WebHost();
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    // Calls a function of the page.
    void call(std::string_view function);
    // The functions called, oldest first.
    const std::vector<std::string>& calls() const { return calls_; }

private:
    std::vector<std::string> calls_;
};
