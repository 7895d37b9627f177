/*
 * Loads the shop's data, draws its buttons and turns a tap into a purchase or a move to another
 * window. onAddedToStage() chains the loads and ends in build(), which gives each button its
 * picture name to pass to onButton(). Some purchases go straight to ShopData; the capacity offers
 * that ask first go through DataBridge and update UserData::userInfo when the answer arrives.
 * MainData::isTimeDelayed is the latch they share: while it is set, a further tap on a purchase
 * button does nothing.
 */
#include "ui/screens/homescreen/shop/Shop.h"

#include <string>

#include "Game.h"
#include "connection/DataBridge.h"
#include "data/MainData.h"
#include "data/MterialData.h"
#include "data/PrisonerData.h"
#include "data/ShopData.h"
#include "data/UserData.h"
#include "dataclass/ShopBuyModel.h"
#include "engine/Application.h"
#include "engine/Juggler.h"
#include "engine/Tween.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/ScrollPanel.h"
#include "utils/StringUtil.h"

namespace {

// The nickname window's button here; the nickname window's own confirm button is another picture.
constexpr std::string_view kNickname = "tx_gengainicheng";

// Null while there is no game object; build() and leave() then place the buttons directly instead
// of animating them.
engine::Application* runtime() { return Game::game ? Game::game->app : nullptr; }

void release() { MainData::isTimeDelayed = false; }

// Asking for the window that is already current does nothing, so it is not redirected to itself.
void go(int state) {
    if (MainData::wStatus() != state) Misc::redirect(state);
}

// Puts the number into the first placeholder of a language text: "costs {money}" with 20 becomes
// "costs 20".
std::string filled(std::string_view key, std::string_view placeholder, int value) {
    return StringUtil::replaceFirst(Misc::lang(key), placeholder, std::to_string(value));
}

std::string priceLine(int money) { return filled("change_race_needmoney", "{money}", money); }

}  // namespace

const std::array<Shop::ButtonRow, 11> Shop::kButtons = {{
    {R::UI_BUTTION_BUY_ENERGY, true, 0.1},
    {R::UI_BUTTION_BUY_PVP, true, 0.12},
    {R::UI_BUTTION_HEROLIMIT, true, 0.13},
    {R::BUT_CHANGE, true, 0.16},
    {R::UI_BUTTION_FRIEND_LOTTERY_S, true, 0.2},
    {R::UI_TX_LUWEIKUORONG, true, 0.23},
    {R::UI_TX_BUYWAREHOUSEMAX, false, 0.1},
    {R::UI_BUTTION_BUY_BAG, false, 0.12},
    {R::UI_BUTTION_FRIEND_LIMIT, false, 0.13},
    {kNickname, false, 0.16},
    {R::UI_BUTTION_CAPTIVELIMIT, false, 0.2},
}};

// The callbacks are built last step first, because each loader needs its successor as an argument.
// They run in the order shop list, warehouse, fragments, build(); a step whose data is already
// present calls the next one at once.
void Shop::onAddedToStage() {
    setY();
    // The loads may end after the window has gone, so the chain holds it weakly and then draws
    // nothing.
    std::weak_ptr<GameObject> self = weak_from_this();
    const auto then = [self] {
        if (auto shop = std::static_pointer_cast<Shop>(self.lock())) shop->build();
    };
    const auto fragments = [then] {
        if (!UserData::FragmentDatasArr) MterialData::getFragmentFromServices(then);
        else then();
    };
    ShopData::getShopInfo([fragments] {
        if (!PrisonerData::isLoaderUserWarehouse) PrisonerData::userWarehouseData(fragments);
        else fragments();
    });
}

void Shop::build() {
    // Guards against a second run of the chain, which would draw every button twice, and against a
    // window released during loading.
    if (isBuilt || isReleased()) return;
    isBuilt = true;
    if (HomeScreen::addHomeScreenBtnSprite) HomeScreen::addHomeScreenBtnSprite->setVisible(true);
    layoutInfo = PageLayout::gamePageLayout(R::PAGE_SHOP);
    const auto item = [](std::string_view name) { return PageLayout::item(R::PAGE_SHOP, name); };
    // Clears a latch left set before the window opened; otherwise onButton() would drop the first
    // purchase tap.
    release();
    std::weak_ptr<GameObject> self = weak_from_this();
    // The hook can stay set after this shop is gone, hence the weak reference.
    ScrollPanel::redirect = [self] {
        if (auto shop = std::static_pointer_cast<Shop>(self.lock())) shop->leave();
    };

    drawUI(R::UI_BG_SHOP_TITLE, item(R::UI_BG_SHOP_TITLE));
    if (auto tab = drawBtn(R::UI_BUTTON_EXCHANGE, item(R::UI_BUTTON_EXCHANGE)))
        tab->clickHandler = [] { go(R::STATE_RECHARGE); };
    if (auto back = drawBtn(R::UI_BUTTION_BACK, item(R::UI_BUTTION_BACK)))
        back->clickHandler = [] { go(R::WINDOW_STATUS_HOME); };

    auto* app = runtime();
    for (size_t i = 0; i < kButtons.size(); ++i) {
        const ButtonRow& row = kButtons[i];
        const auto layout = item(row.picture);
        // A row the page has no layout for leaves buttons[i] null. The index is kept, not closed
        // up, since leave() reads the side and duration from kButtons at the same position.
        if (!layout) continue;
        auto button = drawBtn(row.picture, layout);
        button->clickHandler = [self, picture = row.picture] {
            if (auto shop = std::static_pointer_cast<Shop>(self.lock())) shop->onButton(picture);
        };
        buttons[i] = button;
        // The pictures stand at their places inside the button: the container slides.
        button->container->setX(row.left ? -kSlideIn : kSlideIn);
        // A left button travels from -260 to 0 and a right one from 260 to 0. The durations differ
        // within a column, so its buttons arrive one after another.
        if (app) app->juggler().tween(button->container, row.slideIn)->animate("x", 0.f);
        else button->container->setX(0);
    }
}

void Shop::leave() {
    auto* app = runtime();
    for (size_t i = 0; i < kButtons.size(); ++i) {
        const auto& button = buttons[i];
        if (!button) continue;
        const auto& c = button->container;
        // Measured from where the button is now, so leaving during the slide-in does not jump: a
        // left button at rest goes from 0 to -121, one still at -100 goes to -221.
        const float to = c->x() + (kButtons[i].left ? -kSlideOut : kSlideOut);
        if (!app) {
            c->setX(to);
            c->setAlpha(0);
            continue;
        }
        // The slide-in may still be running on the same x, and two tweens would pull it to
        // different ends.
        app->juggler().removeTweens(c.get());
        app->juggler().tween(c, kButtons[i].slideIn)->animate("x", to).fadeTo(0);
    }
}

void Shop::onButton(std::string_view picture) {
    // Windows of their own, which take no latch.
    if (picture == R::BUT_CHANGE) return go(R::STATE_CHANGERACE);
    if (picture == kNickname) return go(R::STATE_CHANGENICKNAME);

    if (MainData::isTimeDelayed) return;
    MainData::isTimeDelayed = true;
    // The returned closure keeps only a string_view of the key, so the text must outlive the
    // request; the callers pass string literals.
    const auto hint = [](std::string_view key) { return [key] { Misc::showHint(Misc::lang(key)); }; };
    if (picture == R::UI_BUTTION_BUY_ENERGY) {
        // Full energy is caught before any request is sent, and the latch is freed here because no
        // answer will come.
        if (UserData::userInfo.energy() >= R::UI_ENERGY_MAX) {
            Misc::showHint(Misc::lang("energy_full"));
            release();
            return;
        }
        ShopData::buyEnergy(hint("buy_success"));
    } else if (picture == R::UI_BUTTION_BUY_PVP) {
        ShopData::connectbuyPvp(hint("buy_pvp_success"));
    } else if (picture == R::UI_BUTTION_HEROLIMIT) {
        ownOffer(R::PAY_TYPE_HERO_MAX, "hero_camp_num");
    } else if (picture == R::UI_BUTTION_FRIEND_LOTTERY_S) {
        // The friendship window is opened from the innermost callback, after both contents have
        // been requested in turn.
        ShopData::heroClueContent([] {
            ShopData::prisonerContent([] { go(R::STATE_FRIENDSHIP); });
        });
    } else if (picture == R::UI_TX_LUWEIKUORONG) {
        ShopData::furnaceMax(hint("buy_success"));
    } else if (picture == R::UI_TX_BUYWAREHOUSEMAX) {
        ownOffer(R::PAY_TYPE_PRISONER_MAX, "prisoner_camp_num");
    } else if (picture == R::UI_BUTTION_BUY_BAG) {
        ShopData::equipMax(hint("buy_success"));
    } else if (picture == R::UI_BUTTION_FRIEND_LIMIT) {
        friendCapacity();
    } else if (picture == R::UI_BUTTION_CAPTIVELIMIT) {
        ShopData::slaveMax(hint("buy_success"));
    } else {
        // A picture that matches no branch must free the latch again, or the purchase buttons
        // would stay dead.
        release();
    }
}

void Shop::ownOffer(std::string_view code, std::string_view contentKey) {
    const auto offer = Misc::getMoney(code);
    if (!offer) {
        Misc::showHint(Misc::lang("shop_not_ready"));
        release();
        return;
    }
    // Every code other than the hero one is treated as the warehouse capacity, so a third kind of
    // offer needs its own branch.
    const bool hero = code == R::PAY_TYPE_HERO_MAX;
    const std::string message = priceLine(offer->money) + "\n" + filled(contentKey, "{value}", offer->value);
    Misc::showSelectWindows(
        message,
        [hero] {
            const auto toRecharge = [] {
                release();
                go(R::STATE_RECHARGE);
            };
            // A false result ends the purchase here without a request; toRecharge is the way on to
            // the recharge window.
            const bool enough = hero ? ShopData::buyHeroLimit(toRecharge) : ShopData::buyPrisonerLimit(toRecharge);
            if (!enough) return;
            const auto offer = Misc::getMoney(hero ? R::PAY_TYPE_HERO_MAX : R::PAY_TYPE_PRISONER_MAX);
            const auto done = [offer, hero](const URLRequestOperation&) {
                // This answer's content is not read, so the client applies the offer itself: with
                // hero_max 50 and an offer of 5 for 20 money, it becomes 55 and the money drops by
                // 20.
                UserInfo& info = UserData::userInfo;
                if (hero) info.hero_max += offer->value;
                else info.prisoner_max += offer->value;
                info.setMoney(info.money() - offer->money);
                Misc::showHint(Misc::lang("buy_success"));
                release();
            };
            if (hero) DataBridge::heroMax({{"count", "1"}}, done);
            else DataBridge::prisonerMax(done);
        },
        &release);
}

void Shop::friendCapacity() {
    const auto offer = Misc::getMoney("friend_max");
    if (!offer) {
        Misc::showHint(Misc::lang("shop_not_ready"));
        release();
        return;
    }
    const std::string message = priceLine(offer->money) + "\n" + filled("buy_friendship", "{value}", offer->value);
    Misc::showSelectWindows(
        message,
        [offer] {
            // Affordability is tested when the player confirms, not when the question is shown, so
            // it uses the balance of that moment.
            if (UserData::userInfo.money() < offer->money) {
                Misc::showPayMoneyDialog(Misc::lang(R::NOT_ENOUGH_MONEY), [] {
                    release();
                    go(R::STATE_RECHARGE);
                }, &release);
                return;
            }
            DataBridge::friendMax([offer](const URLRequestOperation& answer) {
                const engine::Json& data = answer.data();
                // Without the new capacity in the answer nothing is changed or charged locally,
                // and the answer is reported as refused.
                if (!engine::jset(data, "friend_max")) return answer.refuse("friend_max");
                UserInfo& info = UserData::userInfo;
                // The server says what the capacity is now.
                info.friend_max = static_cast<int>(engine::jint32(data, "friend_max"));
                info.setMoney(info.money() - offer->money);
                Misc::showHint(Misc::lang("buy_success"));
                release();
            });
        },
        &release);
}
