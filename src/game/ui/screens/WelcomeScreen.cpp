/*
 * Builds the page on which a new player picks a name and a race, and sends the choice to the
 * server. create() hooks the screen to the stage events; onAdded() then draws the page once and
 * adds the text field. The enter button runs gameStart(), which passes the field through
 * checkName() and sends the result; the answer comes back to creatCall(), which hands it to the
 * game. The text field lives outside the container, so it is removed separately on each way out.
 */
#include "ui/screens/WelcomeScreen.h"

#include "Game.h"
#include "connection/DataBridge.h"
#include "connection/URLRequestOperation.h"
#include "data/Config.h"
#include "data/UserData.h"
#include "engine/Sprite.h"
#include "manager/DataAssets.h"
#include "manager/ForbiddenWord.h"
#include "manager/R.h"
#include "manager/UserConfigManager.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/button/SelectRect.h"
#include "utils/RandomNameManager.h"
#include "utils/StringUtil.h"

namespace {

constexpr float kBoxX = 65, kBoxY = 41;
// A race's check box stands this far right of its picture and this much higher.
constexpr float kBoxRight = 3, kBoxUp = 6;
// Side of the square touch area laid over a check box.
constexpr int kSpotSize = 36;

}  // namespace

WelcomeScreen::WelcomeScreen() {
    name = "WelcomeScreen";
    const engine::XmlDocument names = DataAssets::xml(DataAssets::RandomName);
    RandomNameManager::init(names.root());
}

// The id is non-zero only while the screen has never been on stage; onAdded() removes the listener
// and sets it to 0.
WelcomeScreen::~WelcomeScreen() {
    if (addedListener_) container->removeEventListener(addedListener_);
}

// Screens must be made here: a bare constructor call leaves both listeners out, and the page would
// never be drawn. The listeners hold the screen weakly, because a strong capture would let its own
// container keep it alive.
std::shared_ptr<WelcomeScreen> WelcomeScreen::create() {
    auto screen = std::make_shared<WelcomeScreen>();
    std::weak_ptr<WelcomeScreen> weak = screen;
    screen->addedListener_ = screen->container->addEventListener(engine::events::AddedToStage, [weak](engine::Event&) {
        if (auto s = weak.lock()) s->onAdded();
    });
    // The text field lies over the stage rather than in the container, so it would not go away
    // with it.
    screen->container->addEventListener(engine::events::RemovedFromStage, [weak](engine::Event&) {
        if (auto s = weak.lock()) s->fields_.removeAll();
    });
    return screen;
}

void WelcomeScreen::dispose() {
    fields_.removeAll();
    GameScreen::dispose();
}

void WelcomeScreen::setRace(std::string_view value) {
    _race = std::string(value);
    UserData::userInfo.race = _race;
}

void WelcomeScreen::onAdded() {
    // Dropped first, so coming on stage a second time does not draw the page again. The 0 tells
    // the destructor there is nothing left to remove.
    container->removeEventListener(addedListener_);
    addedListener_ = 0;
    layoutInfo = PageLayout::gamePageLayout(R::PAGE_LOGIN);
    // Without a layout every item is null. drawUI() and drawBtn() still return an object then, so
    // their results can be used below without a test.
    auto item = [this](std::string_view n) { return layoutInfo ? layoutInfo->get(n) : nullptr; };

    const auto inputItem = item("bg_input");
    const float fx = inputItem ? static_cast<float>(inputItem->x) : 0;
    const float fy = inputItem ? static_cast<float>(inputItem->y) : 0;
    Misc::drawLoginBg(container, kBoxX, kBoxY);

    std::weak_ptr<WelcomeScreen> weak = std::static_pointer_cast<WelcomeScreen>(shared_from_this());
    drawBtn("icon_sezi", item("icon_sezi"))->clickHandler = [weak] {
        // The field is made at the end of onAdded() and dropped in creatCall(), so it may be
        // missing when the dice is pressed.
        if (auto s = weak.lock(); s && s->textInput) s->textInput->setText(RandomNameManager::getName());
    };
    drawUI("tx_createrole", item("tx_createrole"));
    drawUI("tx_nickname", item("tx_nickname"));
    drawBtn("tx_btnenter", item("tx_btnenter"))->clickHandler = [weak] {
        if (auto s = weak.lock()) s->gameStart();
    };
    const auto human = drawUI("icon_human_s", item("icon_human_s"));
    const auto monster = drawUI("icon_monster_s", item("icon_monster_s"));
    const auto god = drawUI("icon_god_s", item("icon_god_s"));
    const auto inputBg = drawUI("bg_input", inputItem);

    // Puts a check box beside a race's picture, with a touch area over it that reports to
    // selectRace(). A picture at (100, 300) and 50 wide gives a box at (153, 294). The touch area
    // is made even when the box picture is missing.
    auto box = [&](const std::shared_ptr<engine::Image>& picture, const std::string& spot) {
        auto b = draw("bg_checkbox", R::ATLAS_UI_2);
        const float x = picture->x() + picture->width() + kBoxRight, y = picture->y() - kBoxUp;
        if (b) b->setPosition(x, y);
        SelectRect::create(spot, std::static_pointer_cast<GameScreen>(shared_from_this()),
                           [weak](const std::string& n) {
                               if (auto s = weak.lock()) s->selectRace(n);
                           },
                           static_cast<int>(x), static_cast<int>(y), kSpotSize, kSpotSize);
        return b;
    };
    // These spot names are the keys selectRace() compares with, so both places must change
    // together.
    selectImgHumanBg = box(human, "selectImgHumanbtn");
    selectImgGoblinBg = box(monster, "selectImgGoblinbtn");
    selectImgGodBg = box(god, "selectImgGodbtn");

    selectIcon = draw("mp_select", R::ATLAS_UI_2);
    if (selectIcon) selectIcon->setName(std::string(R::ITEM_BTNNAME));
    // Gives the race a value from the start. It has to follow the boxes and the mark, since it
    // moves the mark onto a box.
    selectRace("selectImgHumanbtn");

    // Over the stage, above everything drawn so far.
    textInput = fields_.add("textInput", container.get(), fx, fy, inputBg->width(), inputBg->height(), R::FONT_SIZE_20,
                            kMaxChars);
    // The player starts with a random name and can enter without typing.
    textInput->setText(RandomNameManager::getName());
}

// Sets the race and moves the mark to its box. An unknown name changes neither, and a missing box
// picture still lets the race be set.
void WelcomeScreen::selectRace(const std::string& spotName) {
    std::shared_ptr<engine::Image> onBox;
    if (spotName == "selectImgHumanbtn") {
        onBox = selectImgHumanBg;
        setRace(R::UI_SHOW_HUMAN);
    } else if (spotName == "selectImgGoblinbtn") {
        onBox = selectImgGoblinBg;
        setRace(R::UI_SHOW_MONSTER);
    } else if (spotName == "selectImgGodbtn") {
        onBox = selectImgGodBg;
        setRace(R::UI_SHOW_GOD);
    }
    if (selectIcon && onBox) selectIcon->setPosition(onBox->x(), onBox->y());
}

// Returns the first refusal that applies, so the order decides which hint the player sees.
WelcomeScreen::Check WelcomeScreen::checkName(std::string_view fieldText, std::string_view race) {
    // Only spaces are cut from the ends, and a name of spaces alone stays as it is (so it is refused
    // for its spaces, not as empty).
    std::string name = StringUtil::trim(fieldText);
    if (name.empty()) name = std::string(fieldText);
    // Trimming has dealt with the ends, so this finds a space inside the name, as in "Ab c", or a
    // field of spaces alone. An empty field passes on to the next check.
    if (name.find(' ') != std::string::npos) return {"name_is_not_have_space", name};
    if (name.empty()) return {"name_empty", name};
    // Measured in units, not characters: "abc" is 3 and too short, two Chinese characters are 4
    // and accepted, while eight of them are 16 and refused although the field takes 14 characters.
    if (const int units = StringUtil::strlen(name); units < kMinName || units > kMaxName) return {"name_limit", name};
    if (ForbiddenWord::containsWord(name)) return {"forbidden_word", name};
    if (race.empty()) return {"race_empty", name};
    return {"", name};
}

// Refusals only show a hint and leave the field as it is, so the player can correct the name. Once
// creatCall() has dropped the field, this does nothing.
void WelcomeScreen::gameStart() {
    if (!textInput) return;
    const Check check = checkName(textInput->text(), _race);
    if (check.refusal == "name_is_not_have_space") {
        Misc::showHint(Misc::lang(check.refusal), nullptr, {}, 0, kSpaceHintY);
        return;
    }
    if (check.refusal == "forbidden_word") {
        // This hint quotes the refused name in place of "{txt}".
        Misc::showHint(StringUtil::replaceFirst(Misc::lang(check.refusal), "{txt}", check.name));
        return;
    }
    if (!check.refusal.empty()) {
        Misc::showHint(Misc::lang(check.refusal));
        return;
    }
    UserConfigManager::writeUserInfo(Config::PartnerUserID, "00");
    // Emptied at once: a second tap while the answer is awaited finds no name.
    textInput->setText("");
    std::weak_ptr<WelcomeScreen> weak = std::static_pointer_cast<WelcomeScreen>(shared_from_this());
    // The name comes from the check, not from the field, which is empty by now; it is also the
    // trimmed form. If the screen is gone when the answer arrives, the answer is ignored.
    DataBridge::createUser(engine::Json{{"partner_id", Config::PartnerID},
                                        {"partner_user_id", Config::PartnerUserID},
                                        {"name", check.name},
                                        {"race", _race}},
                           [weak](const URLRequestOperation& op) {
                               if (auto s = weak.lock()) s->creatCall(op);
                           });
}

// The answer is not examined here; any result goes to the game's login handling. The field is
// removed first, and with textInput empty the dice and the enter button have no more effect.
void WelcomeScreen::creatCall(const URLRequestOperation& op) {
    fields_.removeAll();
    textInput.reset();
    if (Game::game) Game::game->loginCall(op);
}
