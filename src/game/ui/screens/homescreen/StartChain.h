#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The checks before a battle, one runner of named steps under the re-entry latch
// (MainData::isTimeDelayed). start() takes the latch (refused while it is held) and runs the steps in
// order: a step whose test does not hold is passed over; a step whose test holds acts and is handed two
// ends, exactly one of which its action leads to, at once or later:
//   goOn: the chain takes the latch again (a purchase may have released it on its own success) and
//         goes on with the next step;
//   end:  the chain stops and the latch is released.
// A stop ends at once; an offer ends in goOn on success and in end on cancel; the last step acts on
// its own (the battle start) and releases the latch itself. Passing every step releases the latch.
//
// Each end answers once. A goOn that arrives after the chain or its owner has gone (`alive` false)
// releases the latch instead of going on, so no latch stays taken by a chain nobody runs; one of an
// earlier run does nothing, since a newer run holds the latch.
//
// A chain made with Latch::Left never tests, takes, retakes or releases the latch: its steps and
// their offers run whatever the latch says, and its last step takes the latch itself when it sends.
class StartChain : public std::enable_shared_from_this<StartChain> {
public:
    enum class Latch { Held, Left };
    using Callback = std::function<void()>;
    struct Ends {
        Callback goOn;
        Callback end;
    };
    struct Step {
        std::string name;
        std::function<bool()> holds;
        std::function<void(const Ends&)> act;
    };

    static std::shared_ptr<StartChain> create(std::vector<Step> steps, std::function<bool()> alive = nullptr,
                                              Latch latch = Latch::Held);

    // False, with nothing done, while the latch is held (never for Latch::Left).
    bool start();
    // The step acting now; "" when the chain is idle.
    const std::string& acting() const { return acting_; }
    const std::vector<Step>& steps() const { return steps_; }

    StartChain(std::vector<Step> steps, std::function<bool()> alive, Latch latch = Latch::Held);

private:
    void runFrom(size_t index);
    Ends endsOf(size_t index);
    void setLatch(bool held) const;

    std::vector<Step> steps_;
    std::function<bool()> alive_;
    Latch latch_;
    std::uint64_t run_ = 0;
    std::string acting_;
};
