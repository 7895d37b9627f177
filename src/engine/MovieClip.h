#pragma once
#include <memory>
#include <vector>

#include "engine/Animatable.h"
#include "engine/Image.h"

namespace engine {

class Texture;

// An image that shows its frames in turn when added to a juggler. Dispatches events::Complete when the
// last frame has been shown (every round when looping; a clip that does not loop then stops).
// dispose() takes it off its juggler.
class MovieClip : public Image, public Animatable {
public:
    MovieClip(std::vector<std::shared_ptr<Texture>> frames, float fps = 12);
    static std::shared_ptr<MovieClip> create(std::vector<std::shared_ptr<Texture>> frames, float fps = 12) {
        return std::make_shared<MovieClip>(std::move(frames), fps);
    }

    int numFrames() const { return static_cast<int>(frames_.size()); }
    // duration < 0: the clip's default frame time.
    void addFrame(std::shared_ptr<Texture> texture, double duration = -1);
    void setFrameDuration(int frame, double seconds);
    int currentFrame() const { return current_; }
    void setCurrentFrame(int frame);
    float fps() const { return fps_; }
    void setFps(float fps);
    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }
    void play() { playing_ = true; }
    void pause() { playing_ = false; }
    // Pauses and goes back to the first frame.
    void stop();
    bool isPlaying() const { return playing_ && (loop_ || !atEnd()); }
    bool isComplete() const { return !loop_ && atEnd(); }
    double totalTime() const;

    bool advanceTime(double seconds) override;
    void dispose() override;

private:
    // Shows the current frame's texture.
    void showFrame();
    struct Frame {
        std::shared_ptr<Texture> texture;
        double duration;
    };
    bool atEnd() const;
    std::vector<Frame> frames_;
    float fps_;
    double defaultDuration_;
    double elapsedInFrame_ = 0;
    int current_ = 0;
    bool loop_ = true;
    bool playing_ = true;
    bool endReached_ = false;
};

}  // namespace engine
