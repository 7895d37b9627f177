#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Json.h"
#include "ui/character/heroes/Hero.h"
#include "utils/HashMap.h"

class Character;

// The one maker of hero objects from a hero code: it builds the hero of the class bound to the code
// and fills it from a data row. The loading chain makes one level-1 template per code with it; every
// other hero object is a clone of a template.
class HeroFactory {
public:
    // What a hero code is bound to: the maker of the hero of its unit row (UnitRoster), which reads
    // the table values of its code and binds its sounds and shot.
    struct HeroClass {
        std::string code;
        std::function<std::shared_ptr<Hero>()> construct;
    };

    static HeroFactory& getInstance();

    // Hero code to hero class; 40 entries, filled once.
    HashMap<std::shared_ptr<const HeroClass>> types;

    // A new hero of the class bound to the row's code, filled from the row; null for a code without
    // a class. The row is a hero prototype, or a plain row of the same field names (a server row).
    std::shared_ptr<Hero> create(const Character& row) const;
    std::shared_ptr<Hero> create(const engine::Json& row) const;
    // One registered code, each equally likely.
    std::string getRandomCode() const;

    // A hero of the class bound to the code as its constructor leaves it; null for a code without a class.
    std::shared_ptr<Hero> construct(std::string_view code) const;
    // A Hero that reads its code's row and draws itself, binding no shot: what a code without a
    // unit row is built as.
    static std::shared_ptr<Hero> standardHero(const std::string& code);

private:
    HeroFactory();
    struct Row;
    std::shared_ptr<Hero> fill(const Row& row) const;
};
