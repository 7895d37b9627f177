/*
 * Runs the card pick of the login reward. The offer text in UserData is cut into one piece per
 * card; build draws the prizes first and question covers over them, with a touch button on each
 * card. A tap uncovers the chosen card and reports its prize to the server; the answer adds the
 * prize to the player's data, clears the offer, uncovers the other cards and closes the overlay
 * after a delay. Only one card can be picked, which the picked flag ensures.
 */
#include "ui/task/LoginReward.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "Game.h"
#include "connection/DataBridge.h"
#include "connection/URLRequestOperation.h"
#include "data/UserData.h"
#include "dataclass/UserWarehouseModel.h"
#include "engine/Application.h"
#include "engine/Juggler.h"
#include "engine/Quad.h"
#include "engine/Sprite.h"
#include "engine/TextField.h"
#include "manager/PageLayout.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/button/EquipSelectBtn.h"

namespace {

constexpr float kIconBox = 90;
// Offsets from a card's top left corner, for the icon's square here and the amount's text box
// below.
constexpr float kIconDx = 45, kIconDy = 42;
constexpr float kAmountDx = 39, kAmountDy = 146, kAmountW = 100, kAmountH = 40;
constexpr int kHintTop = 520;
// Dark enough to read on the pale card back.
constexpr std::uint32_t kAmountColour = 0x6B3A1F;

// Gives the picture's name and its atlas for a prize kind.
std::pair<std::string_view, std::string_view> iconOf(std::string_view kind) {
    if (kind == "gold") return {R::UI_GOLD_AWARD, R::ATLAS_UI_1};
    if (kind == "money") return {R::UI_MONEY_AWARD, R::ATLAS_UI_1};
    if (kind == "peento1") return {R::MONSTER_PEENTO1, R::ATLAS_HERO};
    // Another kind shows its amount alone.
    return {"", ""};
}

}  // namespace

// Cuts at ";" and keeps positions: "gold:100;;money:5" fills cards 0 and 2 and leaves card 1
// empty. Missing pieces stay empty and those beyond kCards are dropped. start may equal the
// length, as after a closing ";", which gives one more empty piece.
std::array<std::string, LoginReward::kCards> LoginReward::pieces(std::string_view offer) {
    std::array<std::string, kCards> out;
    size_t start = 0;
    for (int i = 0; i < kCards && start <= offer.size(); ++i) {
        const size_t end = offer.find(';', start);
        out[i] = std::string(offer.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}

// Splits at the first colon, so "gold:100" is kind "gold" with amount "100". The amount stays
// text, to be shown and sent just as it came. A piece without a colon is no prize.
std::optional<LoginReward::Prize> LoginReward::prizeOf(std::string_view piece) {
    const size_t colon = piece.find(':');
    if (piece.empty() || colon == std::string_view::npos) return std::nullopt;
    return Prize{std::string(piece.substr(0, colon)), std::string(piece.substr(colon + 1))};
}

// The word "undefined" counts as no offer, as does the empty text that applyPrize leaves behind.
bool LoginReward::isOffered(std::string_view offer) { return !offer.empty() && offer != "undefined"; }

// Three cards to a row, 200 apart. Index 4 gives 30 + 200 * 1 = 230 across and 570 down.
std::pair<float, float> LoginReward::cardCorner(int index) {
    return {30.0f + 200.0f * static_cast<float>(index % 3), index < 3 ? 330.0f : 570.0f};
}

LoginReward::LoginReward() {
    name = std::string(kName);
    // Captures this directly, because no weak pointer to the object can be had inside its
    // constructor; the destructor removes the listener, so the pointer can't outlive the object.
    // Events with another target are passed over, and build runs once.
    addedListener_ = container->addEventListener(engine::events::AddedToStage, [this](engine::Event& e) {
        if (e.target() != container.get()) return;
        container->removeEventListener(addedListener_);
        addedListener_ = 0;
        build();
    });
}

LoginReward::~LoginReward() {
    if (addedListener_) container->removeEventListener(addedListener_);
}

// The order of drawing is the stacking order: shade, background, card backs, prizes, covers.
// Drawing the covers before the prizes would give the prizes away.
void LoginReward::build() {
    piecesOfOffer = pieces(UserData::userInfo.login_lottery);
    // The size falls back to 640 by 960 without a game object, and again below when the game
    // reports zero.
    const float W = Game::game ? Game::game->gameWidth() : 640.0f;
    const float H = Game::game ? Game::game->gameHeight() : 960.0f;
    // Takes the touches meant for the hub beneath.
    auto shade = engine::Quad::create(W > 0 ? W : 640, H > 0 ? H : 960, 0x000000);
    shade->setAlpha(0.5f);
    container->addChild(shade);
    if (auto bgItem = PageLayout::item(R::PAGE_LOGINREWARD, R::UI_BG_DENGLUJIANGLI)) {
        if (auto bg = draw(R::UI_BG_DENGLUJIANGLI, bgItem->assets, false))
            bg->setPosition(static_cast<float>(bgItem->x), static_cast<float>(bgItem->y));
    }
    for (int i = 0; i < kCards; ++i) {
        const auto [x, y] = cardCorner(i);
        if (auto back = draw(R::UI_BG_DENGLUJIANGLIPAI, R::ATLAS_UI_2, false)) back->setPosition(x, y);
    }
    for (int i = 0; i < kCards; ++i)
        if (auto prize = prizeOf(piecesOfOffer[i])) drawPrize(i, *prize);
    // All buttons share the size of the last cover drawn, so the covers are expected to be of one
    // size.
    float coverW = 0, coverH = 0;
    for (int i = 0; i < kCards; ++i) {
        const auto [x, y] = cardCorner(i);
        covers[i] = draw(R::UI_BG_DENGLUJIANGLIWENHAO, R::ATLAS_UI_2, false);
        if (!covers[i]) continue;
        covers[i]->setPosition(x, y);
        coverW = covers[i]->width();
        coverH = covers[i]->height();
    }
    std::weak_ptr<GameObject> self = weak_from_this();
    // The name carries the card's index, which click reads back from its last character.
    for (int i = 0; i < kCards; ++i) {
        const auto [x, y] = cardCorner(i);
        EquipSelectBtn::create(
            "card" + std::to_string(i), shared_from_this(),
            [self](const std::string& cardName) {
                if (auto overlay = std::static_pointer_cast<LoginReward>(self.lock())) overlay->click(cardName);
            },
            static_cast<int>(x), static_cast<int>(y), static_cast<int>(coverW), static_cast<int>(coverH));
    }
}

// An empty or invalid piece never gets here, so its card shows just its back once uncovered.
void LoginReward::drawPrize(int index, const Prize& prize) {
    const auto [x, y] = cardCorner(index);
    const auto [icon, atlas] = iconOf(prize.kind);
    if (!icon.empty()) {
        if (auto picture = draw(icon, atlas, false)) {
            const float w = picture->width(), h = picture->height();
            // Centres the picture in the icon square: one 60 wide on card 0 stands at 30 + 45 +
            // (90 - 60) / 2 = 90. A larger picture overhangs evenly on both sides.
            picture->setPosition(x + kIconDx + (kIconBox - w) / 2, y + kIconDy + (kIconBox - h) / 2);
        }
    }
    Misc::creatText(container, prize.amount, x + kAmountDx, y + kAmountDy, R::FONT_SIZE_25, kAmountColour,
                    kAmountW, kAmountH, "center");
}

// Does nothing for a cover already gone, so takeSuccess can run over all cards, the picked one
// included.
void LoginReward::removeCover(int index) {
    if (index < 0 || index >= kCards || !covers[index]) return;
    container->removeChild(covers[index], true);
    covers[index].reset();
}

// A tap on a card without a prize returns before picked is set, so the player can still choose
// another.
void LoginReward::click(const std::string& cardName) {
    if (picked) return;
    constexpr std::string_view kPrefix = "card";
    // Exactly one character may follow the prefix, so this naming holds for at most ten cards.
    if (cardName.size() != kPrefix.size() + 1 || cardName.rfind(kPrefix, 0) != 0) return;
    const char digit = cardName.back();
    if (!std::isdigit(static_cast<unsigned char>(digit))) return;
    const int index = digit - '0';
    if (index >= kCards) return;
    const auto prize = prizeOf(piecesOfOffer[index]);
    if (!prize) return;
    // Set before the request goes out, so further taps are ignored while the answer is pending.
    picked = true;
    kind = prize->kind;
    amount = prize->amount;
    removeCover(index);
    std::weak_ptr<GameObject> self = weak_from_this();
    // The prize goes by value: the server has paid it even when the player has left the hub and
    // taken the overlay with it.
    DataBridge::get_login_lottery(engine::Json{{"code", kind}, {"value", amount}},
                                  [self, won = *prize](const URLRequestOperation& answer) {
                                      // Works on UserData alone and needs no overlay; only the
                                      // closing steps below do.
                                      applyPrize(won);
                                      auto overlay = std::static_pointer_cast<LoginReward>(self.lock());
                                      if (overlay && !overlay->isReleased()) overlay->takeSuccess(answer);
                                  });
}

void LoginReward::applyPrize(const Prize& prize) {
    // An amount that doesn't start with a number counts as 0.
    const int value = std::atoi(prize.amount.c_str());
    if (prize.kind == "gold") {
        UserData::userInfo.setGold(UserData::userInfo.gold() + value);
    } else if (prize.kind == "money") {
        UserData::userInfo.setMoney(UserData::userInfo.money() + value);
    } else if (prize.kind == "peento1" && UserData::userWarehouseDatas) {
        UserData::userWarehouseDatas->peento1 += value;
    }
    // Cleared for every kind, including one that adds nothing, so isOffered turns false for this
    // offer.
    UserData::userInfo.login_lottery = "";
}

// Needs nothing from the answer, as the prize has already been added.
void LoginReward::takeSuccess(const URLRequestOperation&) {
    for (int i = 0; i < kCards; ++i) removeCover(i);
    Misc::showHint("领取成功", nullptr, {}, 0, kHintTop);
    // The delayed close runs on the app's juggler; without an app there is no timer, so the
    // overlay ends at once.
    if (!Game::game || !Game::game->app) {
        die = true;
        return;
    }
    // The overlay may be gone before the delay is over; the weak pointer then makes the call do
    // nothing.
    std::weak_ptr<GameObject> self = weak_from_this();
    Game::game->app->juggler().delayCall(
        [self] {
            if (auto overlay = self.lock()) overlay->die = true;
        },
        kCloseDelay);
}
