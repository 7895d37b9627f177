/*
 * Builds a speech bubble once, in the constructor, from the inside out: the text lines fix the
 * inner size, the corner picture's size is added on each side for the frame, and pictures and text
 * are then placed from those two sizes. Children are added back to front, so the text ends up on
 * top.
 */
#include "ui/newbie/DialogueBox.h"

#include <algorithm>
#include <cmath>

#include "engine/Image.h"
#include "engine/TextField.h"
#include "manager/R.h"
#include "ui/newbie/NewbieText.h"

namespace {
constexpr std::string_view kCorner = "角";
constexpr std::string_view kBlock = "块";
constexpr std::string_view kEdge = "边";
constexpr std::string_view kTail = "箭头";
constexpr float kTailX = 50;
constexpr float kTailReach = 36;
constexpr float kTextInset = 20;
constexpr float kPi = 3.14159265358979f;
}  // namespace

DialogueBox::DialogueBox(const std::string& text, int direction) : text(text), direction(direction) {
    name = "DialogueBox";
    std::vector<std::shared_ptr<engine::TextField>> fields;
    for (const auto& line : NewbieText::lines(text)) {
        // A line of length 12 gives 12 * 20 = 240 points. An empty line gives 0, so its field gets
        // the floor of 1 while innerWidth is not raised.
        const float w = static_cast<float>(NewbieText::length(line) * (kFontSize + 2));
        auto field = engine::TextField::create(std::max(w, 1.0f), kLineHeight, line, "Verdana", kFontSize, 0xFFFFFF);
        field->setHAlign(engine::HAlign::Left);
        innerWidth = std::max(innerWidth, w);
        fields.push_back(field);
    }
    innerHeight = kLineHeight * static_cast<float>(fields.size());
    const float iw = innerWidth, ih = innerHeight;

    const auto picture = [this](std::string_view texture) { return creatImage(texture, R::ATLAS_NEWBI, true); };
    // Only measured, never added. Without the picture both sizes are 0 and the frame shrinks to
    // the text block.
    auto probe = picture(kCorner);
    const float cw = probe ? probe->width() : 0, ch = probe ? probe->height() : 0;
    frameWidth_ = iw + 2 * cw;
    frameHeight_ = ih + 2 * ch;

    if (auto centre = picture(kBlock)) {
        // Reaches 5 points under the border on every side, so no gap shows between the centre and
        // the edges drawn over it.
        centre->setWidth(iw + 10);
        centre->setHeight(ih + 10);
        centre->setPosition(cw - 5, ch - 5);
        container->addChild(centre);
    }
    const auto edge = [&](float length) {
        auto e = picture(kEdge);
        if (e) e->setWidth(std::max(length, 0.0f));
        return e;
    };
    if (auto top = edge(iw)) {
        top->setPosition(cw, 0);
        container->addChild(top);
    }
    if (auto bottom = edge(iw)) {
        bottom->setScaleY(-bottom->scaleY());
        bottom->setPosition(cw, frameHeight_);
        container->addChild(bottom);
    }
    // The side edges are the edge picture turned a quarter each way, running down from the corners.
    if (auto left = edge(ih)) {
        const float eh = left->height();
        left->setRotation(-kPi / 2);
        // This turn makes the picture's length run upward from its origin, so it starts at the
        // lower end, ch + ih, and stops at ch.
        left->setPosition(cw / 2 - eh / 2, ch + ih);
        container->addChild(left);
    }
    if (auto right = edge(ih)) {
        const float eh = right->height();
        right->setRotation(kPi / 2);
        right->setPosition(iw + cw + eh, ch);
        container->addChild(right);
    }
    const float bottomY = frameHeight_;
    if (auto c = picture(kCorner)) {  // top left
        // Mirroring flips the picture about its own left side, so x = cw makes it cover 0 to cw.
        // The other mirrored corners are shifted the same way.
        c->setScaleX(-1);
        c->setPosition(cw, 0);
        container->addChild(c);
    }
    if (auto c = picture(kCorner)) {  // top right
        c->setPosition(iw + cw, 0);
        container->addChild(c);
    }
    if (auto c = picture(kCorner)) {  // bottom left
        c->setScaleX(-1);
        c->setScaleY(-1);
        c->setPosition(cw, bottomY);
        container->addChild(c);
    }
    if (auto c = picture(kCorner)) {  // bottom right
        c->setScaleY(-1);
        c->setPosition(iw + cw, bottomY);
        container->addChild(c);
    }
    if (auto tail = picture(kTail)) {
        const float th = tail->height();
        if (direction == Direction::BOTTOM) {
            tail->setScaleY(-1);
            // Flipped, the tail extends upward from its y: with th = 50 it is placed at 14 and its
            // tip lies at -36, outside the frame.
            tail->setPosition(kTailX, th - kTailReach);
        } else {
            tail->setPosition(kTailX, frameHeight_ - th + kTailReach);
        }
        container->addChild(tail);
    }
    int index = 0;
    for (const auto& field : fields) {
        field->setPosition(kTextInset, kTextInset + kLineHeight * static_cast<float>(index++));
        container->addChild(field);
        lines.push_back(field);
    }
}
