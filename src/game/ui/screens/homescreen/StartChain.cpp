/*
 * Runs named checks one after another until one acts, then waits for that step's callback to carry
 * on or stop. start opens a run, runFrom finds the next step that applies, and endsOf makes its
 * two callbacks, of which goOn re-enters runFrom one step later. The run number lets a late goOn
 * see that a newer run has begun.
 */
#include "ui/screens/homescreen/StartChain.h"

#include "data/MainData.h"

std::shared_ptr<StartChain> StartChain::create(std::vector<Step> steps, std::function<bool()> alive, Latch latch) {
    return std::make_shared<StartChain>(std::move(steps), std::move(alive), latch);
}

StartChain::StartChain(std::vector<Step> steps, std::function<bool()> alive, Latch latch)
    : steps_(std::move(steps)), alive_(std::move(alive)), latch_(latch) {}

void StartChain::setLatch(bool held) const {
    if (latch_ == Latch::Held) MainData::isTimeDelayed = held;
}

bool StartChain::start() {
    if (latch_ == Latch::Held && MainData::isTimeDelayed) return false;
    setLatch(true);
    // From here on, a goOn made by an earlier run fails its run_ test.
    ++run_;
    runFrom(0);
    return true;
}

void StartChain::runFrom(size_t index) {
    for (size_t i = index; i < steps_.size(); ++i) {
        if (alive_ && !alive_()) break;
        const Step& step = steps_[i];
        if (step.holds && !step.holds()) continue;
        // Set before act, which may call goOn at once and so move acting_ on to a later step.
        acting_ = step.name;
        if (step.act) step.act(endsOf(i));
        return;
    }
    acting_.clear();
    setLatch(false);
}

StartChain::Ends StartChain::endsOf(size_t index) {
    std::weak_ptr<StartChain> weak = weak_from_this();
    const std::uint64_t run = run_;
    // Copied, because the ends must still know whether to release the latch once the chain is
    // gone.
    const bool held = latch_ == Latch::Held;
    // Each run's ends answer once: a dialog that calls back twice cannot run the chain twice.
    auto spent = std::make_shared<bool>(false);
    Ends ends;
    ends.goOn = [weak, run, index, spent, held] {
        if (*spent) return;
        *spent = true;
        auto self = weak.lock();
        if (!self) {
            if (held) MainData::isTimeDelayed = false;
            return;
        }
        // A newer run holds the latch now; an old offer's success leaves it alone.
        if (self->run_ != run) return;
        if (self->alive_ && !self->alive_()) {
            self->acting_.clear();
            self->setLatch(false);
            return;
        }
        self->setLatch(true);
        self->runFrom(index + 1);
    };
    ends.end = [weak, run, spent, held] {
        if (*spent) return;
        *spent = true;
        if (held) MainData::isTimeDelayed = false;
        if (auto self = weak.lock(); self && self->run_ == run) self->acting_.clear();
    };
    return ends;
}
