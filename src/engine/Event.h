#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class EventDispatcher;

// Names of the events the engine itself dispatches.
namespace events {
inline constexpr std::string_view Added = "added";                    // bubbles, on the added child
inline constexpr std::string_view AddedToStage = "addedToStage";      // whole subtree
inline constexpr std::string_view Removed = "removed";                // bubbles, on the removed child
inline constexpr std::string_view RemovedFromStage = "removedFromStage";  // whole subtree
inline constexpr std::string_view EnterFrame = "enterFrame";          // on the stage, once per logic frame
inline constexpr std::string_view Touch = "touch";                    // TouchEvent, bubbles
inline constexpr std::string_view Complete = "complete";              // e.g. a movie clip's last frame
}  // namespace events

class Event {
public:
    explicit Event(std::string_view type, bool bubbles = false, std::any data = {})
        : type_(type), bubbles_(bubbles), data_(std::move(data)) {}
    virtual ~Event() = default;

    std::string_view type() const { return type_; }
    bool bubbles() const { return bubbles_; }
    const std::any& data() const { return data_; }
    EventDispatcher* target() const { return target_; }
    EventDispatcher* currentTarget() const { return currentTarget_; }

    // Stops the event from reaching further ancestors (listeners of the current object still run).
    void stopPropagation() { stopped_ = true; }
    // Stops every further listener, also those of the current object.
    void stopImmediatePropagation() { stopped_ = stoppedNow_ = true; }
    bool isPropagationStopped() const { return stopped_; }

private:
    friend class EventDispatcher;
    friend class DisplayObject;
    std::string_view type_;
    bool bubbles_;
    std::any data_;
    EventDispatcher* target_ = nullptr;
    EventDispatcher* currentTarget_ = nullptr;
    bool stopped_ = false;
    bool stoppedNow_ = false;
};

using EventListener = std::function<void(Event&)>;
using ListenerId = std::uint64_t;

// Named events. Listeners added while an event is dispatched first hear the next one; listeners
// removed while it is dispatched are not called any more.
class EventDispatcher {
public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    virtual ~EventDispatcher() = default;

    ListenerId addEventListener(std::string_view type, EventListener listener);
    void removeEventListener(ListenerId id);
    // All listeners of a type, or every listener when type is empty.
    void removeEventListeners(std::string_view type = {});
    bool hasEventListener(std::string_view type) const;

    // Display objects override this to bubble through their ancestors.
    virtual void dispatchEvent(Event& event);
    void dispatchEventWith(std::string_view type, bool bubbles = false, std::any data = {});

protected:
    // Runs this object's listeners for the event (no bubbling).
    void invokeListeners(Event& event);

private:
    struct Entry {
        std::string type;
        ListenerId id;
        EventListener fn;
    };
    std::vector<Entry> listeners_;
    int dispatchDepth_ = 0;
    bool needsCompaction_ = false;
};

}  // namespace engine
