#pragma once
#include <string>
#include <string_view>

#include "engine/Event.h"

namespace commevent_detail {
// Holds the type text before the engine event is built: the engine event keeps only a view of it.
struct OwnedType {
    std::string typeText;
};
}  // namespace commevent_detail

// An event of the global bus: a type and a text payload. It does not bubble.
class CommEvent : private commevent_detail::OwnedType, public engine::Event {
public:
    CommEvent(std::string_view type, std::string data);

    // The payload given at construction.
    const std::string& data() const { return payload_; }

private:
    std::string payload_;
};
