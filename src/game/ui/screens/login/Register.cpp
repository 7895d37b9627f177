/*
 * Lays out the registration form, checks what was typed and sends the request. The form is built
 * once the layer reaches the stage; the register button then runs the checks in a fixed order, and
 * the first one that fails shows its message and stops. A good answer stores the new account's id
 * and, once the player confirms, sets LoginManager::status, which is how this layer asks for the
 * next one. The text fields are native ones kept in fields_, so each way out of the layer has to
 * remove them.
 */
#include "ui/screens/login/Register.h"

#include "Game.h"
#include "connection/DataBridge.h"
#include "connection/URLRequestOperation.h"
#include "data/Config.h"
#include "engine/Application.h"
#include "engine/Md5.h"
#include "engine/Sprite.h"
#include "engine/Utf8.h"
#include "manager/ForbiddenWord.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/screens/login/Login.h"
#include "ui/screens/login/LoginManager.h"
#include "utils/LoginStatus.h"
#include "utils/StringUtil.h"

namespace {

constexpr float kBoxX = 65, kBoxY = 41;
constexpr float kTickX = 182, kTickY = 395;

// Plain ASCII ranges, independent of the locale; the bytes of a multi-byte UTF-8 character fail
// all three.
bool isAlnum(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

}  // namespace

Register::Register() { name = "Register"; }

Register::~Register() {
    if (addedListener_) container->removeEventListener(addedListener_);
}

std::shared_ptr<Register> Register::create() {
    auto layer = std::make_shared<Register>();
    std::weak_ptr<Register> weak = layer;
    layer->addedListener_ = layer->container->addEventListener(engine::events::AddedToStage, [weak](engine::Event&) {
        if (auto s = weak.lock()) s->onAdded();
    });
    // Leaving the stage takes the native fields along, whoever removed the layer. end and dispose
    // make the same call, so removeAll may run several times for one layer.
    layer->container->addEventListener(engine::events::RemovedFromStage, [weak](engine::Event&) {
        if (auto s = weak.lock()) s->fields_.removeAll();
    });
    return layer;
}

void Register::dispose() {
    fields_.removeAll();
    GameScreen::dispose();
}

bool Register::isEmail(std::string_view text) {
    const auto at = text.find('@');
    if (at == std::string_view::npos || at == 0) return false;
    for (char c : text.substr(0, at))
        if (!isAlnum(c) && c != '_' && c != '.' && c != '-') return false;
    // A second "@" lands in this part and is refused there, as neither a label nor the last part
    // may hold one.
    const std::string_view domain = text.substr(at + 1);
    // The last part stands after the last dot (it holds no dot), the labels before it.
    const auto dot = domain.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return false;
    const std::string_view last = domain.substr(dot + 1);
    if (last.size() < 2) return false;
    for (char c : last)
        if (!isAlnum(c)) return false;
    std::size_t labelLength = 0;
    // The slice keeps its final dot, so the last label is measured like the others. "a@b..com"
    // gives "b..": the first dot resets the length to 0 and the second finds it still 0, which
    // refuses the address.
    for (char c : domain.substr(0, dot + 1)) {
        if (c == '.') {
            if (labelLength == 0) return false;
            labelLength = 0;
        } else if (isAlnum(c) || c == '-') {
            ++labelLength;
        } else {
            return false;
        }
    }
    return true;
}

// Runs once, as it drops its own listener first. It can't be done in the constructor, because
// shared_from_this needs a shared pointer that already owns the layer.
void Register::onAdded() {
    container->removeEventListener(addedListener_);
    addedListener_ = 0;
    registerPageLayout = PageLayout::gamePageLayout(R::UI_PG_REGISTER_TITLE);
    auto item = [this](std::string_view n) { return registerPageLayout ? registerPageLayout->get(n) : nullptr; };
    Misc::drawLoginBg(container, kBoxX, kBoxY);

    std::shared_ptr<engine::Image> inputs[4];
    const char* inputItems[4] = {"bg_input", "bg_input1", "bg_input2", "bg_input3"};
    // All four boxes use the same picture; just their places differ, each read from its own layout
    // item.
    for (int i = 0; i < 4; ++i) inputs[i] = drawUI("bg_input", item(inputItems[i]));
    std::weak_ptr<Register> weak = std::static_pointer_cast<Register>(shared_from_this());
    drawBtn("bg_checkbox", item("bg_checkbox"))->clickHandler = [weak] {
        if (auto s = weak.lock()) s->toggleAgreement();
    };
    for (const char* label : {"tx_register", "tx_user", "tx_pass", "tx_confimpass", "tx_email"}) drawUI(label, item(label));
    drawBtn("tx_registerarg", item("tx_registerarg"))->clickHandler = [weak] {
        if (auto s = weak.lock()) s->openAgreement();
    };
    drawBtn("tx_gologin", item("tx_gologin"))->clickHandler = [weak] {
        if (auto s = weak.lock()) s->gotoLogin();
    };
    drawBtn("tx_btnregister", item("tx_btnregister"))->clickHandler = [weak] {
        if (auto s = weak.lock()) s->registerRequest();
    };

    // The fields one under the other from the first input box.
    const auto& first = inputs[0];
    // Only the first box is measured. With its top at 100 the fields start at 100, 172, 244 and
    // 316, so the layout's boxes must also stand kFieldStep apart for the fields to sit inside
    // them.
    const float x = first->x(), y = first->y(), w = first->width(), h = first->height();
    txtUserName = fields_.add("txtUserName", container.get(), x, y, w, h, 22, kMaxChars);
    txtPassWord = fields_.add("txtPassWord", container.get(), x, y + kFieldStep, w, h, 22, kMaxChars, true);
    txtConfirm = fields_.add("txtConfirm", container.get(), x, y + 2 * kFieldStep, w, h, 22, kMaxChars, true);
    txtEmail = fields_.add("txtEmail", container.get(), x, y + 3 * kFieldStep, w, h, 22, kMaxEmailChars);

    // The tick is a separate picture that starts hidden, matching agreement = false below;
    // toggleAgreement keeps the two in step from there.
    selectIcon = draw("mp_select", R::ATLAS_UI_2);
    if (selectIcon) {
        selectIcon->setPosition(kTickX, kTickY);
        selectIcon->setVisible(false);
    }
    agreement = false;
    txtPassWord->setText("");
}

void Register::toggleAgreement() {
    agreement = !agreement;
    if (selectIcon) selectIcon->setVisible(agreement);
}

void Register::openAgreement() {
    if (Game::game && Game::game->app) Game::game->app->openURL(Config::licenseURL);
}

// The status is only a request: the sign-in screen sees the new value in its next update and
// builds the form then.
void Register::gotoLogin() {
    end();
    LoginManager::status = LoginStatus::LOGIN;
}

// Locks the fields while the message is up and unlocks them when the dialog calls back. The layer
// may be gone by then, hence the weak pointer.
void Register::refuse(const std::string& message) {
    fields_.setEditable(false);
    std::weak_ptr<Register> weak = std::static_pointer_cast<Register>(shared_from_this());
    Misc::showConfirmationDialog(message, [weak] {
        if (auto s = weak.lock()) s->fields_.setEditable(true);
    });
}

// Nothing is sent until every check has passed. Both password fields are emptied when the name is
// missing or the passwords are missing or differ; the other refusals leave them as typed, so the
// player can correct just the entry at fault.
void Register::registerRequest() {
    // The fields exist only after onAdded.
    if (!txtUserName) return;
    if (!agreement) {
        refuse(Misc::lang("read_agreement"));
        return;
    }
    txtName = Login::trimWhite(txtUserName->text());
    txtPass = Login::trimWhite(txtPassWord->text());
    confirm = Login::trimWhite(txtConfirm->text());
    email = Login::trimWhite(txtEmail->text());
    auto clearPasswords = [this] {
        txtPassWord->setText("");
        txtConfirm->setText("");
    };
    if (txtName.empty()) {
        clearPasswords();
        refuse(Misc::lang("name_empty"));
        return;
    }
    if (ForbiddenWord::containsWord(txtName)) {
        refuse(StringUtil::replaceFirst(Misc::lang("forbidden_word"), "{txt}", txtName));
        return;
    }
    // Measured in units, not characters: seven characters above U+00FF make 14 and pass, eight
    // make 16 and are refused, while a single one makes 2 and is too short.
    if (const int units = StringUtil::strlen(txtName); units < kMinName || units > kMaxName) {
        refuse(Misc::lang("name_limit"));
        return;
    }
    // Stands before the empty test, so one filled and one empty field count as different. The
    // empty test below is reached only with both empty.
    if (txtPass != confirm) {
        clearPasswords();
        refuse(Misc::lang("pass_different"));
        return;
    }
    if (txtPass.empty()) {
        clearPasswords();
        refuse(Misc::lang("pass_empty"));
        return;
    }
    // Counts characters, not bytes: three two-byte letters take 6 bytes but are refused as 3
    // characters.
    if (engine::utf8Length(txtPass) < static_cast<std::size_t>(kMinPassword)) {
        refuse(Misc::lang("limit_lenth"));
        return;
    }
    if (email.empty()) {
        txtEmail->setText("");
        refuse(Misc::lang("email_empty"));
        return;
    }
    if (!isEmail(email)) {
        txtEmail->setText("");
        refuse(Misc::lang("email_error"));
        return;
    }
    std::weak_ptr<Register> weak = std::static_pointer_cast<Register>(shared_from_this());
    // The digest is taken of the trimmed password, so white space typed at either end does not
    // become part of it.
    DataBridge::register_(engine::Json{{"name", txtName}, {"pwd", engine::md5Hex(txtPass)}, {"email", email}},
                          [weak](const URLRequestOperation& op) {
                              if (auto s = weak.lock()) s->registerCall(op);
                          });
}

// The id is stored before the dialog opens, so it is in place when the status moves on. Without an
// id the layer stays as it is and the status does not change.
void Register::registerCall(const URLRequestOperation& op) {
    // Without the new account's id the server line would sign in nobody.
    const std::string id = engine::jstr(op.data(), "id");
    if (id.empty()) return op.refuse("id");
    Config::PartnerUserID = id;
    // Not unlocked again: the only step left is the confirmation, which ends the layer.
    fields_.setEditable(false);
    if (txtEmail) txtEmail->hide();
    std::weak_ptr<Register> weak = std::static_pointer_cast<Register>(shared_from_this());
    // Nothing is remembered: the player signs in by name and password next time.
    Misc::showConfirmationDialog(Misc::lang("register_complete"), [weak] {
        if (auto s = weak.lock()) {
            s->end();
            LoginManager::status = LoginStatus::SERVICE_LIST;
        }
    });
}

// Removes the native fields at once instead of waiting for the layer to be taken down after die.
void Register::end() {
    die = true;
    fields_.removeAll();
}
