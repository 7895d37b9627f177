/*
 * Tracks the current request by a generation number: send() and reset() raise it, so the tickets
 * of older requests no longer match and change nothing.
 */
#include "utils/PendingRequest.h"

PendingRequest::Ticket PendingRequest::send() {
    state_->pending = true;
    return std::make_shared<Flight>(state_, ++state_->generation);
}

bool PendingRequest::answered(const Ticket& ticket) {
    if (!ticket || ticket->generation() != state_->generation) return false;
    state_->pending = false;
    return true;
}

void PendingRequest::reset() {
    state_->pending = false;
    ++state_->generation;
}

// The weak pointer lets a ticket outlive its PendingRequest.
PendingRequest::Flight::~Flight() {
    if (const auto state = state_.lock())
        if (state->generation == generation_) state->pending = false;
}
