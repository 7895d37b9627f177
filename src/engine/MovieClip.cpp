/*
 * Plays a list of textures by swapping the one its Image base draws, each frame with its own
 * duration. Time comes in through advanceTime, normally from a juggler; elapsedInFrame_ carries
 * what is left over into the next step. A clip that doesn't loop stops on its last frame with
 * endReached_ set until a frame is chosen again.
 */
#include "engine/MovieClip.h"

#include <algorithm>

#include "engine/Juggler.h"
#include "engine/Texture.h"

namespace engine {

MovieClip::MovieClip(std::vector<std::shared_ptr<Texture>> frames, float fps)
    : Image(frames.empty() ? nullptr : frames.front()), fps_(fps > 0 ? fps : 12), defaultDuration_(1.0 / fps_) {
    for (auto& f : frames) frames_.push_back({std::move(f), defaultDuration_});
}

void MovieClip::addFrame(std::shared_ptr<Texture> texture, double duration) {
    // Only a negative duration means the default; zero is kept and makes a frame that passes at
    // once.
    frames_.push_back({std::move(texture), duration < 0 ? defaultDuration_ : duration});
    if (frames_.size() == 1) setTexture(frames_.front().texture);
}

void MovieClip::setFrameDuration(int frame, double seconds) {
    if (frame >= 0 && frame < numFrames()) frames_[frame].duration = std::max(0.0, seconds);
}

void MovieClip::setCurrentFrame(int frame) {
    if (frame < 0 || frame >= numFrames()) return;
    current_ = frame;
    elapsedInFrame_ = 0;
    endReached_ = false;
    showFrame();
}

void MovieClip::showFrame() {
    const auto& next = frames_[current_].texture ? frames_[current_].texture : Texture::empty();
    if (next == texture_) return;
    // Set directly, without readjustSize, so w_ and h_ stay as they were and a frame of another
    // size is stretched to them.
    texture_ = next;
    redrawIfShown();
}

void MovieClip::setFps(float fps) {
    if (fps <= 0) return;
    double d = 1.0 / fps;
    // Frames given a length of their own keep it. The test needs the old default, so
    // defaultDuration_ changes only after the loop.
    for (auto& f : frames_)
        if (f.duration == defaultDuration_) f.duration = d;
    fps_ = fps;
    defaultDuration_ = d;
}

void MovieClip::stop() {
    playing_ = false;
    setCurrentFrame(0);
}

double MovieClip::totalTime() const {
    double t = 0;
    for (const auto& f : frames_) t += f.duration;
    return t;
}

bool MovieClip::atEnd() const { return endReached_; }

bool MovieClip::advanceTime(double seconds) {
    if (isDisposed()) return false;
    if (!playing_ || frames_.empty() || seconds <= 0) return true;
    // Returning true keeps a finished clip in its juggler, ready to play again after
    // setCurrentFrame.
    if (endReached_ && !loop_) return true;
    elapsedInFrame_ += seconds;
    bool completed = false;
    // Bounded: a clip of zero-length frames still advances one round at most per step.
    for (int guard = 0; guard <= numFrames(); ++guard) {
        double d = frames_[current_].duration;
        // The small tolerance absorbs rounding in summed steps. With frames of 0.1, a step of 0.25
        // passes two and leaves 0.05 in the third.
        if (elapsedInFrame_ < d - 1e-9) break;
        elapsedInFrame_ -= d;
        if (current_ == numFrames() - 1) {
            completed = true;
            if (!loop_) {
                endReached_ = true;
                elapsedInFrame_ = 0;
                break;
            }
            current_ = 0;
        } else {
            ++current_;
        }
    }
    showFrame();
    // Sent last, once the frame state is settled, so a listener may call stop or pick a frame. It
    // is sent once per step, even if the clip wrapped more than once.
    if (completed) dispatchEventWith(events::Complete);
    return true;
}

void MovieClip::dispose() {
    if (Juggler* j = juggler()) j->remove(this);
    cancel();
    Image::dispose();
}

}  // namespace engine
