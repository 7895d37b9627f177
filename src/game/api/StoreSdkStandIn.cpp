/*
 * Runs the scripted steps and the report queue of a store SDK. open adds a step, pump or resolve
 * ends it with an outcome, and its finish callback may queue reports, which pump hands to the
 * listener. Nothing reaches the listener outside pump, so a caller does not get its answer inside
 * its own call.
 */
#include "api/StoreSdkStandIn.h"

#include "engine/SafeCall.h"

void StoreSdkStandIn::script(std::string_view step, SdkOutcome outcome) {
    auto it = script_.find(step);
    if (it == script_.end()) it = script_.emplace(std::string(step), std::deque<SdkOutcome>{}).first;
    it->second.push_back(outcome);
}

SdkOutcome StoreSdkStandIn::take(std::string_view step) {
    auto it = script_.find(step);
    if (it == script_.end() || it->second.empty()) return SdkOutcome::Succeed;
    const SdkOutcome o = it->second.front();
    it->second.pop_front();
    return o;
}

void StoreSdkStandIn::open(std::string step, std::function<void(SdkOutcome)> finish) {
    steps_.push_back({std::move(step), std::move(finish), false});
}

bool StoreSdkStandIn::isOpen(std::string_view step) const {
    for (const auto& s : steps_)
        if (s.name == step) return true;
    return false;
}

bool StoreSdkStandIn::resolve(std::string_view step, SdkOutcome outcome) {
    // Hold is no ending: the step stays as it is and the result just tells whether one is open.
    if (outcome == SdkOutcome::Hold) return isOpen(step);
    for (auto it = steps_.begin(); it != steps_.end(); ++it) {
        if (it->name != step) continue;
        // Moved out and erased before the call, because finish may open a step, and that push_back
        // could invalidate the iterator.
        auto finish = std::move(it->finish);
        steps_.erase(it);
        if (finish) finish(outcome);
        return true;
    }
    return false;
}

void StoreSdkStandIn::dismiss(std::string_view step) {
    for (auto it = steps_.begin(); it != steps_.end(); ++it) {
        if (it->name == step) {
            steps_.erase(it);
            return;
        }
    }
}

void StoreSdkStandIn::pump() {
    // Steps opened while these finish (or by a report's listener) wait for the next pump, as a new
    // view would.
    std::vector<std::pair<std::function<void(SdkOutcome)>, SdkOutcome>> due;
    for (auto it = steps_.begin(); it != steps_.end();) {
        // A held step has already used its script entry and waits for resolve. With Hold, Succeed
        // scripted for login, this login takes Hold and stays open; Succeed is left for the next
        // login.
        if (it->held) {
            ++it;
            continue;
        }
        const SdkOutcome o = take(it->name);
        if (o == SdkOutcome::Hold) {
            it->held = true;
            ++it;
            continue;
        }
        due.emplace_back(std::move(it->finish), o);
        it = steps_.erase(it);
    }
    for (auto& [finish, o] : due)
        if (finish) finish(o);
    std::deque<Report> out;
    // Swapping lets the listener queue new reports without disturbing this loop; they wait for the
    // next pump. Reports queued by the finishes above still go out now.
    out.swap(reports_);
    for (const auto& r : out) engine::safeCall("store SDK callback", listener_, r);
}

void StoreSdkStandIn::report(int type, int code, engine::Json data) {
    reports_.push_back({type, code, std::move(data)});
}

void StoreSdkStandIn::record(std::string name, std::vector<std::string> args) {
    calls_.push_back({std::move(name), std::move(args)});
}

std::vector<StoreSdkStandIn::Call> StoreSdkStandIn::callsOf(std::string_view name) const {
    std::vector<Call> out;
    for (const auto& c : calls_)
        if (c.name == name) out.push_back(c);
    return out;
}

void StoreSdkStandIn::clear() {
    listener_ = nullptr;
    script_.clear();
    steps_.clear();
    reports_.clear();
    calls_.clear();
}
