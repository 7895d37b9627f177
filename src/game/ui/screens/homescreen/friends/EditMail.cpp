/*
 * Lets the player write a mail to the receiver held in two statics, and posts it. onAddedToStage()
 * draws the page, shows the receiver's name and lays the text field inside the background; send()
 * then reads that field, checks the text and hands it to DataBridge. The field is registered in
 * fields_ and taken down by removeInput(), both when the container leaves the stage and on
 * destruction. MainData::isTimeDelayed is shared with other windows, so it is freed on entry and
 * held only while a mail is under way.
 */
#include "ui/screens/homescreen/friends/EditMail.h"

#include "connection/DataBridge.h"
#include "data/MainData.h"
#include "engine/Image.h"
#include "engine/Sprite.h"
#include "engine/TextArea.h"
#include "engine/TextField.h"
#include "manager/ForbiddenWord.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "utils/ResetRegistry.h"
#include "utils/StringUtil.h"

namespace {

// The bool exists so that the registration runs during static initialization. The statics outlive
// each window, hence the reset.
const bool kEditMailFresh = ResetRegistry::atFresh("EditMail", [] {
    EditMail::senderName.clear();
    EditMail::sendId = 0;
    EditMail::layoutInfo.reset();
});

// The receiver's name beside its label, and the field inside the background.
constexpr float kReceiverDx = 10, kReceiverWidth = 300, kReceiverHeight = 30;
constexpr float kFieldInset = 16;

std::shared_ptr<const LayoutModel> item(std::string_view name) { return PageLayout::item(R::PAGE_EDITMAIL, name); }

}  // namespace

EditMail::EditMail() {
    // The listener captures a bare this, so the destructor has to remove it.
    removedListener_ = container->addEventListener(engine::events::RemovedFromStage, [this](engine::Event& e) {
        // Removal events of other objects may arrive here too; only the container's own removal
        // takes the field down.
        if (e.target() == container.get()) removeInput();
    });
}

EditMail::~EditMail() {
    container->removeEventListener(removedListener_);
    removeInput();
}

void EditMail::onAddedToStage() {
    setY();
    // A latch left by the window before must not hold the send button.
    MainData::isTimeDelayed = false;
    layoutInfo = PageLayout::gamePageLayout(R::PAGE_EDITMAIL);
    drawUI(R::UI_BG_EDITMAIL_TITLE, item(R::UI_BG_EDITMAIL_TITLE));
    const auto ground = drawUI(R::UI_EMAIL_BG, item(R::UI_EMAIL_BG));
    const auto label = drawUI(R::UI_BG_MAIL_RECEIVER, item(R::UI_BG_MAIL_RECEIVER));
    // The handlers hold the window weakly, so a button cannot keep it alive and a late tap does
    // nothing.
    std::weak_ptr<GameObject> self = weak_from_this();
    if (auto sendButton = drawBtn(R::UI_BG_EDITMAIL_SEND, item(R::UI_BG_EDITMAIL_SEND)))
        sendButton->clickHandler = [self] {
            if (auto window = std::static_pointer_cast<EditMail>(self.lock())) window->send();
        };
    if (auto back = drawBtn(R::UI_GO_BACK_BTN, item(R::UI_GO_BACK_BTN)))
        back->clickHandler = [self] {
            if (auto window = std::static_pointer_cast<EditMail>(self.lock())) window->goHome();
        };

    // The name is centred on the label's height: a label 50 high at y 200 puts the 30 high text at
    // y 210.
    receiver_ = Misc::creatText(container, StringUtil::plainText(senderName), label->x() + label->width() + kReceiverDx,
                                label->y() + (label->height() - kReceiverHeight) / 2, R::FONT_SIZE_23, R::FONT_COLOR_WHITE,
                                kReceiverWidth, kReceiverHeight);
    if (receiver_) receiver_->setVAlign(engine::VAlign::Center);

    const engine::Rect box = ground->getBounds(nullptr);
    input_ = fields_.addArea("txtMail", container.get(), box.x + kFieldInset, box.y + kFieldInset,
                             box.width - 2 * kFieldInset, box.height - 2 * kFieldInset, R::FONT_SIZE_20, kMaxChars);
    input_->focus();
}

// Runs on leaving the stage and again from the destructor, so it must bear being repeated.
void EditMail::removeInput() {
    fields_.removeAll();
    input_.reset();
}

void EditMail::goHome() { MainData::setWStatus(MainData::wLastStatus); }

void EditMail::send() {
    if (MainData::isTimeDelayed) return;
    // Without a field the text counts as empty and ends in the dialog below.
    const std::string typed = input_ ? input_->text() : "";
    // Tabs and line breaks alone are as blank as spaces: such a mail would arrive empty.
    const std::string text = StringUtil::trimWhiteSpace(typed);
    if (text.empty()) return Misc::showConfirmationDialog(Misc::lang("email_content_not_null"));
    if (ForbiddenWord::containsWord(text))
        return Misc::showConfirmationDialog(StringUtil::replaceFirst(Misc::lang("forbidden_word"), "{txt}", text));
    // Taken only after both checks have passed, so a refused text leaves the button usable.
    MainData::isTimeDelayed = true;
    // The answer captures nothing of the window and works on statics alone, so it may come after
    // the window is gone.
    DataBridge::sendMail({{"content", typed}}, {{"receiver_id", sendId}}, [](const URLRequestOperation&) {
        MainData::isTimeDelayed = false;
        Misc::showHint(Misc::lang("emqil_send_success"));
        // Unless the player has gone back meanwhile.
        if (MainData::wStatus() == R::WINDOW_STATUS_EDITMAIL) MainData::setWStatus(MainData::wLastStatus);
    });
}
