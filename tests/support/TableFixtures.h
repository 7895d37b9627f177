#pragma once
#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Json.h"

class Hero;

namespace testing_support {

// A table row from (column, value) pairs, values as a server copy gives them: texts or numbers.
engine::Json tableRow(std::initializer_list<std::pair<const char*, engine::Json>> columns);

// The rows as an embedded table file: <RECORDS><RECORD><column>text</column>...</RECORD>...</RECORDS>.
std::string recordsXml(const std::vector<engine::Json>& rows, std::string_view root = "RECORDS",
                       std::string_view row = "RECORD");

// Loads prototypes straight into the hero or monster table, as if that table had been read.
void installHeroTable(const std::vector<engine::Json>& rows);
void installMonsterTable(const std::vector<engine::Json>& rows);

// The hero growth windows' feeds in the monster table: Sapodilla (1500 exp, sells for 6000), Peento1
// (500, 2000) and Phoenix1 (1000, 4000).
void installFeedMonsters();
// The level caps by quality, as (level type, highest level), each with that growth factor.
void installLevelCaps(std::initializer_list<std::pair<int, int>> caps, double property = 1);

// Whether the roster sorts the hero as owned: before a rented hero of the highest quality and level.
bool sortsAsOwned(const Hero& hero);

// An asset folder of its own for one test: the files given (path under the folder -> text), every
// other table missing. The game reads its tables from it until the object goes.
class ScopedAssets {
public:
    explicit ScopedAssets(const std::map<std::string, std::string>& files);
    ~ScopedAssets();
    ScopedAssets(const ScopedAssets&) = delete;
    ScopedAssets& operator=(const ScopedAssets&) = delete;

    void write(const std::string& file, const std::string& text) const;

private:
    std::filesystem::path dir_;
    std::string saved_;
};

}  // namespace testing_support
