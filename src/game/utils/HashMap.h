#pragma once
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

// A key of HashMap. Plain values (texts, numbers, truth values) count by their text form, so the
// number 7 and the text "7" are one key; object references count by identity.
class HashKey {
public:
    HashKey(std::nullptr_t) {}
    HashKey(std::string text) : text_(std::move(text)), null_(false) {}
    HashKey(std::string_view text) : text_(text), null_(false) {}
    HashKey(const char* text) : null_(text == nullptr) {
        if (text) text_ = text;
    }
    HashKey(bool b) : text_(b ? "true" : "false"), null_(false) {}
    // A character is a one-character text.
    HashKey(char c) : text_(1, c), null_(false) {}
    // Whole numbers print exactly; others as the shortest text that reads back the same (7.5, 1e+21).
    template <typename N, std::enable_if_t<std::is_arithmetic_v<N> && !std::is_same_v<N, bool> &&
                                               !std::is_same_v<N, char>, int> = 0>
    HashKey(N n) : text_(std::is_integral_v<N> ? std::to_string(n) : numberText(static_cast<double>(n))), null_(false) {}
    template <typename T>
    HashKey(const std::shared_ptr<T>& object) : object_(object.get()), null_(object == nullptr) {}
    template <typename T>
    HashKey(T* object) : object_(object), null_(object == nullptr) {}

    bool isNull() const { return null_; }
    bool isObject() const { return object_ != nullptr; }
    const std::string& text() const { return text_; }
    const void* object() const { return object_; }

    bool operator==(const HashKey& o) const { return object_ == o.object_ && text_ == o.text_ && null_ == o.null_; }

    // The text form of a key: its text, or the object's address for an object key.
    std::string toString() const;

    static std::string numberText(double n);

private:
    std::string text_;
    const void* object_ = nullptr;
    bool null_ = true;
};

struct HashKeyHash {
    size_t operator()(const HashKey& k) const {
        return std::hash<std::string>()(k.text()) ^ (std::hash<const void*>()(k.object()) << 1);
    }
};

namespace hashmap_detail {
template <typename V>
struct Nullable : std::is_pointer<V> {};
template <typename T>
struct Nullable<std::shared_ptr<T>> : std::true_type {};
template <typename F>
struct Nullable<std::function<F>> : std::true_type {};

// Only pointer-like values can be null; texts, numbers and truth values never are.
template <typename V>
bool isNullValue(const V& v) {
    if constexpr (Nullable<V>::value) {
        return v == nullptr;
    } else {
        return false;
    }
}
template <typename V>
std::string valueText(const V& v) {
    if constexpr (std::is_same_v<V, std::string>) {
        return v;
    } else if constexpr (std::is_same_v<V, bool>) {
        return v ? "true" : "false";
    } else if constexpr (std::is_integral_v<V>) {
        return std::to_string(v);
    } else if constexpr (std::is_arithmetic_v<V>) {
        return HashKey::numberText(static_cast<double>(v));
    } else if constexpr (requires { v->toString(); }) {
        return v ? v->toString() : "null";
    } else if constexpr (requires { v.get(); }) {
        return v ? std::to_string(reinterpret_cast<std::uintptr_t>(v.get())) : "null";
    } else {
        return "[object]";
    }
}
}  // namespace hashmap_detail

// The general key-to-value map: a hash table with its own entry count. A null key is refused and a
// null value removes its key. Entries are visited in insertion order, so node updates and every list
// built from keys() or values() repeat from run to run. changes() counts every put and removal, so a
// walk can tell cheaply that nothing moved under it.
template <typename V>
class HashMap {
public:
    using Entry = std::pair<HashKey, V>;

    // Returns the former value, or a default (null) value.
    V put(const HashKey& key, V value) {
        if (key.isNull()) throw std::invalid_argument("cannot put a value with undefined or null key!");
        if (hashmap_detail::isNullValue(value)) return remove(key);
        ++changes_;
        auto it = index_.find(key);
        if (it == index_.end()) {
            entries_.emplace_back(key, std::move(value));
            index_.emplace(key, std::prev(entries_.end()));
            return V{};
        }
        V former = std::move(it->second->second);
        it->second->second = std::move(value);
        return former;
    }

    V get(const HashKey& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? V{} : it->second->second;
    }
    V getValue(const HashKey& key) const { return get(key); }
    // A pointer to the stored value, or null: for callers that must tell a stored default from absence.
    const V* find(const HashKey& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &it->second->second;
    }
    V* find(const HashKey& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &it->second->second;
    }

    bool containsKey(const HashKey& key) const { return index_.count(key) != 0; }

    bool containsValue(const V& value) const {
        for (const auto& e : entries_)
            if (e.second == value) return true;
        return false;
    }

    V remove(const HashKey& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return V{};
        ++changes_;
        V former = std::move(it->second->second);
        entries_.erase(it->second);
        index_.erase(it);
        return former;
    }

    int size() const { return static_cast<int>(entries_.size()); }
    bool isEmpty() const { return entries_.empty(); }
    void clear() {
        if (!entries_.empty()) ++changes_;
        entries_.clear();
        index_.clear();
    }
    std::uint64_t changes() const { return changes_; }

    // Snapshots: the map may change while a caller walks them.
    std::vector<HashKey> keys() const {
        std::vector<HashKey> out;
        out.reserve(entries_.size());
        for (const auto& e : entries_) out.push_back(e.first);
        return out;
    }
    std::vector<V> values() const {
        std::vector<V> out;
        out.reserve(entries_.size());
        for (const auto& e : entries_) out.push_back(e.second);
        return out;
    }

    // The live table: the function may put and remove entries; an entry removed before its turn is
    // not visited, one added during the walk is not visited either.
    void eachKey(const std::function<void(const HashKey&)>& fn) const {
        for (const auto& k : keys())
            if (containsKey(k)) fn(k);
    }
    void eachValue(const std::function<void(const V&)>& fn) const {
        for (const auto& k : keys())
            if (const V* v = find(k)) {
                const V value = *v;  // the function may remove the entry it is given
                fn(value);
            }
    }

    HashMap clone() const {
        HashMap copy;
        for (const auto& e : entries_) copy.put(e.first, e.second);
        return copy;
    }

    // A clone of `other` into which every entry of this map is put: this map wins on shared keys.
    HashMap concat(const HashMap& other) const {
        HashMap out = other.clone();
        for (const auto& e : entries_) out.put(e.first, e.second);
        return out;
    }

    // The live entries, for reading.
    const std::list<Entry>& index() const { return entries_; }

    std::string toString() const {
        std::string s = "HashMap Content:\n";
        for (const auto& e : entries_) {
            s += e.first.toString();
            s += " -> ";
            s += hashmap_detail::valueText(e.second);
            s += "\n";
        }
        return s;
    }

    HashMap() = default;
    HashMap(const HashMap& o) { *this = o; }
    HashMap& operator=(const HashMap& o) {
        if (this != &o) {
            clear();
            for (const auto& e : o.entries_) put(e.first, e.second);
        }
        return *this;
    }
    HashMap(HashMap&& o) noexcept
        : entries_(std::move(o.entries_)), index_(std::move(o.index_)), changes_(o.changes_ + 1) {
        ++o.changes_;
    }
    HashMap& operator=(HashMap&& o) noexcept {
        if (this != &o) {
            entries_ = std::move(o.entries_);
            index_ = std::move(o.index_);
            changes_ = std::max(changes_, o.changes_) + 1;
            ++o.changes_;
        }
        return *this;
    }

private:
    std::list<Entry> entries_;
    std::unordered_map<HashKey, typename std::list<Entry>::iterator, HashKeyHash> index_;
    std::uint64_t changes_ = 0;
};
