#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/TextField.h"
#include "manager/PageLayout.h"
#include "ui/screens/homescreen/BaseWindow.h"
#include "utils/ResetRegistry.h"

class EquipBase;

// The strengthening window (window state 21): a main item and one to five copies of it are spent with
// gold for a chance, copies x p, of the item of the next quality. The player picks the main item and
// the copies in the bag, which returns here; the choice lives in
// SelectSwallowCaptiveScroll::selectSwallowPrisonerArr (the main item's entry id, then one mark per
// copy) and survives only a trip into one of the bag's two picks.
//
// Built anew on every entry, from the selection as the bag left it; a fresh main pick gets every spare
// piece, at most five, as copies. After an answer the window is not built again: the selection is cut
// back to the main item, and another try needs a new copy pick.
class EquipJoin : public BaseWindow {
public:
    static constexpr int kMaxCopies = 5;

    // The code of the main item; the bag's copy pick lists its spare pieces.
    static inline std::string equipCode;
    // The main item's code when the copy pick was opened; null once the main pick is opened. Copies
    // are filled in by themselves only when it differs from equipCode.
    static inline std::optional<std::string> prevEquipCode;
    // The items of page "pg_equipplus".
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;

    // trunc(copies x p x 100) in doubles, left to right, at most 100.
    static int successRate(int copies, double p);

    EquipJoin();
    ~EquipJoin() override;

    // What this build shows.
    std::shared_ptr<EquipBase> mainEntry;
    int copies = 0;
    int cost = 0;
    int rate = 0;
    std::shared_ptr<engine::Image> mainPicture;
    std::shared_ptr<engine::Image> targetPicture;
    std::vector<std::shared_ptr<engine::Image>> copyPictures;
    std::shared_ptr<engine::Image> prompt;
    std::shared_ptr<engine::TextField> nameText;
    std::shared_ptr<engine::TextField> countText;
    std::shared_ptr<engine::TextField> rateText;
    std::shared_ptr<engine::TextField> costText;

    // The left box: to the bag to pick the main item.
    void pickMain();
    // Any copy slot: to the bag to pick the copies.
    void pickCopies();
    // The make button: the cost question, then the request.
    void strengthen();

    static void reset();

protected:
    void onAddedToStage() override;

private:
    void drawPage();
    void drawChoice();
    void drawTexts();
    void go(int state);
    void send();
    // The server's verdict on the screen; the player's data has already taken it.
    void showFailure();
    void showSuccess(const std::string& obtained);

    engine::ListenerId removedListener_ = 0;
};

inline const bool kEquipJoinReset = ResetRegistry::atFresh("EquipJoin", &EquipJoin::reset);
