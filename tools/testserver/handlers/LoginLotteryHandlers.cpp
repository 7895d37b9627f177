// The daily login card pick. The offer is the player's "login_lottery" (in the user record, so the
// login answer carries it): six "kind:amount;" pieces. A pick names one piece by its kind and amount
// exactly as they stand there; the server pays it once and clears the offer.

#include <string>
#include <vector>

#include "testserver/HandlerRegistry.h"

namespace testserver {

namespace {

using engine::Json;

std::vector<std::string> offerPieces(const std::string& offer) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start < offer.size() && pieces.size() < 6) {
        const size_t end = offer.find(';', start);
        pieces.push_back(offer.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return pieces;
}

bool isAmount(const std::string& text) {
    if (text.empty() || text.size() > 9) return false;
    for (char ch : text)
        if (ch < '0' || ch > '9') return false;
    return true;
}

Reply loginLottery(HandlerContext& c) {
    Json& player = *c.player();
    Json& user = player["user"];
    if (!user.is_object()) return Reply::fail(ret::kWarning, "error_para");
    const std::string code = c.request.str("code");
    const std::string value = c.request.str("value");
    const std::string offer = engine::jstr(user, "login_lottery");
    bool offered = false;
    for (const auto& piece : offerPieces(offer))
        if (!piece.empty() && piece == code + ":" + value) offered = true;
    if (!offered || !isAmount(value)) return Reply::fail(ret::kWarning, "error_para");
    const std::int64_t amount = std::stoll(value);
    if (code == "gold" || code == "money") {
        user[code] = engine::jint(user, code) + amount;
    } else {
        Json& warehouse = player["warehouse"];
        if (!warehouse.is_object()) warehouse = Json::object();
        warehouse[code] = engine::jint(warehouse, code) + amount;
    }
    user["login_lottery"] = "";
    return Reply::ok();
}

const HandlerRegistrar loginLotteryHandlers([](HandlerRegistry& r) {
    r.add({"user", "get_login_lottery", ""}, Method::Get, Access::Player, loginLottery);
});

}  // namespace

}  // namespace testserver
