#pragma once
#include <memory>

#include "ui/GameObject.h"

class Character;

// The battle's attack-range overlay: a tapped unit puts its range picture into this layer's
// container and makes itself the target; while a picture is shown it stands at the target every
// frame, so the range follows a dragged hero. The layer never takes touches. clear takes the
// pictures off without releasing them: each unit keeps its own for the next time.
class PatternLayer : public GameObject {
public:
    PatternLayer();

    // The unit whose range is shown.
    static inline std::weak_ptr<Character> targetCharacter;

    void setTargetCharacter(const std::shared_ptr<Character>& unit);
    void clear() override;
    int update() override;
};
