/*
 * Writes the guide as text blocks stacked in one row, the first directly and the later ones from
 * application timers, which spreads the work of building long texts. When there is no game or
 * application to run timers, all the blocks are drawn at once.
 */
#include "ui/screens/homescreen/drawItem/GameStrategyListItem.h"

#include <memory>
#include <string>

#include "Game.h"
#include "engine/Application.h"
#include "engine/Sprite.h"
#include "engine/TextField.h"
#include "manager/R.h"
#include "ui/Misc.h"

namespace {

struct Part {
    std::string_view key;
    float y;
    float height;
};

// Each y is the sum of the heights above it (860, then 860 + 930 = 1790), so a changed height
// means moving the parts below. The table has static lifetime, which the delayed callbacks need
// because they keep a reference to their part.
constexpr Part kParts[] = {
    {"gameStrategy", 0, 860},
    {"gameStrategyTwo", 860, 930},
    {"gameStrategyThree", 1790, 930},
};

constexpr float kWidth = 580;

void drawPart(const std::shared_ptr<engine::Sprite>& row, const Part& part) {
    auto text = Misc::creatText(row, GameStrategyListItem::partText(part.key), 0, part.y, R::FONT_SIZE_20,
                                R::FONT_COLOR_YELLOWGREEN, kWidth, part.height);
    if (text) text->setVAlign(engine::VAlign::Top);
}

}  // namespace

std::string GameStrategyListItem::partText(std::string_view key) {
    std::string text = Misc::lang(key);
    // Erases only the "\r" of each pair, after which the search resumes at the "\n" left in its
    // place: "a\r\nb" becomes "a\nb". A lone "\r" stays.
    for (auto at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at, 1);
    return text;
}

void GameStrategyListItem::drawSelf(const ListRecord&, const std::vector<int>*) {
    drawPart(container, kParts[0]);
    engine::Application* app = Game::game ? Game::game->app : nullptr;
    std::weak_ptr<engine::Sprite> row = container;
    for (int i = 1; i < static_cast<int>(std::size(kParts)); ++i) {
        const Part& part = kParts[i];
        if (!app) {
            drawPart(container, part);
            continue;
        }
        // Part 1 comes after 200 ms and part 2 after 400, both counted from this call.
        app->setTimeout(static_cast<std::int64_t>(kPartDelayMs) * i, [row, &part] {
            if (auto c = row.lock(); c && !c->isDisposed()) drawPart(c, part);
        });
    }
}
