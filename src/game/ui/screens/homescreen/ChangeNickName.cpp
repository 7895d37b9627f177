/*
 * Lets the player pay to change the nickname. A tap on the change button takes the shared latch
 * isTimeDelayed, checks the typed name, asks for confirmation and sends the request; the latch is
 * released where a path ends, in a refusal, a closed dialog or the reply. The input field lies
 * above everything drawn, so it is hidden before a hint or dialog appears and shown again by the
 * callback from revealInput(). Those callbacks hold the window weakly, because dialogs and
 * requests can outlast it.
 */
#include "ui/screens/homescreen/ChangeNickName.h"

#include "connection/DataBridge.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "dataclass/ChallengeMyModel.h"
#include "dataclass/ShopBuyModel.h"
#include "engine/Image.h"
#include "engine/Sprite.h"
#include "engine/TextField.h"
#include "engine/TextInput.h"
#include "engine/Utf8.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/ShowUserInfo.h"
#include "utils/ResetRegistry.h"
#include "utils/StringUtil.h"

namespace {

const bool kChangeNickNameFresh = ResetRegistry::atFresh("ChangeNickName", [] { ChangeNickName::layoutInfo.reset(); });

constexpr std::string_view kPriceCode = "change_race";
// The field's ground; the field lies on it.
constexpr std::string_view kInputGround = "bg_input";
constexpr std::string_view kBarCap = "bg_blacklong";
constexpr std::string_view kBarMiddle = "bg_blacklong2";
constexpr float kBarWidth = 300;
// Both limits are in the units of nameLength(), where a Chinese character counts 2, so 4 to 14
// means 2 to 7 of them.
constexpr int kMinLength = 4;
constexpr int kMaxLength = 14;
// The hint about forbidden characters stays longer than the usual 1000 ms.
constexpr int kCharacterHintMs = 2300;
// Its own text is the message: a language text under this key would take its place.
constexpr std::string_view kLengthKey = "必须是2-7个汉字或4-14个字母/符号";

std::shared_ptr<const LayoutModel> item(std::string_view name) {
    return PageLayout::item(R::PAGE_CHANGENICKNAME, name);
}

// Only ASCII blanks count. A full-width space is not trimmed and is later refused by allowed().
bool isWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string trimWhiteSpace(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && isWhiteSpace(text[begin])) ++begin;
    while (end > begin && isWhiteSpace(text[end - 1])) --end;
    return std::string(text.substr(begin, end - begin));
}

// Takes a decoded code point, not a byte: ASCII letters, digits, the underscore and the Chinese
// characters from U+4E00 to U+9FA5, both ends included.
bool allowed(std::uint32_t cp) {
    return (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') || (cp >= '0' && cp <= '9') || cp == '_' ||
           (cp >= 0x4E00 && cp <= 0x9FA5);
}

void hint(std::string_view key, int y, int ms = 1000, Misc::Callback onDone = {}) {
    Misc::showHint(Misc::lang(key), nullptr, std::move(onDone), 0, y, ms);
}

void releaseLatch() { MainData::isTimeDelayed = false; }

}  // namespace

ChangeNickName::ChangeNickName() {
    removedListener_ = container->addEventListener(engine::events::RemovedFromStage, [this](engine::Event& e) {
        // Only the removal of the container itself takes the field down; the same event coming
        // from another object is passed over.
        if (e.target() == container.get()) removeInput();
    });
}

ChangeNickName::~ChangeNickName() {
    // The listener captures a raw this, so it must go before the window does, as the container may
    // be held elsewhere.
    container->removeEventListener(removedListener_);
    removeInput();
}

int ChangeNickName::nameLength(std::string_view name) {
    int length = 0;
    // decodeUtf8 moves i forward itself, hence the loop without a step. A code point above 0xFF
    // counts 2: "ab" followed by two Chinese characters gives 6.
    for (std::size_t i = 0; i < name.size();) length += engine::decodeUtf8(name, i) > 0xFF ? 2 : 1;
    return length;
}

// The tests run in order and the first that fails sets the refusal. Lack of money is reported
// apart from the refusals, since it leads to a dialog and not a hint. The trimmed name is returned
// in every case.
ChangeNickName::NameCheck ChangeNickName::checkName(std::string_view typed, std::string_view currentName, int money,
                                                    int price) {
    NameCheck check;
    check.name = trimWhiteSpace(typed);
    const std::string& name = check.name;
    if (name.empty()) {
        check.refusal = "nickname_not_enough";
        // Text made only of blanks is empty after trimming, so the caller clears it from the
        // field.
        check.emptiesInput = true;
        return check;
    }
    // Trimming took the outer spaces, so one found here stands inside the name, as in "ab cd".
    if (name.find(' ') != std::string::npos) {
        check.refusal = "name_is_not_have_space";
        return check;
    }
    // One Chinese character counts 2 and is too short, two count 4 and pass, eight count 16 and
    // are too long.
    const int length = nameLength(name);
    if (length < kMinLength || length > kMaxLength) {
        check.refusal = std::string(kLengthKey);
        return check;
    }
    for (std::size_t i = 0; i < name.size();) {
        if (!allowed(engine::decodeUtf8(name, i))) {
            check.refusal = "input_limit";
            check.hintMs = kCharacterHintMs;
            return check;
        }
    }
    // Compared after trimming, so adding blanks around the present name does not make it a new
    // one.
    if (name == currentName) {
        check.refusal = "nick_name_not_change";
        return check;
    }
    // Having exactly the price is enough.
    check.tooPoor = money < price;
    return check;
}

void ChangeNickName::onAddedToStage() {
    setY();
    // A latch left held by an earlier window would make onChange() ignore every tap.
    releaseLatch();
    layoutInfo = PageLayout::gamePageLayout(R::PAGE_CHANGENICKNAME);
    drawUI(R::UI_NICKNAME, item(R::UI_NICKNAME));
    // A label drawn as a button that does nothing.
    drawBtn(R::UI_NEW_NICKNAME, item(R::UI_NEW_NICKNAME));

    // Kept because its bounds place the input field further down.
    const auto ground = drawUI(kInputGround, item(kInputGround));

    offer_ = Misc::getMoney(kPriceCode);
    // The price line lies on a dark bar that reaches a little past it on both sides.
    if (const auto at = item(R::CONSUME_MONEY)) {
        const auto cap = Misc::getImage(kBarCap, R::ATLAS_UI_1);
        // This image only supplies its height for centring the bar; the visible one is drawn after
        // the bar, so that it lies on top.
        const auto probe = Misc::getImage(R::CONSUME_MONEY, at->assets);
        // The bar begins a cap's width and 21 further left of the icon. Half the height difference
        // centres it: an icon 40 high and a cap 30 high put it 5 lower.
        Misc::draw_fragment(kBarCap, kBarMiddle, R::ATLAS_UI_1, container,
                            static_cast<float>(at->x) - 21 - cap->width(),
                            static_cast<float>(at->y) + (probe->height() - cap->height()) / 2, kBarWidth);
    }
    const auto consume = drawUI(R::CONSUME_MONEY, item(R::CONSUME_MONEY));
    // Without an offer the price stays blank, and onChange() then does nothing.
    priceText_ = Misc::creatText(container, offer_ ? std::to_string(offer_->money) : "",
                                 consume->x() + consume->width() + 10, consume->y(), R::FONT_SIZE_30 - 6,
                                 R::FONT_COLOR_YELLOW, 140, consume->height());
    if (priceText_) priceText_->setVAlign(engine::VAlign::Center);

    auto back = drawBtn(R::UI_BUTTION_BACK, item(R::UI_BUTTION_BACK));
    if (back) back->clickHandler = [] {
        if (MainData::wStatus() != R::WINDOW_STATUS_SHOP) MainData::setWStatus(R::WINDOW_STATUS_SHOP);
    };
    // The button belongs to the window, so its handler holds the window weakly to avoid a circle
    // of owners.
    std::weak_ptr<GameObject> self = weak_from_this();
    auto change = drawBtn(R::UI_CHANGE_NICKNAME, item(R::UI_CHANGE_NICKNAME));
    if (change) change->clickHandler = [self] {
        if (auto window = std::static_pointer_cast<ChangeNickName>(self.lock())) window->onChange();
    };

    // The field replaces any other the home screen held.
    const engine::Rect box = ground->getBounds(nullptr);
    input_ = fields_.add("txtNickName", container.get(), box.x, box.y, box.width, box.height, R::FONT_SIZE_20 + 2,
                         kMaxChars);
    input_->setBordered(true);
    // Shared with the home screen; removeInput() takes it back.
    HomeScreen::textInput = input_;
}

// Runs when the container leaves the stage and again from the destructor; the second time it finds
// nothing to remove.
void ChangeNickName::removeInput() {
    fields_.removeAll();
    // The shared slot is cleared only if it still holds this window's field, so one put there by a
    // newer window stays.
    if (input_ && HomeScreen::textInput == input_) HomeScreen::textInput.reset();
    input_.reset();
}

Misc::Callback ChangeNickName::revealInput() {
    std::weak_ptr<GameObject> self = weak_from_this();
    return [self] {
        auto window = std::static_pointer_cast<ChangeNickName>(self.lock());
        // If the window or its field has gone meanwhile, the callback does nothing.
        if (window && window->input_) window->input_->show();
    };
}

void ChangeNickName::hideInput() {
    // The field lies above everything drawn, the dialogs and hints too.
    if (input_) input_->hide();
}

void ChangeNickName::onChange() {
    // Without the offer there is no price to ask.
    if (!offer_) return;
    if (MainData::isTimeDelayed) return;
    // Taken before the check, so a second tap during a dialog or the request is ignored.
    MainData::isTimeDelayed = true;
    // The price is fixed here and passed along, so the player is charged the amount shown in the
    // question.
    const int price = offer_->money;
    const NameCheck check =
        checkName(input_ ? input_->text() : "", UserData::userInfo.name, UserData::userInfo.money(), price);
    if (!check.refusal.empty()) {
        if (check.emptiesInput && input_) input_->setText("");
        hideInput();
        // The field returns when the hint ends, but the latch is released right away.
        hint(check.refusal, kHintY, check.hintMs, revealInput());
        releaseLatch();
        return;
    }
    if (check.tooPoor) {
        hideInput();
        // The shop opens with the latch free.
        Misc::showPayMoneyDialog(
            Misc::lang("not_enough_money"),
            [reveal = revealInput()] {
                releaseLatch();
                reveal();
                if (MainData::wStatus() != R::WINDOW_STATUS_SHOP) Misc::redirect(R::WINDOW_STATUS_SHOP);
            },
            [reveal = revealInput()] {
                releaseLatch();
                reveal();
            });
        return;
    }
    // The latch stays held; confirm() and send() take over releasing it.
    confirm(check.name, price);
}

void ChangeNickName::confirm(const std::string& name, int price) {
    // The first text has its {money} mark replaced by the price, and the question follows on a new
    // line.
    const std::string message =
        StringUtil::replaceFirst(Misc::lang("change_race_needmoney"), "{money}", std::to_string(price)) + "\n" +
        Misc::lang("is_change_nickname");
    std::weak_ptr<GameObject> self = weak_from_this();
    const auto reveal = revealInput();
    hideInput();
    Misc::showSelectWindows(
        message,
        [self, name, price, reveal] {
            // The money is checked again at the moment of agreeing, since it may have changed
            // while the question was open.
            if (UserData::userInfo.money() < price) {
                // The recharge window opens with the latch free.
                Misc::showPayMoneyDialog(
                    Misc::lang("not_enough_money"),
                    [reveal] {
                        releaseLatch();
                        reveal();
                        Misc::goRecharge();
                    },
                    [reveal] {
                        releaseLatch();
                        reveal();
                    });
                return;
            }
            reveal();
            auto window = std::static_pointer_cast<ChangeNickName>(self.lock());
            // With the window gone nothing is sent, and the latch must still be released.
            if (!window) return releaseLatch();
            window->send(name, price);
        },
        [reveal] {
            releaseLatch();
            reveal();
        });
}

void ChangeNickName::send(const std::string& name, int price) {
    newName_ = name;
    std::weak_ptr<GameObject> self = weak_from_this();
    // The server has renamed the player: the client follows even when the window has gone meanwhile.
    DataBridge::changeName({{"name", name}}, [self, name, price](const URLRequestOperation&) {
        UserInfo& info = UserData::userInfo;
        // The client takes off the price itself, using the amount confirmed and not a newly read
        // offer.
        info.setMoney(info.money() - price);
        info.name = name;
        // Called after the name is stored, so the display can pick up the new one.
        ShowUserInfo::changeUserName();
        // The player's own arenas carry the name in their titles, so titles already loaded are
        // rebuilt.
        if (UserData::myChallengeData)
            for (const auto& arena : *UserData::myChallengeData)
                if (arena) arena->title = Misc::getTitleName(name, arena->level_type);
        // Stays empty when the window has gone; the success hint is shown all the same, with no
        // field to bring back.
        Misc::Callback reveal;
        if (auto window = std::static_pointer_cast<ChangeNickName>(self.lock())) {
            if (window->input_) window->input_->setText("");
            window->newName_.clear();
            window->hideInput();
            reveal = window->revealInput();
        }
        hint("change_nickname_success", kSuccessHintY, 1000, std::move(reveal));
        // Ends the hold begun in onChange(), whether or not the window still exists.
        releaseLatch();
    });
}
