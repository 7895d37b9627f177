/*
 * Turns a team into its JSON text and back. The array is joined by hand in write(), one serialised
 * object per piece, while read() parses the whole text and keeps one entry per element. The row
 * offset is taken off in write() but not added back in read(), so callers of read() get rows as
 * sent.
 */
#include "utils/PvpTeamText.h"

#include <cmath>
#include <limits>

#include "engine/Json.h"
#include "manager/R.h"
#include "ui/character/heroes/Hero.h"

std::string PvpTeamText::write(const std::vector<std::shared_ptr<Hero>>& pieces) {
    std::string text = "[";
    bool first = true;
    for (const auto& piece : pieces) {
        if (!piece) continue;
        engine::Json entry = engine::Json::object();
        entry["id"] = piece->id;
        entry["code"] = piece->code;
        entry["x"] = piece->locX();
        entry["y"] = piece->locY() - R::SOCIETY_TEAM_DEFAULT_Y;
        if (!first) text += ",";
        text += engine::toJsonText(entry);
        first = false;
    }
    return text + "]";
}

namespace {

std::optional<int> wholeNumber(const engine::Json& value) {
    const double n = engine::asNum(value, std::numeric_limits<double>::quiet_NaN());
    // The NaN fallback fails isfinite, and the range test must precede the cast, which is
    // undefined for a double outside int. 12.0 gives 12, 12.5 gives nothing; the lowest int is
    // refused too, as its magnitude exceeds the maximum.
    if (!std::isfinite(n) || n != std::trunc(n) || std::fabs(n) > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(n);
}

}  // namespace

std::optional<std::vector<PvpTeamText::Entry>> PvpTeamText::read(std::string_view text) {
    const auto parsed = engine::parseJson(text);
    if (!parsed || !parsed->is_array()) return std::nullopt;
    std::vector<Entry> entries;
    for (const engine::Json& element : *parsed) {
        Entry entry;
        if (element.is_object()) {
            entry.id = wholeNumber(engine::jget(element, "id"));
            entry.code = engine::jstr(element, "code");
            entry.x = engine::jint32(element, "x");
            entry.y = engine::jint32(element, "y");
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}
