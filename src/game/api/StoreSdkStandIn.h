#pragma once
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Json.h"

// How a store view or store request ends: the player completes it, it fails, the player closes the
// view, or it stays open until someone (a test acting as the player) ends it with resolve().
enum class SdkOutcome { Succeed, Fail, Close, Hold };

// What the two store SDK stand-ins share. The phone stores' SDKs are native libraries that do not
// exist on this platform; the stand-ins take their calls, keep a log of them, and answer on one
// callback channel the way a store would: later, never inside the call that asked. Answers go out
// when pump() runs (the adapter pumps once a frame).
//
// Each view or request the SDK would show ("init", "login", "pay", "exit") takes the next outcome
// scripted for it; with none scripted it succeeds, so an unscripted run signs in and pays.
class StoreSdkStandIn {
public:
    // One report of the callback channel: its kind, a status code and a data object.
    struct Report {
        int type = 0;
        int code = 0;
        engine::Json data;
    };
    using Listener = std::function<void(const Report&)>;
    // One operation the game called, with its arguments as texts.
    struct Call {
        std::string name;
        std::vector<std::string> args;
    };

    virtual ~StoreSdkStandIn() = default;

    // The callback channel (one listener; null stops deliveries).
    void setListener(Listener listener) { listener_ = std::move(listener); }
    void script(std::string_view step, SdkOutcome outcome);
    // Resolves the steps that are due, then delivers the queued reports in order.
    void pump();
    // Ends a step held open (Hold) with this outcome; false when no such step is open.
    bool resolve(std::string_view step, SdkOutcome outcome);
    // A step asked for and not yet ended.
    bool isOpen(std::string_view step) const;

    const std::vector<Call>& calls() const { return calls_; }
    // The calls of that operation, oldest first.
    std::vector<Call> callsOf(std::string_view name) const;
    std::size_t pendingReports() const { return reports_.size(); }

    // Back to a fresh SDK: no listener, calls, script, nothing open or queued.
    virtual void clear();

protected:
    void record(std::string name, std::vector<std::string> args = {});
    // Opens a step; `finish` runs with its outcome when it is resolved (never with Hold).
    void open(std::string step, std::function<void(SdkOutcome)> finish);
    // Closes an open step without its finish (the view ended another way).
    void dismiss(std::string_view step);
    // The next scripted outcome of a step (Succeed when none), taken off the script.
    SdkOutcome take(std::string_view step);
    void report(int type, int code, engine::Json data = engine::Json::object());

private:
    struct Step {
        std::string name;
        std::function<void(SdkOutcome)> finish;
        bool held = false;
    };
    Listener listener_;
    std::map<std::string, std::deque<SdkOutcome>, std::less<>> script_;
    std::vector<Step> steps_;
    std::deque<Report> reports_;
    std::vector<Call> calls_;
};
