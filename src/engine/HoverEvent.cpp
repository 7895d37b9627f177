/*
 * Climbs the parent chain from an object, itself included, looking for the other; null on either
 * side gives false.
 */
#include "engine/HoverEvent.h"

#include "engine/DisplayObject.h"
#include "engine/Sprite.h"

namespace engine {

bool HoverEvent::within(const DisplayObject* object, const DisplayObject* o) {
    if (!o) return false;
    for (const DisplayObject* p = object; p; p = p->parent())
        if (p == o) return true;
    return false;
}

}  // namespace engine
