/*
 * Runs a test stage on which units of one class list after another shoot at a fixed target.
 * build() sets up the stage and controls, update() turns a touch on a named picture into press(),
 * and press() moves startIndex or swaps the list before calling show(). show() makes the unit and
 * schedules playFire(); autoStep() chains itself by the seconds show() returns. Every delayed step
 * goes through later() on clock_, which the app's juggler drives from build() until dispose().
 */
#include "ui/screens/HeroAttack.h"

#include "Game.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "dataclass/FireModel.h"
#include "dataclass/MissionModel.h"
#include "engine/Application.h"
#include "engine/SafeCall.h"
#include "engine/TextField.h"
#include "engine/TouchEvent.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/character/Character.h"
#include "ui/character/heroes/Hero.h"
#include "ui/character/heroes/HeroFactory.h"
#include "ui/character/monsters/Monster.h"
#include "ui/character/monsters/MonsterFactory.h"
#include "ui/screens/battlescreen/BattleScreen.h"
#include "utils/DebugManager.h"

namespace {

// Null while there is no game or it has no app, so callers test the result before they use the
// juggler.
engine::Application* runtime() { return Game::game ? Game::game->app : nullptr; }

constexpr std::string_view kHeroes = "英雄";
constexpr std::string_view kMonsters = "怪物";
constexpr std::string_view kPrevious = "上一个";
constexpr std::string_view kNext = "下一个";
constexpr std::string_view kAgain = "再攻击";
constexpr std::string_view kAuto = "自动";
constexpr std::string_view kTarget = "SonGoku";
constexpr std::string_view kButton = "btn_unselected";
constexpr std::uint32_t kRed = 0xFF0000;
constexpr float kLabelX = 120, kLabelY = 725, kLabelW = 400, kLabelH = 35;
constexpr float kButtonX = 20, kButtonY = 810, kButtonDx = 210, kButtonDy = 70;
constexpr double kRetry = 1.0, kShotDelay = 0.5, kStay = 1.0;

}  // namespace

// Null entries of the factory's table are skipped. Each maker captures its own copy of the code,
// because the list outlives the loop and the class pointer in it.
std::vector<HeroAttack::UnitClass> HeroAttack::heroClasses() {
    std::vector<UnitClass> list;
    const auto& factory = HeroFactory::getInstance();
    for (const auto& cls : factory.types.values()) {
        if (!cls) continue;
        const std::string code = cls->code;
        list.push_back({code, [code]() -> std::shared_ptr<Character> { return HeroFactory::getInstance().construct(code); }});
    }
    return list;
}

// The code shown for a class comes from the factory's table, or is the map symbol itself when the
// table has no such class. The maker works from the symbol either way, so an unknown symbol still
// takes a place in the list and fails, if at all, only when it is built.
std::vector<HeroAttack::UnitClass> HeroAttack::monsterClasses() {
    std::vector<UnitClass> list;
    for (const std::string symbol : {"A", "B", "W", "G", "R", "D", "H"}) {
        const auto cls = MonsterFactory::getInstance().types.get(symbol);
        list.push_back({cls ? cls->code : symbol,
                        [symbol]() -> std::shared_ptr<Character> { return MonsterFactory::getInstance().create(symbol); }});
    }
    return list;
}

const std::vector<std::string>& HeroAttack::captions() {
    static const std::vector<std::string> list = {std::string(kHeroes),   std::string(kMonsters), std::string(kPrevious),
                                                  std::string(kNext),     std::string(kAgain),    std::string(kAuto)};
    return list;
}

// Only the clock is made here. build() stays separate because later() relies on weak_from_this(),
// which is empty until a shared_ptr owns the screen.
HeroAttack::HeroAttack() : clock_(std::make_shared<engine::Juggler>()) { name = "HeroAttack"; }

// Takes the clock off the app's juggler also when the screen goes away without dispose() having
// run.
HeroAttack::~HeroAttack() {
    if (auto* app = runtime()) app->juggler().remove(clock_.get());
}

void HeroAttack::build() {
    if (built_) return;
    built_ = true;
    // Without an app nothing here advances the clock; a caller can still drive it through clock().
    if (auto* app = runtime()) app->juggler().add(clock_);

    rock = HeroFactory::getInstance().construct(kTarget);
    if (rock) {
        rock->setLocX(initMonsterPos.x);
        rock->setLocY(initMonsterPos.y);
        rock->showHealth();
    }
    // Every shot goes at the target and neither hurts nor kills it.
    auto hit = std::make_shared<FireModel>();
    // This one-entry list is built once and handed to every shot, so a change to it would show in
    // all later shots.
    hit->character = rock;
    hit->damage = -1;
    hit->die = 0;
    attackModel = {hit};

    auto mission = std::make_shared<MissionModel>();
    mission->map = std::string(R::ATLAS_GROUND_VILLAGE);
    mission->title = "测试用";
    // Building this screen replaces the global current mission, and it does so before the battle
    // screen is created.
    UserData::currentMission = mission;
    auto ground = BattleScreen::create();
    ground->name = "battaleScreen";
    addChild(ground);
    if (rock) addChild(rock);
    // The base ActionObject reads this flag as its input lock, so false leaves that lock open.
    MainData::isPlaying = false;

    characters = heroClasses();
    len = static_cast<int>(characters.size());
    startIndex = 0;

    // Both texts hold filler until show() writes the unit's name and code into them.
    cname = Misc::creatText(container, std::string(10, 'c'), kLabelX, kLabelY, 25, kRed, kLabelW, kLabelH, "left");
    ename = Misc::creatText(container, std::string(14, 'f'), kLabelX, kLabelY + kLabelH, 25, kRed, kLabelW, kLabelH,
                            "left");
    const auto& list = captions();
    for (size_t i = 0; i < list.size(); ++i) {
        // Three buttons to a row: index 4 gives column 1 and row 1, so x = 20 + 210 = 230 and y =
        // 810 + 70 = 880.
        const float x = kButtonX + kButtonDx * static_cast<float>(i % 3);
        const float y = kButtonY + kButtonDy * static_cast<float>(i / 3);
        auto picture = Misc::getImage(kButton, R::ATLAS_UI_2, true);
        // update() recognises a button by this name alone, so it must equal the caption exactly.
        picture->setName(list[i]);
        picture->setPosition(x, y);
        container->addChild(picture);
        // The caption's box takes the picture's size, but at least 1 by 1 when the picture has
        // none.
        Misc::creatText(container, list[i], x, y, 25, 0xFFFFFF, std::max(picture->width(), 1.0f),
                        std::max(picture->height(), 1.0f), "center");
    }
    hasLoop = false;
    // With the loop off this call returns at once, so no unit appears until a button is pressed.
    autoStep();
}

// The step holds the screen weakly, so a waiting step does not keep it alive, and it does nothing
// once the screen is gone or released.
void HeroAttack::later(double seconds, std::function<void(HeroAttack&)> step) {
    std::weak_ptr<GameObject> self = weak_from_this();
    clock_->delayCall(
        [self, step = std::move(step)] {
            auto test = std::static_pointer_cast<HeroAttack>(self.lock());
            if (test && !test->isReleased()) step(*test);
        },
        seconds);
}

// Only the flag changes here. The unit stays in `character` until show() has built another to
// replace it.
void HeroAttack::markShownDead() {
    if (character) character->die = true;
}

double HeroAttack::show() {
    // An index equal to len still goes through the pass-over below. With 7 classes, index 7
    // returns 1 and moves on to 8; the retry then finds 8 > 7 and returns 0, which ends an
    // automatic run.
    if (startIndex > len) return 0;
    std::shared_ptr<Character> unit;
    if (startIndex >= 0 && startIndex < len) {
        engine::safeCall("effects test unit", [&] {
            unit = characters[static_cast<size_t>(startIndex)].make();
            if (unit) unit->readCharacterData(unit->code);
        });
    }
    // An index outside the list and a class that gives no unit end up here alike. `character`
    // keeps the earlier unit, and the retry works on the index as it stands a second later.
    if (!unit) {
        later(kRetry, [](HeroAttack& t) { t.show(); });
        ++startIndex;
        return 1;
    }
    character = unit;
    unit->showHealth();
    if (cname) cname->setText(unit->cname);
    if (ename) ename->setText(unit->code);
    // A name still held by a node of the screen keeps the unit off the tree; it still shoots.
    addChild(unit);
    unit->setLocX(initHeroPos.x);
    unit->setLocY(initHeroPos.y);
    // Held weakly, so a unit that is gone before the half second is over simply does not shoot.
    std::weak_ptr<Character> weakUnit = unit;
    later(kShotDelay, [weakUnit](HeroAttack& t) {
        if (auto u = weakUnit.lock()) t.playFire(u);
    });
    // Counts the wait before the shot as well: a shot of 1.2 s returns 1.7.
    return unit->getShootDuration() + kShotDelay;
}

void HeroAttack::playFire(const std::shared_ptr<Character>& unit) {
    // Recorded before the shot is played, so the list also names a unit whose shot then fails.
    fired.push_back(unit->code);
    // The unit's own replayed shot: its sprites, its shot sound, then its attack kind.
    engine::safeCall("effects test shot", [&] { unit->playFire(attackModel); });
}

void HeroAttack::autoStep() {
    // Previous and Next clear hasLoop, and a step still waiting on the clock then ends here
    // instead of moving the index.
    if (!hasLoop) return;
    double seconds = 0;
    // With no unit shown yet, the class at startIndex itself is due; otherwise the one after it.
    if (!character) {
        seconds = show();
    } else {
        ++startIndex;
        markShownDead();
        seconds = show();
    }
    if (seconds == 0) return;
    // For a shot of 0.8 s show() returns 1.3, so the next step comes after 2.3 s.
    later(seconds + kStay, [](HeroAttack& t) { t.autoStep(); });
}

void HeroAttack::press(const std::string& caption) {
    if (caption == kHeroes || caption == kMonsters) {
        // hasLoop is left alone, so an automatic run under way goes on through the new list.
        characters = caption == kHeroes ? heroClasses() : monsterClasses();
        len = static_cast<int>(characters.size());
        startIndex = 0;
        markShownDead();
        show();
    } else if (caption == kPrevious) {
        hasLoop = false;
        if (!character) return;
        // From the first class this gives -1, which show() passes over: it raises the index to 0,
        // and a second later the first class is shown again.
        --startIndex;
        markShownDead();
        show();
    } else if (caption == kNext) {
        hasLoop = false;
        ++startIndex;
        markShownDead();
        show();
    } else if (caption == kAgain) {
        // Builds a fresh unit of the same class; the one shown before is not marked dead.
        show();
    } else if (caption == kAuto) {
        markShownDead();
        hasLoop = true;
        startIndex = 0;
        autoStep();
    }
}

int HeroAttack::update() {
    const auto& touch = MainData::touch;
    // Only the beginning of a touch counts, so moving or lifting the finger does not press a
    // button again.
    if (touch && touch->phase == engine::TouchPhase::Began && touch->targetObject()) {
        const std::string touched = touch->targetObject()->name();
        for (const auto& caption : captions())
            if (touched == caption) {
                press(caption);
                break;
            }
    }
    return GameScreen::update();
}

// A second call does nothing. The clock is taken off the juggler and emptied before the base is
// disposed of, so no waiting step can run on a screen being torn down.
void HeroAttack::dispose() {
    if (isReleased()) return;
    if (auto* app = runtime()) app->juggler().remove(clock_.get());
    clock_->purge();
    GameScreen::dispose();
}
