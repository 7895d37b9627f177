#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Json.h"
#include "ui/character/Character.h"
#include "utils/Cell.h"
#include "utils/HashMap.h"
#include "utils/ResetRegistry.h"

// The hero and monster tables as one level-1 prototype Character per unit code. Units copy their
// stat block from these; nothing changes a prototype after loading. Each table comes from its
// embedded file, or from the server when the version check found a newer copy there.
class CharacterBaseData {
public:
    CharacterBaseData() = delete;

    using Prototypes = HashMap<std::shared_ptr<Character>>;

    // Prototypes by code; absent until the table is loaded.
    static inline std::optional<Prototypes> herosData;
    static inline std::optional<Prototypes> monstersData;
    // The same prototypes in table order.
    static inline std::vector<std::shared_ptr<Character>> herosArray;
    static inline std::vector<std::shared_ptr<Character>> monstersArray;
    // Run once both tables are loaded.
    static inline std::function<void()> onComplete;

    // Loads the monster table, then the hero table, then runs onComplete; a table already held is not
    // loaded again, so with both held onComplete runs at once.
    static void initCharacter();
    // The prototype of a code from the hero table (R::ALLEGIANCE_HERO) or the monster table
    // (R::ALLEGIANCE_MONSTER); null when that table is not loaded, the code is not in it, or for any
    // other allegiance.
    static std::shared_ptr<Character> getCharacterData(std::string_view code, std::string_view allegiance);
    // Appends to `out` the offsets of the "X" cells of a grid given as rows: with n rows (at least 9)
    // the character at column c of row r is (c − 4, n − r − (n + 1) / 2).
    static void setRange(const std::vector<std::string>& rows, std::vector<Cell>& out);

    // One table row to a prototype; null when the row cannot be read (not an object, or a grid that
    // is not text).
    static std::shared_ptr<Character> fromRow(const engine::Json& row);

    // The re-sign-in reset: both tables not loaded, so the next initCharacter loads them anew.
    static void resetting();
    static void reset();

private:
    struct Table;
    static void load(const Table& table, std::function<void()> next);
    static bool apply(const Table& table, const engine::Json& rows);
    static void applyEmbedded(const Table& table);
};

inline const bool kCharacterBaseDataRelogin = ResetRegistry::atRelogin("CharacterBaseData", &CharacterBaseData::resetting);
inline const bool kCharacterBaseDataReset = ResetRegistry::atFresh("CharacterBaseData", &CharacterBaseData::reset);
