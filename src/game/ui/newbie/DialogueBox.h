#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ui/GameObject.h"
#include "ui/newbie/Direction.h"

namespace engine {
class TextField;
}

// A speech bubble of the scripted battle: the text in lines split at "&n" (20 points a character, 30
// a line), framed by corner, edge and centre pictures, with a tail below the frame, or above it for
// Direction::BOTTOM (the speaker stands above). Its pictures take touches.
class DialogueBox : public GameObject {
public:
    explicit DialogueBox(const std::string& text, int direction = Direction::TOP);

    static constexpr int kFontSize = 18;
    static constexpr float kLineHeight = 30;

    std::string text;
    int direction;
    float innerWidth = 0;
    float innerHeight = 0;
    std::vector<std::shared_ptr<engine::TextField>> lines;

    // The frame's size, without the tail (steps place the bubble by it).
    float frameWidth() const { return frameWidth_; }
    float height() override { return frameHeight_; }

private:
    float frameWidth_ = 0;
    float frameHeight_ = 0;
};
