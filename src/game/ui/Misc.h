#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Image.h"
#include "engine/Sound.h"
#include "engine/Sprite.h"
#include "engine/TextField.h"
#include "engine/Texture.h"

class Character;
struct HeroLevelTypeProperty;
class SelectDialog;
class UIButton;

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

    // The single information overlay with this text (an existing one keeps its text), on the current
    // screen; removeInfoDialog closes and forgets it.
    static void addInfoDialog(const std::string& text);
    static void removeInfoDialog();

    // The framed panel behind the sign-in and registration forms, drawn into the container.
    static void drawLoginBg(const std::shared_ptr<engine::Sprite>& container, float x, float y);

    // --- navigation

    // Leaves the current window with its leave animation (ScrollPanel::redirect, when set) and opens
    // the window of the state TIMECHANGE ms later. Nothing is refused: callers test the state first.
    static void redirect(int state = 0);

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
};
