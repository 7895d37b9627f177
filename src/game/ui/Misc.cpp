/*
 * Supplies the shared helpers that the game's windows and battle layers call: hints and dialogs,
 * bars and buttons, quality words and hero stats, bag and roster changes, sort orders, light and
 * smoke effects, mission gating and formation boards. The helpers hold little state of their own;
 * they read and change global records such as UserData, SystemData, VitData and ChallengeData, and
 * an absent record generally yields null, zero or an empty result. Animations run on the
 * application's juggler. Some calls build on others: setEvloveInfo fills the quality table behind
 * the growth formulas, and setMission sets the current mission type that checkMiss,
 * checkMissionCount and getMissionEnery read. Formation boards work on clones of the owned heroes,
 * and old_loc on a piece remembers the cell that a reset returns it to.
 */
#include "ui/Misc.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <exception>
#include <limits>
#include <numbers>

#include "Game.h"
#include "data/EquipData.h"
#include "data/MainData.h"
#include "data/MissionData.h"
#include "data/PrisonerData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "dataclass/ShopBuyModel.h"
#include "dataclass/UserWarehouseModel.h"
#include "ui/character/heroes/Hero.h"
#include "dataclass/EquipModel.h"
#include "dataclass/HeroLevelTypeProperty.h"
#include "dataclass/LayoutModel.h"
#include "dataclass/MissionModel.h"
#include "dataclass/TaskModel.h"
#include "dataclass/UserWarehouseObj.h"
#include "dataclass/VersionsModel.h"
#include "engine/Application.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Quad.h"
#include "engine/TextField.h"
#include "engine/Texture.h"
#include "engine/TextureAtlas.h"
#include "engine/Tween.h"
#include "engine/TweenFilter.h"
#include "engine/Xml.h"
#include "manager/Assets.h"
#include "manager/AttackRangeData.h"
#include "manager/R.h"
#include "manager/SoundManager.h"
#include "manager/UserLevel.h"
#include "ui/screens/homescreen/drawItem/CharacterBaseListItem.h"
#include "ui/GameObject.h"
#include "ui/character/Character.h"
#include "ui/character/heroes/Hero.h"
#include "ui/NativeFields.h"
#include "ui/ParticleHost.h"
#include "ui/UIButton.h"
#include "ui/dialog/ConfirmationDialog.h"
#include "ui/dialog/GetTreasureDialog.h"
#include "ui/dialog/InfoDialog.h"
#include "ui/dialog/PrisonerLimit.h"
#include "ui/dialog/SelectDialog.h"
#include "ui/dialog/ShowEneryDialog.h"
#include "ui/dialog/ShowEquipInfoDialog.h"
#include "ui/dialog/ShowExpandDialog.h"
#include "ui/dialog/ShowOtherInfoDialog.h"
#include "ui/dialog/ShowPayMoneyDialog.h"
#include "ui/dialog/ShowVitInfoDialog.h"
#include "ui/screens/GameScreen.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/ScrollPanel.h"
#include "utils/HashMap.h"
#include "utils/LangManager.h"
#include "utils/Rnd.h"
#include "utils/CommUtil.h"
#include "utils/StringUtil.h"
#include "data/CharacterBaseData.h"
#include "data/MterialData.h"
#include "data/VitData.h"
#include "dataclass/BuddhaBeads.h"
#include "dataclass/FragmentModel.h"
#include "dataclass/FriendModel.h"
#include "dataclass/MailModel.h"
#include "dataclass/SocietyEventModel.h"
#include "dataclass/SocietyRankModel.h"
#include "dataclass/SlaveModel.h"
#include "dataclass/UserLevelModel.h"
#include "dataclass/UserWarehouseListModel.h"
#include "engine/ColorMatrixFilter.h"
#include "manager/UserLevelInfo.h"
#include "ui/ElixirConst.h"
#include "ui/equip/EquipBase.h"
#include "ui/equip/EquipFactory.h"
#include "ui/screens/homescreen/heroes/HeroEvolution.h"
#include "utils/EquipType.h"

namespace {

// Pictures that have no constant of their own.
constexpr std::string_view kHintCap = "bg_tishikuang";
constexpr std::string_view kHintMiddle = "bg_tishikuang2";
constexpr std::string_view kLoginBottom = "bg_loginbox2";
constexpr float kHintLine = 40;    // the text field of a one-line hint
constexpr float kHintMargin = 10;  // between a hint's box and the stage's edge

// Null when no game object exists. Callers test for it, so redirect can then switch the window
// status at once instead of waiting on a timer.
engine::Application* application() {
    return Game::game ? Game::game->app : nullptr;
}

std::shared_ptr<GameScreen> currentScreen() {
    return Game::game ? Game::game->currentScreen : nullptr;
}

// Null without an application. Effects then either do nothing or, as in addPopScale and swing, put
// the node straight into its final state.
engine::Juggler* juggler() {
    auto* app = application();
    return app ? &app->juggler() : nullptr;
}

// Shows only the middle 60 % of the picture's texture across (from 0.2 to 0.8), full height: the
// stretchable part of a three-piece bar.
void keepMiddle(engine::Image& picture) {
    const auto& tex = picture.texture();
    // Without a filled texture there is no middle to cut, so the picture stays as it is; its width
    // may then be 0, which is why callers test the width before stretching it.
    if (!tex || tex->isEmpty()) return;
    // The region is in the texture's own coordinates, wherever the texture lies in its atlas.
    picture.setTexture(engine::Texture::fromTexture(tex, {tex->width() * 0.2f, 0, tex->width() * 0.6f, tex->height()}));
}

// A piece of a box made taller than its picture: the picture's top and bottom thirds stay as drawn and
// only its middle band, where nothing changes from row to row, is stretched, so the borders of pieces
// side by side stay level. The pieces keep the image's place, width and mirroring.
std::shared_ptr<engine::Sprite> tallPiece(const engine::Image& picture, float height) {
    // The result is a sprite standing in for the image, so position and horizontal scale are
    // copied over here. A mirrored cap with scale -1 therefore stays mirrored, and the caller must
    // have placed the image before calling.
    auto piece = engine::Sprite::create();
    piece->setPosition(picture.x(), picture.y());
    piece->setScaleX(picture.scaleX());
    const auto& tex = picture.texture();
    if (!tex || tex->isEmpty()) return piece;
    const float w = tex->width(), h = tex->height();
    // Floored so that the cuts fall on whole rows of the texture; the middle band takes the
    // remainder. A picture 40 high gives edges of 13 and a middle of 14 rows. Drawn 100 high, the
    // bands show 13, 74 and 13, which add up to 100 again.
    const float edge = std::floor(h / 3);
    // Here from and rows pick the strip of the texture, y and shown say where and how tall it is
    // drawn. The edge bands have shown equal to rows, so they keep their scale; the middle band
    // alone has a different height.
    const struct {
        float from, rows, y, shown;
    } bands[] = {{0, edge, 0, edge}, {edge, h - 2 * edge, edge, height - 2 * edge}, {h - edge, edge, height - edge, edge}};
    for (const auto& b : bands) {
        auto band = engine::Image::create(engine::Texture::fromTexture(tex, {0, b.from, w, b.rows}));
        band->setY(b.y);
        band->setHeight(b.shown);
        piece->addChild(band);
    }
    return piece;
}

// The life of a hint or banner: 0.3 s in; `ms` after the call (not after the fade-in) 0.3 s out, then
// off its parent (if it still has one) and onDone.
void fadeLife(const std::shared_ptr<engine::Sprite>& box, int ms, Misc::Callback onDone) {
    auto* app = application();
    if (!app) return;
    app->juggler().tween(box, 0.3)->fadeTo(1);
    // The timer starts together with the fade-in, so with ms = 1000 the box is fully visible for
    // about 0.7 s. The lambda holds the box, which keeps it valid even if its container is torn
    // down in the meantime.
    app->setTimeout(ms, [app, box, onDone] {
        // With ms below 300 the fade-in would still be running and would pull the alpha up against
        // the fade-out, so it is dropped first.
        app->juggler().removeTweens(box.get());
        auto out = app->juggler().tween(box, 0.3);
        out->fadeTo(0);
        // The box leaves its parent before onDone runs, so the callback finds the container
        // already without it.
        out->onComplete = [box, onDone] {
            box->removeFromParent();
            if (onDone) onDone();
        };
    });
}

// The texture of that name in the first of the atlases that holds it; null when none does.
std::shared_ptr<engine::Texture> findTexture(std::string_view name, std::initializer_list<std::string_view> atlases) {
    if (name.empty()) return nullptr;
    for (auto atlas : atlases)
        if (auto source = Assets::getAtlas(atlas))
            if (auto tex = source->getTexture(name)) return tex;
    return nullptr;
}

// A picture that scales and turns about its middle, drawn centred on its parent's origin.
std::shared_ptr<engine::Image> centred(std::shared_ptr<engine::Image> picture) {
    // The pivot is half the texture's own size, so later scaling and turning happen about the
    // picture's middle. A picture without a texture gets pivot 0 and is still returned.
    picture->setPivotX(picture->texture() ? picture->texture()->width() / 2 : 0);
    picture->setPivotY(picture->texture() ? picture->texture()->height() / 2 : 0);
    picture->setPosition(0, 0);
    return picture;
}

// The design width stands in when there is no game or when the game reports a width below 1, so
// popUpText does not push its text back against a stage of no width.
float gameWidth() {
    const float w = Game::game ? Game::game->gameWidth() : 0;
    return w >= 1 ? w : static_cast<float>(R::SCREEN_WIDTH);
}

// Without a current screen the dialog is simply not attached. showSelectWindows still hands its
// dialog back in that case, so a returned dialog is no proof that it is on show.
void addToScreen(const std::shared_ptr<GameObject>& dialog) {
    if (auto screen = currentScreen()) screen->addChild(dialog);
}

// The openers that swallow failures: whatever goes wrong while building, nothing is shown.
template <class Build>
void guarded(const char* what, Build build) {
    // build runs once and to its end before guarded returns. That is why the openers can capture
    // their arguments by reference and move the callbacks out of them inside the lambda; storing
    // build for later would leave those references dangling.
    try {
        build();
    } catch (const std::exception& e) {
        engine::log(engine::LogLevel::Warn, std::string(what) + ": " + e.what());
    } catch (...) {
        engine::log(engine::LogLevel::Warn, std::string(what) + " failed");
    }
}

}  // namespace

std::string Misc::lang(std::string_view key) {
    return LangManager::lang(key);
}

// A missing atlas or picture gives an image over the empty texture rather than null, so callers
// chain setters and read sizes without a test. Such a placeholder carries neither the name nor the
// touchable flag, and a lookup by name will not find it.
std::shared_ptr<engine::Image> Misc::getImage(std::string_view texture, std::string_view atlas,
                                              bool touchable) {
    auto source = texture.empty() || atlas.empty() ? nullptr : Assets::getAtlas(atlas);
    auto tex = source ? source->getTexture(texture) : nullptr;
    if (!tex) return engine::Image::create(GameObject::emptyTexture());
    auto image = engine::Image::create(tex);
    image->setName(std::string(texture));
    image->setTouchable(touchable);
    return image;
}

// The three background tunes play when either playMusic or warMusic is on; other sounds need
// warMusic. An empty result means the switches kept the sound from being started, so callers that
// want to stop the channel later must test for it.
std::optional<engine::SoundChannel> Misc::playSound(std::string_view name, int startMs, int loops) {
    const bool tune = name == R::MP3_MISSION || name == R::MP3_MAIN || name == R::MP3_BATTLE;
    if ((tune && UserData::playMusic) || UserData::warMusic)
        return SoundManager::playSound(name, startMs, loops);
    return std::nullopt;
}

// Shows a short text in a box that fades in and out. Without a container the current screen's own
// is used; without a screen either, nothing is shown and onDone does not run. An x or y of 0 means
// centred on that axis, so a hint cannot be asked for at exactly 0.
void Misc::showHint(const std::string& text, std::shared_ptr<engine::Sprite> container, Callback onDone,
                    int x, int y, int time) {
    if (!container) {
        auto screen = currentScreen();
        if (!screen) return;
        container = screen->container;
    }
    auto hint = engine::Sprite::create();
    // Invisible from the start, since fadeLife brings it in; otherwise the box would flash at full
    // strength before its first fade step.
    hint->setAlpha(0);
    container->addChild(hint);

    // The box: the left cap, the middle 60 % of the middle piece stretched to the text, the cap mirrored.
    auto left = getImage(kHintCap, R::ATLAS_UI_2);
    auto middle = getImage(kHintMiddle, R::ATLAS_UI_2);
    keepMiddle(*middle);
    auto right = getImage(kHintCap, R::ATLAS_UI_2);
    // The caps are read at their natural width before scaling or mirroring, because the widest
    // text and the final positions are both built from this number.
    const float cap = left->width();

    // A text too long for one line across the stage wraps, and the box grows down to hold its lines.
    const float widest = R::SCREEN_WIDTH - 2 * (cap + kHintMargin);
    // The width is estimated at 30 per UTF-16 unit plus 13, so ten characters ask for 313.
    // Counting UTF-16 units instead of bytes matters for Chinese text, where one character takes
    // three bytes in UTF-8. The estimate is cut to what fits between the caps and margins, and
    // that limit itself does not fall below 40.
    float textWidth =
        std::min(static_cast<float>(StringUtil::toUtf16(text).size()) * 30 + 13, std::max(widest, 40.0f));
    auto field = engine::TextField::create(textWidth, kHintLine, text, std::string(R::FONT), R::FONT_SIZE_30,
                                           R::FONT_COLOR_YELLOW);
    field->setHAlign(engine::HAlign::Center);
    field->setVAlign(engine::VAlign::Center);
    // The height of a box for one line. It is at least the text field's height, which keeps the
    // padding derived below from going negative when the cap picture is missing or low.
    const float picture = std::max(left->height(), kHintLine);
    const float padding = picture - kHintLine;  // what the box shows round one line
    float textHeight = kHintLine;
    if (field->layout().lines().size() > 1) {
        // The tallest text that still leaves the margin above and below the box and its padding.
        // Longer texts are cut to this height, so the box does not outgrow the stage.
        const float tallest = R::SCREEN_HEIGHT - 2 * kHintMargin - padding;
        // As wide as its longest line: the lines break where they did.
        textWidth = std::min(textWidth, std::ceil(field->textWidth()) + 2 * engine::TextLayout::kGutter + 1);
        // The gutter is added on both sides because the measured text height leaves out the
        // field's inner border. Rounding up comes first, so a fraction of a pixel cannot cost the
        // last line.
        textHeight = std::min(std::ceil(field->textHeight()) + 2 * engine::TextLayout::kGutter, tallest);
        field->setBoxSize(textWidth, textHeight);
    }
    const float boxWidth = cap * 2 + textWidth;
    const float boxHeight = textHeight + padding;

    middle->setX(cap);
    // A missing middle picture has width 0 and offers nothing to scale from, so it is left alone.
    if (middle->width() > 0) middle->setWidth(textWidth);
    right->setScaleX(-1);
    // A mirrored piece reaches to the left of its position, so it is put at the box's right end.
    // With caps of 20 and a text of 313 the position is 353 and the cap covers 333 to 353, right
    // where the middle piece ends.
    right->setX(cap * 2 + textWidth);
    for (const std::shared_ptr<engine::Image>& piece : {left, middle, right}) {
        // tallPiece copies place, width scale and mirroring from the piece, so the positions above
        // have to be set first. Pieces of no height go in unchanged, since they cannot be cut into
        // bands.
        if (boxHeight > picture && piece->height() > 0) hint->addChild(tallPiece(*piece, boxHeight));
        else hint->addChild(piece);
    }
    field->setPosition((boxWidth - textWidth) / 2, (boxHeight - textHeight) / 2);
    hint->addChild(field);

    // Placed where asked, but never past the stage's edges, on whole pixels: half way between two, the
    // mirrored cap and the middle piece round to different columns and a seam shows between them.
    const float x0 = x != 0 ? static_cast<float>(x) : std::floor((R::SCREEN_WIDTH - boxWidth) / 2);
    const float y0 = y != 0 ? static_cast<float>(y) : std::floor((R::SCREEN_HEIGHT - boxHeight) / 2);
    // The upper bound is kept at 0 or more because std::clamp needs its lower bound not above its
    // upper one. A box wider than the stage therefore starts at the left edge.
    hint->setX(std::clamp(x0, 0.0f, std::max(0.0f, R::SCREEN_WIDTH - boxWidth)));
    hint->setY(std::clamp(y0, 0.0f, std::max(0.0f, R::SCREEN_HEIGHT - boxHeight)));

    fadeLife(hint, time, std::move(onDone));
}

// Unlike showHint, this has no fallback to the current screen: without a container there is no
// banner and onDone does not run.
void Misc::showTaskHint(const std::string& text, std::shared_ptr<engine::Sprite> container, Callback onDone) {
    if (!container) return;
    auto banner = engine::Sprite::create();
    banner->setAlpha(0);
    container->addChild(banner);
    auto picture = getImage(R::UI_TASK_COMPLETE, R::ATLAS_UI_1);
    banner->addChild(picture);
    // The field takes the whole size of the picture, so centring the text in the field centres it
    // on the picture across; the shift set below moves it down from the picture's middle.
    auto field = engine::TextField::create(picture->width(), picture->height(), text, std::string(R::FONT),
                                           R::FONT_SIZE_20, R::FONT_COLOR_YELLOWGREEN);
    field->setHAlign(engine::HAlign::Center);
    field->setVAlign(engine::VAlign::Center);
    field->setY(28);
    banner->addChild(field);
    banner->setPosition((R::SCREEN_WIDTH - picture->width()) / 2, 100);
    fadeLife(banner, R::SHOW_TASK_TIME_MILLISECOND, std::move(onDone));
}

std::shared_ptr<SelectDialog> Misc::showSelectWindows(const std::string& message, Callback ok,
                                                      Callback cancel, std::shared_ptr<UIButton> left,
                                                      std::shared_ptr<UIButton> right,
                                                      std::shared_ptr<UIButton> actionButton,
                                                      Callback action) {
    // The window picture depends on whether there is a third button: with actionButton the second
    // frame is used, otherwise the first. This opener does not go through guarded, so an exception
    // while building reaches the caller.
    const auto box = actionButton ? R::UI_COMMON_WINDOW_2 : R::UI_COMMON_WINDOW_1;
    auto dialog = SelectDialog::create(box, std::move(ok), std::move(cancel), std::move(left),
                                       std::move(right), std::move(actionButton), std::move(action));
    dialog->setMsg(message);
    addToScreen(dialog);
    return dialog;
}

void Misc::showConfirmationDialog(const std::string& message, Callback ok) {
    guarded("showConfirmationDialog", [&] {
        auto dialog = ConfirmationDialog::create(R::UI_COMMON_WINDOW_1, std::move(ok));
        dialog->setMsg(message);
        addToScreen(dialog);
    });
}

void Misc::showPrisonerLimit(const std::string& message, Callback ok, Callback cancel, Callback sale,
                             Callback expand) {
    guarded("showPrisonerLimit", [&] {
        auto dialog = PrisonerLimit::create(R::UI_COMMON_WINDOW_2, std::move(ok), std::move(cancel),
                                            std::move(sale), std::move(expand));
        dialog->setMsg(message);
        addToScreen(dialog);
    });
}

void Misc::showTreasure(const std::string& message, Callback ok, Callback cancel, Callback sale) {
    guarded("showTreasure", [&] {
        auto dialog = GetTreasureDialog::create(R::UI_COMMON_WINDOW_2, std::move(ok), std::move(cancel),
                                                std::move(sale));
        dialog->setMsg(message);
        addToScreen(dialog);
    });
}

void Misc::showExpandDialog(const std::string& message, Callback ok, Callback cancel) {
    guarded("showExpandDialog", [&] {
        auto dialog = ShowExpandDialog::create(R::UI_COMMON_WINDOW_1, std::move(ok), std::move(cancel));
        dialog->setMsg(message);
        addToScreen(dialog);
    });
}

void Misc::showPayMoneyDialog(const std::string& message, Callback ok, Callback cancel) {
    guarded("showPayMoneyDialog", [&] {
        auto dialog = ShowPayMoneyDialog::create(R::UI_COMMON_WINDOW_1, std::move(ok), std::move(cancel));
        dialog->setMsg(message);
        addToScreen(dialog);
    });
}

void Misc::showEneryDialog(const std::string& message, Callback ok, Callback cancel) {
    guarded("showEneryDialog", [&] {
        auto dialog = ShowEneryDialog::create(R::UI_COMMON_WINDOW_1, std::move(ok), std::move(cancel));
        dialog->setMsg(message);
        addToScreen(dialog);
    });
}

// This and the next two openers build the dialog outside guarded, so a failure in create is the
// caller's to handle.
void Misc::showEquipInfo(const std::string& code) {
    addToScreen(ShowEquipInfoDialog::create(code));
}

void Misc::showVitInfo(const std::string& code) {
    addToScreen(ShowVitInfoDialog::create(code));
}

void Misc::showOtherInfo(const std::string& code) {
    addToScreen(ShowOtherInfoDialog::create(code));
}

void Misc::addInfoDialog(const std::string& text) {
    addToScreen(InfoDialog::getInstance(text));
}

void Misc::removeInfoDialog() {
    // Asks for an existing dialog instead of calling getInstance, so closing when nothing is open
    // does not build a dialog just to clear it.
    if (auto dialog = InfoDialog::existing()) dialog->clear();
}

void Misc::drawLoginBg(const std::shared_ptr<engine::Sprite>& container, float x, float y) {
    if (!container) return;
    // The panel's 490 by 530 and its offset of 10 are repeated in the frame pieces below; a change
    // here has to be made there too. With x and y at 0 the panel covers 10 to 500 across and 10 to
    // 540 down.
    auto panel = engine::Quad::create(490, 530, 0x000000);
    panel->setAlpha(0.7f);
    panel->setPosition(x + 10, y + 10);
    container->addChild(panel);
    // The frame: the corner piece mirrored at the left edge and plain at the right, the bottom piece below.
    auto leftEdge = getImage(R::UI_LOGIN_BOX, R::ATLAS_UI_2);
    leftEdge->setScaleX(-1);
    // Mirrored about its own left edge, the piece reaches back from its position, so its width is
    // added to make it start at the panel's left border.
    leftEdge->setPosition(x + 10 + leftEdge->width(), y + 10);
    auto rightEdge = getImage(R::UI_LOGIN_BOX, R::ATLAS_UI_2);
    rightEdge->setPosition(x + 10 + 490 - rightEdge->width(), y + 10);
    auto bottom = getImage(kLoginBottom, R::ATLAS_UI_2);
    // Stretched to the panel's full width, unless the picture is missing and there is no width to
    // scale from.
    if (bottom->width() > 0) bottom->setWidth(490);
    bottom->setPosition(x + 10, y + 10 + 530 - bottom->height());
    container->addChild(leftEdge);
    container->addChild(rightEdge);
    container->addChild(bottom);
}

// Leaves the current window and enters another status. The leave hook runs first and the status
// changes R::TIMECHANGE later, which gives an animation started by the hook time to play. Code
// after a redirect call must not expect wStatus to have changed yet.
void Misc::redirect(int state) {
    if (ScrollPanel::redirect) {
        // The hook may be replaced while it runs (a window's own leave animation): run a copy.
        auto leave = ScrollPanel::redirect;
        leave();
    }
    auto* app = application();
    // Without an application there is no timer, so the status switches at once and the request is
    // not lost.
    if (!app) {
        MainData::setWStatus(state);
        return;
    }
    app->setTimeout(R::TIMECHANGE, [state] { MainData::setWStatus(state); });
}

void Misc::relogin() {
    if (Game::game) Game::game->resetting();
}

std::shared_ptr<engine::TextField> Misc::creatText(const std::shared_ptr<engine::Sprite>& parent,
                                                   const std::string& text, float x, float y, int size,
                                                   std::uint32_t colour, float width, float height,
                                                   std::string_view alignment, bool touchable, bool visible) {
    // The single case that returns null. Callers with a known parent, such as
    // createUserInfoDialog, use the result without a test.
    if (!parent) return nullptr;
    auto field = engine::TextField::create(width, height, text, std::string(R::FONT), size, colour);
    field->setHAlign(engine::TextField::hAlignFromName(std::string(alignment)));
    // Centred text alone shrinks to fit its box; with another alignment a text too long for width
    // and height keeps its font size.
    if (alignment == "center") field->setAutoScale(true);
    field->setPosition(x, y);
    field->setTouchable(touchable);
    field->setVisible(visible);
    parent->addChild(field);
    return field;
}

void Misc::resetImageTextur(const std::shared_ptr<engine::Image>& picture,
                            const std::shared_ptr<engine::Texture>& texture, const engine::Rect& rect) {
    if (!picture) return;
    picture->setTexture(engine::Texture::fromTexture(texture, rect));
}

std::shared_ptr<engine::Sprite> Misc::createUserInfoDialog() {
    auto panel = engine::Sprite::create();
    panel->addChild(getImage(R::UI_COMMON_WINDOW_1, R::ATLAS_UI_2));
    const UserInfo& info = UserData::userInfo;
    UserLevel::getLevelInfo(1);  // the table, so that its top level is known
    // playLevelMax has a meaning only after the table has been asked for, hence the call before
    // this test. At the top level there is no next level to count towards, so the panel shows a
    // single sentence and the experience lines are skipped.
    if (info.level() >= UserLevel::playLevelMax) {
        creatText(panel, lang("player_is_superior_limit"), 20, 20, R::FONT_SIZE_18, R::FONT_COLOR_YELLOWGREEN, 260);
        return panel;
    }
    // The last line shows what is still lacking: with nextLevelExp 100 and currentExp 30 it reads
    // 70.
    const std::string lines[] = {
        lang("level") + std::to_string(info.level()),
        lang("current_exp") + std::to_string(info.currentExp()),
        lang("nextLevelExp") + ":" + std::to_string(info.nextLevelExp),
        lang("upgrade_exp") + std::to_string(info.nextLevelExp - info.currentExp()),
    };
    float y = 20;
    for (size_t i = 0; i < std::size(lines); ++i) {
        auto line = creatText(panel, lines[i], 20, y, R::FONT_SIZE_18, R::FONT_COLOR_YELLOWGREEN, i == 0 ? 200 : 300);
        // The next line starts below the actual box of this one plus 3, so a change of font size
        // or box height moves the following lines along.
        y += line->boxHeight() + 3;
    }
    return panel;
}

// ---- hero stats

int Misc::reckonHeroArmor(double armor, int damage) {
    // Division by damage follows, so 0 is answered first.
    if (damage == 0) return 0;
    // The armour share is turned into whole points of damage blocked and then back into a
    // percentage, so small damage shows coarse steps. Armour 0.25 against damage 10 blocks
    // floor(2.5) = 2 points, which comes out as 20 and not 25.
    const double percent = std::floor(armor * damage) / damage * 100;
    if (!std::isfinite(percent)) return 0;
    // Adding 0.5 before the floor rounds to the nearest whole percentage, halves going up.
    return static_cast<int>(std::floor(percent + 0.5));
}

// Returns the leadership cost of a quality from the first row of the system data with that
// level_type. No data and no matching row both give 0, which callers cannot tell from a real cost
// of 0.
int Misc::setLeaderShip(int levelType) {
    if (!SystemData::systemDataModel) return 0;
    for (const engine::Json& row : engine::asList(SystemData::systemDataModel->hero_level_type)) {
        if (engine::jint(row, "level_type", -1) != levelType) continue;
        const engine::Json& leadership = engine::jget(row, "leadership");
        if (leadership.is_number_integer()) return static_cast<int>(engine::asInt(leadership));
        // A cost of 2.5 is no cost the team rules know: it counts as none, not as 2.
        const double cost = leadership.is_number_float() ? leadership.get<double>() : 0.5;
        // A leadership that is absent or not a number was replaced by 0.5, which is not whole, so
        // it ends as 0 by the same path. 3.0 passes and gives 3. The range test keeps the cast to
        // int defined.
        const bool whole = std::floor(cost) == cost && std::fabs(cost) <= std::numeric_limits<int>::max();
        return whole ? static_cast<int>(cost) : 0;
    }
    return 0;
}

// The table is filled by setEvloveInfo. Before that the result is null, and the formulas built on
// it then behave as if there were no growth per level.
std::shared_ptr<HeroLevelTypeProperty> Misc::getHeroLevelTypeProp(int levelType) {
    if (!UserData::heroLevelTypeProperty) return nullptr;
    return UserData::heroLevelTypeProperty->get(levelType);
}

void Misc::getAttackRangeData(Character& unit) {
    // Called before the table is looked at; the null test after it covers the case that there is
    // still none. A unit that finds no entry keeps its present shots and attack cells.
    AttackRangeData::getAttackRange();
    if (!AttackRangeData::attackRange) return;
    const auto found = AttackRangeData::attackRange->find(unit.code);
    if (found == AttackRangeData::attackRange->end() || !found->second) return;
    const auto& entries = found->second->heroLevelUpDatas;
    // level_type counts from 1 while the entries count from 0: quality 3 reads entries[2]. Values
    // outside the list leave the unit unchanged.
    const int index = unit.level_type - 1;
    if (index < 0 || index >= static_cast<int>(entries.size())) return;
    const AttackRangeModel& entry = entries[static_cast<size_t>(index)];
    unit.num_shots = entry.num_shots;
    // The table's own list: every hero of the code and quality shares it.
    if (entry.attacks_range) unit.attackPos = entry.attacks_range;
}

// The slot order here is a contract: weapon, shield, treasure, hat, robe, shoe. changeEquipNum
// compares its codes with equipArr index by index, so its callers must pass them in this order.
// Run this again after a slot pointer changes, because the array holds copies of the pointers.
void Misc::setHeroEquipArr(Character& unit) {
    unit.equipArr = {unit.equipWeapon, unit.equipShield, unit.equipTreasure,
                     unit.equipHat,    unit.equipRobe,   unit.equipShoe};
}

// ---- quality words, growth, experience and prices

namespace {

// By level_type 1 to 6.
constexpr std::string_view kColourWords[] = {R::WHITE, R::GREEN, R::BLUE, R::PURPLE, R::ORANGE, R::GOLDEN};
// The large frames exist for qualities 1 to 4 only.
constexpr std::string_view kBigFrames[] = {R::SELECT_WHITE, R::SELECT_GREEN, R::SELECT_BLUE, R::SELECT_PURPLE};
constexpr std::string_view kNoHeroHints[] = {"not_white_hero",  "not_green_hero",  "not_blue_hero",
                                             "not_purple_hero", "not_orange_hero", "not_gloden_hero"};

bool isQualityValue(int levelType) { return levelType >= 1 && levelType <= 6; }

// An empty result says that the quality has no row, which the callers turn into a growth of 0.
std::optional<double> growthFactor(int levelType) {
    const auto prop = Misc::getHeroLevelTypeProp(levelType);
    if (!prop) return std::nullopt;
    return prop->Property;
}

int experienceOf(const UserLevelModel& row, int levelType) {
    switch (levelType) {
        case 1: return row.white;
        case 2: return row.green;
        case 3: return row.blue;
        case 4: return row.purple;
        case 5: return row.orange;
        case 6: return row.golden;
        default: return 0;
    }
}

// Whole gold, never below 0; a price that is no number costs nothing.
int goldPrice(double price) {
    // Written as a negated comparison because NaN compares false with everything: the test then
    // catches it along with 0 and negative prices.
    if (!(price > 0)) return 0;
    // Capped before the cast, so an infinite or huge price becomes INT_MAX instead of an undefined
    // conversion.
    return static_cast<int>(std::min(std::floor(price), double(INT_MAX)));
}

}  // namespace

std::string_view Misc::getHeroLevelType(int levelType) {
    return isQualityValue(levelType) ? kColourWords[levelType - 1] : std::string_view{};
}

// No unit gives white, but a unit with a quality outside 1 to 6 gives 0. getColorValue alone would
// answer white for that quality, so the range is tested here first.
std::uint32_t Misc::getCharacterLevelColor(const Character* unit) {
    if (!unit) return R::FONT_COLOR_WHITE;
    return isQualityValue(unit->level_type) ? getColorValue(unit->level_type) : 0;
}

std::string_view Misc::getHeroLevelTypeBig(const Character* hero) {
    if (!hero || hero->level_type < 1 || hero->level_type > 4) return {};
    return kBigFrames[hero->level_type - 1];
}

// The quality words double as language keys, so a known word is translated directly. An unknown
// word gives an empty text, not the word itself.
std::string Misc::getColor(std::string_view colour) {
    for (auto word : kColourWords)
        if (word == colour) return lang(word);
    return "";
}

// The reverse of getHeroLevelType: the position in kColourWords plus 1. An unknown word gives 1,
// so the caller cannot tell it from white.
int Misc::mutualExchangeLevelType(std::string_view colour) {
    for (int q = 1; q <= 6; ++q)
        if (kColourWords[q - 1] == colour) return q;
    return 1;
}

// A quality outside 1 to 6 takes the first entry, the hint for white. The result is a language key
// still to be passed to lang.
std::string_view Misc::getLevelTypeHint(int levelType) {
    return kNoHeroHints[isQualityValue(levelType) ? levelType - 1 : 0];
}

// Compares with the UI_SHOW constants, unlike getHeroRaceIcon, which takes the RACE ones. Here an
// unknown text reads as human; there it falls to the god icon.
std::string Misc::getRace(std::string_view race) {
    if (race == R::UI_SHOW_MONSTER) return lang("race_monster");
    if (race == R::UI_SHOW_GOD) return lang("race_god");
    return lang("race_human");
}

// One row per player level holds a column of experience for each quality, and the hero's
// level_type picks the column. Levels of 0 or below, missing rows and unknown qualities give 0.
int Misc::getCurrentLevelExp(const Character& hero, int level) {
    if (level <= 0) return 0;
    const auto row = UserLevelInfo::getCurrentLevel(level);
    return row ? experienceOf(*row, hero.level_type) : 0;
}

// Reads the row just below the top level, which holds the last step to be filled. With LevelMax 30
// the row of level 29 is used; with LevelMax 1 the level becomes 0 and the result is 0.
int Misc::getFullExp(const Character& hero) {
    const auto prop = getHeroLevelTypeProp(hero.level_type);
    return prop ? getCurrentLevelExp(hero, prop->LevelMax - 1) : 0;
}

// The growth gained since level 1, without the base value. A gain of 10 at level 5 with a factor
// of 1.5 gives 10 * 4 * 1.5 = 60; level 1 gives 0.
double Misc::calcHeroProp(double gain, int level, int levelType) {
    const auto factor = growthFactor(levelType);
    return factor ? std::floor(gain * (level - 1.0) * *factor) : 0;
}

// Floors the growth between the two levels in one step, which may differ from subtracting two
// calcHeroProp results. With gain 1 and factor 1.5, levels 2 to 3 give floor(1.5) = 1 here, while
// calcHeroProp gives 3 at level 3 and 1 at level 2.
double Misc::calcHeroLevelPropOffset(double gain, int levelType, int fromLevel, int toLevel) {
    const auto factor = growthFactor(levelType);
    return factor ? std::floor(gain * (double(toLevel) - fromLevel) * *factor) : 0;
}

std::optional<engine::Json> Misc::getCharacterParams(std::string_view shortCode) {
    const auto& mission = UserData::currentMission;
    const engine::Json* params = mission ? mission->getMonsterParam(UserData::currentMissionType) : nullptr;
    if (!params) return std::nullopt;
    // Holds a whole entry, so a later match replaces the earlier one completely and no fields are
    // merged. An entry for "all" placed after the unit's own entry therefore wins over it; the
    // data has to list the general entries first.
    std::optional<engine::Json> found;
    for (const engine::Json& entry : engine::asList(*params)) {
        const std::string s = engine::jstr(entry, "s");
        // Later entries override earlier ones, so the list reads like a cascade.
        if (!s.empty() && (s == "all" || s == shortCode)) found = entry;
    }
    return found;
}

// Price of bringing a hero back, rising with the number of revives by thresholds from the system
// data. Without that data it is 0.
int Misc::getResumeHeroMoney(int revives) {
    if (!SystemData::systemDataModel) return 0;
    const engine::Json& tiers = SystemData::systemDataModel->resume_hero;
    const double min = engine::jnum(tiers, "min"), step = engine::jnum(tiers, "step");
    const double m1 = engine::jnum(tiers, "m1"), m2 = engine::jnum(tiers, "m2"), m3 = engine::jnum(tiers, "m3");
    const double n = revives;
    // With min 10, step 5, m1 3, m2 6, m3 10 and max 80: revives 1 and 2 cost 10 and 15, revives 3
    // to 5 cost a flat 25, revive 6 costs 10 + 5 * (6 - 3) = 25 and rises to 40 at revive 9, and
    // from 10 on the price is 80. The tests run in rising order, so the thresholds must too.
    if (n < m1) return goldPrice(min + step * (n - 1));
    if (n < m2) return goldPrice(min + step * m1);
    if (n < m3) return goldPrice(min + step * (n - (m2 - m1)));
    return goldPrice(engine::jnum(tiers, "max"));
}

double Misc::heroUpgradePayMoney(int amount, double rate) { return amount * rate; }

double Misc::getEquipAddValue(double value, double base) { return Hero::getEquipAddValue(value, base); }

void Misc::removeAllHeroBuff(Hero& hero) {
    if (!hero.equipBuff) return;
    for (int slot : {EquipType::HAT, EquipType::ROBE, EquipType::SHIELD, EquipType::SHOE, EquipType::TREASURE,
                     EquipType::WEAPON})
        hero.disEquip(slot);
}

// More than a check: it adds n to the count of the first owned item with this code. The result
// tells whether such an item was found; on false nothing has changed and the caller has to add the
// item itself.
bool Misc::checkUserVit(std::string_view code, int n) {
    if (!VitData::userVit) return false;
    for (const auto& item : *VitData::userVit) {
        if (!item || item->code != code) continue;
        item->count += n;
        return true;
    }
    return false;
}

// Adds one of each evolution item of a quality to the user's items, taking the item records from
// baseVit.
void Misc::addEvolveSuit(int levelType) {
    if (!UserData::baseVit) return;
    for (const auto& item : *UserData::baseVit) {
        // checkUserVit sits last in this condition on purpose: for an item already owned it does
        // the counting and returns true, which skips the rest. Moving it before the quality test
        // would count items of other qualities.
        if (!item || item->level_type != levelType || checkUserVit(item->code)) continue;
        item->count += 1;
        if (!VitData::userVit) VitData::userVit.emplace();
        // The record pushed is the very object of the base table, not a copy, so later count
        // changes on the owned item show in baseVit too.
        VitData::userVit->push_back(item);
    }
}

void Misc::setVitCode() {
    HeroEvolution::vitCode.clear();
    UserData::selectUpgradeHeroId = 0;
}

std::vector<Misc::AttributeValue> Misc::getEquipAttributeValue(const EquipModel& equip) {
    return {{"health", equip.health},
            {"leadership", static_cast<double>(equip.leadership)},
            {"damage", equip.damage},
            {"armor", equip.armor},
            {"num_shots", static_cast<double>(equip.num_shots)},
            {"buff_healthRecovery", equip.healthRecovery}};
}

std::vector<std::string> Misc::showEquipSkill(const EquipModel& equip) {
    std::vector<std::string> icons;
    if (equip.pushback > 0) icons.emplace_back(R::SKILL_PUSHBACK);
    // A single shot earns no icon, hence the limit of 1 where the other skills test against 0.
    // getEquipAttribute does list a shot count of 1.
    if (equip.num_shots > 1) icons.emplace_back(R::SKILL_SHOTNUM);
    if (equip.healthRecovery > 0) icons.emplace_back(R::SKILL_BUFF_HEALTHRECOVERY);
    if (equip.miss > 0) icons.emplace_back(R::SKILL_BUFF_MISS);
    if (equip.break_barrier > 0) icons.emplace_back(R::SKILL_BREAK_BARRIER);
    if (equip.freezer > 0) icons.emplace_back(R::SKILL_BUFF_FREEZER);
    return icons;
}

// ---- roster, bag and item lookups

namespace {

std::shared_ptr<Hero> heroWithId(const UserData::List<Hero>& heroes, int id) {
    if (!heroes) return nullptr;
    for (const auto& hero : *heroes)
        if (hero && hero->id == id) return hero;
    return nullptr;
}

// The largest id of the list plus 1; 1 for an empty or absent list.
template <class T>
int nextId(const UserData::List<T>& list) {
    int largest = 0;
    if (list)
        for (const auto& entry : *list)
            if (entry) largest = std::max(largest, entry->id);
    // Ids 3 and 7 give 8; gaps below the largest id are not refilled. At INT_MAX the value stays
    // there instead of overflowing.
    return largest == INT_MAX ? INT_MAX : largest + 1;
}

// The bag counts equal pieces in one entry, so a match here means that a count changes and no new
// entry is needed. An absent bag and an unknown code both give null.
std::shared_ptr<EquipBase> bagEntry(std::string_view code) {
    if (!UserData::userEquip) return nullptr;
    for (const auto& entry : *UserData::userEquip)
        if (entry && entry->code == code) return entry;
    return nullptr;
}

}  // namespace

// currentSelect_HeroId has a meaning only together with the open window: the status decides which
// list the id is looked up in. The status must therefore still be that of the window where the
// hero was picked; after a redirect has taken effect another list may answer.
std::shared_ptr<Hero> Misc::gethero() {
    const int id = UserData::currentSelect_HeroId;
    switch (MainData::wStatus()) {
        case R::WINDOW_STATUS_BUYHERO: return getHeroByBuyHero(id);
        case R::WINDOW_STATUS_HIREHERO: return getHeroByHireHero(id);
        case R::WINDOW_STATUS_SYNTHETISEFRAGMENT: return getHeroIdFromFragment();
        case R::WINDOW_STATUS_PUB:
        case R::WINDOW_STATUS_PICTURE_HERO: return getpub(id);
        default: return getHeroCamp(id);
    }
}

std::shared_ptr<Hero> Misc::getHeroByBuyHero(int id) { return heroWithId(UserData::buyHeroData, id); }

std::shared_ptr<Hero> Misc::getHeroByHireHero(int id) { return heroWithId(UserData::hireHeroData, id); }

std::shared_ptr<Hero> Misc::getHeroCamp(int id) { return heroWithId(UserData::heroDatas, id); }

// Searches the owned heroes by their number id, just as getHeroCamp does; the text field u_id is
// not compared.
std::shared_ptr<Hero> Misc::getHeroUId(int id) { return heroWithId(UserData::heroDatas, id); }

std::shared_ptr<Hero> Misc::getpub(int id) { return heroWithId(UserData::pubDatas, id); }

// In the fragment window the selected id is that of a fragment, not of a hero. The fragment is
// found first, and its code then leads to the hero in the pub list. Either step failing gives
// null.
std::shared_ptr<Hero> Misc::getHeroIdFromFragment() {
    if (!UserData::FragmentDatasArr || !UserData::pubDatas) return nullptr;
    const auto& fragments = *UserData::FragmentDatasArr;
    const auto fragment = std::find_if(fragments.begin(), fragments.end(), [](const auto& f) {
        return f && f->id == UserData::currentSelect_HeroId;
    });
    if (fragment == fragments.end()) return nullptr;
    for (const auto& hero : *UserData::pubDatas)
        if (hero && hero->code == (*fragment)->code) return hero;
    return nullptr;
}

// Reads equipArr and not the single slot fields, so it is right only after setHeroEquipArr has
// copied them. A piece with an empty code counts as an empty slot.
bool Misc::heroHaveEquip(const Character& hero) {
    return std::any_of(hero.equipArr.begin(), hero.equipArr.end(),
                       [](const auto& piece) { return piece && !piece->code.empty(); });
}

// Counts pieces, not entries: two entries with counts 3 and 4 give 7. The sum runs in 64 bits and
// is clamped at the end, so large counts cannot overflow.
int Misc::getEquipNum() {
    if (!UserData::userEquip) return 0;
    std::int64_t pieces = 0;
    for (const auto& entry : *UserData::userEquip)
        if (entry) pieces += entry->count;
    return static_cast<int>(std::clamp<std::int64_t>(pieces, INT_MIN, INT_MAX));
}

void Misc::setEquipNum(std::string_view code, int delta) {
    if (const auto entry = bagEntry(code)) {
        // The step is one piece whatever the size of delta: exactly 1 adds a piece, other values
        // take one off.
        entry->count += delta == 1 ? 1 : -1;
        return;
    }
    createUserEquip(code);
}

// Moves the bag counts to match a change of worn equipment, slot by slot. If slot 0 held "a" and
// codes[0] is "b", "a" gains a piece and "b" loses one; equal codes change nothing. The hero must
// still wear the old pieces when this is called, since they are read from equipArr.
void Misc::changeEquipNum(const std::vector<std::string>& codes, const Character& hero) {
    for (size_t i = 0; i < codes.size(); ++i) {
        // Slots beyond the end of equipArr count as empty, so a longer list of codes still works
        // for a hero whose array has not been filled.
        const auto& worn = i < hero.equipArr.size() ? hero.equipArr[i] : nullptr;
        const std::string old = worn ? worn->code : "";
        const std::string& now = codes[i];
        if (old == now) continue;
        // What comes off goes back to the bag before what goes on leaves it.
        if (!old.empty()) setEquipNum(old, 1);
        if (!now.empty()) setEquipNum(now, -1);
    }
}

// Builds a piece from its code and appends it to the bag without looking for an entry of the same
// code; callers that want counts merged search first, as setEquipNum does. Returns null for an
// unknown code.
std::shared_ptr<EquipBase> Misc::createUserEquip(std::string_view code) {
    auto item = EquipFactory::create(code);
    if (!item) {
        engine::log(engine::LogLevel::Warn, "createUserEquip: no equipment of code \"" + std::string(code) + "\"");
        return nullptr;
    }
    // The id comes from the largest one in the bag, so it has to be taken before the item itself
    // is pushed.
    item->id = createEquipId();
    if (!UserData::userEquip) UserData::userEquip.emplace();
    UserData::userEquip->push_back(item);
    return item;
}

int Misc::createEquipId() { return nextId(UserData::userEquip); }

void Misc::putEquip(const std::shared_ptr<EquipBase>& item) {
    if (!item) return;
    if (!UserData::userEquip) UserData::userEquip.emplace();
    // When the code is already in the bag, just its count rises and the passed item is not stored:
    // its own id and values do not appear in the bag. Otherwise the item is given a fresh id and
    // becomes the entry.
    if (const auto entry = bagEntry(item->code)) {
        entry->count += 1;
        return;
    }
    item->id = createEquipId();
    UserData::userEquip->push_back(item);
}

// Adds n to the material with this code. An entry in the fragment list is looked for first, then
// the omnipotent material is handled, and a code found in neither way gets a new fragment.
void Misc::addHeroMeterial(std::string_view code, int n) {
    auto& fragments = UserData::FragmentDatasArr;
    if (!fragments) fragments.emplace();
    for (const auto& fragment : *fragments) {
        if (!fragment || fragment->code != code) continue;
        fragment->count += n;
        return;
    }
    // The omnipotent material lives in a record of its own and not in the list, so it takes no
    // fragment id. The record is made on first use with a count starting from its default before n
    // is added.
    if (code == R::TX_OMNIPOTENT) {
        auto& universal = MterialData::omnipotentMaterial;
        if (!universal) {
            universal = std::make_shared<FragmentModel>();
            universal->code = std::string(R::TX_OMNIPOTENT);
            universal->cname = std::string(R::UI_OMNIPOTENT);
        }
        universal->count += n;
        return;
    }
    auto fragment = std::make_shared<FragmentModel>();
    fragment->code = std::string(code);
    fragment->count = n;
    // Taken before the fragment is pushed, because the id is derived from the largest one in the
    // list.
    fragment->id = createMeterialId();
    // Cost and total come from the base table if it has a row for the code; otherwise they keep
    // the model's defaults and the fragment is added all the same.
    if (MterialData::heroMaterialBaseDatas)
        if (const auto row = MterialData::heroMaterialBaseDatas->get(std::string(code))) {
            fragment->cost = row->cost;
            fragment->total = row->total;
        }
    fragments->push_back(std::move(fragment));
}

int Misc::createMeterialId() { return nextId(UserData::FragmentDatasArr); }

// Raises the count of an owned item, or takes the record from the base table on first gain. An
// unknown code is logged and nothing is added.
void Misc::addElixir(std::string_view code, int n) {
    if (checkUserVit(code, n)) return;
    const auto record = VitData::baseVitDatas ? VitData::baseVitDatas->get(std::string(code)) : nullptr;
    if (!record) {
        engine::log(engine::LogLevel::Warn, "addElixir: no evolution item of code \"" + std::string(code) + "\"");
        return;
    }
    // The base record itself goes into the user's items, so its count is raised on the shared
    // object and stays in step in both places.
    record->count += n;
    if (!VitData::userVit) VitData::userVit.emplace();
    VitData::userVit->push_back(record);
}

void Misc::addFurnaceElixir(std::string_view code, int n) {
    if (code != ElixirConst::PEENTO3) {
        addElixir(code, n);
        return;
    }
    // This one item is counted in a field of the warehouse and not among the user's items, so
    // addElixir must not see it or it would be counted there.
    if (const auto& warehouse = UserData::userWarehouseDatas) {
        warehouse->peento3 += n;
    } else {
        // The server holds the true count; the warehouse shows it once it is loaded.
        engine::log(engine::LogLevel::Warn, "addFurnaceElixir: the warehouse is not loaded");
    }
}

void Misc::putVit(const engine::Json& item) {
    if (!item.is_object()) return;
    const int levelType = engine::jint32(item, "level_type");
    // A reference, so the push below goes into the chosen group itself. Level 2 is green and 3 is
    // blue; other values, including a missing level_type, go to purple.
    auto& group = levelType == 2   ? UserData::greenBuddhaBeads
                  : levelType == 3 ? UserData::blueBuddhaBeads
                                   : UserData::purpleBuddhaBeads;
    const std::string code = engine::jstr(item, "code");
    for (const auto& bead : group) {
        if (!bead || bead->code != code) continue;
        // A bead already present gains exactly one; the count in the JSON is used when the bead is
        // first created.
        bead->count += 1;
        return;
    }
    auto bead = std::make_shared<BuddhaBeads>();
    bead->count = engine::jint32(item, "count");
    bead->use_count = engine::jint32(item, "use_count");
    // A missing or zero use_count is stored as 1, so code reading it later finds no 0 from here.
    if (bead->use_count == 0) bead->use_count = 1;
    bead->code = code;
    bead->cname = engine::jstr(item, "cname");
    bead->level_type = levelType;
    group.push_back(std::move(bead));
}

// The table is keyed by codes with one capital at the front, so the code is brought to that form
// before the lookup.
std::string Misc::getStoveMaterialName(std::string_view code) {
    if (!CharacterBaseData::monstersData) return "";
    const auto monster = CharacterBaseData::monstersData->get(toUpperCases(code));
    return monster ? monster->cname : "";
}

// Makes the first letter large and the rest small, not the whole text large: "pEENTO" becomes
// "Peento". Only ASCII letters change, so the bytes of other UTF-8 characters pass through intact.
std::string Misc::toUpperCases(std::string_view text) {
    std::string out(text);
    for (size_t i = 0; i < out.size(); ++i) {
        const char c = out[i];
        if (i == 0 && c >= 'a' && c <= 'z') out[i] = static_cast<char>(c - 'a' + 'A');
        if (i > 0 && c >= 'A' && c <= 'Z') out[i] = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// Kinds without a row here, such as "peento2", get the general gift picture instead of an empty
// name.
std::string_view Misc::getPrizeName(std::string_view kind) {
    static constexpr std::pair<std::string_view, std::string_view> icons[] = {
        {"money", R::UI_MONEY_AWARD}, {"gold", R::UI_GOLD_AWARD}, {"energy", R::UI_ENERGY_AWARD},
        {"peento1", "Peento1"},       {"peento3", "Peento3"},     {"phoenix1", "Phoenix1"},
    };
    for (const auto& [k, icon] : icons)
        if (k == kind) return icon;
    return R::UI_GIFT_AWARD;
}

void Misc::change(const std::shared_ptr<engine::Sprite>& row, int state, std::string_view name) {
    if (!row) return;
    // The old background is found by the name that backgroundName builds, so name must be the same
    // one the row was drawn with; otherwise the old picture stays beneath the new one.
    if (const auto old = row->getChildByName(BaseListItem::backgroundName(name))) row->removeChild(old, true);
    // Inserted at index 0 so that it lies behind the row's texts and pictures. State 1 passes
    // false to makeBackground, other states pass true.
    row->addChildAt(CharacterBaseListItem::makeBackground(std::string(name), state != 1), 0);
}

// ---- sort orders

namespace {

// Results follow the usual comparator rule: negative puts a before b, 0 leaves them equal. Only
// operator< is used, so it works for flags too: descending(true, false) gives -1 and brings set
// flags to the front.
template <class T>
int ascending(T a, T b) {
    return a < b ? -1 : b < a ? 1 : 0;
}
template <class T>
int descending(T a, T b) {
    return ascending(b, a);
}

// A key that is not a number (a date that could not be read) counts as the smallest value and equal
// to another such key, so that every list still has one consistent order to sort by.
int ascendingNumber(double a, double b) {
    const bool aNaN = std::isnan(a), bNaN = std::isnan(b);
    if (aNaN || bNaN) return aNaN == bNaN ? 0 : aNaN ? -1 : 1;
    return ascending(a, b);
}
int descendingNumber(double a, double b) { return ascendingNumber(b, a); }

// The first key on which the records differ decides.
int firstDifference(std::initializer_list<int> keys) {
    // The arguments stand in order of importance. All of them are worked out before the call, so a
    // key may not rely on an earlier one being equal.
    for (int key : keys)
        if (key != 0) return key;
    return 0;
}

}  // namespace

// Selected heroes come first, then bought ones, then higher quality, and level decides among the
// rest. A level 1 hero that is selected thus stands before an unselected one of level 50.
int Misc::compareHero(const Hero& a, const Hero& b) {
    return firstDifference({descending(a.hasSelect, b.hasSelect), descending(a.isBuyHero, b.isBuyHero),
                            descending(a.level_type, b.level_type), descending(a.level, b.level)});
}

int Misc::compareHeroEvolution(const Hero& a, const Hero& b) {
    return firstDifference({descending(a.isEvolution, b.isEvolution), descending(a.level, b.level)});
}

int Misc::comparePubHero(const Hero& a, const Hero& b) {
    return firstDifference({descending(a.unLockStatus, b.unLockStatus), descending(a.cost, b.cost),
                            descending(a.level_type, b.level_type)});
}

// Puts the higher level_type first; compareEquipDescending below puts the lower first. Go by these
// orders and not by the names when choosing one for a list.
int Misc::compareEquipAscend(const EquipBase& a, const EquipBase& b) { return descending(a.level_type, b.level_type); }

int Misc::compareEquipDescending(const EquipBase& a, const EquipBase& b) {
    return ascending(a.level_type, b.level_type);
}

int Misc::compareEquipType(const EquipModel& a, const EquipModel& b) {
    return firstDifference({ascending(a.level_type, b.level_type), ascending(a.equip_type, b.equip_type)});
}

int Misc::compareEquipIndex(const EquipModel& a, const EquipModel& b) { return ascendingNumber(a.index, b.index); }

int Misc::compareFragment(const FragmentModel& a, const FragmentModel& b) { return descending(a.count, b.count); }

int Misc::comparePrisoner(const UserWarehouseListModel& a, const UserWarehouseListModel& b) {
    return descending(a.sale, b.sale);
}

int Misc::compareEmail(const MailModel& a, const MailModel& b) {
    // An unreadable time sorts as the oldest mail, 0, not as the smallest number.
    const auto key = [](double t) { return std::isnan(t) ? 0.0 : t; };
    // Unread mail comes first, and within each group the newest. The times are mapped through key
    // beforehand, so an unreadable one takes the place of time 0.
    return firstDifference({ascending(a.isread, b.isread), descendingNumber(key(a.time), key(b.time))});
}

int Misc::compareSocietyList(const SocietyRankModel& a, const SocietyRankModel& b) {
    return ascending(a.ordering, b.ordering);
}

int Misc::compareSocietyEvent(const SocietyEventModel& a, const SocietyEventModel& b) {
    return descendingNumber(a.time, b.time);
}

// Finished tasks stand before unfinished ones, and the lower level leads within each group.
int Misc::compareTask(const TaskModel& a, const TaskModel& b) {
    return firstDifference({descending(a.isComplete, b.isComplete), ascending(a.level, b.level)});
}

int Misc::compareMission(const MissionModel& a, const MissionModel& b) { return ascending(a.open_week, b.open_week); }

// ---- overlays and navigation

void Misc::addPopScale(const std::shared_ptr<engine::DisplayObject>& node, double seconds, double) {
    // The node starts at a tenth of its size and invisible, then grows and fades in together. The
    // third argument has no name and no effect on the animation.
    if (!node) return;
    node->setScale(0.1f);
    node->setAlpha(0);
    auto* j = juggler();
    // With nothing to drive the tween the node would stay tiny and invisible, so it gets its final
    // look at once.
    if (!j) {
        node->setScale(1);
        node->setAlpha(1);
        return;
    }
    j->tween(node, seconds)->scaleTo(1).fadeTo(1);
}

void Misc::clearNativeOverlay() {
    NativeFields::clearAll();
}

void Misc::goRecharge() {
    MainData::setWStatus(R::STATE_RECHARGE);
}

void Misc::hideHomeBtn(const std::shared_ptr<engine::Sprite>& parent) {
    if (HomeScreen::addHomeScreenBtnSprite) HomeScreen::addHomeScreenBtnSprite->setVisible(false);
    if (parent) parent->addChild(addBottomBackGround());
}

std::shared_ptr<engine::Image> Misc::addBottomBackGround() {
    auto strip = getImage(R::UI_BG_BOTTOMEMPTY, R::ATLAS_UI_1);
    strip->setY(824);
    return strip;
}

// ---- pictures, buttons and texts

std::shared_ptr<UIButton> Misc::drawBtn(std::string_view name, const std::shared_ptr<const LayoutModel>& layout,
                                        std::string_view atlas) {
    auto button = std::make_shared<UIButton>();
    button->name = std::string(name);
    // A layout names its own atlas, and that wins over the atlas argument, which counts only when
    // no layout is given. Without a layout the button also lands at 0, 0.
    const std::string source = layout ? layout->assets : std::string(atlas);
    const float x = layout ? static_cast<float>(layout->x) : 0;
    const float y = layout ? static_cast<float>(layout->y) : 0;
    if (layout && !layout->bg.empty()) {
        // The background takes the touch, so it bears the button's name.
        auto bg = button->draw(layout->bg, source, true);
        if (bg) {
            bg->setName(std::string(name));
            bg->setPosition(x, y);
        }
        // With a background the face does not take touches itself and is centred on it: a
        // background at x 100 of width 80 and a face of width 40 put the face at 120. Both
        // positions must share one parent's coordinates for this to hold.
        auto face = button->draw(name, source, false);
        if (face && bg)
            face->setPosition(bg->x() + (bg->width() - face->width()) / 2, bg->y() + (bg->height() - face->height()) / 2);
        button->bgImage = bg;
        button->image = face;
    } else {
        // Without a background the face is the touch target, so it takes the touch flag, the name
        // and the layout's position itself.
        auto face = button->draw(name, source, true);
        if (face) {
            face->setName(std::string(name));
            face->setPosition(x, y);
        }
        button->image = face;
    }
    return button;
}

// Draws a three-piece bar: cap, stretched middle, cap. Its total width is middleWidth plus two
// caps, starting 1 to the right of x. With x 0, caps of 10 and a middle of 100 the pieces cover 1
// to 11, 11 to 111 and 111 to 121.
void Misc::draw_fragment(std::string_view cap, std::string_view middle, std::string_view atlas,
                         const std::shared_ptr<engine::Sprite>& parent, float x, float y, float middleWidth) {
    if (!parent) return;
    auto left = getImage(cap, atlas);
    const float capWidth = left->width();
    // Mirrored, the cap extends to the left of its position.
    left->setScaleX(-1);
    left->setPosition(x + 1 + capWidth, y);
    auto mid = getImage(middle, atlas);
    keepMiddle(*mid);
    if (mid->width() > 0) mid->setWidth(middleWidth);
    mid->setPosition(x + 1 + capWidth, y);
    auto right = getImage(cap, atlas);
    right->setPosition(x + 1 + capWidth + middleWidth, y);
    parent->addChild(left);
    parent->addChild(mid);
    parent->addChild(right);
}

// Gives a language key and not the finished text, so the caller still has to pass it to lang.
// Types outside 1 to 6 give an empty key.
std::string Misc::dressCue(int type) {
    switch (type) {
        case 1: return "not_weapon";
        case 2: return "not_clothes";
        case 3: return "not_shoes";
        case 4: return "not_shield";
        case 5: return "not_cap";
        case 6: return "not_treasure";
        default: return "";
    }
}

// The key is built from the quality word plus a fixed ending, but a word outside the list takes
// the white text, so lang is not asked for a made-up key.
std::string Misc::getCard(std::string_view colour) {
    for (auto c : {R::WHITE, R::GREEN, R::BLUE, R::PURPLE, R::ORANGE, R::GOLDEN})
        if (colour == c) return lang(std::string(c) + "_card_not_build");
    return lang("white_card_not_build");
}

// Makes a new record on each call, whose code field holds the picture's name and not the code that
// was passed in. Codes outside the table give null.
std::shared_ptr<UserWarehouseObj> Misc::getHeadImgCode(std::string_view code) {
    struct Row {
        std::string_view code, picture, key;
    };
    static constexpr Row rows[] = {
        {"exp", R::UI_EXPERIENCE, "exp_omnipotent"}, {"sapodilla", "Sapodilla", "sapodilla"},
        {"peento1", "Peento1", "Peento1"},           {"peento2", "Peento2", "Peento2"},
        {"peento3", "Peento3", "Peento3"},           {"phoenix1", "Phoenix1", "Phoenix1"},
        {"phoenix2", "Phoenix2", "Phoenix2"},        {"phoenix3", "Phoenix3", "Phoenix3"},
    };
    for (const auto& row : rows) {
        if (row.code != code) continue;
        auto obj = std::make_shared<UserWarehouseObj>();
        obj->code = std::string(row.picture);
        obj->cname = lang(row.key);
        return obj;
    }
    return nullptr;
}

std::string_view Misc::getHeroRaceIcon(std::string_view race) {
    if (race == R::RACE_HUMAN) return R::UI_ICON_HUMAN;
    if (race == R::RACE_MONSTER) return R::UI_ICON_MONSTER;
    return R::UI_ICON_GOD;
}

// Takes the first occupied slot of the team as its portrait. Null means an empty team, so unlike
// the result of getImage this one needs a test.
std::shared_ptr<engine::Image> Misc::getUserTeamHeroImg() {
    for (int slot = 0; slot < UserTeam::TEAMLEN; ++slot)
        if (auto hero = UserData::team.getMember(slot)) return getImage(hero->code, R::ATLAS_HERO);
    return nullptr;
}

std::string_view Misc::getWeekImgStr(int weekday) {
    static constexpr std::string_view days[] = {R::UI_TX_XINGQIYI, R::UI_TX_XINGQIER, R::UI_TX_XINGQISAN,
                                                R::UI_TX_XINGQISI, R::UI_TX_XINGQIWU, R::UI_TX_XINGQILIU};
    // 1 to 6 pick Monday to Saturday; other numbers mean Sunday, which covers both 0 and 7 as ways
    // to count it. getWeek follows the same rule.
    return weekday >= 1 && weekday <= 6 ? days[weekday - 1] : R::UI_TX_XINGQIRI;
}

std::string Misc::getWeek(int weekday) {
    static constexpr std::string_view days[] = {"一", "二", "三", "四", "五", "六"};
    return lang(weekday >= 1 && weekday <= 6 ? days[weekday - 1] : std::string_view("日"));
}

// ---- effects
//
// The curves of the value filters are the engine's TweenFilter (sine, squared, exponent, square root,
// documented there). A value filter is added to the animated value, so a curve that does not end at 0
// (the squared one ends at its amplitude) would leave the value short of its goal: such tweens aim
// short by the curve's end value and land exactly where they were asked to.

namespace {

// The goal to give a tween so that with this value filter the value ends at `target`.
float landing(const engine::TweenFilter& filter, float target) {
    // The filter adds its curve to the tweened value, so what it still adds at the end is
    // subtracted beforehand. With a squared curve of amplitude 1.6 and a target of 100 the tween
    // aims at 98.4 and the value ends at 100.
    return target - filter.logic(1);
}

// A node of the particle layer that dies when its tween ends (the layer drops it on its next update).
void dieWhenDone(engine::Tween& tween, const std::shared_ptr<GameObject>& node) {
    // The callback holds the node weakly, so a tween still waiting in the juggler does not keep a
    // node alive that its layer has already dropped.
    tween.onComplete = [weak = std::weak_ptr<GameObject>(node)] {
        if (auto n = weak.lock()) n->die = true;
    };
}

// Ray and ring of a light burst: the ray grows to its scale in 0.3 s while turning to 60 degrees, then
// turns on to 540 degrees over 2.7 s while fading; the ring grows to its scale in 1 s, then shrinks to
// nothing over 2 s while fading. Returns the ray's last tween.
std::shared_ptr<engine::Tween> lightRays(engine::Juggler& j, const std::shared_ptr<engine::Image>& ray,
                                         const std::shared_ptr<engine::Image>& ring, float rayScale, float ringScale) {
    constexpr float degree = std::numbers::pi_v<float> / 180;
    ray->setScale(0);
    auto grow = engine::Tween::create(ray, 0.3);
    grow->scaleTo(rayScale).rotateTo(60 * degree);
    auto turn = engine::Tween::create(ray, 2.7);
    turn->rotateTo(540 * degree).fadeTo(0);
    // Only the first tween goes to the juggler; the second follows when it ends. Both chains last
    // 3 s, 0.3 + 2.7 for the ray and 1 + 2 for the ring, so the returned tween marks the end of
    // the whole burst.
    grow->nextTween = turn;
    j.add(grow);

    auto widen = engine::Tween::create(ring, 1.0);
    widen->scaleTo(ringScale);
    auto shrink = engine::Tween::create(ring, 2.0);
    shrink->scaleTo(0).fadeTo(0);
    widen->nextTween = shrink;
    j.add(widen);
    return turn;
}

// The light burst of an item or portrait: the node "FX" at (x, y) with the box (when asked), ray, ring
// and picture, all centred; removed from the parent 5 s after the start.
std::shared_ptr<GameObject> addLightObject(const std::shared_ptr<GameObject>& parent,
                                           const std::shared_ptr<engine::Texture>& texture, float x, float y,
                                           int kind, bool withBox) {
    auto fx = std::make_shared<GameObject>();
    fx->name = "FX";
    fx->container->setPosition(x, y);
    // One burst per parent: a second one while the first shows is not attached.
    if (!parent->addChild(fx)) return fx;
    auto* j = juggler();
    std::shared_ptr<engine::Image> box;
    if (withBox) {
        box = centred(Misc::getImage(R::UI_BG_BIGEQUIPBOX, R::ATLAS_UI_1));
        fx->container->addChild(box);
    }
    auto ray = centred(Misc::getImage(R::UI_ACTION_LIGHT, R::ATLAS_UI_1));
    auto ring = centred(Misc::getImage(R::UI_ACTION_CIRCLE, R::ATLAS_UI_1));
    auto picture = centred(engine::Image::create(texture));
    fx->container->addChild(ray);
    fx->container->addChild(ring);
    fx->container->addChild(picture);
    // Without a juggler neither the growth nor the timed removal can run, so the node is returned
    // as it stands.
    if (!j) return fx;

    for (const auto& grown : {box, picture}) {
        if (!grown) continue;
        // Box and picture grow from nothing to full size in 1 s. The box is null when it was not
        // asked for, hence the test above.
        grown->setScale(0);
        j->tween(grown, 1.0)->scaleTo(1);
    }
    // Kind 0 is the smaller burst; other kinds get a larger ray and ring. Both light pieces have
    // faded after 3 s, so the picture stands alone for about 2 s more until the removal below.
    lightRays(*j, ray, ring, kind == 0 ? 2.5f : 3.f, kind == 0 ? 7.f : 9.f);
    j->delayCall(
        [weakParent = std::weak_ptr<GameObject>(parent), weakFx = std::weak_ptr<GameObject>(fx)] {
            auto p = weakParent.lock();
            auto node = weakFx.lock();
            // Weak pointers let the parent go away early. The name is looked up again so that this
            // timer takes away its own burst and not another one that has come to bear the same
            // name.
            if (p && node && p->getChildByName(node->name) == node) p->removeChild(node);
        },
        5.0);
    return fx;
}

// Blinks a picture by chaining half-second fades: an even index fades towards full, an odd one
// towards nothing. The start index so decides the direction, and pictures started with 0 and 1
// blink in opposite phase. The chain ends once the picture is gone or disposed.
void blinkStep(const std::weak_ptr<engine::DisplayObject>& weak, int index) {
    auto picture = weak.lock();
    auto* j = juggler();
    if (!picture || picture->isDisposed() || !j) return;
    // Over a getter and setter, so that the blinking never keeps its picture alive.
    auto step = std::make_shared<engine::Tween>(nullptr, 0.5);
    step->animate([weak] { auto p = weak.lock(); return p ? p->alpha() : 0.0f; },
                  [weak](float v) { if (auto p = weak.lock()) p->setAlpha(v); },
                  index % 2 == 0 ? 1.0f : 0.0f);
    // Each step starts the next from its completion, by then with a fresh lock on the picture; no
    // call waits on the stack for the chain to end.
    step->onComplete = [weak, index] { blinkStep(weak, index + 1); };
    j->add(step);
}

// Swings a node about its base by chaining pairs of tweens: with base 100 and amplitude 5 it goes
// to 105, then 95, and again while swings are left. Axis 1 moves it across, other values up and
// down. One swing takes twice the given seconds.
void swing(const std::shared_ptr<engine::DisplayObject>& node, int axis, float amplitude, double seconds,
           int swings, float baseX, float baseY) {
    auto* j = juggler();
    if (swings <= 0 || !j) {
        // The last call sets the base position directly, since the final tween left the node at
        // base minus amplitude.
        node->setPosition(baseX, baseY);
        return;
    }
    const bool across = axis == 1;
    const std::string_view property = across ? R::ANIMATE_X : R::ANIMATE_Y;
    const float base = across ? baseX : baseY;
    auto there = engine::Tween::create(node, seconds);
    there->animate(property, base + amplitude);
    auto back = engine::Tween::create(node, seconds);
    back->animate(property, base - amplitude);
    // Every swing keeps the first call's base, so a node at 0 never drifts.
    back->onComplete = [weak = std::weak_ptr<engine::DisplayObject>(node), axis, amplitude, seconds, swings, baseX,
                        baseY] {
        if (auto n = weak.lock()) swing(n, axis, amplitude, seconds, swings - 1, baseX, baseY);
    };
    there->nextTween = back;
    j->add(there);
}

}  // namespace

namespace {
// The particle layer's nodes stand at the top-left corner of a cell's box, their pictures on its middle.
constexpr float kHalfBox = R::GRID_SIZE / 2.0f;
}  // namespace

void Misc::addFlash(const std::shared_ptr<GameObject>& unit) {
    auto layer = ParticleHost::get();
    auto* j = juggler();
    if (!layer || !unit || !j) return;
    auto flash = std::make_shared<GameObject>();
    // Named after its unit, so a unit has one flash at a time: while the first still shows, the
    // layer does not take a second of the same name and the function stops before the tween is
    // made.
    flash->name = "flash_" + unit->name;
    flash->container->addChild(centred(getImage(R::WEAPON_FLASH, R::ATLAS_WEAPON)));
    // Like every node of the particle layer, it hangs on the middle of the cell box at its position.
    flash->container->setPosition(static_cast<float>(unit->x()) + kHalfBox, static_cast<float>(unit->y()) + kHalfBox);
    flash->container->setScale(0.1f);
    if (!layer->addChild(flash)) return;
    auto tween = j->tween(flash->container, 0.1);
    tween->scaleTo(1.3f).fadeTo(0);
    dieWhenDone(*tween, flash);
}

void Misc::addSmoke(engine::Point point) {
    auto layer = ParticleHost::get();
    auto* j = juggler();
    if (!layer || !j) return;
    // The point is part of the name so that smoke on different cells can show together, and the
    // index keeps the six puffs of one cell apart.
    const std::string at = "_" + HashKey::numberText(point.x) + "_" + HashKey::numberText(point.y);
    for (int i = 0; i < 6; ++i) {
        auto puff = std::make_shared<GameObject>();
        puff->name = "smoke_" + std::to_string(i) + at;
        puff->container->addChild(centred(getImage(R::WEAPON_SMOKE, R::ATLAS_WEAPON)));
        puff->container->setPosition(point.x + kHalfBox, point.y + kHalfBox);
        puff->container->setAlpha(0.75f);
        puff->container->setScale(0.5f);
        puff->container->setRotation(0);
        // A puff whose name is still in use is skipped by itself; the others of this cloud are
        // still tried.
        if (!layer->addChild(puff)) continue;
        auto tween = j->tween(puff->container, Rnd::floating(0.6, 1));
        // The turn is a whole number of radians from -3 to 3. With the random length of 0.6 to 1 s
        // it keeps the six puffs, which start at the same spot, from moving as one picture.
        tween->fadeTo(0).scaleTo(1.5f).rotateTo(static_cast<float>(Rnd::integer(-3, 3)));
        dieWhenDone(*tween, puff);
    }
}

double Misc::shakeObject(const std::shared_ptr<engine::DisplayObject>& node, int axis, float amplitude, double seconds,
                         int swings, float baseX, float baseY) {
    if (!node) return 0;
    // A baseX of 0 means that none was given, and then both coordinates are read from the node,
    // including y. A node that is already shaking should get its resting place passed in, or its
    // present offset becomes the new middle.
    if (baseX == 0) {
        baseX = node->x();
        baseY = node->y();
    }
    swing(node, axis, amplitude, seconds, swings, baseX, baseY);
    // The time until the node is at rest: 3 swings of 0.05 s per half take 0.3 s. Callers can use
    // it to schedule what follows.
    return swings > 0 ? seconds * 2 * swings : 0;
}

// A short swell to 1.1 and back, each half taking half the time. It settles at scale 1 whatever
// the node had before, so use it on nodes that normally stand at 1.
void Misc::doFireFX(const std::shared_ptr<engine::DisplayObject>& unit, double seconds) {
    auto* j = juggler();
    if (!unit || !j) return;
    auto swell = engine::Tween::create(unit, seconds / 2);
    swell->scaleTo(1.1f);
    auto settle = engine::Tween::create(unit, seconds / 2);
    settle->scaleTo(1);
    swell->nextTween = settle;
    j->add(swell);
}

void Misc::popUpText(engine::Point point, const std::shared_ptr<engine::DisplayObject>& text) {
    auto layer = ParticleHost::get();
    auto* j = juggler();
    if (!layer || !text || !j) return;
    const float half = static_cast<float>(R::GRID_SIZE) / 2;
    text->setPosition(point.x, point.y + half);
    // Width is read before the scale goes to 0, because a node scaled to nothing has no width left
    // to measure. A text whose middle lies past the right edge is moved back until the middle is
    // on that edge.
    const float middle = text->x() + text->width() / 2;
    if (middle > gameWidth()) text->setX(gameWidth() - text->width() / 2);
    text->setScale(0);
    // A floating number never takes a tap meant for the unit under it.
    text->setTouchable(false);
    layer->container->addChild(text);

    // A quick pop (the sine overshoots and settles) and a smooth drift.
    const engine::TweenFilter rise(engine::TweenFilter::Squared, 1.6f, 0.5f, 0);
    const engine::TweenFilter growth(engine::TweenFilter::Sine, 0.8f, 0.5f, 0);
    // The text starts half a cell below the point and drifts to half a cell above it. Height,
    // scale and fade are separate tweens, since each has a different length or filter.
    j->tween(text, 1.5)->animate(R::ANIMATE_Y, landing(rise, point.y - half)).setValueFilter(rise);
    j->tween(text, 0.3)->scaleTo(landing(growth, 1)).setValueFilter(growth);
    auto fade = j->tween(text, 1.5);
    // The fade waits 1.1 s and takes 1.5 s, so the text leaves its parent 2.6 s after it appeared,
    // well after the drift has ended.
    fade->setDelay(1.1).fadeTo(0);
    fade->onComplete = [text] { text->removeFromParent(); };
}

std::shared_ptr<GameObject> Misc::characterLight(const std::shared_ptr<GameObject>& parent,
                                                 const std::shared_ptr<Character>& unit, float x, float y, int kind) {
    if (!parent || !unit) return nullptr;
    // Removes the first "_b" from the unit's texture name to get the portrait's: "abc_b" becomes
    // "abc". If neither big atlas holds it the result is null and no burst is made.
    const std::string portrait = StringUtil::replaceFirst(unit->characterTexture, "_b", "");
    auto texture = findTexture(portrait, {R::ATLAS_CHARACTER_BIG, R::ATLAS_CHARACTER_BIG2});
    if (!texture) return nullptr;
    return addLightObject(parent, texture, x, y, kind, true);
}

std::shared_ptr<GameObject> Misc::equipLight(const std::shared_ptr<GameObject>& parent,
                                             const std::shared_ptr<GameObject>& item, float x, float y, int kind) {
    if (!parent || !item) return nullptr;
    // The item's name is used as the name of its picture, so an item named otherwise finds no
    // texture and gives null. Equipment pictures win over those of the general atlas.
    auto texture = findTexture(item->name, {R::ATLAS_EQUIP, R::ATLAS_UI_1});
    if (!texture) return nullptr;
    return addLightObject(parent, texture, x, y, kind, false);
}

void Misc::addLight(const std::shared_ptr<GameObject>& parent, float x, float y) {
    if (!parent) return;
    // The later light takes the name: the earlier one goes at once.
    if (auto earlier = parent->getChildByName("LightFX")) parent->removeChild(earlier);
    auto light = std::make_shared<GameObject>();
    light->name = "LightFX";
    light->container->setPosition(x, y);
    auto ray = centred(getImage(R::UI_ACTION_LIGHT, R::ATLAS_UI_1));
    auto ring = centred(getImage(R::UI_ACTION_CIRCLE, R::ATLAS_UI_1));
    ring->setScale(0);
    light->container->addChild(ray);
    light->container->addChild(ring);
    // The earlier light was removed above because a parent takes one child of a name; without that
    // this call would turn the new light away.
    if (!parent->addChild(light)) return;
    auto* j = juggler();
    if (!j) return;
    auto last = lightRays(*j, ray, ring, 3, 9);
    // Tied to the ray's last tween, so the light goes after 3 s and not after the 5 s of
    // addLightObject. As there, the weak pointers and the name test make sure that just this light
    // is removed.
    last->onComplete = [weakParent = std::weak_ptr<GameObject>(parent), weakLight = std::weak_ptr<GameObject>(light)] {
        auto p = weakParent.lock();
        auto node = weakLight.lock();
        if (p && node && p->getChildByName(node->name) == node) p->removeChild(node);
    };
}

void Misc::tweenSelect(const std::shared_ptr<engine::DisplayObject>& picture, int index) {
    if (picture) blinkStep(picture, index);
}

// ---- missions, versions and time

void Misc::setMission(const Callback& done, int missionId, std::string_view, std::string_view type) {
    // Chooses the mission type and the progress mark, then rebuilds the list of open chapters. A
    // missionId above 0 overrides the level chosen in UserData and is itself the mark, with its
    // type taken from the argument. The unnamed third argument is not used.
    std::string missionType(R::MISSION_TYPE_EASY);
    int mark = 0;
    if (missionId > 0) {
        mark = missionId;
        missionType = std::string(type);
    } else if (UserData::missionLevel == R::MISSION_TYPE_EASY) {
        mark = UserData::maxMissionID;
    } else if (UserData::missionLevel == R::MISSION_TYPE_NORMAL) {
        mark = UserData::superMaxMissionID;
        missionType = R::MISSION_TYPE_NORMAL;
    } else if (UserData::missionLevel == R::MISSION_TYPE_HARD) {
        mark = UserData::heroMaxMissionID;
        missionType = R::MISSION_TYPE_HARD;
    } else if (UserData::missionLevel == R::MISSION_TYPE_ACTIVITY) {
        missionType = R::MISSION_TYPE_ACTIVITY;
    }
    // Set before the list is read, and kept for later: checkMiss, checkMissionCount,
    // getMissionEnery and getCharacterParams all go by this type.
    UserData::currentMissionType = missionType;

    const auto chapters = MissionData::getMissionList(missionType);
    auto& open = UserData::userMission;
    open.clear();
    if (missionType == R::MISSION_TYPE_ACTIVITY) {
        // Activity chapters open regardless of progress and keep the order of the table.
        open = chapters;
    } else {
        // A chapter opens once the mark has passed the last mission of the chapter before it.
        for (size_t i = 0; i < chapters.size(); ++i) {
            // For chapters ending at missions 10, 20 and 30, a mark of 10 opens the first and a
            // mark of 11 the first two. The loop stops at the first closed chapter, so a later one
            // cannot show behind a gap; an empty entry also closes what follows it.
            if (i > 0 && !(chapters[i - 1] && mark > chapters[i - 1]->maxMissionID)) break;
            open.push_back(chapters[i]);
        }
        // The furthest open chapter is moved to the front, so readers of userMission find the
        // newest one at index 0.
        std::reverse(open.begin(), open.end());
    }
    if (done) done();
}

bool Misc::checkMiss(int missionId) {
    const std::string& type = UserData::currentMissionType;
    const bool elite = type == R::MISSION_TYPE_NORMAL;
    // Only the types R::MISSION_TYPE_NORMAL and R::MISSION_TYPE_HARD depend on another type's
    // progress; easy and activity missions may be entered right away.
    if (!elite && type != R::MISSION_TYPE_HARD) return true;
    // Elite missions follow the normal progress, hero missions the elite progress.
    const int mark = std::min(elite ? UserData::maxMissionID : UserData::superMaxMissionID, MissionData::missionMax);
    // Progress through the last mission opens everything, and the table need not hold a mission at
    // that mark.
    if (mark >= MissionData::missionMax) return true;
    auto mission = MissionData::missions ? MissionData::missions->get(missionId) : nullptr;
    auto atMark = MissionData::missions ? MissionData::missions->get(mark) : nullptr;
    if (!mission || !atMark) {
        // Without the mission table there is nothing to judge by, and nothing is entered.
        engine::log(engine::LogLevel::Warn, "checkMiss: mission " + std::to_string(missionId) + " or " +
                                                std::to_string(mark) + " is not in the table");
        return false;
    }
    // Whole chapters are compared through parent. With a mark inside chapter 3, missions of
    // chapters 1 and 2 may be entered, but those of chapter 3 have to wait until the mark moves
    // on.
    if (mission->parent < atMark->parent) return true;
    // The refusal shows its own dialog with the name of the mission at the mark, so callers need
    // just stop on false and not show a second message.
    showConfirmationDialog(lang(elite ? "nomal_mission_max" : "elite_mission_max") + "\n" + atMark->name);
    return false;
}

int Misc::checkMissionCount(int missionId) {
    const std::string& type = UserData::currentMissionType;
    auto mission = MissionData::missions ? MissionData::missions->get(missionId) : nullptr;
    if (!mission) return 0;
    // The constants and the counters are named one step apart: EASY reads normalCount, NORMAL
    // reads eliteCount and HARD reads heroCount. getMissionEnery pairs its keys the same way.
    if (type == R::MISSION_TYPE_EASY) return mission->normalCount;
    if (type == R::MISSION_TYPE_NORMAL) return mission->eliteCount;
    if (type == R::MISSION_TYPE_HARD) return mission->heroCount;
    return 0;
}

int Misc::getMissionEnery(const std::shared_ptr<MissionModel>& mission) {
    const std::string& type = UserData::currentMissionType;
    // Activity missions carry their own energy cost; for the other types the cost is one number
    // per type in the system data and the mission argument is not looked at.
    if (type == R::MISSION_TYPE_ACTIVITY) return mission ? mission->physicalPower : 0;
    const char* key = type == R::MISSION_TYPE_EASY     ? "normal_energy"
                      : type == R::MISSION_TYPE_NORMAL ? "elite_energy"
                      : type == R::MISSION_TYPE_HARD   ? "hero_energy"
                                                       : nullptr;
    if (!key || !SystemData::systemDataModel) return 0;
    return static_cast<int>(engine::jint(SystemData::systemDataModel->mission, key, 0));
}

double Misc::getGoldByType(int stars) {
    if (!SystemData::systemDataModel) return 0;
    // The key is built from the star count, so 3 stars read "gold3". A missing key gives 0.
    return engine::jnum(SystemData::systemDataModel->star, "gold" + std::to_string(stars), 0);
}

std::shared_ptr<VersionsModel> Misc::analyseVersions(const engine::XmlDocument& document) {
    auto model = std::make_shared<VersionsModel>();
    const pugi::xml_node root = document.root();
    const pugi::xml_node client = root.child("client");
    model->client = engine::xmlChildText(root, "client");
    const std::string update = StringUtil::trim(client.attribute("update").as_string());
    // Stays null for an empty attribute, as strtod is not called then. The test below therefore
    // asks for an empty text before it looks at *end.
    char* end = nullptr;
    const double number = update.empty() ? 0 : std::strtod(update.c_str(), &end);
    // A text that is no number counts as no forced update.
    model->updata = update.empty() || *end != '\0' || !std::isfinite(number) ? 0 : number;
    model->min = client.attribute("min").as_string();
    struct Field {
        const char* element;
        std::string VersionsModel::*field;
    };
    // Pairs the element name with the field it fills, through pointers to members. A further
    // version entry needs a field in VersionsModel and a row here; the loop below does the rest.
    // The names must match the document as spelled.
    static const Field fields[] = {
        {"mission", &VersionsModel::mission},
        {"mission_activity", &VersionsModel::mission_activity},
        {"hero", &VersionsModel::hero},
        {"monster", &VersionsModel::monster},
        {"hero_level", &VersionsModel::hero_level},
        {"hero_lvel_up", &VersionsModel::hero_lvel_up},
        {"scene", &VersionsModel::scene},
        {"scene_activity", &VersionsModel::scene_activity},
        {"player_level", &VersionsModel::player_level},
        {"vit", &VersionsModel::vit},
        {"equip", &VersionsModel::equip},
        {"hero_material", &VersionsModel::hero_material},
        {"map", &VersionsModel::map},
    };
    for (const auto& f : fields) (*model).*(f.field) = engine::xmlChildText(root, f.element);
    return model;
}

// Splits a reward such as "gold:100:x" into "gold" and "100"; what follows a second colon is
// ignored. Without a colon the whole text is the kind and the amount is empty.
std::pair<std::string, std::string> Misc::getTaskAtt(const TaskModel& task) {
    const auto colon = task.reward.find(':');
    if (colon == std::string::npos) return {task.reward, ""};
    const auto rest = task.reward.find(':', colon + 1);
    return {task.reward.substr(0, colon), task.reward.substr(colon + 1, rest == std::string::npos ? rest : rest - colon - 1)};
}

std::string Misc::analysisTaskDesc(const TaskModel& task) {
    long long level = 0;
    // The number is read from behind the length of the prefix, without comparing the prefix
    // itself. A code of the form prefix plus "12" puts 12 in place of {v}; a code that is too
    // short, or has no digits there, puts 0.
    if (task.code.size() > R::TASK_PLAYER_LEVEL.size()) {
        const std::string tail = task.code.substr(R::TASK_PLAYER_LEVEL.size());
        char* end = nullptr;
        const long long n = std::strtoll(tail.c_str(), &end, 10);
        if (end != tail.c_str()) level = n;
    }
    return StringUtil::replaceFirst(task.desc, "{v}", std::to_string(level));
}

// Fills the amount first and the reward's name second. For the reward "gold:100" a title of "{v}
// {c}" becomes "100 " followed by the translated name of gold.
std::string Misc::analysisTaskTitle(const TaskModel& task) {
    const auto [kind, amount] = getTaskAtt(task);
    return StringUtil::replaceFirst(StringUtil::replaceFirst(task.title, "{v}", amount), "{c}", getattributeName(kind));
}

void Misc::deleteTaskItem(const TaskModel& task) {
    if (!UserData::taskDatas) return;
    auto& tasks = *UserData::taskDatas;
    const auto found =
        std::find_if(tasks.begin(), tasks.end(), [&](const auto& t) { return t && t->id == task.id; });
    if (found == tasks.end()) return;
    const std::string& code = (*found)->code;
    // Tasks with these three codes stay in the list even when their deletion is asked for. The
    // code is a reference into the entry, so it must not be used after the erase below.
    if (code == R::TASK_MISSION_NORMAL || code == R::TASK_MISSION_ELITE || code == R::TASK_MISSION_HERO) return;
    tasks.erase(found);
}

std::string Misc::timeString(std::int64_t milliseconds) { return CommUtil::formatTime(milliseconds / 1000); }

// Turns a local date text into milliseconds. It accepts "Y-M-D", "Y-M-D h:m" and "Y-M-D h:m:s",
// with dashes or slashes. Anything else gives NaN, which the sort orders above know how to place.
double Misc::formatDate(std::string_view date) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    std::string text(date);
    std::replace(text.begin(), text.end(), '-', '/');
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, used = 0;
    const char* p = text.c_str();
    // The %n at the end stores how many characters were read and is not counted in the result, so
    // 3 means that all three numbers were found. used then moves p on to the time of day.
    if (std::sscanf(p, " %d/%d/%d%n", &y, &mo, &d, &used) != 3) return nan;
    p += used;
    if (std::sscanf(p, " %d:%d%n", &h, &mi, &used) == 2) {
        p += used;
        // Seconds are optional and stay 0 when absent. After an hour and minute, p moves past the
        // seconds only when they could be read.
        if (std::sscanf(p, ":%d%n", &s, &used) == 1) p += used;
    }
    while (*p == ' ') ++p;
    // Text left over after the date or time makes the whole value unreadable, so a half-understood
    // date is not taken for a real one.
    if (*p != '\0') return nan;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59)
        return nan;
    const auto seconds = CommUtil::localSeconds(y, mo, d, h, mi, s);
    // localSeconds may still refuse a date that passed the simple ranges above, since those allow
    // 31 days in each month.
    return seconds ? static_cast<double>(*seconds) * 1000 : nan;
}

std::int64_t Misc::timeCheck(double hours, std::int64_t start) {
    // Bounded so the cast stays defined: far beyond any period the game counts.
    if (!std::isfinite(hours) || std::fabs(hours) > 1e9) return 0;
    const auto period = static_cast<std::int64_t>(hours * 3'600'000.0);
    const std::int64_t left = period - (SystemData::serverTime - start);
    // Milliseconds left of a period that began at start. For 2 hours begun 30 minutes ago this is
    // 7,200,000 - 1,800,000 = 5,400,000. It turns negative once the period is over. A start later
    // than the server time would give more than the period, so the result is capped there.
    return std::min(left, period);
}

// ---- roster, shop and warehouse

void Misc::setEvloveInfo() {
    auto& table = UserData::heroLevelTypeProperty;
    if (!table) table = std::make_shared<HashMap<std::shared_ptr<HeroLevelTypeProperty>>>();
    // Fills the table once: entries already present are kept. If the system data has not arrived
    // the table stays empty, and a later call can still fill it.
    if (!table->isEmpty() || !SystemData::systemDataModel) return;
    for (const engine::Json& row : engine::asList(SystemData::systemDataModel->hero_level_type)) {
        if (!row.is_object()) continue;
        auto prop = std::make_shared<HeroLevelTypeProperty>();
        prop->Gold = static_cast<int>(engine::jint(row, "gold"));
        prop->Leadership = static_cast<int>(engine::jint(row, "leadership"));
        prop->LevelMax = static_cast<int>(engine::jint(row, "level_max"));
        prop->LevelType = static_cast<int>(engine::jint(row, "level_type"));
        prop->Property = engine::jnum(row, "property");
        table->put(prop->LevelType, prop);
    }
}

namespace {

// 0 when the quality has no row, which leaves getHeroHealth and getHeroDamage with the bare base
// value.
double growth(int levelType) {
    const auto prop = Misc::getHeroLevelTypeProp(levelType);
    return prop ? prop->Property : 0;
}

// Infinity and NaN become 0, and large values are clamped before the cast, so the conversion to
// int is defined in each case.
int wholeDown(double value) {
    if (!std::isfinite(value)) return 0;
    return static_cast<int>(std::clamp(std::floor(value), double(INT_MIN), double(INT_MAX)));
}

}  // namespace

// Base 100, level 5, 10 per level and a factor of 1.5 give 100 + 4 * 10 * 1.5 = 160. The sum is
// floored once at the end, so fractions of growth add up with a fractional base. Equipment is not
// part of it.
int Misc::getHeroHealth(const Character& hero) {
    return wholeDown(hero.health_base + (hero.level - 1.0) * hero.level_up_health * growth(hero.level_type));
}

int Misc::getHeroDamage(const Character& hero) {
    return wholeDown(hero.damage_base + (hero.level - 1.0) * hero.level_up_damage * growth(hero.level_type));
}

// Heroes with a use_count of 0 are left out, so the result can be smaller than the list.
int Misc::getHeroClubLength() {
    if (!UserData::heroDatas) return 0;
    int n = 0;
    for (const auto& hero : *UserData::heroDatas)
        if (hero && hero->use_count != 0) ++n;
    return n;
}

std::shared_ptr<ShopBuyModel> Misc::getMoney(std::string_view code) {
    if (!UserData::shopBuyInfo) return nullptr;
    for (const auto& offer : *UserData::shopBuyInfo)
        if (offer && offer->code == code) return offer;
    return nullptr;
}

int Misc::compareRechargeMoney(const ShopBuyModel& a, const ShopBuyModel& b) {
    return a.money > b.money ? -1 : a.money < b.money ? 1 : 0;
}

int Misc::prisonerMax() {
    const auto& w = UserData::userWarehouseDatas;
    // A prize, a task reward or a battle result may make the record before any load: only the loaded
    // warehouse is counted.
    if (!PrisonerData::isLoaderUserWarehouse || !w) return 0;
    // The first term is widened to 64 bits, and since the sum runs from left to right the others
    // follow. The extra 1 means that a loaded but empty warehouse gives 1, while 0 stands for one
    // not loaded.
    const std::int64_t held = std::int64_t{w->sapodilla} + w->peento1 + w->peento2 + w->peento3 + w->phoenix1 +
                              w->phoenix2 + w->phoenix3 + 1;
    return static_cast<int>(std::clamp<std::int64_t>(held, INT_MIN, INT_MAX));
}

// ---- quality, items and their texts

namespace {

struct Quality {
    const char* nameKey;
    std::uint32_t colour;
};
// By level_type 1 to 6.
constexpr Quality kQualities[] = {
    {"level_type_white", R::FONT_COLOR_WHITE},   {"level_type_green", R::FONT_COLOR_GREEN},
    {"level_type_blue", R::FONT_COLOR_BLUE},     {"level_type_purple", R::FONT_COLOR_PURPLE},
    {"level_type_orange", R::FONT_COLOR_ORANGE}, {"level_type_golden", R::FONT_COLOR_GOLDEN},
};

const Quality* quality(int levelType) {
    return levelType >= 1 && levelType <= 6 ? &kQualities[levelType - 1] : nullptr;
}

// A share as a percentage: 0.25 gives "25%". Rounded to millionths, so that the binary arithmetic
// shows 0.07 as "7%" and not as "7.000000000000001%".
std::string percent(double share) {
    return HashKey::numberText(std::round(share * 100 * 1e6) / 1e6) + "%";
}

// A bonus below 1 is a share of the wearer's own value, shown as a percentage.
std::string amountOrShare(double value) {
    // The limit belongs to the plain numbers: 0.25 shows as "25%", while 1 shows as "1" and not as
    // "100%".
    return value < 1 ? percent(value) : HashKey::numberText(value);
}

}  // namespace

std::string Misc::getQuality(int levelType) {
    const Quality* q = quality(levelType);
    return q ? lang(q->nameKey) : "";
}

std::uint32_t Misc::getColorValue(int levelType) {
    const Quality* q = quality(levelType);
    return q ? q->colour : R::FONT_COLOR_WHITE;
}

// Rewards with a name of their own are answered from this table; other kinds go on to
// getElixirCname, and a kind unknown there gives an empty text. Since this table is asked first,
// "peento3" gets the key "Peento3_1" here and "Peento3" when getElixirCname is called directly.
std::string Misc::getattributeName(std::string_view kind) {
    static constexpr std::pair<std::string_view, std::string_view> names[] = {
        {"money", "livestone"},       {"gold", "gold"},           {"energy", "energy_1"},
        {"peento1", "Peento1_1"},     {"peento2", "Peento2_1"},   {"peento3", "Peento3_1"},
        {"phoenix1", "Phoenix1_1"},   {"phoenix2", "Phoenix2_1"}, {"phoenix3", "Phoenix3_1"},
    };
    for (const auto& [k, key] : names)
        if (k == kind) return lang(key);
    return getElixirCname(kind);
}

std::string Misc::getElixirCname(std::string_view code) {
    static constexpr std::pair<std::string_view, std::string_view> names[] = {
        {"peento3", "Peento3"},
        {R::VIT_GREENELIXIR, "elixir_green"},
        {R::VIT_BLUEELIXIR, "elixir_blue"},
        {R::VIT_PURPLEELIXIR, "elixir_purple"},
        {R::VIT_ORANGEELIXIR, "elixir_orange"},
        {R::VIT_GOLDELIXIR, "elixir_golden"},
    };
    for (const auto& [c, key] : names)
        if (c == code) return lang(key);
    return "";
}

std::shared_ptr<EquipModel> Misc::getEquipBase(std::string_view code) {
    if (code.empty() || !EquipData::equipBaseDatas) return nullptr;
    return EquipData::equipBaseDatas->get(code);
}

// Builds the text lines for a piece of equipment in a fixed order, leaving out attributes that are
// 0 or below. Effects that need no number show just their name.
std::vector<std::string> Misc::getEquipAttribute(const EquipModel& equip) {
    std::vector<std::string> lines;
    auto with = [](std::string_view key, const std::string& value) { return StringUtil::replaceFirst(lang(key), "{v}", value); };
    if (equip.health > 0) lines.push_back(lang("live") + "+" + HashKey::numberText(equip.health));
    // Damage and armour may be flat amounts or shares and go through amountOrShare; health above
    // is printed as a plain number even below 1.
    if (equip.damage > 0) lines.push_back(lang("damage") + "+" + amountOrShare(equip.damage));
    if (equip.armor > 0) lines.push_back(lang("armor") + "+" + amountOrShare(equip.armor));
    if (equip.num_shots > 0) lines.push_back(with("num_shots", std::to_string(equip.num_shots)));
    if (equip.pushback > 0) lines.push_back(lang("pushback"));
    if (equip.healthRecovery > 0) lines.push_back(lang("healthRecovery"));
    if (equip.miss > 0) lines.push_back(with("miss", percent(equip.miss)));
    if (equip.break_barrier > 0) lines.push_back(lang("barrier"));
    if (equip.freezer > 0) lines.push_back(with("freezer", std::to_string(equip.freezer)));
    if (equip.reduceArmor > 0) lines.push_back(with("reduceArmor", percent(equip.reduceArmor)));
    if (equip.reduceDamage > 0) lines.push_back(with("reduceDamage", percent(equip.reduceDamage)));
    if (equip.healthHelp > 0) lines.push_back(lang("healthHelp"));
    return lines;
}

// ---- battle grid: patterns, geometry, lookups, charts and orders

#include "data/ChallengeData.h"
#include "data/CharacterBaseData.h"
#include "engine/QuadBatch.h"
#include "ui/asset/Asset.h"
#include "ui/screens/battlescreen/AssetsLayer.h"
#include "ui/screens/battlescreen/BattleObject.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "utils/DebugManager.h"
#include "utils/TableRows.h"

namespace {

constexpr int kPatternSize = 9;
constexpr float kRangeSquare = 70;
constexpr std::uint32_t kRangeDark = 0x050505;
constexpr std::uint32_t kRangeLight = 0x101010;
// Neighbouring formation cells overlap by this much.
constexpr int kGridOverlap = 2;

// A boss stands on the top-left cell of its 2 x 2 block.
bool bossCovers(const Character& boss, const Cell& cell) {
    // Rows count upwards, so the block reaches down to y - 1: a boss at (2, 5) covers (2, 5), (3,
    // 5), (2, 4) and (3, 4).
    return (cell.x == boss.loc.x || cell.x == boss.loc.x + 1) && (cell.y == boss.loc.y || cell.y == boss.loc.y - 1);
}

// Ahead of b: -1; behind: 1.
template <class T>
int first(T a, T b, bool larger) {
    // With larger set the bigger value goes first: first(5, 3, true) gives -1 and first(5, 3,
    // false) gives 1. A result of 0 sends the callers on to their next key.
    if (a == b) return 0;
    return (a > b) == larger ? -1 : 1;
}

// The leaving key within a row: the middle columns first, then outward.
int outKey(int column) { return column < 3 ? column : 3 - column; }

}  // namespace

std::vector<Cell> Misc::parsePosition(std::string_view text) {
    if (CommUtil::isNullOrEmpty(text)) return {};
    return setRange(TableRows::gridRows(text));
}

std::vector<Cell> Misc::setRange(const std::vector<std::string>& lines) {
    // Lines past the ninth are cut off, so a longer text cannot shift or widen the pattern.
    const auto end = lines.size() > kPatternSize ? lines.begin() + kPatternSize : lines.end();
    std::vector<Cell> offsets;
    // The readers' rule for nine lines: the unit on line 4.
    CharacterBaseData::setRange(std::vector<std::string>(lines.begin(), end), offsets);
    return offsets;
}

std::vector<Cell> Misc::getAttackRange(std::string_view text) { return parsePosition(text); }

double Misc::distance(engine::Point a, engine::Point b) {
    // The difference per axis loses its fraction before it is squared, so offsets of 3.9 and 4.2
    // count as 3 and 4 and give 5. Points less than one unit apart on both axes have distance 0.
    const double dx = std::trunc(static_cast<double>(a.x) - b.x);
    const double dy = std::trunc(static_cast<double>(a.y) - b.y);
    return std::sqrt(dx * dx + dy * dy);
}

double Misc::distance(const Cell& a, const Cell& b) {
    const double dx = static_cast<double>(a.x) - b.x;
    const double dy = static_cast<double>(a.y) - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// With a neighbourhood of 8 the limit is the square root of 2, which takes in diagonal cells;
// other values accept just the four sides. A cell also counts as adjacent to itself, its distance
// being 0.
bool Misc::isAdjacentTo(const Cell& a, const Cell& b, int neighbourhood) {
    return distance(a, b) <= (neighbourhood == 8 ? std::sqrt(2.0) : 1.0);
}

// The visible rows move with currentGridRow while the columns stay fixed. With a current row of 10
// and a grid height of 8, rows 10 to 17 are inside.
bool Misc::isInPlayfield(int column, int row) {
    return column >= 0 && column < R::GRID_WIDTH && row >= UserData::currentGridRow &&
           row < UserData::currentGridRow + R::GRID_HEIGHT;
}

// True for the neighbouring cell in the named direction. Forward means one row higher. There is no
// command for backwards, so that and unknown commands give false.
bool Misc::isDirection(const Cell& from, const Cell& to, std::string_view command) {
    if (command == R::ACTION_TYPE_FORWARD) return from.x == to.x && to.y - from.y == 1;
    if (command == R::ACTION_TYPE_RIGHT) return from.y == to.y && to.x - from.x == 1;
    if (command == R::ACTION_TYPE_LEFT) return from.y == to.y && to.x - from.x == -1;
    return false;
}

void Misc::noteTaken(const std::string& name, int column, int row) {
    DebugManager::console().writeln(name + " 占了 " + std::to_string(column) + "_" + std::to_string(row));
}

double Misc::getSpeed(double vx, double vy) { return std::sqrt(vx * vx + vy * vy); }

// The reach applies to each axis separately, so the hit area is a square around the point and not
// a circle.
bool Misc::testHit(engine::Point a, engine::Point b) {
    constexpr float reach = R::GRID_SIZE / 3;
    return std::fabs(a.x - b.x) <= reach && std::fabs(a.y - b.y) <= reach;
}

// Heroes are asked before monsters and monsters before barriers, so a name found among the heroes
// wins. Null means that none of the three holds it.
std::shared_ptr<Character> Misc::getCharacterByName(std::string_view name) {
    if (auto hero = BattleState::heros.get(name)) return hero;
    if (auto monster = BattleState::monsters.get(name)) return monster;
    return BattleState::barriers.get(name);
}

std::shared_ptr<Hero> Misc::checkPosHero(const Cell& cell) {
    for (const auto& [key, hero] : BattleState::heros.index())
        if (hero && !hero->isDie && hero->loc == cell) return hero;
    return nullptr;
}

// There is no test of isDie as in checkPosHero: a monster holds its cell for as long as it is in
// the map. Bosses answer for the four cells of their block, not just the one they are placed on.
std::shared_ptr<Character> Misc::checkPosMonster(const Cell& cell) {
    for (const auto& [key, monster] : BattleState::monsters.index()) {
        if (!monster) continue;
        if (monster->loc == cell) return monster;
        if (monster->charType == R::RACE_BOSS && bossCovers(*monster, cell)) return monster;
    }
    return nullptr;
}

std::shared_ptr<Character> Misc::checkPosBarrier(const Cell& cell) {
    for (const auto& [key, barrier] : BattleState::barriers.index())
        if (barrier && barrier->loc == cell) return barrier;
    return nullptr;
}

std::vector<std::shared_ptr<Asset>> Misc::checkPosAsset(const Cell& cell) {
    std::vector<std::shared_ptr<Asset>> found;
    auto layer = BattleState::assetsLayer.lock();
    if (!layer) return found;
    for (const auto& [key, child] : layer->childrens.index()) {
        // The layer holds game objects of other kinds as well, so those that are not an Asset come
        // out null and are skipped. Several pickups may lie on one cell, hence a list as the
        // result.
        auto pickup = std::dynamic_pointer_cast<Asset>(child);
        if (pickup && !pickup->die && pickup->loc == cell) found.push_back(std::move(pickup));
    }
    return found;
}

std::shared_ptr<Hero> Misc::formationCheckPosHero(const Cell& cell) {
    if (!ChallengeData::heros) return nullptr;
    // Keeps the last match in the order of the map, in case no fixed piece turns up. Two pieces
    // can share a cell for a moment while one is dropped on the other, and dead pieces can be
    // returned by this path as well.
    std::shared_ptr<Hero> found;
    for (const auto& [key, piece] : ChallengeData::heros->index()) {
        if (!piece || piece->loc != cell) continue;
        // A piece that stays put holds its cell whatever else was dropped there.
        if (!piece->isDie && !piece->canMove) return piece;
        found = piece;
    }
    return found;
}

std::shared_ptr<engine::QuadBatch> Misc::drawAttackRange() {
    auto board = engine::QuadBatch::create();
    int count = 0;
    for (int column = 0; column < kPatternSize; ++column) {
        for (int row = 0; row < kPatternSize; ++row) {
            // One running count is enough for a chequered board because a column has nine squares:
            // an odd number makes each column start with the other colour. An even kPatternSize
            // would give stripes.
            engine::Quad square(kRangeSquare, kRangeSquare, count++ % 2 == 0 ? kRangeDark : kRangeLight);
            square.setPosition(kRangeSquare * column, kRangeSquare * row);
            board->addQuad(square);
        }
    }
    return board;
}

void Misc::drawGrid(const std::shared_ptr<engine::Sprite>& container) {
    if (!container) return;
    for (int row = 0; row < R::GRID_ROW; ++row) {
        for (int column = 0; column < R::GRID_COL; ++column) {
            auto cell = getImage(R::UI_FORMATION_GRID, R::ATLAS_UI_1);
            // Each step is the cell's width less the overlap. For a width of 100 the cells would
            // start at 0, 98 and 196, so neighbouring borders lie on top of each other.
            cell->setPosition(static_cast<float>(R::GRID_SINGLE_WIDTH * column - kGridOverlap * column),
                              static_cast<float>(R::GRID_SINGLE_WIDTH * row - kGridOverlap * row));
            container->addChild(cell);
        }
    }
}

// The races form a ring: god beats monster, monster beats human and human beats god. The order of
// the arguments matters, and equal races give false.
bool Misc::checkRestraint(const Character& attacker, const Character& target) {
    const std::string& a = attacker.race;
    const std::string& t = target.race;
    return (a == R::RACE_GOD && t == R::RACE_MONSTER) || (a == R::RACE_MONSTER && t == R::RACE_HUMAN) ||
           (a == R::RACE_HUMAN && t == R::RACE_GOD);
}

// Orders by z first, the larger ahead, then by the lower row, the larger column and the larger
// killNum. Each key is asked only when those before it are equal.
int Misc::compareZ(const BattleObject& a, const BattleObject& b) {
    if (const int z = first(a.z, b.z, true)) return z;
    if (const int row = first(a.locY(), b.locY(), false)) return row;
    if (const int column = first(a.locX(), b.locX(), true)) return column;
    return first(a.killNum, b.killNum, true);
}

// The larger row goes first. Within a row, columns 0 to 5 have the keys 0, 1, 2, 0, -1 and -2, so
// column 2 leads, then 1. Columns 0 and 3 tie at 0 and the larger column settles it, which gives
// the full order 2, 1, 3, 0, 4, 5.
int Misc::compareOut(const BattleObject& a, const BattleObject& b) {
    if (const int row = first(a.locY(), b.locY(), true)) return row;
    if (const int key = first(outKey(a.locX()), outKey(b.locX()), true)) return key;
    return first(a.locX(), b.locX(), true);
}

// ---- arena titles

std::string Misc::getChallengeName(std::string_view colour) {
    static const std::pair<std::string_view, std::string_view> kNames[] = {
        {R::WHITE, R::UI_CHALLENGE_WHITE},   {R::GREEN, R::UI_CHALLENGE_GREEN},
        {R::BLUE, R::UI_CHALLENGE_BLUE},     {R::PURPLE, R::UI_CHALLENGE_PURPLE},
        {R::ORANGE, R::UI_CHALLENGE_ORANGE}, {R::GOLDEN, R::UI_CHALLENGE_GOLDEN},
    };
    for (const auto& [word, name] : kNames)
        if (colour == word) return std::string(name);
    return "";
}

std::string Misc::getTitleName(std::string_view name, std::string_view colour) {
    // An unknown colour leaves the brackets empty but still in place after the name.
    return std::string(name) + "【" + getChallengeName(colour) + "】";
}

std::string Misc::getChallengeLevelType(std::string_view colour) {
    static const std::pair<std::string_view, std::string_view> kPictures[] = {
        {R::WHITE, R::UI_BTN_WHITECOLOUR},   {R::GREEN, R::UI_BTN_GREENCOLOUR},
        {R::BLUE, R::UI_BTN_BLUECOLOUR},     {R::PURPLE, R::UI_BTN_PURPLECOLOUR},
        {R::ORANGE, R::UI_BTN_ORANGECOLOUR}, {R::GOLDEN, R::UI_BTN_GOLDCOLOUR},
    };
    for (const auto& [word, picture] : kPictures)
        if (colour == word) return std::string(picture);
    return "";
}

std::string Misc::getChallengeHint(std::string_view colour) {
    // getChallengeName serves as the test for a known colour here, so an unknown word gives no
    // hint instead of a half-built sentence.
    if (getChallengeName(colour).empty()) return "";
    return lang(colour) + lang("challenge_list_null");
}

// ---- arena and society teams

#include "dataclass/ChallengModel.h"
#include "dataclass/SocietyRankModel.h"
#include "dataclass/SocietyTeamModel.h"
#include "utils/PvpTeamText.h"

void Misc::getChallengeTeam(const std::shared_ptr<ChallengModel>& model, std::string_view text) {
    // Done once per model: isSet blocks later calls, so a changed text has no effect until isSet
    // is cleared. An empty text or an absent roster returns before the flag is set, and the call
    // can be repeated.
    if (!model || text.empty() || !UserData::heroDatas || model->isSet) return;
    // Set before the text is read. A text that cannot be read therefore leaves the model with an
    // empty team and empty lists, and it is not tried again.
    model->isSet = true;
    model->selectTeam->clearTeam();
    model->heros = std::make_shared<HashMap<std::shared_ptr<Hero>>>();
    model->teamArr.emplace();
    model->teamPoint.emplace();
    const auto entries = PvpTeamText::read(text);
    if (!entries) return;
    const auto& roster = *UserData::heroDatas;
    // The index of an entry is its team slot. Entries without an id, or with a hero the user does
    // not own, are skipped, but the slots of those after them stay the same. Entries beyond the
    // team's size are ignored.
    for (int k = 0; k < static_cast<int>(entries->size()) && k < UserTeam::TEAMLEN; ++k) {
        const PvpTeamText::Entry& entry = (*entries)[static_cast<std::size_t>(k)];
        if (!entry.id) continue;
        const auto hero = std::find_if(roster.begin(), roster.end(),
                                       [&](const auto& h) { return h && h->id == *entry.id; });
        if (hero == roster.end()) continue;
        // The team refers to the owned hero itself, while the board gets a clone. Moving a piece
        // on the board so leaves the owned hero's cell untouched.
        model->selectTeam->addMember(*hero, k);
        auto piece = (*hero)->clone();
        // The slot in the name keeps two pieces of the same code apart. It has to be set before
        // the put below, which uses the name as the key.
        piece->setInstanceName(piece->code + std::to_string(k) + "_0");
        piece->setLocX(entry.x);
        // The stored row counts from the formation's first row, so the offset is added to get the
        // grid row.
        piece->setLocY(entry.y + R::SOCIETY_TEAM_DEFAULT_Y);
        // The cell a reset returns to; it is copied after both coordinates are set.
        piece->old_loc = piece->loc;
        auto point = std::make_shared<SocietyTeamModel>();
        point->id = piece->id;
        point->locX = piece->locX();
        point->locY = piece->locY();
        model->teamPoint->push_back(std::move(point));
        model->heros->put(piece->name, piece);
        model->teamArr->push_back(std::move(piece));
    }
}

// Appends to points without clearing them, so pass an empty list for a fresh record. The order
// matters, because teamIsChange compares pieces and points index by index.
void Misc::setSocietyTeamPoint(const std::vector<std::shared_ptr<Hero>>& pieces,
                               std::vector<std::shared_ptr<SocietyTeamModel>>& points) {
    for (const auto& piece : pieces) {
        if (!piece) continue;
        auto point = std::make_shared<SocietyTeamModel>();
        point->id = piece->id;
        point->locX = piece->locX();
        point->locY = piece->locY();
        points.push_back(std::move(point));
        // The present cell becomes the saved one, so a later reset goes back to this formation and
        // not to the one before.
        piece->old_loc = piece->loc;
    }
}

// ---- formation boards

#include <charconv>

#include "data/ChallengeData.h"
#include "data/UserTeam.h"

// Turns a hero into a piece of the formation board: it is revived, placed, and given formation
// handlers for click, drag and reset. It works on the object it gets, so callers pass clones or
// pieces made earlier.
std::shared_ptr<Hero> Misc::addSocietyTeamHero(const std::shared_ptr<Hero>& hero, int column, int row) {
    if (!hero) return hero;
    hero->die = false;
    hero->setLevelInfo();
    // A row below the formation's first one is raised to it, so pieces with an unset or old cell
    // still land on the board.
    row = std::max(row, static_cast<int>(R::SOCIETY_TEAM_DEFAULT_Y));
    hero->showHealth();
    hero->setTruePositionFun = &BattleObject::formationSetTruePosition;
    hero->loc = {column, row};
    // Must follow the assignment of loc, since it makes this cell the one the piece snaps back to.
    hero->old_loc = hero->loc;
    hero->formationSetTruePosition();
    hero->onClickHandlerFun = &Character::formatiOnClickHandler;
    hero->followTouchFun = &Hero::formationFollowTouch;
    hero->resetPositionFun = &Hero::formationResetPosition;
    hero->onBeginClickFun = &Hero::formationOnBeginClick;
    hero->isBattleMove = false;
    return hero;
}

void Misc::newSocietyTeam(const std::shared_ptr<GameObject>& window,
                          const std::shared_ptr<HashMap<std::shared_ptr<Hero>>>& pieces,
                          const std::shared_ptr<UserTeam>& team, std::vector<std::shared_ptr<Hero>>& board,
                          bool keepCells) {
    // Set before anything else, even when there is no team: formationCheckPosHero looks for pieces
    // in this map, and it must not find those of the board shown before.
    ChallengeData::heros = pieces;
    if (!team) return;
    for (int slot = 0; slot < UserTeam::TEAMLEN; ++slot) {
        const auto member = team->getMember(slot);
        if (!member) continue;
        auto piece = member->clone();
        piece->setInstanceName(piece->code + std::to_string(slot) + "_0");
        // Either the member's own cell is kept, or the pieces line up by slot in the first
        // formation row: slot 2 goes to column 2.
        const Cell cell = keepCells ? member->loc : Cell{slot, R::SOCIETY_TEAM_DEFAULT_Y};
        addSocietyTeamHero(piece, cell.x, cell.y);
        // The window may be null; the pieces are then still built and recorded in the map and the
        // board. The board list is added to and not cleared here.
        if (window) window->addChild(piece);
        if (pieces) pieces->put(piece->name, piece);
        board.push_back(std::move(piece));
    }
}

void Misc::oldSocietyTeam(const std::shared_ptr<GameObject>& window, const std::vector<std::shared_ptr<Hero>>& board,
                          const std::shared_ptr<HashMap<std::shared_ptr<Hero>>>& pieces, bool movable) {
    ChallengeData::heros = pieces;
    for (const auto& piece : board) {
        if (!piece) continue;
        // Puts existing pieces back on show without cloning them. Passing each its own cell also
        // renews old_loc, so the present formation becomes the one that a reset restores.
        addSocietyTeamHero(piece, piece->locX(), piece->locY());
        if (window) window->addChild(piece);
        if (movable) continue;
        // An arena that has been attacked keeps its defence.
        piece->canTouch = false;
        piece->canMove = false;
        piece->hasDrag = false;
        piece->canDrag = false;
        piece->doubleClick = false;
        piece->clickLimit = true;
    }
}

bool Misc::checkTeamChange(const std::shared_ptr<UserTeam>& team, const std::vector<std::shared_ptr<Hero>>* board) {
    const int members = team ? team->length() : 0;
    const int pieces = board ? static_cast<int>(board->size()) : 0;
    // Different numbers settle the question without looking at the heroes. The comparison below is
    // about who is in the team; positions are the business of teamIsChange.
    if (members != pieces) return true;
    if (!team) return false;
    for (const auto& member : team->getTeams()) {
        if (!member) continue;
        // An owned hero's u_id is its id as text.
        int key = 0;
        const char* first = member->u_id.data();
        const char* last = first + member->u_id.size();
        // The text must be a number from its first to its last character: "12a" or an empty u_id
        // does not count, and a member with such an id is reported as a change.
        const auto [end, error] = std::from_chars(first, last, key);
        const bool number = error == std::errc() && end == last && first != last;
        // The board is used without a null test because the counts were equal: a null board counts
        // as 0 pieces, so the team then has no member to get this far with.
        const bool onBoard = number && std::any_of(board->begin(), board->end(), [&](const auto& piece) {
                                 return piece && piece->id == key;
                             });
        if (!onBoard) return true;
    }
    return false;
}

// Compares hero and cell at each index with the saved points, so the same pieces in another order
// count as a change. A missing list or entry also counts as changed.
bool Misc::teamIsChange(const std::vector<std::shared_ptr<Hero>>* board,
                        const std::vector<std::shared_ptr<SocietyTeamModel>>* points) {
    if (!board || !points || board->size() != points->size()) return true;
    for (std::size_t i = 0; i < board->size(); ++i) {
        const auto& piece = (*board)[i];
        const auto& point = (*points)[i];
        if (!piece || !point) return true;
        if (piece->id != point->id || piece->locX() != point->locX || piece->locY() != point->locY) return true;
    }
    return false;
}

void Misc::societyTeamReseting(const std::vector<std::shared_ptr<Hero>>* board) {
    if (!board || board->empty()) {
        showHint(lang("select_hero"));
        return;
    }
    for (const auto& piece : *board) {
        if (!piece) continue;
        // Puts the piece back on its saved cell and then moves its picture there; setting loc by
        // itself does not call the function that updates the picture.
        piece->loc = piece->old_loc;
        piece->formationSetTruePosition();
    }
}

void Misc::resetTeamHeroPos(const std::shared_ptr<ChallengModel>& model) {
    if (model && model->teamArr) resetTeamPos(&*model->teamArr);
}

// Restores the cells without calling formationSetTruePosition, unlike societyTeamReseting, and
// gives no hint when there is no board.
void Misc::resetTeamPos(const std::vector<std::shared_ptr<Hero>>* board) {
    if (!board) return;
    for (const auto& piece : *board) {
        if (!piece) continue;
        piece->setLocX(piece->old_loc.x);
        piece->setLocY(piece->old_loc.y);
    }
}

void Misc::checkTeamHeroStatus(const std::shared_ptr<ChallengModel>& model) {
    if (!model || !model->teamArr) return;
    for (const auto& piece : *model->teamArr) {
        if (!piece) continue;
        // Brings the clones up to date with the owned heroes they were made from, matched by id. A
        // clone whose hero has left the roster keeps its old values.
        if (const auto hero = getHeroCamp(piece->id)) changeChallengeHeroInfo(*piece, *hero);
    }
}

// Copies strength and equipment but leaves name, cell and handlers alone, so a piece on the board
// can be refreshed in place. The equipment is shared and not copied: both heroes point to the same
// pieces afterwards.
void Misc::changeChallengeHeroInfo(Hero& clone, const Hero& hero) {
    clone.level = hero.level;
    clone.level_type = hero.level_type;
    clone.health = hero.health;
    clone.damage = hero.damage;
    clone.leadership = hero.leadership;
    clone.level_up_num_shots = hero.level_up_num_shots;
    clone.equipWeapon = hero.equipWeapon;
    clone.equipShield = hero.equipShield;
    clone.equipTreasure = hero.equipTreasure;
    clone.equipHat = hero.equipHat;
    clone.equipRobe = hero.equipRobe;
    clone.equipShoe = hero.equipShoe;
    clone.equipBuff = hero.equipBuff;
}

std::shared_ptr<SocietyRankModel> Misc::getSocietyUser(int id) {
    if (!UserData::societyRankData) return nullptr;
    for (const auto& row : *UserData::societyRankData)
        if (row && row->id == id) return row;
    return nullptr;
}

bool Misc::checkSlave(int userId) { return getSlave(userId) != nullptr; }

std::shared_ptr<SlaveModel> Misc::getSlave(int userId) {
    if (!UserData::societySlaveData) return nullptr;
    for (const auto& row : *UserData::societySlaveData)
        if (row && row->slave_id == userId) return row;
    return nullptr;
}

// Answers 2 if the user is recorded as a slave, 1 if as a master and 0 if neither. The two tests
// look at different id fields, and the first row that fits decides.
int Misc::checkSlaveHold(int userId) {
    if (!UserData::societySlaveData) return 0;
    for (const auto& row : *UserData::societySlaveData) {
        if (!row) continue;
        if (row->slave_id == userId && row->relation == R::SLAVE_TYPE_SLAVE) return 2;
        if (row->user_id == userId && row->relation == R::SLAVE_TYPE_MASTER) return 1;
    }
    return 0;
}

// Counts only rows in the slave relation whose status is 0; a slave with another status does not
// make this true.
bool Misc::isHaveSlave() {
    if (!UserData::societySlaveData) return false;
    for (const auto& row : *UserData::societySlaveData)
        if (row && row->relation == R::SLAVE_TYPE_SLAVE && row->status == 0) return true;
    return false;
}

// ---------------------------------------------------------------- friends and friend applications

std::shared_ptr<FriendModel> Misc::deleteFriend(int id) {
    // Works on the list of friend applications and not on the friends themselves, which getFriend
    // reads from friendData.
    auto& list = UserData::friendAddData;
    if (!list) return nullptr;
    for (auto it = list->begin(); it != list->end(); ++it) {
        if (*it && (*it)->id == id) {
            // Copied before the erase, which destroys the list's own pointer; the copy keeps the
            // record alive for the caller.
            auto found = *it;
            list->erase(it);
            return found;
        }
    }
    return nullptr;
}

std::shared_ptr<FriendModel> Misc::getFriend(int id) {
    if (!UserData::friendData) return nullptr;
    for (const auto& f : *UserData::friendData)
        if (f && f->id == id) return f;
    return nullptr;
}

#include "data/SocietyData.h"

// Compares the text u_id and not the number id that most lookups above use. isSocietyHold does the
// same for the society formation, whose pieces are clones with their own objects, so pointers
// could not be compared.
bool Misc::isTeamHold(std::string_view uid) {
    for (const auto& hero : UserData::team.getTeams())
        if (hero && hero->u_id == uid) return true;
    return false;
}

bool Misc::isSocietyHold(std::string_view uid) {
    const auto& formation = SocietyData::societyChallenge;
    if (!formation || !formation->teamArr) return false;
    for (const auto& piece : *formation->teamArr)
        if (piece && piece->u_id == uid) return true;
    return false;
}

// ---- Battle holds

#include <numbers>

#include "ui/projectiles/Projectile.h"
#include "ui/screens/battlescreen/ParticleLayer.h"

namespace {
constexpr double kHoldSwell = 0.3;
constexpr double kHoldDelay = 0.15;
constexpr double kHoldFlight = 0.5;
}  // namespace

// Throws a marker from the shooter to the unit it is to hold. It returns the length of the flight,
// without the delay before it, or 0 when nothing was thrown: a missing argument, no particle
// layer, or a marker already on the holder's cell.
double Misc::holdCharacter(const std::shared_ptr<Character>& shooter, const std::shared_ptr<Character>& holder,
                           const std::shared_ptr<Projectile>& marker) {
    if (!shooter || !holder || !marker) return 0;
    const auto layer = std::dynamic_pointer_cast<ParticleLayer>(Projectile::layer());
    if (!layer || layer->getProjectileByPos(holder->loc)) return 0;
    // About the middle of its cell, as the unit's own scaling goes.
    doFireFX(shooter->handleCenter ? shooter->handleCenter : shooter->container, kHoldSwell);
    playSound(R::MP3_HIT_WHIP2);
    marker->setLocX(holder->locX());
    marker->setLocY(holder->locY());
    // Setting the cell above moves the marker to the holder, which is the easiest way to learn the
    // goal in pixels. It is read here, before the marker is moved back to the shooter's attack
    // point as the start of the flight.
    const float toX = static_cast<float>(marker->x());
    const float toY = static_cast<float>(marker->y());
    marker->setX(shooter->attackPosX());
    marker->setY(shooter->attackPosY());
    // Keeps the tool's own name before the next line replaces it with one made for this throw.
    marker->lockToolName = marker->name;
    // The random part keeps repeated throws between the same two units apart. The name has to be
    // final before launch, so that the marker is not known under its old one.
    marker->name = shooter->name + "_" + holder->name + "_" + engine::numberText(Rnd::random());
    marker->launch();
    auto flight = marker->tweenOf(kHoldFlight);
    flight->setDelay(kHoldDelay);
    // The marker makes one full turn on the way while both coordinates run to the goal, all on the
    // same tween, so the three end together.
    marker->animate(*flight, Projectile::Channel::Rotation, static_cast<float>(2 * std::numbers::pi))
        .animate(*flight, Projectile::Channel::X, toX)
        .animate(*flight, Projectile::Channel::Y, toY);
    // The flight keeps the marker alive; the held unit may have gone meanwhile.
    Projectile* thrown = marker.get();
    // A plain pointer is captured so that the flight's callback does not own the marker it belongs
    // to. Layer and holder are held weakly, since either may be gone when the flight ends.
    flight->onComplete = [thrown, weakLayer = std::weak_ptr<ParticleLayer>(layer),
                          weakHolder = std::weak_ptr<Character>(holder)] {
        // Takes a shared hold for the length of the callback: removing the marker from the layer's
        // rendering next may drop other references, and hasHold still needs the object.
        const auto self = std::static_pointer_cast<Projectile>(thrown->shared_from_this());
        if (auto l = weakLayer.lock()) l->removeRender(self);
        if (auto h = weakHolder.lock()) h->hasHold(self);
    };
    marker->start(flight);
    return kHoldFlight;
}
