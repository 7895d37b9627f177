#pragma once
#include <cstdint>
#include <memory>

// One kind of request that must not be on its way twice at once: a getter whose answer appends rows
// sends again only once its first request is over. A request is over when its answer handler calls
// answered(), or when the request layer lets go of the callback holding the ticket: a refused or
// failed exchange never reaches the handler, and a lock that waited for it would stay shut.
//
//   if (!pending.isPending()) DataBridge::societyRank([ticket = pending.send()](const auto& op) {
//       if (!pending.answered(ticket)) return;  // an answer of a request given up by reset()
//       ...
//   });
class PendingRequest {
public:
    struct State {
        bool pending = false;
        std::uint64_t generation = 0;
    };
    class Flight;
    using Ticket = std::shared_ptr<Flight>;

    bool isPending() const { return state_->pending; }
    // Marks a request as sent; its callback keeps the ticket for as long as the exchange lasts.
    Ticket send();
    // The answer of the ticket's request has come: false when that request was given up since.
    bool answered(const Ticket& ticket);
    // Gives up a request on its way: nothing is pending, and its answer, if one comes, is ignored.
    void reset();

    class Flight {
    public:
        Flight(std::weak_ptr<State> state, std::uint64_t generation) : state_(std::move(state)), generation_(generation) {}
        ~Flight();
        Flight(const Flight&) = delete;
        Flight& operator=(const Flight&) = delete;
        std::uint64_t generation() const { return generation_; }

    private:
        std::weak_ptr<State> state_;
        std::uint64_t generation_;
    };

private:
    std::shared_ptr<State> state_ = std::make_shared<State>();
};
