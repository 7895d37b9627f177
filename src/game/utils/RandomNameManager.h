#pragma once
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "utils/ResetRegistry.h"

// Random character names: a surname followed by a female or a male given name, from the embedded
// name file (root `root`, children `first`, `woman` and `man`, each one text of entries split by ",").
class RandomNameManager {
public:
    RandomNameManager() = delete;

    struct NameMap {
        std::vector<std::string> first;
        std::vector<std::string> woman;
        std::vector<std::string> man;
    };
    // Absent until init.
    static inline std::optional<NameMap> nameMap;
    // Scratch values of the last draw.
    static inline int len = 0;
    static inline int index = 0;

    // Replaces the lists with those of the parsed name file. The white space the file's line breaks put
    // beside an entry is dropped; an empty text between two commas stays an entry.
    static void init(const pugi::xml_node& root);
    // A new name; two draws are independent. Empty before init, or from empty lists.
    static std::string getName();

    static void reset();
};

inline const bool kRandomNameManagerReset = ResetRegistry::atFresh("RandomNameManager", &RandomNameManager::reset);
