#pragma once
#include <memory>
#include <string>

#include "engine/Event.h"
#include "manager/PageLayout.h"
#include "ui/NativeFields.h"
#include "ui/screens/homescreen/BaseWindow.h"

namespace engine {
class TextArea;
class TextField;
}  // namespace engine

// The compose window (state 12): a short text to one other player. The opener names the receiver in
// senderName and sendId and then switches to state 12; send and back both return to the window the
// player came from (MainData::wLastStatus). The text is typed into a multi-line field over the stage
// that takes at most kMaxChars characters; it is checked trimmed (not empty, no forbidden word) and
// sent as typed. While a send is under way (the re-entry latch, freed by its answer or by the failure
// dialog of the request layer) further taps on send are ignored.
class EditMail : public BaseWindow {
public:
    EditMail();
    ~EditMail() override;

    static constexpr int kMaxChars = 100;

    // The receiver's player name, shown as addressee, and account id, sent as "receiver_id". Kept
    // until an opener sets them again.
    static inline std::string senderName;
    static inline int sendId = 0;
    // The items of page "pg_editEmail".
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;

    // Back to the window compose was opened from; nothing is sent.
    void goHome();
    // The send button.
    void send();

    // The field over the stage; null while the window is not on the stage.
    const std::shared_ptr<engine::TextArea>& input() const { return input_; }

protected:
    void onAddedToStage() override;

private:
    void removeInput();

    std::shared_ptr<engine::TextArea> input_;
    std::shared_ptr<engine::TextField> receiver_;
    NativeFields fields_;
    engine::ListenerId removedListener_ = 0;
};
