/*
 * Reads the running game from outside: it walks the display tree, decodes the requests that were
 * sent and measures rendered pixels. The text and name lookups share one recursive walk, steered
 * by what a visitor returns. tapPrefixed taps what findPrefixed finds, and requestsFor decodes
 * requests through requestParams before comparing them. A lookup that finds nothing answers with
 * false, null, an empty value or -1 and leaves the failing to the test.
 */
#include "support/GameProbe.h"

#include <algorithm>

#include "data/MainData.h"
#include "engine/Base64.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "manager/R.h"
#include "support/GameHarness.h"
#include "support/TestStage.h"
#include "ui/GameObject.h"
#include "ui/dialog/BaseDialog.h"

namespace testing_support {

// The login screen has to show first whatever the target is; only then is gStatus written to ask
// for another state.
bool showScreen(GameHarness& h, int state) {
    if (!h.runUntilScreen(R::STATE_SCREEN_LOGIN)) return false;
    if (state == R::STATE_SCREEN_LOGIN) return true;
    MainData::gStatus = state;
    return h.runUntilScreen(state, 2);
}

namespace {

// Parents are visited before their children. A true from the visitor skips only that node's
// subtree while its siblings are still visited, so a search must keep answering true once it is
// done.
template <class Visit>
void walk(const std::shared_ptr<engine::DisplayObject>& node, Visit& visit) {
    if (!node || visit(node)) return;
    if (auto sprite = std::dynamic_pointer_cast<engine::Sprite>(node))
        for (const auto& child : sprite->children()) walk(child, visit);
}

std::vector<std::string> collect(const engine::DisplayObject& root) {
    std::vector<std::string> texts;
    auto visit = [&](const std::shared_ptr<engine::DisplayObject>& o) {
        if (auto field = std::dynamic_pointer_cast<engine::TextField>(o)) texts.push_back(field->text());
        return false;
    };
    // The root is a plain reference and walk needs shared pointers, so the root's own text is
    // taken here and the walk starts at its children.
    if (auto* field = dynamic_cast<const engine::TextField*>(&root)) texts.push_back(field->text());
    if (auto* sprite = dynamic_cast<const engine::Sprite*>(&root))
        for (const auto& child : sprite->children()) walk(child, visit);
    return texts;
}

}  // namespace

std::vector<std::string> textsUnder(const engine::DisplayObject& root) { return collect(root); }

bool showsText(const engine::DisplayObject& root, std::string_view text) {
    for (const auto& t : collect(root))
        if (t == text) return true;
    return false;
}

std::shared_ptr<engine::DisplayObject> findPrefixed(GameHarness& h, std::string_view prefix) {
    std::shared_ptr<engine::DisplayObject> found;
    auto visit = [&](const std::shared_ptr<engine::DisplayObject>& o) {
        if (found) return true;
        // rfind from position 0 tests only the start of the name. An empty prefix would match
        // everything, so unnamed objects are ruled out.
        if (o->name().rfind(prefix, 0) == 0 && !o->name().empty()) {
            found = o;
            return true;
        }
        return false;
    };
    walk(h.app().stagePtr(), visit);
    return found;
}

bool tapPrefixed(GameHarness& h, std::string_view prefix) {
    auto target = findPrefixed(h, prefix);
    if (!target) return false;
    return h.tapOn(target->name());
}

std::string dialogMessage(const std::shared_ptr<GameObject>& screen, std::string_view dialogName) {
    if (!screen) return "";
    auto dialog = std::dynamic_pointer_cast<BaseDialog>(screen->getChildByName(dialogName));
    return dialog && dialog->txt ? dialog->txt->text() : "";
}

std::map<std::string, std::string> requestParams(const engine::HttpFakeClient::Request& request) {
    std::string_view text = request.body;
    std::map<std::string, std::string> params;
    while (!text.empty()) {
        const auto amp = text.find('&');
        const std::string_view pair = text.substr(0, amp);
        // Splitting at the first '=' keeps Base64 padding in the value: "action=bG9naW4=" gives
        // "bG9naW4=", which decodes to "login". A pair without '=' is a name with an empty value.
        const auto eq = pair.find('=');
        const std::string name(pair.substr(0, eq));
        const std::string value(eq == std::string_view::npos ? "" : pair.substr(eq + 1));
        // Other values that do not decode are kept as sent, and a repeated name keeps its last
        // value.
        if (name == "sig") params[name] = value;
        else params[name] = engine::base64Decode(value).value_or(value);
        // Without this break the last pair would repeat for ever, as npos + 1 wraps to 0 and
        // nothing would be removed.
        if (amp == std::string_view::npos) break;
        text.remove_prefix(amp + 1);
    }
    return params;
}

std::vector<engine::HttpFakeClient::Request> requestsFor(const engine::HttpFakeClient& http,
                                                         std::string_view actionOrType) {
    std::vector<engine::HttpFakeClient::Request> found;
    for (const auto& r : http.requests()) {
        const auto p = requestParams(r);
        const auto action = p.find("action");
        const auto type = p.find("type");
        const bool hasAction = action != p.end() && !action->second.empty();
        if ((hasAction && action->second == actionOrType) ||
            (!hasAction && type != p.end() && type->second == actionOrType))
            found.push_back(r);
    }
    return found;
}

double drawnChroma(TestStage& stage, const std::string& name) {
    const auto found = stage.findAll(name);
    if (found.empty()) return -1;
    engine::Rect box = found.front()->getBounds(&stage.stage());
    for (const auto& object : found) box = box.united(object->getBounds(&stage.stage()));
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    if (!stage.renderPixels(rgba, width, height)) return -1;
    // Stage coordinates serve directly as pixel indices, clipped to the picture; the right and
    // bottom edges are exclusive.
    const int x0 = std::max(0, static_cast<int>(box.x)), y0 = std::max(0, static_cast<int>(box.y));
    const int x1 = std::min(width, static_cast<int>(box.right())), y1 = std::min(height, static_cast<int>(box.bottom()));
    double sum = 0;
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Rgba p = pixelAt(rgba, width, x, y);
            // A pixel of (200, 120, 50) adds 150 and a grey one adds 0, whichever object or
            // background drew it.
            sum += std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b});
            ++count;
        }
    // A box wholly outside the picture counts no pixels and gives -1, which no real mean can be.
    return count ? sum / count : -1;
}

}  // namespace testing_support
