/*
 * Builds one head box in layers and swaps its portrait and name on demand. The constructor makes
 * the fixed parts; setHead can then be called again whenever the box is reused for another friend.
 */
#include "ui/screens/homescreen/furnaces/SlitherHeadModel.h"

#include "manager/R.h"
#include "ui/Misc.h"

SlitherHeadModel::SlitherHeadModel() {
    box_ = Misc::getImage(R::UI_BG_PAGE_EMPTYHEAD, R::ATLAS_UI_2);
    box_->setTouchable(false);
    container->addChild(box_);
    // Two layers keep a portrait added later beneath the name plate.
    lower_ = engine::Sprite::create();
    upper_ = engine::Sprite::create();
    container->addChild(lower_);
    container->addChild(upper_);
    container->setTouchable(false);
}

void SlitherHeadModel::setHead(const std::shared_ptr<engine::Image>& portrait, const std::string& text) {
    if (portrait_) {
        portrait_->removeFromParent();
        portrait_.reset();
    }
    if (portrait) {
        portrait_ = portrait;
        portrait_->setTouchable(false);
        // Centred and standing on the floor: a 60 by 80 portrait goes to x 15, y 6.
        portrait_->setPosition((headWidth - portrait_->width()) / 2, headHeight - portrait_->height());
        lower_->addChild(portrait_);
    }
    // The plate and text are made on the first call; later calls only change the text.
    if (!nameText_) {
        auto plate = Misc::getImage(R::UI_HEAD_PIC, R::ATLAS_UI_1);
        plate->setTouchable(false);
        plate->setPosition(-1, 68);
        upper_->addChild(plate);
        nameText_ = Misc::creatText(upper_, text, 0, 60, 15, R::FONT_COLOR_GREEN, headWidth, 30, "center");
        return;
    }
    nameText_->setText(text);
}
