#include "ui/Misc.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "Game.h"
#include "data/MainData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "dataclass/HeroLevelTypeProperty.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Quad.h"
#include "engine/TextField.h"
#include "engine/Texture.h"
#include "engine/TextureAtlas.h"
#include "manager/Assets.h"
#include "manager/AttackRangeData.h"
#include "manager/R.h"
#include "manager/SoundManager.h"
#include "manager/UserLevel.h"
#include "ui/GameObject.h"
#include "ui/character/Character.h"
#include "ui/dialog/ConfirmationDialog.h"
#include "ui/dialog/GetTreasureDialog.h"
#include "ui/dialog/InfoDialog.h"
#include "ui/dialog/PrisonerLimit.h"
#include "ui/dialog/SelectDialog.h"
#include "ui/dialog/ShowEneryDialog.h"
#include "ui/dialog/ShowExpandDialog.h"
#include "ui/dialog/ShowPayMoneyDialog.h"
#include "ui/screens/GameScreen.h"
#include "ui/screens/homescreen/ScrollPanel.h"
#include "utils/LangManager.h"
#include "utils/StringUtil.h"

namespace {

// Pictures that have no constant of their own.
constexpr std::string_view kHintCap = "bg_tishikuang";
constexpr std::string_view kHintMiddle = "bg_tishikuang2";
constexpr std::string_view kLoginBottom = "bg_loginbox2";

engine::Application* application() {
    return Game::game ? Game::game->app : nullptr;
}

std::shared_ptr<GameScreen> currentScreen() {
    return Game::game ? Game::game->currentScreen : nullptr;
}

void addToScreen(const std::shared_ptr<GameObject>& dialog) {
    if (auto screen = currentScreen()) screen->addChild(dialog);
}

// The openers that swallow failures: whatever goes wrong while building, nothing is shown.
template <class Build>
void guarded(const char* what, Build build) {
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

std::optional<engine::SoundChannel> Misc::playSound(std::string_view name, int startMs, int loops) {
    const bool tune = name == R::MP3_MISSION || name == R::MP3_MAIN || name == R::MP3_BATTLE;
    if ((tune && UserData::playMusic) || UserData::warMusic)
        return SoundManager::playSound(name, startMs, loops);
    return std::nullopt;
}

void Misc::showHint(const std::string& text, std::shared_ptr<engine::Sprite> container, Callback onDone,
                    int x, int y, int time) {
    if (!container) {
        auto screen = currentScreen();
        if (!screen) return;
        container = screen->container;
    }
    auto hint = engine::Sprite::create();
    hint->setAlpha(0);
    container->addChild(hint);

    const float textWidth = static_cast<float>(StringUtil::toUtf16(text).size()) * 30 + 13;
    auto field = engine::TextField::create(textWidth, 40, text, std::string(R::FONT), R::FONT_SIZE_30,
                                           R::FONT_COLOR_YELLOW);
    field->setHAlign(engine::HAlign::Center);
    field->setVAlign(engine::VAlign::Center);

    // The box: the left cap, the middle 60 % of the middle piece stretched to the text, the cap mirrored.
    auto left = getImage(kHintCap, R::ATLAS_UI_2);
    auto middle = getImage(kHintMiddle, R::ATLAS_UI_2);
    if (const auto& tex = middle->texture(); tex && !tex->isEmpty())
        middle->setTexture(engine::Texture::fromTexture(
            tex,
            {tex->region().x + tex->width() * 0.2f, tex->region().y, tex->width() * 0.6f, tex->height()}));
    auto right = getImage(kHintCap, R::ATLAS_UI_2);
    const float cap = left->width();
    middle->setX(cap);
    if (middle->width() > 0) middle->setWidth(textWidth);
    right->setScaleX(-1);
    right->setX(cap * 2 + textWidth);
    const float boxWidth = cap * 2 + textWidth;
    const float boxHeight = std::max(left->height(), 40.0f);
    hint->addChild(left);
    hint->addChild(middle);
    hint->addChild(right);
    field->setPosition((boxWidth - textWidth) / 2, (boxHeight - 40) / 2);
    hint->addChild(field);

    hint->setX(x != 0 ? static_cast<float>(x) : (R::SCREEN_WIDTH - boxWidth) / 2);
    hint->setY(y != 0 ? static_cast<float>(y) : (R::SCREEN_HEIGHT - boxHeight) / 2);

    auto* app = application();
    if (!app) return;
    app->juggler().tween(hint, 0.3)->fadeTo(1);
    // The fade-out starts `time` after the call, not after the fade-in.
    app->setTimeout(time, [app, hint, onDone] {
        app->juggler().removeTweens(hint.get());
        auto out = app->juggler().tween(hint, 0.3);
        out->fadeTo(0);
        out->onComplete = [hint, onDone] {
            hint->removeFromParent();
            if (onDone) onDone();
        };
    });
}

std::shared_ptr<SelectDialog> Misc::showSelectWindows(const std::string& message, Callback ok,
                                                      Callback cancel, std::shared_ptr<UIButton> left,
                                                      std::shared_ptr<UIButton> right,
                                                      std::shared_ptr<UIButton> actionButton,
                                                      Callback action) {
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

void Misc::addInfoDialog(const std::string& text) {
    addToScreen(InfoDialog::getInstance(text));
}

void Misc::removeInfoDialog() {
    if (auto dialog = InfoDialog::existing()) dialog->clear();
}

void Misc::drawLoginBg(const std::shared_ptr<engine::Sprite>& container, float x, float y) {
    if (!container) return;
    auto panel = engine::Quad::create(490, 530, 0x000000);
    panel->setAlpha(0.7f);
    panel->setPosition(x + 10, y + 10);
    container->addChild(panel);
    // The frame: the corner piece mirrored at the left edge and plain at the right, the bottom piece below.
    auto leftEdge = getImage(R::UI_LOGIN_BOX, R::ATLAS_UI_2);
    leftEdge->setScaleX(-1);
    leftEdge->setPosition(x + 10 + leftEdge->width(), y + 10);
    auto rightEdge = getImage(R::UI_LOGIN_BOX, R::ATLAS_UI_2);
    rightEdge->setPosition(x + 10 + 490 - rightEdge->width(), y + 10);
    auto bottom = getImage(kLoginBottom, R::ATLAS_UI_2);
    if (bottom->width() > 0) bottom->setWidth(490);
    bottom->setPosition(x + 10, y + 10 + 530 - bottom->height());
    container->addChild(leftEdge);
    container->addChild(rightEdge);
    container->addChild(bottom);
}

void Misc::redirect(int state) {
    if (ScrollPanel::redirect) {
        // The hook may be replaced while it runs (a window's own leave animation): run a copy.
        auto leave = ScrollPanel::redirect;
        leave();
    }
    auto* app = application();
    if (!app) {
        MainData::setWStatus(state);
        return;
    }
    app->setTimeout(R::TIMECHANGE, [state] { MainData::setWStatus(state); });
}

std::shared_ptr<engine::TextField> Misc::creatText(const std::shared_ptr<engine::Sprite>& parent,
                                                   const std::string& text, float x, float y, int size,
                                                   std::uint32_t colour, float width, float height,
                                                   std::string_view alignment, bool touchable, bool visible) {
    if (!parent) return nullptr;
    auto field = engine::TextField::create(width, height, text, std::string(R::FONT), size, colour);
    field->setHAlign(engine::TextField::hAlignFromName(std::string(alignment)));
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
    if (info.level() >= UserLevel::playLevelMax) {
        creatText(panel, lang("player_is_superior_limit"), 20, 20, R::FONT_SIZE_18, R::FONT_COLOR_YELLOWGREEN, 260);
        return panel;
    }
    const std::string lines[] = {
        lang("level") + std::to_string(info.level()),
        lang("current_exp") + std::to_string(info.currentExp()),
        lang("nextLevelExp") + ":" + std::to_string(info.nextLevelExp),
        lang("upgrade_exp") + std::to_string(info.nextLevelExp - info.currentExp()),
    };
    float y = 20;
    for (size_t i = 0; i < std::size(lines); ++i) {
        auto line = creatText(panel, lines[i], 20, y, R::FONT_SIZE_18, R::FONT_COLOR_YELLOWGREEN, i == 0 ? 200 : 300);
        y += line->boxHeight() + 3;
    }
    return panel;
}

// ---- hero stats

int Misc::reckonHeroArmor(double armor, int damage) {
    if (damage == 0) return 0;
    const double percent = std::floor(armor * damage) / damage * 100;
    if (!std::isfinite(percent)) return 0;
    return static_cast<int>(std::floor(percent + 0.5));
}

int Misc::setLeaderShip(int levelType) {
    if (!SystemData::systemDataModel) return 0;
    for (const engine::Json& row : engine::asList(SystemData::systemDataModel->hero_level_type)) {
        if (engine::jint(row, "level_type", -1) != levelType) continue;
        const engine::Json& leadership = engine::jget(row, "leadership");
        return leadership.is_number() ? static_cast<int>(engine::asInt(leadership)) : 0;
    }
    return 0;
}

std::shared_ptr<HeroLevelTypeProperty> Misc::getHeroLevelTypeProp(int levelType) {
    if (!UserData::heroLevelTypeProperty) return nullptr;
    return UserData::heroLevelTypeProperty->get(levelType);
}

void Misc::getAttackRangeData(Character& unit) {
    AttackRangeData::getAttackRange();
    if (!AttackRangeData::attackRange) return;
    const auto found = AttackRangeData::attackRange->find(unit.code);
    if (found == AttackRangeData::attackRange->end() || !found->second) return;
    const auto& entries = found->second->heroLevelUpDatas;
    const int index = unit.level_type - 1;
    if (index < 0 || index >= static_cast<int>(entries.size())) return;
    const AttackRangeModel& entry = entries[static_cast<size_t>(index)];
    unit.num_shots = entry.num_shots;
    auto cells = std::make_shared<Character::Cells>();
    for (const auto& [x, y] : entry.attacks_range) cells->push_back({x, y});
    unit.attackPos = std::move(cells);
}

void Misc::setHeroEquipArr(Character& unit) {
    unit.equipArr = {unit.equipWeapon, unit.equipShield, unit.equipTreasure,
                     unit.equipHat,    unit.equipRobe,   unit.equipShoe};
}
