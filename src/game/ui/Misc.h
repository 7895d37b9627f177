#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/DisplayObject.h"
#include "engine/Geometry.h"
#include "engine/Image.h"
#include "engine/Json.h"
#include "engine/Sound.h"
#include "engine/Sprite.h"
#include "engine/TextField.h"
#include "engine/Texture.h"
#include "Dynamic.h"

class ChallengModel;
class Character;
class Projectile;
class EquipBase;
class EquipModel;
class FragmentModel;
class FriendModel;
class Hero;
struct HeroLevelTypeProperty;
class MailModel;
class SocietyEventModel;
class SocietyRankModel;
class SlaveModel;
class SocietyTeamModel;
class UserTeam;
template <typename V>
class HashMap;
class UserWarehouseListModel;
namespace engine {
class XmlDocument;
}
class GameObject;
struct LayoutModel;
class MissionModel;
class SelectDialog;
class ShopBuyModel;
class TaskModel;
class UIButton;
class UserWarehouseObj;
class VersionsModel;

// For the battle grid helpers at the end of the class.
#include "utils/Cell.h"
namespace engine {
class QuadBatch;
}
class Asset;
class BattleObject;
class Hero;

// The shared static helpers of the windows. Misc keeps no state: it works on the global holders and on
// the current screen, to which dialogs and hints are added.
class Misc {
public:
    Misc() = delete;
    using Callback = std::function<void()>;

    // --- texts, pictures and sounds

    // The text of a language key ("" for an empty key, the key itself when the table lacks it).
    static std::string lang(std::string_view key);
    // A new picture of the atlas's texture, named after it and touchable as asked; a picture of the
    // shared empty texture when either name is empty or the picture is missing. Not added anywhere.
    static std::shared_ptr<engine::Image> getImage(std::string_view texture = "", std::string_view atlas = "",
                                                   bool touchable = false);
    // The sound gate: the three tunes play while the application is active, any sound plays while the
    // sound-effects switch is on; otherwise nothing plays and there is no channel.
    static std::optional<engine::SoundChannel> playSound(std::string_view name, int startMs = 0,
                                                         int loops = 0);

    // --- hints

    // A fading text box: 0.3 s in, fading out over 0.3 s from `time` ms after the call, then taken off
    // its container and onDone runs. Centred on the stage unless x or y is not 0, which puts the box's
    // left or top edge there. The container defaults to the current screen's. Hints are not queued.
    static void showHint(const std::string& text, std::shared_ptr<engine::Sprite> container = nullptr,
                         Callback onDone = {}, int x = 0, int y = 0, int time = 1000);
    // The task-complete banner with the text, centred across the stage at y 100, in the container (none:
    // nothing shown); the hint's life cycle, fading out SHOW_TASK_TIME_MILLISECOND after the call.
    static void showTaskHint(const std::string& text, std::shared_ptr<engine::Sprite> container,
                             Callback onDone = {});

    // --- dialogs (each kind shows once per screen at a time; every button closes, then calls back)

    static std::shared_ptr<SelectDialog> showSelectWindows(const std::string& message, Callback ok,
                                                           Callback cancel = {},
                                                           std::shared_ptr<UIButton> left = nullptr,
                                                           std::shared_ptr<UIButton> right = nullptr,
                                                           std::shared_ptr<UIButton> actionButton = nullptr,
                                                           Callback action = {});
    static void showConfirmationDialog(const std::string& message, Callback ok = {});
    static void showPrisonerLimit(const std::string& message, Callback ok = {}, Callback cancel = {},
                                  Callback sale = {}, Callback expand = {});
    static void showTreasure(const std::string& message, Callback ok = {}, Callback cancel = {},
                             Callback sale = {});
    static void showExpandDialog(const std::string& message, Callback ok = {}, Callback cancel = {});
    static void showPayMoneyDialog(const std::string& message, Callback ok = {}, Callback cancel = {});
    static void showEneryDialog(const std::string& message, Callback ok = {}, Callback cancel = {});
    // The item pop-ups of an equipment code, an evolution-item code and a creature code of the monster
    // table, on the current screen.
    static void showEquipInfo(const std::string& code);
    static void showVitInfo(const std::string& code);
    static void showOtherInfo(const std::string& code);

    // The single information overlay with this text (an existing one keeps its text), on the current
    // screen; removeInfoDialog closes and forgets it.
    static void addInfoDialog(const std::string& text);
    static void removeInfoDialog();

    // The framed panel behind the sign-in and registration forms, drawn into the container.
    static void drawLoginBg(const std::shared_ptr<engine::Sprite>& container, float x, float y);

    // Pop-in: scale 0.1 and opacity 0, tweened to 1 over the seconds. The last argument is ignored.
    static void addPopScale(const std::shared_ptr<engine::DisplayObject>& node, double seconds = 0.3,
                            double unused = 0);
    // Takes every form's text-input fields off the stage, last first (NativeFields).
    static void clearNativeOverlay();

    // --- navigation

    // Leaves the current window with its leave animation (ScrollPanel::redirect, when set) and opens
    // the window of the state TIMECHANGE ms later. Nothing is refused: callers test the state first.
    static void redirect(int state = 0);
    // Signs the player out to a fresh sign-in screen with the player's data cleared (Game::resetting).
    static void relogin();
    // The recharge window on the next frame, with no leave animation.
    static void goRecharge();
    // Hides the home screen's bottom menu and puts the empty bottom strip into the parent in its place.
    static void hideHomeBtn(const std::shared_ptr<engine::Sprite>& parent);
    // The empty bottom strip at y 824, not added anywhere.
    static std::shared_ptr<engine::Image> addBottomBackGround();

    // --- texts, pictures and panels

    // A text field in the game's font, added to the parent and returned; null (and nothing made) for a
    // null parent. Alignment "center" also shrinks a long text to fit its box.
    static std::shared_ptr<engine::TextField> creatText(const std::shared_ptr<engine::Sprite>& parent,
                                                        const std::string& text = "", float x = 0, float y = 0,
                                                        int size = 15, std::uint32_t colour = 0xD8CF54,
                                                        float width = 200, float height = 33,
                                                        std::string_view alignment = "left", bool touchable = false,
                                                        bool visible = true);
    // The picture shows only that rectangle of the texture from now on, at the rectangle's size (bars
    // cropped to a fraction of their full length).
    static void resetImageTextur(const std::shared_ptr<engine::Image>& picture,
                                 const std::shared_ptr<engine::Texture>& texture, const engine::Rect& rect);
    // The player-level panel that the home screen shows while the status bar is pressed; not added.
    static std::shared_ptr<engine::Sprite> createUserInfoDialog();

    // A new button of that name, not added anywhere: its background (when the layout item has one)
    // takes the touch under the button's name with the button's picture centred on it; otherwise the
    // picture itself does. The atlas is the item's, or `atlas` without an item.
    static std::shared_ptr<UIButton> drawBtn(std::string_view name,
                                             const std::shared_ptr<const LayoutModel>& layout = nullptr,
                                             std::string_view atlas = "");
    // A horizontal three-piece bar into the parent: the cap mirrored, the middle 60 % of the middle
    // picture stretched to middleWidth, the cap again; the bar begins one point right of x.
    static void draw_fragment(std::string_view cap, std::string_view middle, std::string_view atlas,
                              const std::shared_ptr<engine::Sprite>& parent, float x, float y, float middleWidth);

    // The language key of "no item for that slot" (slot kinds 1..6); "" for any other value.
    static std::string dressCue(int type);
    // The text of "the arena card of that quality is not built"; any other colour gives the white one.
    static std::string getCard(std::string_view colour);
    // The picture and name of a warehouse item code (lower case); null for any other code.
    static std::shared_ptr<UserWarehouseObj> getHeadImgCode(std::string_view code);
    // The small race icon: human, monster, and the god icon for anything else.
    static std::string_view getHeroRaceIcon(std::string_view race);
    // The portrait (hero atlas) of the first hero of the player's team, slots 0 to 5; null for an empty team.
    static std::shared_ptr<engine::Image> getUserTeamHeroImg();
    // The weekday picture: 1..6 Monday to Saturday, anything else Sunday.
    static std::string_view getWeekImgStr(int weekday);
    // The text of the weekday's key: 1..6 the numerals "一".."六", anything else "日".
    static std::string getWeek(int weekday);

    // --- effects (on the frame clock; battle effects go on the battle's particle layer and do nothing
    // while no battle is shown)

    // A glint over the unit: "flash_" + its name, from scale 0.1 to 1.3 while fading out in 0.1 s.
    static void addFlash(const std::shared_ptr<GameObject>& unit);
    // Six smoke puffs at the point, each fading, growing and turning over its own random time.
    static void addSmoke(engine::Point point);
    // Shakes the node about its base (its own position when baseX is 0) along x (axis 1) or y: `swings`
    // times to base + amplitude and to base - amplitude, `seconds` each, then back at the base.
    // Returns seconds x 2 x swings, the time callers wait.
    static double shakeObject(const std::shared_ptr<engine::DisplayObject>& node, int axis, float amplitude,
                              double seconds, int swings = 1, float baseX = 0, float baseY = 0);
    // The firing swell: to scale 1.1 over half the time, back to 1 over the other half.
    static void doFireFX(const std::shared_ptr<engine::DisplayObject>& unit, double seconds);
    // The floating number of a hit, heal or pick-up: from half a cell below the point (kept with its
    // middle inside the game's width) up one cell in 1.5 s, popping to full size in 0.3 s, fading out
    // from 1.1 s to 2.6 s, then removed.
    static void popUpText(engine::Point point, const std::shared_ptr<engine::DisplayObject>& text);
    // A light burst with the unit's large portrait (its texture name without the first "_b", from
    // CharacterBig or else CharacterBig2) on the big item box, as the parent's child "FX" at (x, y),
    // removed after 5 s; null, with nothing drawn, when neither atlas holds the portrait.
    static std::shared_ptr<GameObject> characterLight(const std::shared_ptr<GameObject>& parent,
                                                      const std::shared_ptr<Character>& unit, float x, float y,
                                                      int kind = 1);
    // A light burst with the item's picture (named like the node, from the equipment atlas or else
    // ui_1) as the parent's child "FX" at (x, y), removed after 5 s; null when the picture is missing.
    // Kind 0 is the smaller burst. A parent shows one "FX" at a time.
    static std::shared_ptr<GameObject> equipLight(const std::shared_ptr<GameObject>& parent,
                                                  const std::shared_ptr<GameObject>& item, float x, float y,
                                                  int kind = 1);
    // Ray and ring alone as the parent's child "LightFX" at (x, y), removed when the ray has faded
    // (3 s); a second one takes the place of the first at once.
    static void addLight(const std::shared_ptr<GameObject>& parent, float x, float y);
    // Endless blinking: opacity to 1 on even steps and to 0 on odd ones, 0.5 s a step. It ends at the
    // first step after the picture was disposed or released.
    static void tweenSelect(const std::shared_ptr<engine::DisplayObject>& picture, int index = 0);

    // --- missions, versions and time

    // Fills the open chapters (UserData::userMission, newest first; every activity chapter in table
    // order) from the progress mark of the chosen tab, or from missionId with its type when an id is
    // given; sets the current mission type; then calls done.
    static void setMission(const Callback& done = {}, int missionId = 0, std::string_view unused = "",
                           std::string_view type = "");
    // Whether an elite or hero mission may be entered yet; a refusal shows its reason in a
    // confirmation dialog. Normal and activity missions always may.
    static bool checkMiss(int missionId);
    // Battles fought today on the mission in the current type; 0 for activity and unknown missions.
    static int checkMissionCount(int missionId);
    // The energy one battle costs in the current type: the server setting of the type, or the
    // activity mission's own physicalPower.
    static int getMissionEnery(const std::shared_ptr<MissionModel>& mission);

    // The gold multiplier of a win with that many stars (server settings, "gold" + count); 0 unknown.
    static double getGoldByType(int stars);
    // A new record of a version document (element texts, the client's `update` and `min`).
    static std::shared_ptr<VersionsModel> analyseVersions(const engine::XmlDocument& document);
    // The task's reward split at ":": kind and amount.
    static std::pair<std::string, std::string> getTaskAtt(const TaskModel& task);
    // The description with its first "{v}" replaced by the number after the code's first 13
    // characters (the level of a "player_level_" task; 0 for other codes).
    static std::string analysisTaskDesc(const TaskModel& task);
    // The title with its first "{v}" replaced by the reward amount and its first "{c}" by the name of
    // the reward kind.
    static std::string analysisTaskTitle(const TaskModel& task);
    // Takes the first task of that id out of the task list, unless it is one of the mission tasks,
    // which come back with a higher target.
    static void deleteTaskItem(const TaskModel& task);
    // Hours, minutes and seconds of the whole seconds, "hh:mm:ss" (more hour digits past 99); a
    // negative time shows as 00:00:00.
    static std::string timeString(std::int64_t milliseconds = 0);
    // A server date ("2013-05-06 12:30:00") as epoch milliseconds in the device's time zone; NaN
    // when it cannot be read.
    static double formatDate(std::string_view date);
    // Milliseconds left of a period of `hours` begun at `start` (epoch ms) by the server clock: never
    // more than the whole period, negative once it is over. 64-bit throughout.
    static std::int64_t timeCheck(double hours, std::int64_t start);

    // --- hero stats

    // Armour as a whole percentage: floor(armour × damage) ÷ damage × 100, rounded (halves upward);
    // 0 for a damage of 0.
    static int reckonHeroArmor(double armor, int damage);
    // The leadership of the first quality row of the server settings with that quality; 0 when none.
    static int setLeaderShip(int levelType);
    // The growth record of a quality; null when the table is not built or lacks the quality.
    static std::shared_ptr<HeroLevelTypeProperty> getHeroLevelTypeProp(int levelType);
    // When the attack-range table knows the unit's code: its num_shots and attackPos from the entry of
    // its quality. Otherwise the unit is left as it is.
    static void getAttackRangeData(Character& unit);
    // Rebuilds the unit's equipArr: weapon, shield, treasure, hat, robe, shoe; empty slots stay empty.
    static void setHeroEquipArr(Character& unit);

    // --- quality words, growth, experience and prices

    // The colour word of a quality ("white" .. "golden"); "" for any other value.
    static std::string_view getHeroLevelType(int levelType);
    // The text colour of the unit's quality; white for no unit, 0 for a quality outside 1..6.
    static std::uint32_t getCharacterLevelColor(const Character* unit);
    // The large quality frame of the hero's quality; "" for qualities 5 and 6, other values and no hero.
    static std::string_view getHeroLevelTypeBig(const Character* hero);
    // The text of a colour word's language key (the key is the word); "" for any other word.
    static std::string getColor(std::string_view colour);
    // The quality of a colour word; 1 for any other word.
    static int mutualExchangeLevelType(std::string_view colour);
    // The language key of the hero picker's message for a quality with no hero; white's for other values.
    static std::string_view getLevelTypeHint(int levelType);
    // The text of a race word; the human race's for any other word.
    static std::string getRace(std::string_view race);

    // The total experience at which the hero, at its quality, completes that level; 0 for a level of
    // 0 or below, a level the hero-level table lacks or a quality outside 1..6.
    static int getCurrentLevelExp(const Character& hero, int level);
    // The experience total at which the hero reaches its quality's level cap; 0 without a growth row.
    static int getFullExp(const Character& hero);
    // floor(gain x (level - 1) x growth factor of the quality); 0 without a growth row.
    static double calcHeroProp(double gain, int level, int levelType);
    // floor(gain x (to - from) x growth factor of the quality); 0 without a growth row.
    static double calcHeroLevelPropOffset(double gain, int levelType, int fromLevel, int toLevel);
    // The current mission's scaling entry {s, p, l} for a monster's short code: the last entry of the
    // list that names the code or "all". Nothing without a mission, a list or a match.
    static std::optional<engine::Json> getCharacterParams(std::string_view shortCode);

    // The gold a revive costs after `revives` revives in this battle, by the tiers of the server
    // settings; never below 0, and 0 before the settings have arrived.
    static int getResumeHeroMoney(int revives);
    // The gold of a level-up: amount x rate.
    static double heroUpgradePayMoney(int amount, double rate = 1);

    // The bonus of an equipment value on a base value: below 1 a fraction of the base, otherwise the
    // amount itself (the hero's own rule).
    static double getEquipAddValue(double value, double base);
    // Takes off everything the hero wears, with its bonuses, when it has an equipment record.
    static void removeAllHeroBuff(Hero& hero);

    // Adds n to the owned evolution item of that code; false, with nothing changed, when none is owned.
    static bool checkUserVit(std::string_view code, int n = 1);
    // One more of every evolution item of the quality: owned ones count up, the others join the owned list.
    static void addEvolveSuit(int levelType);
    // Abandons a pending evolution-item hunt.
    static void setVitCode();

    // One named value of an equipment record.
    struct AttributeValue {
        std::string_view attName;
        double value;
    };
    // Always six: health, leadership, damage, armor, num_shots and buff_healthRecovery.
    static std::vector<AttributeValue> getEquipAttributeValue(const EquipModel& equip);
    // The skill icons of an item: push-back, several targets, self-healing, dodge, barrier breaking,
    // hold, each when the item has it.
    static std::vector<std::string> showEquipSkill(const EquipModel& equip);

    // --- roster, bag and item lookups (none of these talks to the server: callers mirror a change
    // the server accepted)

    // The hero the current list selected: currentSelect_HeroId in the list of the window state.
    static std::shared_ptr<Hero> gethero();
    // The first hero with that id in the tavern's sale and rent lists, the roster and the prototypes;
    // null when there is none or the list is not loaded.
    static std::shared_ptr<Hero> getHeroByBuyHero(int id);
    static std::shared_ptr<Hero> getHeroByHireHero(int id);
    static std::shared_ptr<Hero> getHeroCamp(int id);
    static std::shared_ptr<Hero> getHeroUId(int id);
    static std::shared_ptr<Hero> getpub(int id);
    // The prototype of the hero whose fragment the list selected; null when either is missing.
    static std::shared_ptr<Hero> getHeroIdFromFragment();
    // The hero wears something (its equipArr, as setHeroEquipArr last built it).
    static bool heroHaveEquip(const Character& hero);

    // The pieces in the bag; 0 when it is not loaded.
    static int getEquipNum();
    // One piece of the code more (delta 1) or less (any other delta); a code not in the bag gets an
    // entry of one piece whatever the delta.
    static void setEquipNum(std::string_view code, int delta);
    // Moves bag counts for a dressing the server accepted: the six new slot codes ("" for an empty
    // slot) against what the hero's equipArr holds.
    static void changeEquipNum(const std::vector<std::string>& codes, const Character& hero);
    // A new bag entry of one piece of the code, appended with the next id; null, with nothing changed,
    // for a code the equipment table or the factory lacks.
    static std::shared_ptr<EquipBase> createUserEquip(std::string_view code);
    // The largest id in the bag plus 1; 1 for an empty bag.
    static int createEquipId();
    // Files the item into the bag: one more on the entry of its code (whatever the item's own count),
    // else the item itself with the next id.
    static void putEquip(const std::shared_ptr<EquipBase>& item);

    // n fragments of the hero more; "Omnipotent" counts on the universal fragment.
    static void addHeroMeterial(std::string_view code, int n);
    // The largest fragment id plus 1; 1 for no fragments.
    static int createMeterialId();
    // n more of an evolution item or elixir; an item not owned yet joins the owned list. A code the
    // item table lacks changes nothing.
    static void addElixir(std::string_view code, int n = 1);
    // A stove's product: the warehouse's peento3, or an elixir.
    static void addFurnaceElixir(std::string_view code, int n);
    // Files an evolution item ({count, use_count, code, cname, level_type}) into its quality's list
    // (green 2, blue 3, purple for any other): one more on the entry of its code, else a new record.
    static void putVit(const engine::Json& item);

    // The name of the monster record of the code (as toUpperCases spells it); "" when there is none.
    static std::string getStoveMaterialName(std::string_view code);
    // First character upper case, the rest lower case (ASCII letters; other bytes stay).
    static std::string toUpperCases(std::string_view text);
    // The icon of a task reward kind; the gift icon for any other kind.
    static std::string_view getPrizeName(std::string_view kind);
    // Puts a new touchable background "bg_" + name behind the row's other children in place of the
    // old one, darkened unless the state is 1 (the row can still be picked).
    static void change(const std::shared_ptr<engine::Sprite>& row, int state, std::string_view name);
    // Whether the object is a Class; always true for the wildcard class Dynamic, false for no object.
    template <class Class, class Object>
    static bool isType(const Object* object) {
        if constexpr (std::is_same_v<Class, Dynamic>) {
            return true;
        } else if constexpr (std::is_polymorphic_v<Object>) {
            return dynamic_cast<const Class*>(object) != nullptr;
        } else {
            return object != nullptr && std::is_base_of_v<Class, Object>;
        }
    }
    template <class Class, class Object>
    static bool isType(const std::shared_ptr<Object>& object) {
        return isType<Class>(object.get());
    }

    // --- sort orders: -1 when a belongs before b, 1 after, 0 when their keys tie. Lists sort with
    // compare(a, b) < 0. A time or index that is not a number sorts as the smallest value.

    // In a team, owned, quality, level: each highest first.
    static int compareHero(const Hero& a, const Hero& b);
    // Ready to evolve, then level, highest first.
    static int compareHeroEvolution(const Hero& a, const Hero& b);
    // Unlocked, price, quality: each highest first.
    static int comparePubHero(const Hero& a, const Hero& b);
    // Highest quality first, whatever the name says.
    static int compareEquipAscend(const EquipBase& a, const EquipBase& b);
    // Lowest quality first, whatever the name says.
    static int compareEquipDescending(const EquipBase& a, const EquipBase& b);
    // Quality, then slot kind, lowest first.
    static int compareEquipType(const EquipModel& a, const EquipModel& b);
    // Position in the upgrade chains, lowest first.
    static int compareEquipIndex(const EquipModel& a, const EquipModel& b);
    // Most fragments first.
    static int compareFragment(const FragmentModel& a, const FragmentModel& b);
    // Dearest captive first.
    static int comparePrisoner(const UserWarehouseListModel& a, const UserWarehouseListModel& b);
    // Unread first, then newest first; an unreadable time counts as 0.
    static int compareEmail(const MailModel& a, const MailModel& b);
    // Rank 1 first, players without a rank last.
    static int compareSocietyList(const SocietyRankModel& a, const SocietyRankModel& b);
    // Newest first.
    static int compareSocietyEvent(const SocietyEventModel& a, const SocietyEventModel& b);
    // Claimable first, then by the player level the task names, lowest first.
    static int compareTask(const TaskModel& a, const TaskModel& b);
    // Activity missions by their open weekday, lowest first.
    static int compareMission(const MissionModel& a, const MissionModel& b);

    // --- roster, shop and warehouse

    // Builds UserData::heroLevelTypeProperty from the server settings' hero_level_type rows, unless
    // it already holds a row; a later row of the same quality replaces an earlier one.
    static void setEvloveInfo();
    // floor(base + (level - 1) x per-level gain x the quality's growth factor); a quality without a
    // growth row grows nothing.
    static int getHeroHealth(const Character& hero);
    static int getHeroDamage(const Character& hero);
    // Roster heroes that count against the capacity: owned ones and rented ones with battles left.
    static int getHeroClubLength();
    // The first shop offer with that code; null when the shop list is not loaded or lacks it.
    static std::shared_ptr<ShopBuyModel> getMoney(std::string_view code);
    // Recharge offers dearest first: -1, 0 or 1 like the other sort orders.
    static int compareRechargeMoney(const ShopBuyModel& a, const ShopBuyModel& b);
    // The creatures in the warehouse plus 1 (the pooled experience never counts); 0 when the
    // warehouse is not loaded. Callers compare it with the account's prisoner_max.
    static int prisonerMax();

    // --- quality, items and their texts

    // The text of the quality's name (level_type 1..6); "" for any other value.
    static std::string getQuality(int levelType);
    // The text colour of the quality; white for any other value.
    static std::uint32_t getColorValue(int levelType);
    // The name of a task reward kind; an elixir's name, or "" for a kind with no name.
    static std::string getattributeName(std::string_view kind);
    // The name of a stove product; "" for any other code.
    static std::string getElixirCname(std::string_view code);
    // The equipment record of the code; null for an empty or unknown code or before the table is built.
    static std::shared_ptr<EquipModel> getEquipBase(std::string_view code);
    // One line per bonus above 0, in the order health, damage, armour, shots, push-back, self-healing,
    // dodge, barrier breaking, hold, armour and damage reduction, healing of others.
    static std::vector<std::string> getEquipAttribute(const EquipModel& equip);

    // --- battle grid: patterns, geometry, lookups, charts and orders (the units are those of
    // BattleState, scanned in the order they were placed)

    // The offsets of a range picture of 9 lines of 9 characters, "X" marking a cell and the unit at
    // line 4, character 4: character c of line r is (c - 4, 4 - r), y growing toward the top line.
    // Listed line by line from the top, left to right. Empty for a missing text or "undefined";
    // lines split at a line break as the table readers split them.
    static std::vector<Cell> parsePosition(std::string_view text);
    // The same from the lines; characters after the ninth of a line and lines after the ninth are
    // ignored, and missing lines are empty.
    static std::vector<Cell> setRange(const std::vector<std::string>& lines);
    // The offsets of parsePosition as a new list (the attack-range table keeps one per entry).
    static std::vector<Cell> getAttackRange(std::string_view text);

    // The differences of x and y cut to whole numbers (toward zero), then sqrt(dx² + dy²): on cells
    // and on pixel points alike.
    static double distance(engine::Point a, engine::Point b);
    static double distance(const Cell& a, const Cell& b);
    // Neighbourhood 8: diagonal neighbours too (distance up to √2); any other value: distance up to 1.
    static bool isAdjacentTo(const Cell& a, const Cell& b, int neighbourhood = 8);
    // Column 0..5 and a row among the ten in view.
    static bool isInPlayfield(int column, int row);
    // One step of the command from `from` to `to`: forward ("MF") one row up the same column, right
    // ("MR") and left ("ML") one column along the same row; false for any other command.
    static bool isDirection(const Cell& from, const Cell& to, std::string_view command);
    // False, with a console line naming it, when one of the objects (pointers to grid objects)
    // stands on the cell.
    template <class Objects>
    static bool isVacancy(const Objects& objects, int column, int row) {
        for (const auto& object : objects) {
            if (object && object->locX() == column && object->locY() == row) {
                noteTaken(object->name, column, row);
                return false;
            }
        }
        return true;
    }
    static double getSpeed(double vx, double vy);
    // Within a third of a cell (32 px) on each axis.
    static bool testHit(engine::Point a, engine::Point b);

    // The unit of that name among the heroes, else the monsters, else the barriers.
    static std::shared_ptr<Character> getCharacterByName(std::string_view name);
    // The first living hero on the cell (dead ones are passed over).
    static std::shared_ptr<Hero> checkPosHero(const Cell& cell);
    // The first monster on the cell, or a boss whose 2 x 2 block ((x, y), (x + 1, y) and the two
    // below) covers it; dead and hidden ones count.
    static std::shared_ptr<Character> checkPosMonster(const Cell& cell);
    static std::shared_ptr<Character> checkPosBarrier(const Cell& cell);
    // The pickups of the battle's pickups layer on the cell, in the layer's order; empty when none.
    static std::vector<std::shared_ptr<Asset>> checkPosAsset(const Cell& cell);
    // On the board of the formation window now open (ChallengeData::heros): the first piece on the
    // cell that is alive and may not move, else the last piece found there.
    static std::shared_ptr<Hero> formationCheckPosHero(const Cell& cell);

    // The range chart's board: 9 x 9 squares of 70 px, column after column from the top left,
    // alternating 0x050505 (first) and 0x101010, which makes a checkerboard.
    static std::shared_ptr<engine::QuadBatch> drawAttackRange();
    // The formation board into the container: 5 rows of 6 cell pictures, 97 px wide and overlapping
    // by 2, so 95 apart.
    static void drawGrid(const std::shared_ptr<engine::Sprite>& container);

    // The attacker's race restrains the target's: god over monster, monster over human, human over god.
    static bool checkRestraint(const Character& attacker, const Character& target);

    // Draw order of the character layer, the first drawn on top: z descending, then the row
    // ascending (nearer the bottom of the screen on top), the column descending, killNum descending.
    // -1 puts a first, 1 b first, 0 for equal keys.
    static int compareZ(const BattleObject& a, const BattleObject& b);
    // The heroes' leaving order after a win (the layer walks it backwards): the row descending, then
    // within a row the columns 2, 1, 3, 0, 4, 5.
    static int compareOut(const BattleObject& a, const BattleObject& b);

    // --- arena titles (the other arena and formation helpers come with the arena windows)

    // The name of an arena colour word ("white" .. "golden"): "白色" .. "金色"; "" for any other word.
    static std::string getChallengeName(std::string_view colour);
    // The title of an arena: the name, "【", the colour's name and "】".
    static std::string getTitleName(std::string_view name, std::string_view colour);
    // The button picture of an arena colour word ("btn_whitecolour" .. "btn_goldcolour"); "" for any
    // other word.
    static std::string getChallengeLevelType(std::string_view colour);
    // The arena list's cue when a colour has no arena: the colour's text and that of
    // "challenge_list_null"; "" for any other word.
    static std::string getChallengeHint(std::string_view colour);

    // --- arena and society teams

    // Decodes a saved PvP team text into the model, once per model: nothing for an empty text, a
    // roster not loaded yet (a later call decodes) or a model already decoded. Otherwise the model is
    // marked decoded, its chosen heroes are dropped and its board and positions start empty (a text
    // that is not a JSON array leaves it so). Entry k whose id is a roster hero's puts that hero into
    // slot k and a clone named code + k + "_0" on column x, row y + 3 (its reset cell too), and
    // records the cell; entries of heroes no longer owned and entries past the sixth are skipped.
    static void getChallengeTeam(const std::shared_ptr<ChallengModel>& model, std::string_view text);
    // Appends each piece's id and cell to the positions and makes that cell its reset cell.
    static void setSocietyTeamPoint(const std::vector<std::shared_ptr<Hero>>& pieces,
                                    std::vector<std::shared_ptr<SocietyTeamModel>>& points);
    // The cached ranking row of that player; null when the ranking is not loaded or lacks the id.
    static std::shared_ptr<SocietyRankModel> getSocietyUser(int id);
    // --- slaves (UserData::societySlaveData; none loaded answers false, null or 0)

    // Some relation names that user as its slave_id.
    static bool checkSlave(int userId);
    // The first relation whose slave_id is that user.
    static std::shared_ptr<SlaveModel> getSlave(int userId);
    // Walking the relations in order: 2 at the first that holds the user as the player's slave, 1 at
    // the first that names the user as the player's master, whichever comes first; else 0.
    static int checkSlaveHold(int userId);
    // The player holds a slave that is free to work a stove (relation "slave", status 0).
    static bool isHaveSlave();

    // --- formation boards: clones of a PvP team's heroes on the 6 x 5 board of a formation window,
    // on rows 3 to 7 (a row below 3 stands on 3). The board being built or shown becomes the drag
    // board (ChallengeData::heros).

    // A fresh board of the chosen team: slot k's member is cloned, named code + k + "_0" and laid on
    // column k of row 3 (on the member's own cell when keepCells), prepared, added to the window,
    // put into the map and appended to the board list.
    static void newSocietyTeam(const std::shared_ptr<GameObject>& window,
                               const std::shared_ptr<HashMap<std::shared_ptr<Hero>>>& pieces,
                               const std::shared_ptr<UserTeam>& team, std::vector<std::shared_ptr<Hero>>& board,
                               bool keepCells = false);
    // Shows a board again: each clone prepared on its own cell and added to the window. A board that
    // is not movable can be neither tapped nor dragged; touching a clone says so.
    static void oldSocietyTeam(const std::shared_ptr<GameObject>& window, const std::vector<std::shared_ptr<Hero>>& board,
                               const std::shared_ptr<HashMap<std::shared_ptr<Hero>>>& pieces, bool movable = true);
    // The choice no longer matches the board: another member count, or a member (by its u_id read as
    // a number) that is no clone's id.
    static bool checkTeamChange(const std::shared_ptr<UserTeam>& team, const std::vector<std::shared_ptr<Hero>>* board);
    // The board differs from the saved positions, index by index (id, column, row); also when either
    // is absent or their lengths differ.
    static bool teamIsChange(const std::vector<std::shared_ptr<Hero>>* board,
                             const std::vector<std::shared_ptr<SocietyTeamModel>>* points);
    // Every clone back on its settled cell and placed there on the board; for an absent or empty board
    // the hint "select_hero" instead.
    static void societyTeamReseting(const std::vector<std::shared_ptr<Hero>>* board);
    // resetTeamPos of the formation's board, when there are both.
    static void resetTeamHeroPos(const std::shared_ptr<ChallengModel>& model);
    // Every clone's cell back to its settled cell (placed by the clone's own rule); nothing for no board.
    static void resetTeamPos(const std::vector<std::shared_ptr<Hero>>* board);
    // Each clone of the formation's board takes the stats and pieces of the roster hero of its id
    // (changeChallengeHeroInfo); nothing without a board.
    static void checkTeamHeroStatus(const std::shared_ptr<ChallengModel>& model);
    // Copies level, quality, health, damage, leadership, level_up_num_shots, the six slots and the
    // effect record from the roster hero to the clone.
    static void changeChallengeHeroInfo(Hero& clone, const Hero& hero);
    // --- friends and friend applications

    // Takes the first application with that relation id out of UserData::friendAddData and returns it;
    // null when there is none.
    static std::shared_ptr<FriendModel> deleteFriend(int id);
    // The first friend of UserData::friendData with that relation id; null when none or not loaded.
    static std::shared_ptr<FriendModel> getFriend(int id);

    // --- team membership of a hero, by its u_id

    // One of the six slots of the player's team (UserData::team) holds a hero with that u_id.
    static bool isTeamHold(std::string_view uid);
    // The society formation's board holds a clone with that u_id; false while there is no board.
    static bool isSocietyHold(std::string_view uid);
    // --- battle holds

    // Throws the lock marker from the shooter at the held unit: nothing (0) while a projectile of the
    // particle layer stands on the held unit's cell. Otherwise the shooter swells, "hit_whip2" plays,
    // the marker keeps its name in lockToolName, is renamed shooter + "_" + held + "_" + a random
    // fraction, and after 0.15 s flies from the shooter's attack point to the held unit's cell in
    // 0.5 s while turning once; on arrival it leaves the layer (not released) and the held unit
    // takes it (hasHold). Answers 0.5, the seconds the caller waits.
    static double holdCharacter(const std::shared_ptr<Character>& shooter, const std::shared_ptr<Character>& holder,
                                const std::shared_ptr<Projectile>& marker);

private:
    static void noteTaken(const std::string& name, int column, int row);
    // A clone made ready for a formation board on the cell: alive, with its level label and health
    // bar, settled there, and touched, dragged and placed by the formation rules.
    static std::shared_ptr<Hero> addSocietyTeamHero(const std::shared_ptr<Hero>& hero, int column, int row);
};
