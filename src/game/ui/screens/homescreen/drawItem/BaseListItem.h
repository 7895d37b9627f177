#pragma once
#include <any>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/GameObject.h"

// One record of a list: the id that names its row, and the record itself. A record without data is a
// gap: it is not counted and draws no row.
struct ListRecord {
    std::string id;
    std::any data;

    bool isNull() const { return !data.has_value(); }
    // The record as the type the list put in, or null for another type or a gap.
    template <class T>
    const T* as() const {
        return std::any_cast<T>(&data);
    }

    // A list's records from any vector, with the id of each.
    template <class T, class IdOf>
    static std::vector<ListRecord> of(const std::vector<T>& items, IdOf idOf) {
        std::vector<ListRecord> records;
        records.reserve(items.size());
        for (const auto& item : items) records.push_back({idOf(item), std::any(item)});
        return records;
    }
};

// The base of list rows. The list makes a fresh row for each record it draws and keeps only the row's
// container; the row object is never put into a children map and never updated.
class BaseListItem : public GameObject {
public:
    // The names of a row's touchable pictures, made here and read back here only: the background
    // "bg_" + record id (also the row node's name) and the portrait "head" + id. A frame around a
    // portrait keeps the picture's own name (the hero or item code), which names neither.
    static std::string backgroundName(std::string_view id);
    static std::string headName(std::string_view id);
    struct TouchedName {
        enum class Kind { Other, Background, Head };
        Kind kind = Kind::Other;
        std::string id;
    };
    // What a touched picture's name says: a row's background or portrait, and of which record.
    static TouchedName parseTouchedName(std::string_view name);

    // Draws the row for one record into the container. recordSelects: the ids the list has selected.
    virtual void drawSelf(const ListRecord& data, const std::vector<int>* recordSelects = nullptr);
};
