/*
 * Writes colour offsets into one lazily made instance's matrix and hands its single filter to each
 * object passed in.
 */
#include "ui/Channels.h"

#include <cmath>

#include "utils/ResetRegistry.h"

namespace {
const bool kChannelsFresh = ResetRegistry::atFresh("Channels", &Channels::reset);
}  // namespace

// Relies on matrix being declared before filter, so it is already the identity here.
Channels::Channels() : filter(std::make_shared<engine::ColorMatrixFilter>(matrix)) {}

const std::shared_ptr<Channels>& Channels::getInstance() {
    if (!instance_) instance_ = std::make_shared<Channels>();
    return instance_;
}

void Channels::setChannel(const std::shared_ptr<engine::DisplayObject>& object, std::string_view key, double value) {
    Channels& self = *getInstance();
    // Rounds down: 0.5 gives 127, -0.5 gives -128.
    const float offset = static_cast<float>(std::floor(value * 255));
    if (!std::isfinite(offset)) {
        // Not a number: no entry changes.
    } else if (key == R) {
        self.matrix[4] = offset;
    } else if (key == G) {
        self.matrix[9] = offset;
    } else if (key == B) {
        self.matrix[14] = offset;
    }
    // Reached for an unknown key or non-finite value too: the object still takes the filter with
    // its current offsets.
    self.filter->setMatrix(self.matrix);
    if (object) object->setFilter(self.filter);
}

void Channels::reset() {
    instance_.reset();
}
