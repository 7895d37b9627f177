#pragma once
#include <memory>

#include "ui/projectiles/Projectile.h"

// The lock marker that shows a web on a held unit: thrown by its holder, then a child of the held
// unit until the hold ends. Named after its picture; it has no shooter, so it never scans.
class SpiderWeb : public Projectile {
public:
    explicit SpiderWeb(std::shared_ptr<Character> shooter = nullptr);
};
