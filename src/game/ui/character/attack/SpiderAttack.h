#pragma once
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/TweenFilter.h"
#include "ui/character/attack/Attack.h"

namespace engine {
class Image;
class QuadBatch;
class Texture;
}  // namespace engine

// The silk line: from update, one line per target is drawn anew each frame for 33 frames, from the
// middle of the spider's cell towards the target, the head sprite at its far end and segments of
// `lineTexture` tiled behind it. Its length follows two sine filters: it shoots out past the
// target's distance (less half a cell), is exactly at it on the 16th frame, when the hit lands
// (locally a delayed hit 0.02 s later, computed then; in a replay the record at once), and snaps
// back. The lines go straight onto the particle layer's container, one frame each; none is left
// once the shot has ended. A line whose length falls below 0 is its head alone.
class SpiderAttack : public Attack {
public:
    struct Entry {
        int distance = 0;
        float rot = 0;
        std::weak_ptr<Character> character;
        std::shared_ptr<engine::Image> top;
        std::shared_ptr<engine::QuadBatch> pro;
    };

    SpiderAttack();
    ~SpiderAttack() override;

    // One segment of the line; the unit row's picture of the hero atlas ("spidermonster_p2" unless
    // set), looked up at the first shot when none is set.
    std::shared_ptr<engine::Texture> lineTexture;
    static constexpr int tickGoal = 32;
    int tickCounter = 0;
    double radio = 0;
    std::vector<Entry> proPool;
    int attackLen = 0;
    int topWidth = 0;
    int topHeight = 0;
    std::optional<engine::TweenFilter> filter;
    std::optional<engine::TweenFilter> filter2;
    std::weak_ptr<Projectile> transpro;

    // The segment picture by name (of the hero atlas); a missing picture leaves the segments out.
    void setLineTexture(std::string_view picture, std::string_view atlas = {});
    void configure(const AttackSettings& given) override;

    void doAction(const std::vector<std::shared_ptr<Character>>& targets) override;
    void playAction() override;
    void update() override;
    bool busy() const { return hasAttack; }
    // The line's length at the progress for a target that far (whole pixels).
    int lineLength(int distance, double progress);

private:
    // The head sprite's picture (the sprite itself is never shown, and is held by nothing).
    std::shared_ptr<engine::Texture> headTexture_;

    void shootFX();
    void clearLines();
    std::shared_ptr<engine::QuadBatch> drawLine(const Entry& entry, int length) const;
};
