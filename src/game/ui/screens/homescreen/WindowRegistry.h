#pragma once
#include <functional>
#include <memory>
#include <string_view>

class BaseWindow;

// The window of each window state. The rows live in WindowRegistry.cpp, one per state: a state
// whose window class is not written yet opens an UnbuiltWindow (the home frame with a back button)
// and is listed under "Windows not built yet" in README.md. Adding a window: include its header in
// WindowRegistry.cpp, put `make<Class>` into its row, and take its line out of README.md; the registry
// test then opens it for the fixture player and saves its screenshot under build/<kind>/screenshots/windows/.
class WindowRegistry {
public:
    using Factory = std::function<std::shared_ptr<BaseWindow>()>;

    static constexpr int kFirstState = 0;
    static constexpr int kLastState = 85;

    // A new window for the state; null for a state that builds none (7) or that lies outside 0..85.
    static std::shared_ptr<BaseWindow> create(int state);
    // The window class the state builds; "" for none.
    static std::string_view className(int state);
    // True when the state's window class is written (or a test put a factory in its place).
    static bool isBuilt(int state);

    // Replaces the factory of a state (null puts the listed one back); tests.
    static void set(int state, Factory factory);
    static void reset();
};
