/*
 * Signs the player in, either from the form or automatically with the remembered account. On the
 * first layer of a run, onAdded() asks for the server's versions; getVersionsCall() raises the
 * flags of outdated tables and offers an update or goes on to checkUser(), which sends the stored
 * login or lays out the form. Both ways of signing in meet in sendLogin() and loginCall().
 * update() watches each frame for version and automatic login requests that ended without leading
 * anywhere. localInfo carries the name and password digest throughout.
 */
#include "ui/screens/login/Login.h"

#include "Game.h"
#include "connection/DataBridge.h"
#include "connection/URLRequestOperation.h"
#include "data/Config.h"
#include "data/MainData.h"
#include "data/SystemData.h"
#include "dataclass/VersionsModel.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Md5.h"
#include "engine/Sprite.h"
#include "manager/DataAssets.h"
#include "manager/ForbiddenWord.h"
#include "manager/PageLayout.h"
#include "manager/R.h"
#include "manager/UserConfigManager.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/button/StoneButton.h"
#include "ui/screens/login/LoginManager.h"
#include "utils/LoginStatus.h"
#include "utils/StringUtil.h"

namespace {

constexpr float kBoxX = 65, kBoxY = 41;
// The ticks of the remember box and of the automatic sign-in box, 150 points to its right.
constexpr float kKeepTickX = 172, kKeepTickY = 300, kAiOffset = 150;

// The automatic sign-in switch counts as on only when it reads as the number 1.
bool switchOn(const std::optional<UserConfigManager::AILoginInfo>& info) {
    return info && engine::asNum(engine::Json(info->aiLogin)) == 1;
}

float itemX(const std::shared_ptr<const LayoutModel>& item) { return item ? static_cast<float>(item->x) : 0; }
float itemY(const std::shared_ptr<const LayoutModel>& item) { return item ? static_cast<float>(item->y) : 0; }

}  // namespace

Login::Login() { name = "login"; }

// The id is still set only if the layer never reached the stage; onAdded() removes the listener
// and zeroes it.
Login::~Login() {
    if (addedListener_) container->removeEventListener(addedListener_);
}

std::shared_ptr<Login> Login::create() {
    auto layer = std::make_shared<Login>();
    // The layer owns the container and the container its listeners, so a strong capture would keep
    // the layer alive for good.
    std::weak_ptr<Login> weak = layer;
    layer->addedListener_ = layer->container->addEventListener(engine::events::AddedToStage, [weak](engine::Event&) {
        if (auto s = weak.lock()) s->onAdded();
    });
    // However the layer goes, its fields go with it.
    layer->container->addEventListener(engine::events::RemovedFromStage, [weak](engine::Event&) {
        if (auto s = weak.lock()) s->fields_.removeAll();
    });
    return layer;
}

void Login::dispose() {
    fields_.removeAll();
    GameScreen::dispose();
}

// ---- versions

bool Login::versionLess(std::string_view a, std::string_view b) {
    // Text order by UTF-16 unit, not numeric order: "1.2.0" is less than "1.2.1", and equal
    // versions are not less.
    return StringUtil::toUtf16(a) < StringUtil::toUtf16(b);
}

void Login::raiseTableFlags(const VersionsModel& local, const VersionsModel& server) {
    // The member pointer lets one loop read the same field from both models. Local "3" against
    // server "4" raises the flag; an equal or newer local version leaves it as it was.
    struct Row {
        std::string VersionsModel::*field;
        bool* flag;
    };
    const Row rows[] = {
        {&VersionsModel::hero, &SystemData::sysHeros},
        {&VersionsModel::monster, &SystemData::sysMonsters},
        {&VersionsModel::equip, &SystemData::sysEquips},
        {&VersionsModel::vit, &SystemData::sysVit},
        {&VersionsModel::scene, &SystemData::sysScene},
        {&VersionsModel::mission, &SystemData::sysMissions},
        {&VersionsModel::mission_activity, &SystemData::sysMissionActivity},
        {&VersionsModel::hero_level, &SystemData::sysHeroLevel},
        {&VersionsModel::hero_lvel_up, &SystemData::sysHeroLevelUp},
        {&VersionsModel::player_level, &SystemData::sysPalyerLevel},
        {&VersionsModel::scene_activity, &SystemData::sysSceneActivity},
        {&VersionsModel::hero_material, &SystemData::sysHeroMaterial},
        {&VersionsModel::map, &SystemData::sysMap},
    };
    // Flags are only ever raised during a run.
    for (const Row& r : rows)
        if (versionLess(local.*r.field, server.*r.field)) *r.flag = true;
}

// Strips only these six ASCII characters, so other Unicode spaces stay. Text made up of them alone
// becomes empty, which checkLoginInfo() relies on.
std::string Login::trimWhite(std::string_view text) {
    auto white = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && white(text.front())) text.remove_prefix(1);
    while (!text.empty() && white(text.back())) text.remove_suffix(1);
    return std::string(text);
}

// ---- start

void Login::onAdded() {
    container->removeEventListener(addedListener_);
    addedListener_ = 0;
    isKeepPwd = false;
    // The baseline for an untouched password field: each change adds one, and checkLoginInfo()
    // takes a value above 1 to mean that the field was edited.
    pwdChangeNum = 1;
    Misc::addInfoDialog(Misc::lang("load_ver"));
    localInfo = {};
    if (const auto remembered = UserConfigManager::getLogin(); remembered && !remembered->userName.empty())
        localInfo = {remembered->userName, remembered->pwd};

    if (!MainData::isReLogin) {
        std::weak_ptr<Login> weak = std::static_pointer_cast<Login>(shared_from_this());
        // The request's callback holds the only lasting reference to this token. Once the request
        // is dropped, the weak versionAnswer_ expires, and update() can tell a failed request from
        // one still running.
        auto alive = std::make_shared<bool>(true);
        versionAnswer_ = alive;
        // Set before the request is made, so that an answer, however early, clears it and is not
        // overwritten.
        versionPending_ = true;
        DataBridge::getVertionInfo([weak, alive](const URLRequestOperation& op) {
            if (auto s = weak.lock()) s->getVersionsCall(op);
        });
        return;
    }
    // A later sign-in layer of this run: no version check and no automatic sign-in.
    if (switchOn(UserConfigManager::getAILogin())) UserConfigManager::writeAILogin(0);
    layout();
}

void Login::getVersionsCall(const URLRequestOperation& op) {
    // Cleared first, since the token also expires after a good answer and update() would otherwise
    // run the account step a second time.
    versionPending_ = false;
    const auto local = Misc::analyseVersions(DataAssets::xml(Vertion));
    SystemData::version = local;

    const engine::XmlDocument* answer = op.xml();
    if (!answer || !answer->ok()) {
        // Not a version document: nothing to compare, and the player is not kept from signing in.
        engine::log(engine::LogLevel::Warn, "the version answer is not a version document");
        checkUser();
        return;
    }
    const auto server = Misc::analyseVersions(*answer);
    // Runs before the client check, so the flags are raised even when the player puts the update
    // off.
    raiseTableFlags(*local, *server);
    if (!versionLess(local->client, server->client)) {
        checkUser();
        return;
    }
    fields_.setVisible(false);
    std::string message = Misc::lang(server->updata == 1 ? "warning_versions_low" : "warning_has_new_versions");
    // "{a}" becomes the installed version and "{b}" the server's.
    message = StringUtil::replaceFirst(StringUtil::replaceFirst(message, "{a}", local->client), "{b}", server->client);
    std::weak_ptr<Login> weak = std::static_pointer_cast<Login>(shared_from_this());
    auto update = [weak] {
        if (auto s = weak.lock()) s->updateGame();
    };
    // A forced update offers no way past it. With server version 1.3 and minimum 1.1, a client at
    // 1.0 can only update, while one at 1.2 may also continue to checkUser().
    if (server->updata == 1 || versionLess(local->client, server->min)) {
        Misc::showConfirmationDialog(message, update);
    } else {
        Misc::showSelectWindows(message, update,
                                [weak] {
                                    if (auto s = weak.lock()) s->checkUser();
                                },
                                std::make_shared<BtnUpdata>(), std::make_shared<BtnNextUpdata>());
    }
}

// The exit state is set whether or not there was an application to open the address with.
void Login::updateGame() {
    if (Game::game && Game::game->app) Game::game->app->openURL(Config::updateURL);
    MainData::gStatus = R::STATE_EXIT;
}

void Login::checkUser() {
    // From here on, a new login layer in the same run takes the short path in onAdded(), without
    // the version request.
    MainData::isReLogin = true;
    isAILogin = switchOn(UserConfigManager::getAILogin());
    // The switch alone is not enough: a remembered name and digest are both needed, otherwise the
    // form is shown.
    if (isAILogin && !localInfo.userName.empty() && !localInfo.pwd.empty()) {
        // Automatic sign-in: the "load_ver" notice stays until the server line takes it away.
        isKeepPwd = true;
        sendLogin(true);
        return;
    }
    layout();
}

int Login::update() {
    if (loginLost) {
        loginLost = false;
        if (!initLayout) layout();
    }
    // An automatic sign-in whose answer came and went without a success was refused: the player gets
    // the form rather than a bare background. After a network failure the notice's OK builds the
    // screen anew instead, so no form is laid out under it, now or a frame later.
    if (autoPending_ && autoLogin_.expired()) {
        autoPending_ = false;
        // signedIn_ is tested because a successful answer lets the token expire too and does not
        // clear autoPending_. initLayout prevents a second form over the first.
        if (!MainData::netError && !signedIn_ && !initLayout && !die) layout();
    }
    // A failed version answer goes on to the account step, as one that is no version document does;
    // after a network failure the notice's OK builds the screen anew instead.
    if (versionPending_ && versionAnswer_.expired()) {
        versionPending_ = false;
        if (!MainData::netError && !die) checkUser();
    }
    return GameScreen::update();
}

// ---- the form

void Login::layout() {
    // Set at the start so that update() does not lay the form out again.
    initLayout = true;
    Misc::removeInfoDialog();
    const auto page = PageLayout::gamePageLayout(R::UI_PG_LOGIN);
    auto item = [&page](std::string_view n) { return page ? page->get(n) : nullptr; };
    Misc::drawLoginBg(container, kBoxX, kBoxY);

    std::weak_ptr<Login> weak = std::static_pointer_cast<Login>(shared_from_this());
    const auto keepBox = item("bg_checkbox");
    drawBtn("bg_checkbox", keepBox)->clickHandler = [weak] {
        if (auto s = weak.lock()) s->toggleKeepPwd();
    };
    drawUI("tx_ailogin", item("tx_ailogin"));
    const auto nameBg = drawUI("bg_input", item("bg_input"));
    const auto pwdBg = drawUI("bg_input", item("bg_input1"));
    drawUI("tx_login", item("tx_login"));
    drawUI("tx_user", item("tx_user"));
    drawUI("tx_pass", item("tx_pass"));
    drawUI("tx_rememberpass", item("tx_rememberpass"));
    drawBtn("tx_nouser", item("tx_nouser"))->clickHandler = [weak] {
        if (auto s = weak.lock()) s->gotoRegister();
    };
    drawBtn("tx_btnlogin", item("tx_btnlogin"))->clickHandler = [weak] {
        if (auto s = weak.lock()) s->checkLoginInfo();
    };

    // The automatic sign-in box: a second check box beside the first.
    auto aiBox = std::make_shared<UIButton>();
    aiBox->name = "selectAi";
    if (auto box = aiBox->draw("bg_checkbox", R::ATLAS_UI_2, true)) {
        box->setName("selectAi");
        box->setPosition(itemX(keepBox) + kAiOffset, itemY(keepBox) - static_cast<float>(my));
        aiBox->bgImage = box;
    }
    aiBox->clickHandler = [weak] {
        if (auto s = weak.lock()) s->toggleAILogin();
    };
    addChild(aiBox);

    keepTick_ = draw("mp_select", R::ATLAS_UI_2);
    if (keepTick_) {
        keepTick_->setPosition(kKeepTickX, kKeepTickY);
        keepTick_->setVisible(false);
    }
    aiTick_ = draw("mp_select", R::ATLAS_UI_2);
    if (aiTick_) {
        aiTick_->setPosition(kKeepTickX + kAiOffset, kKeepTickY);
        aiTick_->setVisible(false);
    }

    // The input fields take their place and size from the background pictures, which therefore
    // have to be drawn first.
    txtUserName = fields_.add("txtUserName", container.get(), nameBg->x(), nameBg->y(), nameBg->width(),
                              nameBg->height(), 22, kMaxChars);
    txtPassWord = fields_.add("txtPassWord", container.get(), pwdBg->x(), pwdBg->y(), pwdBg->width(),
                              pwdBg->height(), 22, kMaxChars, true);
    txtPassWord->onChange.connect([weak] {
        if (auto s = weak.lock()) ++s->pwdChangeNum;
    });

    // Only a digest is remembered, so the real password cannot be put back into the field. A
    // placeholder fills it while localInfo.pwd keeps the digest.
    if (!localInfo.userName.empty()) {
        txtUserName->setText(localInfo.userName);
        txtPassWord->setText(std::string(kPlaceholder));
        toggleKeepPwd();
    } else {
        txtUserName->focus();
    }
}

void Login::toggleKeepPwd() {
    isKeepPwd = !isKeepPwd;
    if (keepTick_) keepTick_->setVisible(isKeepPwd);
}

void Login::toggleAILogin() {
    isAILogin = !isAILogin;
    if (aiTick_) {
        aiTick_->setVisible(isAILogin);
        // The last child is drawn on top, so the tick is not hidden by the box added before it.
        container->setChildIndex(aiTick_.get(), container->numChildren() - 1);
    }
    // Stored at once, unlike the remember choice, which takes effect only after a successful
    // sign-in.
    UserConfigManager::writeAILogin(isAILogin ? 1 : 0);
}

void Login::gotoRegister() {
    end();
    LoginManager::status = LoginStatus::REGISTER;
}

void Login::refuse(const std::string& message) {
    // The fields stay locked under the notice until the player confirms it.
    fields_.setEditable(false);
    std::weak_ptr<Login> weak = std::static_pointer_cast<Login>(shared_from_this());
    Misc::showConfirmationDialog(message, [weak] {
        if (auto s = weak.lock()) s->fields_.setEditable(true);
    });
}

// Checks the name, then forbidden words, then the password, and stops at the first failure.
// localInfo is replaced only after all of them pass, so a refused attempt keeps the remembered
// digest for the next one.
void Login::checkLoginInfo() {
    if (!txtUserName || !txtPassWord) return;
    const std::string userName = trimWhite(txtUserName->text());
    if (userName.empty()) {
        txtPassWord->setText("");
        refuse(Misc::lang("name_empty"));
        return;
    }
    if (ForbiddenWord::containsWord(userName)) {
        txtUserName->setText("");
        refuse(StringUtil::replaceFirst(Misc::lang("forbidden_word"), "{txt}", userName));
        return;
    }
    // Starts from the remembered digest, which is sent unchanged while pwdChangeNum is still 1;
    // after three edits it is 4, and the typed text is digested instead.
    std::string digest = localInfo.pwd;
    // Only what the player typed is a password; the placeholder of a remembered one is never sent.
    if (pwdChangeNum > 1) {
        const std::string password = trimWhite(txtPassWord->text());
        if (password.empty()) {
            txtPassWord->setText("");
            refuse(Misc::lang("pass_empty"));
            return;
        }
        digest = engine::md5Hex(password);
    }
    localInfo = {userName, digest};
    sendLogin(false);
}

void Login::sendLogin(bool automatic) {
    auto alive = std::make_shared<bool>(true);
    // Only an automatic attempt is tracked, because it has no form to fall back on; a manual one
    // leaves its form standing.
    if (automatic) {
        autoLogin_ = alive;
        autoPending_ = true;
    }
    std::weak_ptr<Login> weak = std::static_pointer_cast<Login>(shared_from_this());
    DataBridge::loginPass(engine::Json{{"name", localInfo.userName}, {"pwd", localInfo.pwd}},
                          [weak, alive](const URLRequestOperation& op) {
                              if (auto s = weak.lock()) s->loginCall(op);
                          });
}

void Login::loginCall(const URLRequestOperation& op) {
    // Without the account's id the server line would sign in nobody.
    const std::string id = engine::jstr(op.data(), "id");
    // signedIn_ stays false here, which lets update() bring up the form after a refused automatic
    // attempt.
    if (id.empty()) return op.refuse("id");
    signedIn_ = true;
    Config::PartnerUserID = id;
    LoginManager::status = LoginStatus::SERVICE_LIST;
    end();
    // Runs after end() has removed the fields, so it uses localInfo and not their text. Writing
    // empty strings forgets an earlier account, since onAdded() ignores an empty name.
    if (isKeepPwd) {
        UserConfigManager::writeLogin(localInfo.userName, localInfo.pwd);
    } else {
        UserConfigManager::writeLogin("", "");
    }
}

void Login::end() {
    // Also stops update() from laying out a form or starting the account step on a layer that is
    // leaving.
    die = true;
    fields_.removeAll();
}
