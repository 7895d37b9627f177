/*
 * Runs the whole game on a scripted transport whose replies are picked by each request's action. A
 * case fills answers and calls start, which installs the credential store and the responder before
 * the game makes its first move. After that it runs frames, types into fields and taps dialog
 * buttons, then reads back what was sent. Most helpers need start to have been called, while the
 * lookups of requests, dialogs and fields return empty results without it.
 */
#include "support/SignInTestEnv.h"

#include <algorithm>

#include "Game.h"
#include "engine/Base64.h"
#include "engine/HttpFakeClient.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "manager/DataAssets.h"
#include "manager/UserConfigManager.h"
#include "ui/UIButton.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/screens/GameScreen.h"

namespace testing_support {

namespace {

std::string pathOf(const engine::HttpFakeClient::Request& r) {
    std::string url = r.url.substr(0, r.url.find('?'));
    return url.substr(url.rfind('/') + 1);
}

// Values of the signed paths are Base64; those of the table path are plain.
std::map<std::string, std::string> paramsOf(const engine::HttpFakeClient::Request& r) {
    return SignInTestEnv::decode(r.body, pathOf(r) != "xml");
}

}  // namespace

void SignInTestEnv::TearDown() { harness_.reset(); }

void SignInTestEnv::start(GameHarness::Options options, const std::function<void()>& beforeStart) {
    // The harness must not start the game by itself, or its first requests could go out before the
    // store and the responder are in place.
    options.withoutStart();
    harness_ = std::make_unique<GameHarness>(options);
    store_ = std::make_shared<engine::FakeCredentialStore>();
    UserConfigManager::setCredentialStore(store_);
    // Null when the options chose another transport; there is then nothing to script, and sent and
    // paths return empty lists.
    if (auto* http = harness_->http()) {
        http->setResponder([this](const engine::HttpFakeClient::Request& r) -> std::optional<engine::HttpResult> {
            const auto params = paramsOf(r);
            const auto action = params.find("action");
            if (action == params.end()) return std::nullopt;
            // Looked up when the request is handled, so a case can change answers between two
            // requests of the same action.
            const auto it = answers.find(action->second);
            if (it == answers.end()) return std::nullopt;
            if (it->second.empty()) return engine::HttpFakeClient::answer("", 500);
            return engine::HttpFakeClient::answer(it->second);
        });
    }
    if (beforeStart) beforeStart();
    harness_->start();
}


std::map<std::string, std::string> SignInTestEnv::decode(const std::string& body, bool base64) {
    std::map<std::string, std::string> out;
    std::string_view rest = body;
    while (!rest.empty()) {
        const auto amp = rest.find('&');
        const std::string_view piece = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
        // Splits at the first '=' only, because Base64 padding puts more of them at the end of a
        // value.
        const auto eq = piece.find('=');
        const std::string name(piece.substr(0, eq));
        std::string value(eq == std::string_view::npos ? std::string_view() : piece.substr(eq + 1));
        if (base64 && name != "sig") {
            // Text that is not valid Base64 stays as it was sent.
            if (auto plain = engine::base64Decode(value)) value = *plain;
        }
        // When a name comes twice, the later value wins.
        out[name] = value;
    }
    return out;
}

std::vector<std::map<std::string, std::string>> SignInTestEnv::sent(const std::string& action) const {
    std::vector<std::map<std::string, std::string>> out;
    if (!harness_ || !harness_->http()) return out;
    for (const auto& r : harness_->http()->requests()) {
        auto p = paramsOf(r);
        // For a request without an action, the lookup adds an empty one to p, which is a copy, so
        // the recorded request is untouched.
        if (p["action"] == action) out.push_back(p);
    }
    return out;
}

std::vector<std::string> SignInTestEnv::paths() const {
    std::vector<std::string> out;
    if (!harness_ || !harness_->http()) return out;
    for (const auto& r : harness_->http()->requests()) out.push_back(pathOf(r));
    return out;
}

bool SignInTestEnv::runUntil(const std::function<bool()>& done, int maxFrames) {
    // The condition is checked before the first frame and again after the last, so maxFrames of 2
    // means three checks around two frames, and 0 checks once without running any.
    for (int i = 0; i <= maxFrames; ++i) {
        if (done()) return true;
        if (i < maxFrames) harness_->runFrames(1);
    }
    return false;
}

std::shared_ptr<BaseDialog> SignInTestEnv::dialog(const std::string& name) const {
    auto screen = harness_ ? harness_->currentScreen() : nullptr;
    if (!screen) return nullptr;
    auto d = std::dynamic_pointer_cast<BaseDialog>(screen->getChildByName(name));
    return d && !d->isClosed() ? d : nullptr;
}

std::string SignInTestEnv::dialogText(const std::string& name) const {
    auto d = dialog(name);
    // The marker makes a failed text comparison show that the dialog was missing, and not merely
    // empty.
    return d && d->txt ? d->txt->text() : std::string("<no dialog>");
}

bool SignInTestEnv::tapDialogButton(const std::string& name, int index) {
    auto d = dialog(name);
    if (!d) return false;
    std::vector<std::shared_ptr<UIButton>> row;
    for (const auto& child : d->childrens.values())
        if (auto b = std::dynamic_pointer_cast<UIButton>(child)) row.push_back(b);
    // The order of the children need not follow the layout, so the buttons are sorted by x to make
    // index 0 the leftmost.
    std::sort(row.begin(), row.end(), [](const auto& a, const auto& b) { return a->x() < b->x(); });
    if (index < 0 || index >= static_cast<int>(row.size())) return false;
    const bool tapped = harness_->tapOn(row[static_cast<std::size_t>(index)]->name);
    // The frame runs even when the tap missed, so the game moves on by one frame either way.
    harness_->runFrames(1);
    return tapped;
}

std::shared_ptr<engine::TextInput> SignInTestEnv::field(const std::string& name) const {
    if (!harness_) return nullptr;
    return std::dynamic_pointer_cast<engine::TextInput>(harness_->find(name));
}

void SignInTestEnv::type(const std::string& fieldName, const std::string& text) {
    auto f = field(fieldName);
    ASSERT_NE(f, nullptr) << fieldName;
    while (!f->text().empty()) f->playerBackspace();
    // Inserted only after the loop has emptied the field, so the text replaces what a remembered
    // sign-in may have filled in.
    f->playerInsert(text);
}

std::string SignInTestEnv::versionXml(const std::string& client, const std::string& update, const std::string& min,
                                      const std::map<std::string, std::string>& tables) {
    // An empty update or min leaves its attribute out altogether, which lets a case test a
    // document without it. Values are inserted without escaping, so they must not contain
    // characters special to XML.
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?><data><client";
    if (!update.empty()) xml += " update=\"" + update + "\"";
    if (!min.empty()) xml += " min=\"" + min + "\"";
    xml += ">" + client + "</client>";
    // The map sorts its keys, so tables appear by name and not in the order the case listed them.
    for (const auto& [table, version] : tables) xml += "<" + table + ">" + version + "</" + table + ">";
    return xml + "</data>";
}

std::string SignInTestEnv::embeddedVersions() { return DataAssets::bytes("version.xml"); }

}  // namespace testing_support
