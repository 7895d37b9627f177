/*
 * Turns player commands into server requests and replays the rounds that come back. A command
 * takes the input lock, stores its parameters under a fresh key and sends them; takeAnswer accepts
 * only the answer carrying that key and queues its rounds, and update() hands them to playAction.
 * playAction plays one round, adds up how long it lasts and schedules itself for the rest, until
 * the last round releases the lock or plays the ending. The lock is the global
 * MainData::isPlaying, and the units, layers and counters are reached through BattleState. Delayed
 * calls hold the layer weakly and do nothing once it is released.
 */
#include "ui/screens/battlescreen/BattleAction.h"

#include <algorithm>
#include <climits>

#include "Game.h"
#include "connection/DataBridge.h"
#include "connection/HttpRequest.h"
#include "connection/URLRequestOperation.h"
#include "data/Config.h"
#include "data/MainData.h"
#include "data/SocietyData.h"
#include "data/UserData.h"
#include "engine/Juggler.h"
#include "engine/SafeCall.h"
#include "engine/TextField.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/character/Character.h"
#include "ui/character/heroes/Hero.h"
#include "ui/screens/battlescreen/AssetsLayer.h"
#include "ui/screens/battlescreen/BattleScreen.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/screens/battlescreen/CharacterLayer.h"
#include "ui/screens/battlescreen/DialogueLayer.h"
#include "ui/screens/battlescreen/GroundLayer.h"
#include "ui/screens/battlescreen/RedLine.h"
#include "ui/screens/battlescreen/Scoreboard.h"

using engine::Json;

namespace {

constexpr std::uint32_t kHealColour = 0x09C7F7;
constexpr std::uint32_t kMoneyColour = 0xFFD700;

bool onBattleScreen() { return MainData::gStatus == R::STATE_SCREEN_BATTLE; }
bool onFightScreen() { return MainData::gStatus == R::STATE_SCREEN_PVP; }

// A whole number of the list item, held to 32 bits; `def` when it is no number.
int intAt(const Json& list, std::size_t index, int def = 0) {
    // Text is accepted as well as numbers, so "12" can serve as 12. A value beyond 32 bits is held
    // at the limit: 3000000000 gives 2147483647.
    const Json& v = engine::jat(list, index);
    if (!v.is_number() && !v.is_string()) return def;
    const std::int64_t n = engine::asInt(v, def);
    return static_cast<int>(std::clamp<std::int64_t>(n, INT_MIN, INT_MAX));
}

double numAt(const Json& list, std::size_t index, double def = 0) {
    const Json& v = engine::jat(list, index);
    if (!v.is_number() && !v.is_string()) return def;
    return engine::asNum(v, def);
}

// Numbers come back as text; any other type gives an empty string, which callers treat as no name.
std::string textAt(const Json& list, std::size_t index) {
    const Json& v = engine::jat(list, index);
    return v.is_string() || v.is_number() ? engine::asStr(v) : std::string();
}

// Reads x at the given index and y right after it; a missing coordinate becomes 0.
Cell cellAt(const Json& list, std::size_t first) { return {intAt(list, first), intAt(list, first + 1)}; }

std::shared_ptr<engine::TextField> popText(const std::string& text, std::uint32_t colour) {
    auto field = engine::TextField::create(192, 40, text, "Verdana", 32, colour);
    field->setHAlign(engine::HAlign::Center);
    field->setVAlign(engine::VAlign::Center);
    return field;
}

void popOver(const Character& unit, const std::string& text, std::uint32_t colour) {
    Misc::popUpText({static_cast<float>(unit.x()) - R::GRID_SIZE / 2.0f, static_cast<float>(unit.y())},
                    popText(text, colour));
}

}  // namespace

BattleAction::BattleAction() {
    name = "BattleAction";
    // A hidden-request handler may outlive the layer: it reaches the layer shown, if any.
    HttpRequest::resendBattleAction = [] {
        if (auto layer = BattleState::actionLayer.lock()) layer->sendDonAction();
    };
    // Only the battle screen gets the command bar, so MainData::gStatus must already be set when
    // the layer is made.
    if (onBattleScreen()) initUI();
}

std::shared_ptr<BattleAction> BattleAction::create() { return std::make_shared<BattleAction>(); }

void BattleAction::initUI() {
    if (isInit) return;
    isInit = true;
    buildBar([this](int moveType) {
        switch (moveType) {
        case MOVE_TYPE_LEFT: doLeftAction(); break;
        case MOVE_TYPE_ADVANCE: doForwardAction(); break;
        case MOVE_TYPE_HOLD: doHoldAction(); break;
        case MOVE_TYPE_RIGHT: doRightAction(); break;
        default: break;
        }
    });
}

std::shared_ptr<CharacterLayer> BattleAction::characterLayer() const { return BattleState::characerLayer.lock(); }

// The cast to a whole number gives plain digits with no decimals, which the text comparison with
// the winner needs.
std::string BattleAction::playerId() { return std::to_string(static_cast<long long>(UserData::userInfo.id)); }

// ---------------------------------------------------------------- the input lock and the bar

void BattleAction::setIsPlaying(bool value) {
    MainData::isPlaying = value;
    // Off the battle screen the lock is only a flag, as no bar was built there.
    if (!onBattleScreen()) return;
    if (value) hideBar(kBarHide);
    else showBar(kBarShow, true);
}

// ---------------------------------------------------------------- commands

void BattleAction::doLeftAction() { command(R::ACTION_TYPE_LEFT); }
void BattleAction::doRightAction() { command(R::ACTION_TYPE_RIGHT); }

void BattleAction::doForwardAction() {
    // Checked here as well as in command(), so that checkForward() isn't run while a round is
    // playing.
    if (isPlaying()) return;
    auto layer = characterLayer();
    if (!layer || !layer->checkForward()) return;
    command(R::ACTION_TYPE_FORWARD);
}

// Follows the same steps as command(), with the characters' hold movement placed between taking
// the lock and sending.
void BattleAction::doHoldAction() {
    if (isPlaying()) return;
    setIsPlaying(true);
    BattleState::actionType = std::string(R::ACTION_TYPE_HOLD);
    if (auto layer = characterLayer()) layer->moveHold();
    if (BattleState::clearPattern) BattleState::clearPattern();
    touchMovement();
}

void BattleAction::command(std::string_view type) {
    if (isPlaying()) return;
    // The lock is taken before anything is sent, so a second tap finds isPlaying() true and is
    // ignored.
    setIsPlaying(true);
    BattleState::actionType = std::string(type);
    if (BattleState::clearPattern) BattleState::clearPattern();
    touchMovement();
}

void BattleAction::touchMovement() {
    if (auto line = BattleState::redLine.lock()) line->setVisible(false);
    if (auto line = BattleState::belowLine.lock()) line->setVisible(false);
    if (auto bubbles = BattleState::dialogLayer.lock()) bubbles->clear();
    setStepGoOn();
    ++BattleState::stepNum;
    // No unit or cell is needed: the request includes them only for moves and pickups.
    sendDonAction(BattleState::actionType, nullptr, "", Cell{});
}

void BattleAction::doDragAction(const std::shared_ptr<Hero>& hero, const Cell& cell, const std::string& swapped) {
    if (isPlaying()) return;
    setIsPlaying(true);
    // A drag counts as a step only when amountSetp is set, whereas the bar's commands each count
    // as one.
    if (amountSetp) ++BattleState::stepNum;
    if (auto bubbles = BattleState::dialogLayer.lock()) bubbles->removeDialog();
    BattleState::actionType = std::string(R::ACTION_TYPE_MOVE);
    if (BattleState::clearPattern) BattleState::clearPattern();
    sendDonAction(R::ACTION_TYPE_MOVE, hero, swapped, cell);
}

// ---------------------------------------------------------------- sending and receiving

void BattleAction::sendDonAction(std::string_view action, const std::shared_ptr<Character>& unit,
                                 std::string_view target, const Cell& cell) {
    // While a key is pending the new arguments are ignored and the stored request goes out again,
    // so one command keeps one key however often it is sent.
    if (requestKey.empty()) {
        Json params = Json::object();
        if (action == R::ACTION_TYPE_MOVE || action == R::ACTION_TYPE_PICKUP) {
            params["hero"] = unit ? unit->name : std::string();
            params["x"] = unit ? unit->locX() : -1;
            params["y"] = unit ? unit->locY() : -1;
            params["target"] = std::string(target);
            params["x1"] = cell.x;
            params["y1"] = cell.y;
        }
        params["action"] = std::string(action);
        // Two commands within one millisecond still get keys of their own.
        lastKey_ = std::max(HttpRequest::epochMs(), lastKey_ + 1);
        requestKey = std::to_string(lastKey_);
        params["action_id"] = requestKey;
        requestParams = std::move(params);
    }
    sendDonAction();
}

void BattleAction::sendDonAction() {
    if (requestKey.empty()) return;
    // The answer may arrive after the battle has closed; the weak pointer and the released check
    // drop it then.
    DataBridge::pve(requestParams, [weak = std::weak_ptr<GameObject>(weak_from_this())](const URLRequestOperation& op) {
        auto self = std::static_pointer_cast<BattleAction>(weak.lock());
        if (self && !self->isReleased()) self->battleCall(op);
    });
}

void BattleAction::battleCall(const URLRequestOperation& op) {
    const Json& data = op.data();
    // Anything but an object is passed on as null, which leaves the key pending so that the same
    // command can be resent.
    takeAnswer(data.is_object() ? &data : nullptr);
}

void BattleAction::takeAnswer(const Json* answer) {
    // With no key pending the answer belongs to a command already settled, for example the second
    // reply to a resent request, and its rounds must not play twice.
    if (requestKey.empty()) return;
    if (!answer) return;
    // An answer for another key says nothing about the pending command, so that command is sent
    // once more under its own key.
    if (engine::jstr(*answer, "action_id") != requestKey) {
        sendDonAction();
        return;
    }
    // Cleared before the content is looked at: a refused or empty answer also settles the command,
    // and the next one gets a new key.
    requestKey.clear();
    // A message means the command was not carried out, so the heroes go back to their places and
    // the lock is released by the empty ending.
    if (engine::jset(*answer, "msg")) {
        if (auto layer = characterLayer()) layer->resetHeroPosition();
        doEmptyPlaiing();
        return;
    }
    const Json& gameover = engine::jget(*answer, "gameover");
    // The result is only stored here; the rounds of this answer still play before the ending is
    // shown.
    if (engine::jint(gameover, "isover") > 0) {
        gameOverData = gameover;
        isOver = true;
    }
    systemSetp = engine::jint32(*answer, "row", systemSetp);
    const Json& items = engine::jget(*answer, "items");
    actionList = items.is_array() ? items : Json::array();
    if (actionList.empty()) {
        doEmptyPlaiing();
        return;
    }
    actionStream.push_back(actionList);
    // The next update() only lowers this to 0, and the one after it finds it below 1 and plays the
    // list.
    delayPlay = 1;
}

int BattleAction::update() {
    if (!actionStream.empty()) {
        if (delayPlay < 1) {
            Json list = std::move(actionStream.front());
            actionStream.pop_front();
            setIsPlaying(true);
            playAction(list, false);
        }
        --delayPlay;
    }
    // While the lock is held the base class's update is skipped.
    if (isPlaying()) return 1;
    return ActionObject::update();
}

// ---------------------------------------------------------------- endings

void BattleAction::doEmptyPlaiing() {
    // isOver decides the ending, so an answer that has no rounds but ends the battle still leads
    // to the result.
    if (isOver) timeout(kEmptyOverMs, [](BattleAction& self) { self.doGameOver(); });
    else timeout(kEmptyReleaseMs, [](BattleAction& self) { self.setIsPlaying(false); });
}

void BattleAction::doGameOver() {
    if (BattleState::clearPattern) BattleState::clearPattern();
    if (Game::game) Game::game->stopBlackgroundMusic();
    if (engine::jint(gameOverData, "winner") > 0) {
        // On a win the record is kept in UserData and the heroes walk off; the result window is
        // opened here only for a loss.
        UserData::pathMissionData = gameOverData;
        if (auto layer = characterLayer()) layer->heroOut();
        setProgress(100);
        return;
    }
    UserData::pathMissionData.reset();
    if (auto screen = BattleState::instance.lock()) screen->showPVEResult(0);
}

void BattleAction::pvpWin() {
    Misc::playSound(R::MP3_PK_WIN);
    if (auto screen = BattleState::instance.lock()) screen->showPVPWine();
    SocietyData::isSocietyFight = true;
}

void BattleAction::pvpLost() {
    Misc::playSound(R::MP3_PK_FAIL);
    UserData::pathMissionData.reset();
    if (auto screen = BattleState::instance.lock()) screen->showPVPLost();
}

void BattleAction::addRoundTime() {
    ++roundTime;
    if (auto board = BattleState::scoreboard.lock()) board->addRoundTime();
}

void BattleAction::setProgress(int value) {
    if (auto board = BattleState::scoreboard.lock()) board->setProgress(value);
}

// ---------------------------------------------------------------- pickups and the side heal

void BattleAction::picUp(std::string_view kind, int value, const std::shared_ptr<Character>& unit) {
    if (!unit) return;
    if (kind == R::ASSET_HEALTH_STONE) {
        unit->setHealth(value);
        popOver(*unit, "+" + std::to_string(value), kHealColour);
        Misc::playSound(R::MP3_BOTTLE_PICK);
    } else if (kind == R::ASSET_MONEY) {
        BattleState::moneyNum += value;
        popOver(*unit, "+" + std::to_string(value), kMoneyColour);
        Misc::playSound(R::MP3_GOLD);
    } else {
        // Other kinds stop here, before the removal below, so their token stays on the grid.
        return;
    }
    // The cell is read when the pickup is taken, so the unit's loc must already be the cell it
    // moved to.
    if (auto layer = BattleState::assetsLayer.lock()) layer->removeByPos(unit->locX(), unit->locY());
}

void BattleAction::skillMTR(int side) {
    // The units are copied into a list first, so healing doesn't run while the BattleState
    // collections are being walked.
    std::vector<std::shared_ptr<Character>> units;
    if (side == R::ALLEGIANCE_FRIEND) {
        for (const auto& hero : BattleState::heros.values()) units.push_back(hero);
    } else {
        for (const auto& unit : BattleState::monsters.values()) units.push_back(unit);
    }
    for (const auto& unit : units)
        if (unit && !unit->isDie) unit->cureByMyself(unit->healthMax);
}

// ---------------------------------------------------------------- replaying rounds

void BattleAction::heroWait() {
    for (const auto& hero : BattleState::heros.values())
        if (hero) hero->move(hero->locX(), hero->locY());
}

void BattleAction::later(double seconds, std::function<void(BattleAction&)> fn) {
    auto* clock = BattleScreen::frameClock();
    const auto call = [weak = std::weak_ptr<GameObject>(weak_from_this()), fn = std::move(fn)] {
        auto self = std::static_pointer_cast<BattleAction>(weak.lock());
        if (self && !self->isReleased()) engine::safeCall("battle replay", fn, *self);
    };
    if (!clock) {
        // Without a clock the call runs at once, so a replay goes through its rounds immediately,
        // each nested in the one before.
        call();
        return;
    }
    clock->delayCall(call, seconds);
}

void BattleAction::timeout(std::int64_t ms, std::function<void(BattleAction&)> fn) {
    auto* timers = HttpRequest::timers();
    const auto call = [weak = std::weak_ptr<GameObject>(weak_from_this()), fn = std::move(fn)] {
        auto self = std::static_pointer_cast<BattleAction>(weak.lock());
        if (self && !self->isReleased()) engine::safeCall("battle ending", fn, *self);
    };
    if (!timers) {
        call();
        return;
    }
    // The id is kept so that dispose() can cancel the timeout; calls made through later() are not
    // cancelled but check for a released layer themselves.
    timeouts_.push_back(timers->setTimeout(ms, call));
}

// Plays the first round of the list and schedules the others. A round is a trigger followed by one
// list per affected unit, and each of those is the unit's head followed by coded entries.
// timerCount grows as entries need time and becomes the wait before the next round, while
// fireDelay is the moment the trigger shoots. hasMove tells whether an earlier round left a
// movement still to be settled.
void BattleAction::playAction(const Json& items, bool hasMove) {
    if (!items.is_array() || items.empty()) {
        doEmptyPlaiing();
        return;
    }
    Json rest(items.begin() + 1, items.end());
    const Json& round = items.front();

    double timerCount = 0;
    double fireDelay = 0;
    bool moved = hasMove;
    std::string actionType;
    bool shotStarted = false;
    bool emptyEnding = false;

    // The trigger: "" or [name, x, y]; anything else is a round of the wrong shape.
    std::shared_ptr<Character> trigger;
    Cell triggerCell{0, 0};
    const bool wellFormed = round.is_array() && !round.empty();
    if (!wellFormed) {
        emptyEnding = true;
    } else {
        const Json& head = round.front();
        if (head.is_array()) {
            const std::string name = textAt(head, 0);
            if (!name.empty()) trigger = Misc::getCharacterByName(name);
            triggerCell = cellAt(head, 1);
        } else if (!head.is_string() || !head.get_ref<const std::string&>().empty()) {
            emptyEnding = true;
        }
        // A trigger that is named but not found counts as a round without a shooter too.
        if (!trigger) addRoundTime();
    }
    const std::size_t unitLists = wellFormed ? round.size() - 1 : 0;

    // For names with this prefix the trigger's cell is taken from the round itself. When no unit
    // is listed it still fires, at nothing, and the round lasts as long as its shot.
    if (trigger && trigger->name.rfind(R::MONSTER_BLACKWHITE, 0) == 0) {
        trigger->setLocX(triggerCell.x);
        trigger->setLocY(triggerCell.y);
        if (unitLists == 0) {
            timerCount += trigger->getShootDuration();
            trigger->playFire({}, 0);
        }
    }

    // All hits of a round share one shot, so only the first call sets the times. With timerCount
    // at 0.45 and a shot of 1 s, fireDelay becomes 0.45 and timerCount 1.45; later calls change
    // nothing.
    const auto startShot = [&] {
        if (shotStarted) return;
        shotStarted = true;
        fireDelay = timerCount;
        timerCount += trigger->getShootDuration();
    };

    std::vector<std::shared_ptr<FireModel>> hitList;
    std::vector<CharacterLayer::ForwardEntry> forwards;
    bool forwardRound = false;

    for (std::size_t i = 1; i <= unitLists; ++i) {
        const Json& list = round[i];
        const Json& head = list.is_array() ? engine::jat(list, 0) : Json();
        const std::string unitName = head.is_array() ? textAt(head, 0) : std::string();
        const auto unit = unitName.empty() ? nullptr : Misc::getCharacterByName(unitName);
        if (!unit) {
            if (Config::DEBUG) Misc::showConfirmationDialog("ERROR:承受者" + unitName + "不存在  跳出动作");
            emptyEnding = true;
            // Only this unit's list is skipped; the others in the round still play.
            continue;
        }
        auto record = std::make_shared<FireModel>();
        for (std::size_t e = 1; e < list.size(); ++e) {
            const Json& entry = list[e];
            const Json& codeValue = engine::jat(entry, 0);
            if (!entry.is_array() || !codeValue.is_string()) {
                emptyEnding = true;
                continue;
            }
            const std::string& code = codeValue.get_ref<const std::string&>();
            // Ends up holding the last code read in the round, which decides further down whether
            // the heroes settle before the next one.
            actionType = code;
            // Moves add no time of their own, so several in a row slide together. The first entry
            // of another kind, even in a later round, waits out the slide once.
            if (code != R::ACTION_TYPE_MOVE && monsterMove) {
                timerCount += R::TIMER_SCROLL;
                monsterMove = false;
            }
            const bool needsTrigger = code == R::ACTION_TYPE_ATTACK || code == R::ACTION_TYPE_HYP ||
                                      code == R::ACTION_TYPE_HEALTH || code == R::ACTION_TYPE_FREEZE;
            // These codes use the trigger below without a further check, so an entry without one
            // has to stop here.
            if (needsTrigger && !trigger) {
                if (Config::DEBUG && code == R::ACTION_TYPE_ATTACK) {
                    const Json& t = round.front();
                    Misc::showConfirmationDialog("有攻击动作却找不到发起人:" + (t.is_array() ? textAt(t, 0) : engine::asStr(t)));
                }
                emptyEnding = true;
                continue;
            }
            const auto hero = std::dynamic_pointer_cast<Hero>(unit);
            if (code == R::ACTION_TYPE_ATTACK) {
                const double damage = numAt(entry, 1);
                record->character = unit;
                // A negative damage marks a dodge: -1 becomes damage 0 with dodge set, while 0 is
                // a hit that does no damage.
                record->damage = damage < 0 ? 0 : damage;
                record->dodge = damage < 0;
                record->die = intAt(entry, 2) == 1 ? 1 : 0;
                const std::string asset = textAt(entry, 3);
                if (!asset.empty()) record->asset = asset;
                record->assetNum = intAt(entry, 4, 1);
                startShot();
            } else if (code == R::ACTION_TYPE_ATTACK_SPREADER) {
                const std::string passedTo = textAt(entry, 1);
                auto other = passedTo.empty() ? nullptr : Misc::getCharacterByName(passedTo);
                if (!other) continue;
                auto passed = std::make_shared<FireModel>();
                passed->character = other;
                passed->damage = numAt(entry, 4);
                passed->die = intAt(entry, 5) == 1 ? 1 : 0;
                // Damage passed on to another unit hangs on this unit's record, so it is played
                // only if an attack, HYP or health entry in the same list gives the record its
                // character.
                record->deliverDamager.push_back(std::move(passed));
            } else if (code == R::ACTION_TYPE_HYP) {
                record->character = unit;
                record->damage = 0;
                record->die = 0;
                record->HYP = true;
                startShot();
            } else if (code == R::ACTION_TYPE_UHYP) {
                unit->HYP = false;
            } else if (code == R::ACTION_TYPE_HEALTH) {
                record->character = unit;
                record->damage = numAt(entry, 1);
                startShot();
            } else if (code == R::ACTION_TYPE_HEALTH_SELF) {
                // Clamped while still a double, because casting a value outside the int range is
                // undefined.
                const int amount = static_cast<int>(std::clamp(numAt(entry, 1), double(INT_MIN), double(INT_MAX)));
                later(timerCount, [unit, amount](BattleAction&) { unit->cureByMyself(amount); });
            } else if (code == R::ACTION_TYPE_FORWARD) {
                forwardRound = true;
                // Forward steps are only collected here, since they must all start together with
                // the scrolling after the loop.
                forwards.push_back({unit, cellAt(entry, 1)});
            } else if (code == R::ACTION_TYPE_LEFT || code == R::ACTION_TYPE_RIGHT || code == R::ACTION_TYPE_HOLD) {
                // Heroes hop at the same time, so the wait is added once for the round, and not at
                // all if a movement was carried over.
                if (!moved) {
                    timerCount += kHopWait;
                    moved = true;
                }
                const Cell to = cellAt(entry, 1);
                if (hero) hero->prance(to.x, to.y);
            } else if (code == R::ACTION_TYPE_MOVE) {
                const Cell to = cellAt(entry, 1);
                unit->move(to.x, to.y, R::TIMER_SCROLL);
                monsterMove = true;
            } else if (code == R::ACTION_TYPE_BLOCK) {
                if (moved && hero) hero->move(hero->locX(), hero->locY());
            } else if (code == R::ACTION_TYPE_PUSHBACK) {
                // Like passed damage, the cell takes effect only if the record also gets a
                // character.
                record->pushBackPos = cellAt(entry, 1);
            } else if (code == R::ACTION_TYPE_FREEZE) {
                // Adds a full shot length for each entry instead of sharing startShot(), and the
                // hold itself begins at once.
                timerCount += trigger->getShootDuration();
                trigger->holdCharacter(unit);
            } else if (code == R::ACTION_TYPE_UNFREEZE) {
                unit->disHold();
            } else if (code == R::ACTION_TYPE_MSG) {
                const std::string text = Misc::lang(textAt(entry, 1));
                if (auto bubbles = BattleState::dialogLayer.lock()) bubbles->addDialogBubble(unit, text);
            } else if (code == R::ACTION_TYPE_PICKUP) {
                const std::string kind = textAt(entry, 1);
                const int value = intAt(entry, 2);
                // The delay is fixed rather than taken from timerCount; 0.55 s is just longer than
                // the 0.45 s hop, so the hero has landed first.
                later(kPickupDelay, [kind, value, unit](BattleAction& self) { self.picUp(kind, value, unit); });
            } else if (code == R::ACTION_TYPE_INTERCHANGE) {
                if (!trigger) continue;
                moved = true;
                const Cell to = cellAt(entry, 1);
                if (trigger->loc != to) {
                    // The unit is sent to the trigger's cell before the trigger itself moves,
                    // while that cell can still be read from it.
                    unit->move(trigger->locX(), trigger->locY());
                    trigger->move(to.x, to.y);
                }
            } else if (code == R::ACTION_TYPE_MTR) {
                // The side is read now and passed by value, so the delayed heal doesn't depend on
                // the unit still existing.
                const int side = unit->allegiance;
                later(timerCount + kSideHealDelay, [side](BattleAction&) { skillMTR(side); });
            }
            // Every other code ("MS", "PCD", "DP", "RS", ...) has no effect in a replay.
        }
        // Records that no entry gave a character, such as those of a plain move, have nothing for
        // the shot to hit.
        if (record->character) hitList.push_back(std::move(record));
    }
    // Scheduled once for the round, however many entries were skipped.
    if (emptyEnding) doEmptyPlaiing();

    // Also scrolls without a forward entry when the server is more than two rows ahead: at row 4
    // an answer with row 7 scrolls and one with row 6 doesn't. One row is made up per round.
    if (forwardRound || systemSetp > UserData::currentGridRow + 2) {
        timerCount += R::TIMER_SCROLL;
        auto layer = characterLayer();
        const bool scrolls = !onFightScreen() || UserData::currentGridRow < kFightLastRow;
        if (scrolls) {
            // Must come first: the pickups work out their new places from this row, as
            // AssetsLayer::forward() shows.
            ++UserData::currentGridRow;
            if (layer) {
                if (onFightScreen()) layer->updateEnemys();
                else layer->updateMonster();
            }
            if (auto ground = BattleState::groundLayer.lock()) ground->scroll();
            if (auto pickups = BattleState::assetsLayer.lock()) pickups->forward();
        }
        // The heroes step forward even when the view has reached its last row and no longer
        // scrolls.
        if (layer) timerCount += layer->heroForward(forwards);
        // Pushes the shot back behind the scrolling and the heroes' steps.
        fireDelay += timerCount;
        moved = true;
    }

    if (!hitList.empty() && trigger) {
        if (moved) fireDelay += kHopWait;
        trigger->playFire(hitList, fireDelay);
    }

    if (!rest.empty()) {
        // After forward, left or right the movement is carried into the next round, so another hop
        // there adds no second wait. After other codes the heroes are sent to their own cells and
        // given 0.55 s, unless a unit move is still waiting to be timed.
        if (moved && actionType != R::ACTION_TYPE_FORWARD && actionType != R::ACTION_TYPE_LEFT &&
            actionType != R::ACTION_TYPE_RIGHT && !monsterMove) {
            timerCount += kHeroWait;
            heroWait();
            moved = false;
        }
        timerCount += kRoundGap;
        later(timerCount, [rest = std::move(rest), moved](BattleAction& self) { self.playAction(rest, moved); });
        return;
    }

    // Even a last round that takes no time, such as one with only a message, holds for 0.6 s
    // before the lock or the result follows.
    timerCount = std::max(timerCount, kLastRoundWait);
    if (isOver) {
        later(timerCount + kResultDelay, [](BattleAction& self) { self.doGameOver(); });
        // Returns without releasing the lock, so no command can be given before the result.
        return;
    }
    if (onFightScreen()) {
        const Json* fight = UserData::societyBattleData ? &*UserData::societyBattleData : nullptr;
        // Decided from the stored fight data by comparing ids as text; with no data the fight
        // counts as lost.
        const bool won = fight && engine::jstr(engine::jget(*fight, "gameover"), "winner") == playerId();
        later(timerCount + kResultDelay, [won](BattleAction& self) {
            if (won) self.pvpWin();
            else self.pvpLost();
        });
    }
    later(timerCount + kRoundGap, [](BattleAction& self) { self.setIsPlaying(false); });
}

void BattleAction::dispose() {
    // Makes a second call harmless, since the cleanup below is done only once.
    if (isReleased()) return;
    if (auto* timers = HttpRequest::timers())
        for (const auto id : timeouts_) timers->clearTimeout(id);
    timeouts_.clear();
    // Lists not yet played are dropped, so nothing is left for update() to start.
    actionStream.clear();
    ActionObject::dispose();
}
