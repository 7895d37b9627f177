#pragma once
#include <memory>
#include <string>

#include "engine/Image.h"
#include "engine/Sprite.h"
#include "engine/TextField.h"
#include "ui/GameObject.h"

// One head box of the friend carousel: the empty box, a portrait standing on the box floor and, over
// it, the name plate with the name. Nothing in it takes touches.
class SlitherHeadModel : public GameObject {
public:
    static constexpr int headWidth = 90;
    static constexpr int headHeight = 86;

    SlitherHeadModel();

    // The portrait (none for null) and the name shown from now on.
    void setHead(const std::shared_ptr<engine::Image>& portrait, const std::string& text);

    const std::shared_ptr<engine::Image>& box() const { return box_; }
    const std::shared_ptr<engine::Image>& portrait() const { return portrait_; }
    const std::shared_ptr<engine::TextField>& nameText() const { return nameText_; }

private:
    std::shared_ptr<engine::Image> box_;
    std::shared_ptr<engine::Sprite> lower_;
    std::shared_ptr<engine::Sprite> upper_;
    std::shared_ptr<engine::Image> portrait_;
    std::shared_ptr<engine::TextField> nameText_;
};
