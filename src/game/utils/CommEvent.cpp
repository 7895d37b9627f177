/*
 * Copies the type text into OwnedType first, then gives engine::Event a view of that copy.
 */
#include "utils/CommEvent.h"

CommEvent::CommEvent(std::string_view type, std::string data)
    : commevent_detail::OwnedType{std::string(type)}, engine::Event(typeText, false), payload_(std::move(data)) {}
