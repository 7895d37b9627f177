#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/GameObject.h"

class URLRequestOperation;

// The daily login card pick, an overlay node "loginReward" of the hub. The offer (login_lottery of
// the account record) is six "kind:amount;" pieces, piece i under card i; the player picks one card,
// its cover comes off and its prize is asked for. A success applies the prize and clears the offer,
// once, whether or not the overlay is still shown; while it is, all six prizes show and it ends
// 2.5 s later. A refusal keeps the offer and accepts no second pick. A card whose piece is empty or
// lacks its ":" takes no pick.
class LoginReward : public GameObject {
public:
    static constexpr std::string_view kName = "loginReward";
    static constexpr int kCards = 6;
    static constexpr double kCloseDelay = 2.5;

    struct Prize {
        std::string kind;
        std::string amount;
    };
    // The pieces of an offer, one per card (extra pieces are ignored).
    static std::array<std::string, kCards> pieces(std::string_view offer);
    // The kind and amount of a piece; none when it is empty or has no ":".
    static std::optional<Prize> prizeOf(std::string_view piece);
    // An offer is pending: neither "" nor "undefined".
    static bool isOffered(std::string_view offer);
    // The top-left corner of a card.
    static std::pair<float, float> cardCorner(int index);

    LoginReward();
    ~LoginReward() override;

    std::array<std::string, kCards> piecesOfOffer;
    std::array<std::shared_ptr<engine::Image>, kCards> covers;
    bool picked = false;
    std::string kind;
    std::string amount;

    // A tap on the hot spot of that name ("card0" .. "card5").
    void click(const std::string& cardName);
    // The prize's answer, while the overlay is shown: every cover off, the hint, the close.
    void takeSuccess(const URLRequestOperation& answer);
    // The prize on the account and the warehouse, and the offer cleared.
    static void applyPrize(const Prize& prize);

private:
    void build();
    void drawPrize(int index, const Prize& prize);
    void removeCover(int index);
    engine::ListenerId addedListener_ = 0;
};
