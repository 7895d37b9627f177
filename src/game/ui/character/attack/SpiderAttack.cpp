/*
 * Stages a shot as a pool of entries, one per target or replay record, and redraws their lines on
 * each `update`. Both kinds of shot set the mode, empty the pool, refill it and go through
 * `shootFX`, which measures distance and turn once. From then on `update` drives everything by
 * `tickCounter`: it removes the last frame's lines, deals the hit on one fixed tick and draws new
 * lines from the stored measures.
 */
#include "ui/character/attack/SpiderAttack.h"

#include <cmath>

#include "engine/Image.h"
#include "engine/QuadBatch.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/TextureAtlas.h"
#include "manager/Assets.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/character/Character.h"
#include "ui/character/attack/FlightTiming.h"
#include "ui/projectiles/Transparent.h"

namespace {
constexpr double kSpiderAttackRecoil = 0.3;
constexpr int kHalfCell = R::GRID_SIZE / 2;
constexpr double kStrikeAfter = 0.02;
// Tick 16 of 32 puts the progress at 0.5, where the half wave peaks and the full wave crosses
// zero, so the line is exactly as long as the distance.
constexpr int kHitTick = SpiderAttack::tickGoal / 2;
}  // namespace

SpiderAttack::SpiderAttack() = default;

// The layer's container also holds the drawn lines, so they have to be taken off it here.
SpiderAttack::~SpiderAttack() { clearLines(); }

void SpiderAttack::setLineTexture(std::string_view picture, std::string_view atlasName) {
    const auto atlas = Assets::getAtlas(atlasName.empty() ? R::ATLAS_HERO : atlasName);
    lineTexture = atlas ? atlas->getTexture(picture) : nullptr;
}

void SpiderAttack::configure(const AttackSettings& given) {
    Attack::configure(given);
    // An empty picture name keeps the current texture; if there is none, the first shot looks up
    // the default.
    if (!given.lineTexture.empty()) setLineTexture(given.lineTexture, given.lineAtlas);
}

void SpiderAttack::doAction(const std::vector<std::shared_ptr<Character>>& targets) {
    type = 2;
    // Lines go before the pool is cleared, because the entries hold the handles by which they are
    // removed.
    clearLines();
    proPool.clear();
    for (const auto& target : targets) {
        Entry entry;
        entry.character = target;
        proPool.push_back(entry);
    }
    shootFX();
}

void SpiderAttack::playAction() {
    type = 1;
    clearLines();
    proPool.clear();
    if (const auto unit = shooter.lock())
        for (const auto& record : unit->fireObject) {
            // A null record still gets an entry, which keeps the pool index in step with the index
            // `update` passes to `result`.
            Entry entry;
            if (record) entry.character = record->character;
            proPool.push_back(entry);
        }
    shootFX();
}

void SpiderAttack::shootFX() {
    tickCounter = 0;
    radio = 0;
    attackLen = static_cast<int>(proPool.size());
    const auto unit = shooter.lock();
    if (!unit) {
        proPool.clear();
        return;
    }
    // A width of 0 means the head is not measured yet. Once it is, later shots skip this block; if
    // the head had no picture, the next shot tries again.
    if (topWidth == 0) {
        auto head = newSprite(false);
        projectile = head;
        if (head && head->projectileImage) {
            headTexture_ = head->projectileImage->texture();
            topWidth = static_cast<int>(head->projectileImage->width());
            topHeight = static_cast<int>(head->projectileImage->height());
        }
        filter = engine::TweenFilter(engine::TweenFilter::Sine, 0, 0.5f, 0);
        filter2 = engine::TweenFilter(engine::TweenFilter::Sine, 80, 1, 0);
        if (!lineTexture) setLineTexture(R::WEAPON_SPIDER_MONSTER_LINE);
    }
    const engine::Point from = FlightTiming::attackPoint(*unit);
    const engine::Point corner = FlightTiming::corner(*unit);
    for (auto& entry : proPool) {
        const auto target = entry.character.lock();
        if (!target) continue;
        const engine::Point aim = FlightTiming::attackPoint(*target);
        // Measured once per shot, so a target that moves later does not change its line. One
        // nearer than half a cell gives a negative distance, which `drawLine` clamps.
        entry.distance = static_cast<int>(Misc::distance(from, aim) - kHalfCell);
        entry.rot = FlightTiming::heading(corner, aim);
        if (headTexture_) entry.top = engine::Image::create(headTexture_);
    }
    hasAttack = true;
    Misc::doFireFX(unit->handleCenter ? unit->handleCenter : unit->container, kSpiderAttackRecoil);
}

// Adds a half sine wave as high as the distance to a full wave of 80 pixels. For a distance of 100
// that gives 150 at progress 0.25, 100 at 0.5 and -9 at 0.75.
int SpiderAttack::lineLength(int distance, double progress) {
    if (!filter || !filter2) return 0;
    filter->amplitude = static_cast<float>(distance);
    const double value = (*filter)(static_cast<float>(progress)) + (*filter2)(static_cast<float>(progress));
    // The sines at their zeros leave float noise: a line exactly at its distance must not lose a pixel.
    return static_cast<int>(std::trunc(std::round(value * 1000) / 1000));
}

void SpiderAttack::update() {
    if (!hasAttack) return;
    clearLines();
    // Tested before the increment, so ticks 1 to 33 are drawn and the next call only clears the
    // last lines and ends the shot.
    if (tickCounter > tickGoal) {
        hasAttack = false;
        return;
    }
    ++tickCounter;
    radio = static_cast<double>(tickCounter) / tickGoal;
    const auto unit = shooter.lock();
    const auto layer = Projectile::layer();
    // The counter has already advanced, so a shot whose shooter is gone still runs out.
    if (!unit) return;
    for (size_t i = 0; i < proPool.size(); ++i) {
        auto& entry = proPool[i];
        const auto target = entry.character.lock();
        // Handled before the check on target and layer: a replayed record is applied even if its
        // target is gone, while a local hit needs a live one.
        if (tickCounter == kHitTick) {
            if (type == 1) {
                if (const auto record = result(i)) {
                    auto carrier = std::make_shared<Transparent>(unit);
                    carrier->canHit = false;
                    carrier->onTweenCompleteArgs = record;
                    transpro = carrier;
                    carrier->onTweenComplete();
                }
            } else if (target) {
                delayDamager(target, kStrikeAfter);
            }
        }
        if (!target || !layer) continue;
        auto line = drawLine(entry, lineLength(entry.distance, radio));
        line->setRotation(entry.rot);
        line->setPosition(static_cast<float>(unit->x() + kHalfCell), static_cast<float>(unit->y() + kHalfCell));
        layer->container->addChild(line);
        // Kept so that the next `clearLines` can take this frame's line off the layer.
        entry.pro = line;
    }
}

// Stacks the head, whole segments and one cut segment downwards. With a head 20 high and a length
// of 50, the head is at 0, segments at 20 and 40, a piece 10 high at 60, and the pivot at 70.
std::shared_ptr<engine::QuadBatch> SpiderAttack::drawLine(const Entry& entry, int length) const {
    auto batch = engine::QuadBatch::create();
    const float w = static_cast<float>(topWidth);
    const float h = static_cast<float>(topHeight);
    if (entry.top) batch->addTexture(entry.top->texture(), {0, 0, w, h});
    const int extent = std::max(0, length);
    if (lineTexture && topHeight > 0 && extent > 0) {
        const int whole = extent / topHeight;
        for (int k = 0; k < whole; ++k) batch->addTexture(lineTexture, {0, h * static_cast<float>(k + 1), w, h});
        const int part = extent % topHeight;
        if (part > 0) {
            // The cut must not reach past a segment picture shorter than the head; the drawn piece
            // keeps the full remaining height.
            const float cut = std::min(static_cast<float>(part), lineTexture->height());
            auto piece = engine::Texture::fromTexture(lineTexture, {0, 0, lineTexture->width(), cut});
            batch->addTexture(piece, {0, h * static_cast<float>(whole + 1), w, static_cast<float>(part)});
        }
    }
    // Turned about the middle of its bottom edge, which stands on the spider.
    batch->setPivotX(w / 2);
    batch->setPivotY(h + static_cast<float>(extent));
    return batch;
}

void SpiderAttack::clearLines() {
    for (auto& entry : proPool)
        if (entry.pro) {
            entry.pro->removeFromParent();
            entry.pro->dispose();
            entry.pro.reset();
        }
}
