/*
 * Gathers the stateless helpers that other code shares: request text, string padding and tables,
 * dates, numbers, geometry and touch wiring. The one piece of state held here is the replaceable
 * clock, which dateParse and getTimestamp read through clock(). Dates travel as epoch milliseconds
 * and are split or joined in the process's local time zone, except for texts naming GMT, which
 * carry their own offset. The display helpers attach listeners that avoid owning the object they
 * sit on.
 */
#include "utils/CommUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>

#include "engine/DisplayObject.h"
#include "engine/Sprite.h"
#include "engine/TextInput.h"
#include "engine/TextMarkup.h"
#include "engine/TouchEvent.h"
#include "utils/LangManager.h"
#include "utils/Rnd.h"
#include "utils/StringUtil.h"
#include "utils/UIUtil.h"

namespace {

// A function-local static is built on first use, so the clock is ready even for callers that run
// during static initialisation.
std::shared_ptr<engine::Clock>& clockHolder() {
    static std::shared_ptr<engine::Clock> c = std::make_shared<engine::RealClock>();
    return c;
}

// Pads but never cuts: 7 gives "07" and 123 stays "123".
std::string twoDigits(long long n) {
    std::string s = std::to_string(n);
    return s.size() < 2 ? "0" + s : s;
}

std::string repeat(std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// Negative times are rounded down, not towards zero: -1 ms gives second -1, where a plain division
// would give 0 and land in the wrong second.
std::tm localParts(std::int64_t dateMs) {
    const std::int64_t secs = dateMs >= 0 ? dateMs / 1000 : -((-dateMs + 999) / 1000);
    const std::time_t t = static_cast<std::time_t>(secs);
    std::tm parts{};
    localtime_r(&t, &parts);
    return parts;
}

// Whole-second times of the hms formats: "hh:mm:ss", hours in full above 99.
std::string hms(std::int64_t seconds, std::string_view pattern) {
    // For 3725 seconds the parts are 3725 / 3600 = 1, 125 / 60 = 2 and 3725 % 60 = 5, so the
    // default text is "01:02:05".
    std::string h = twoDigits(seconds / 3600), m = twoDigits(seconds % 3600 / 60), s = twoDigits(seconds % 60);
    if (pattern.empty()) return h + ":" + m + ":" + s;
    // Each placeholder is replaced at its first occurrence only; one that the pattern lacks is
    // simply left out of the result.
    std::string out(pattern);
    out = StringUtil::replaceFirst(std::move(out), "hh", h);
    out = StringUtil::replaceFirst(std::move(out), "mm", m);
    return StringUtil::replaceFirst(std::move(out), "ss", s);
}

// Compares the first three letters without regard to case and returns a zero-based month: "March"
// gives 2, an unknown name -1.
int monthOf(std::string_view name) {
    static const char* const names[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                        "jul", "aug", "sep", "oct", "nov", "dec"};
    std::string n;
    for (char c : name.substr(0, 3)) n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (int i = 0; i < 12; ++i)
        if (n == names[i]) return i;
    return -1;
}

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
    // January and February count as months of the year before, which puts the leap day at the end
    // of the counted year. For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe 135080;
    // 584388 + 135080 - 719468 gives 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The two date texts that name GMT: "Wed, 05 Mar 2014 07:08:09 GMT" and
// "Wed Mar 5 07:08:09 GMT+0800 2014".
std::optional<std::int64_t> parseGmtDate(std::string_view text) {
    // Commas become blanks so that both layouts can be read as fields separated by whitespace.
    std::string t(text);
    for (auto& c : t)
        if (c == ',') c = ' ';
    char dayName[8] = {}, a[8] = {}, zone[16] = {};
    int day = 0, year = 0, hh = 0, mm = 0, ss = 0;
    char monthName[8] = {};
    int offset = 0;
    // Seven fields are enough here because the zone may be absent. The other layout has a month
    // name where this one expects the day number, so the scan stops early and the next branch
    // tries it with all eight fields required.
    if (std::sscanf(t.c_str(), "%7s %d %7s %d %d:%d:%d %15s", dayName, &day, monthName, &year, &hh, &mm, &ss, zone) >= 7 &&
        monthOf(monthName) >= 0) {
    } else if (std::sscanf(t.c_str(), "%7s %7s %d %d:%d:%d %15s %d", dayName, a, &day, &hh, &mm, &ss, zone, &year) == 8 &&
               monthOf(a) >= 0) {
        std::snprintf(monthName, sizeof monthName, "%s", a);
    } else {
        return std::nullopt;
    }
    std::string z(zone);
    for (auto& c : z) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (z.starts_with("GMT") || z.starts_with("UTC")) {
        const std::string off = z.substr(3);
        // Only a sign with exactly four digits counts as an offset; otherwise it stays 0. "+0530"
        // gives 530 / 100 * 60 + 30 = 330 minutes.
        if (off.size() == 5 && (off[0] == '+' || off[0] == '-')) {
            const int v = std::atoi(off.c_str() + 1);
            offset = (v / 100 * 60 + v % 100) * (off[0] == '-' ? -1 : 1);
        }
    }
    // The offset is subtracted to get back to GMT: 07:08:09 at GMT+0800 is 23:08:09 of the day
    // before. monthOf counts from 0 and daysFromCivil from 1, hence the added 1.
    const std::int64_t days = daysFromCivil(year, monthOf(monthName) + 1, day);
    return ((days * 86400 + hh * 3600 + mm * 60 + ss) - offset * 60) * 1000;
}

}  // namespace

// ---- Request parameters

void CommUtil::mergeInto(engine::Json& out, const engine::Json& object) {
    // Keys already in out are overwritten by those of object; a value that is no object changes
    // nothing.
    if (!object.is_object()) return;
    for (auto it = object.begin(); it != object.end(); ++it) out[it.key()] = it.value();
}

std::string CommUtil::valueText(const engine::Json& value) {
    if (value.is_null()) return "null";
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    // Unsigned values have their own branch because those above the signed 64-bit maximum would
    // not survive the signed conversion.
    if (value.is_number_integer()) return value.is_number_unsigned() ? std::to_string(value.get<std::uint64_t>())
                                                                    : std::to_string(value.get<std::int64_t>());
    if (value.is_number()) return engine::numberText(value.get<double>());
    return engine::toJsonText(value);
}

// Sorting makes the text independent of the order in which parameters were added: b = 2 and a =
// "x" give "a=x&b=2".
std::string CommUtil::parseObj2URLString(const engine::Json& object) {
    if (!object.is_object()) return {};
    std::map<std::string, std::string> sorted;  // std::string orders by byte value
    for (auto it = object.begin(); it != object.end(); ++it) sorted[it.key()] = valueText(it.value());
    std::string body;
    for (const auto& [name, value] : sorted) {
        if (!body.empty()) body += '&';
        body += name;
        body += '=';
        body += value;
    }
    return body;
}

// ---- Texts

std::string CommUtil::getSpaceString(int count) { return count > 0 ? std::string(static_cast<size_t>(count), ' ') : ""; }

std::string CommUtil::setBlodText(std::string_view text) { return "<b>" + std::string(text) + "</b>"; }

std::string CommUtil::_T(std::string_view key) { return key.empty() ? std::string() : LangManager::lang(key); }

int CommUtil::strlen(std::string_view text) { return StringUtil::strlen(text); }

std::string CommUtil::ltrim(std::string_view text, std::string_view part) {
    // An empty part matches at every position and removes nothing, so without this exit the loop
    // would never end. rtrim needs the same guard.
    if (part.empty()) return std::string(text);
    while (text.starts_with(part)) text.remove_prefix(part.size());
    return std::string(text);
}

std::string CommUtil::rtrim(std::string_view text, std::string_view part) {
    if (part.empty()) return std::string(text);
    while (text.ends_with(part)) text.remove_suffix(part.size());
    return std::string(text);
}

// Removes whole copies of part, not single characters from a set: trimming "ab" from "ababxab"
// leaves "x".
std::string CommUtil::trim(std::string_view text, std::string_view part) { return rtrim(ltrim(text, part), part); }

std::string CommUtil::trimSpace(std::string_view text) { return trimLeft(trimRight(text)); }
std::string CommUtil::trimLeft(std::string_view text) { return StringUtil::trimLeft(text); }
std::string CommUtil::trimRight(std::string_view text) { return StringUtil::trimRight(text); }

std::string CommUtil::NohtmlText(std::string_view html) { return engine::stripTextMarkup(html); }

// The caller supplies the measured length; it is not taken from text, which may hold markup.
// Length 7 and width 10 add three "&nbsp;", each standing for one column.
std::string CommUtil::addSpaceToString(std::string_view text, int length, int width) {
    return std::string(text) + (length < width ? repeat("&nbsp;", width - length) : "");
}

std::string CommUtil::add_ToString(std::string_view text, int length, int width) {
    return std::string(text) + (length < width ? repeat("_", width - length) : "");
}

// Lays rows out as a text table in two passes: the first measures the cells and finds the column
// widths, the second pads to them. The first row fixes the number of columns, so extra cells of
// later rows are dropped, while shorter rows just end early.
std::string CommUtil::ArrangeString(const std::vector<std::vector<std::string>>& rows, int gap, int blankLines,
                                    bool underline, int underlineRow) {
    if (rows.empty()) return {};
    const size_t columns = rows.front().size();
    std::vector<int> widths(columns, 0);
    std::vector<std::vector<int>> measures(rows.size());
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < columns && c < rows[r].size(); ++c) {
            // Markup is stripped before measuring, since tags take no room on screen; the cell is
            // still output with them.
            const int m = strlen(NohtmlText(rows[r][c]));
            measures[r].push_back(m);
            widths[c] = std::max(widths[c], m);
        }
    }
    // Starting at minus one gap cancels the gap added after the last column: widths 4 and 6 with
    // gap 2 give -2 + 6 + 8 = 12.
    int total = -gap;
    for (int w : widths) total += w + gap;
    std::string out;
    for (size_t r = 0; r < rows.size(); ++r) {
        if (r > 0) out += br() + repeat(br(), blankLines);
        const size_t cells = measures[r].size();
        for (size_t c = 0; c < cells; ++c) {
            out += rows[r][c];
            if (c + 1 < cells) out += repeat("&nbsp;", widths[c] + gap - measures[r][c]);
        }
        // underlineRow counts from 1, so 0 or a number beyond the last row draws no line.
        if (underline && static_cast<int>(r) + 1 == underlineRow) out += br() + repeat("_", total);
    }
    return out;
}

CommUtil::PixelSize CommUtil::getTextPixelSize(std::string_view html, const engine::TextFormat& format) {
    // The work is done on a copy with scaling off, so the measured size is that of the format's
    // own font size, and the caller's format stays unchanged.
    engine::TextFormat f = format;
    f.autoScale = false;
    f.hAlign = engine::HAlign::Left;
    f.vAlign = engine::VAlign::Top;
    // Auto-sized: a box too large for the text to wrap.
    const engine::TextLayout layout = engine::TextLayout::make(html, f, 100000, 100000);
    return {static_cast<int>(layout.textWidth()), static_cast<int>(layout.textHeight())};
}

int CommUtil::getTextWidth(std::string_view html, const engine::TextFormat& format) {
    return getTextPixelSize(html, format).width;
}

// Below 100000 the number is written in full. Above, one decimal is cut off, not rounded: 109999
// gives 10 and 109 % 10 = 9, hence "10.9" plus the unit, while 100000 gives "10" plus the unit
// with no decimal.
std::string CommUtil::formatNumberUnit(double number) {
    if (number < 100000) return engine::numberText(number);
    const double quotient = number / 10000;
    std::string out = engine::numberText(std::floor(quotient));
    const long long firstDecimal = static_cast<long long>(std::floor(number / 1000)) % 10;
    if (firstDecimal != 0) out += "." + std::to_string(firstDecimal);
    return out + _T("万");
}

std::string CommUtil::changeMoneyUnit(double number, int size, std::uint32_t colour) {
    return UIUtil::setTextColor(formatNumberUnit(number), colour, size);
}

std::string CommUtil::getRandomChars(int count) {
    static constexpr std::string_view chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz1234567890";
    std::string out;
    for (int i = 0; i < count; ++i) out += chars[static_cast<size_t>(Rnd::integer(0, static_cast<double>(chars.size())))];
    return out;
}

// ---- Times and dates

std::int64_t CommUtil::timeInt(std::int64_t fromMs, std::int64_t toMs) { return (toMs - fromMs) / 1000; }

// An end before the start is clamped to zero and shows "00:00:00".
std::string CommUtil::timeString(std::int64_t fromMs, std::int64_t toMs) {
    return hms(std::max<std::int64_t>(0, timeInt(fromMs, toMs)), {});
}

std::string CommUtil::formatTime(std::int64_t seconds, std::string_view pattern) {
    return hms(std::max<std::int64_t>(0, seconds), pattern);
}

// Here "mm" is the month and "nn" the minute, unlike formatTime, where "mm" is the minute;
// patterns can't be swapped between the two.
std::string CommUtil::dateToString(std::int64_t dateMs, std::string_view pattern) {
    const std::tm p = localParts(dateMs);
    std::string out(pattern);
    out = StringUtil::replaceFirst(std::move(out), "yyyy", std::to_string(p.tm_year + 1900));
    out = StringUtil::replaceFirst(std::move(out), "mm", twoDigits(p.tm_mon + 1));
    out = StringUtil::replaceFirst(std::move(out), "dd", twoDigits(p.tm_mday));
    out = StringUtil::replaceFirst(std::move(out), "hh", twoDigits(p.tm_hour));
    out = StringUtil::replaceFirst(std::move(out), "nn", twoDigits(p.tm_min));
    return StringUtil::replaceFirst(std::move(out), "ss", twoDigits(p.tm_sec));
}

std::optional<std::int64_t> CommUtil::localSeconds(int year, int month, int day, int hour, int minute,
                                                   int second) {
    std::tm p{};
    p.tm_year = year - 1900;
    p.tm_mon = month - 1;
    p.tm_mday = day;
    p.tm_hour = hour;
    p.tm_min = minute;
    p.tm_sec = second;
    // A negative flag lets mktime work out itself whether daylight saving applies on that date; a
    // fixed 0 could shift summer times by an hour.
    p.tm_isdst = -1;
    const std::time_t secs = std::mktime(&p);
    if (secs == static_cast<std::time_t>(-1)) return std::nullopt;
    return static_cast<std::int64_t>(secs);
}

std::optional<std::int64_t> CommUtil::dateParse(std::string_view text) {
    std::string lower(text);
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The search starts at index 1, so a text that begins with "gmt" is not taken as a GMT date
    // unless the word occurs again later.
    const auto gmt = lower.find("gmt", 1);
    if (gmt != std::string::npos && gmt >= 1) return parseGmtDate(text);
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    const std::string t(text);
    // All six numbers are required, so a date without a time yields no result.
    if (std::sscanf(t.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) != 6) return std::nullopt;
    const auto secs = localSeconds(y, mo, d, h, mi, s);
    if (!secs) return std::nullopt;
    // The milliseconds of the current time stay.
    const std::int64_t now = clock().epochMs();
    // The double remainder keeps the added part within 0 to 999 even for a clock before 1970: -250
    // becomes 750.
    return *secs * 1000 + ((now % 1000) + 1000) % 1000;
}

std::int32_t CommUtil::getTimestamp() { return static_cast<std::int32_t>(clock().epochMs() / 1000); }

// Passing null restores the real clock, so clock() always has an object to dereference.
void CommUtil::setClock(std::shared_ptr<engine::Clock> c) {
    clockHolder() = c ? std::move(c) : std::make_shared<engine::RealClock>();
}

const engine::Clock& CommUtil::clock() { return *clockHolder(); }

// ---- Numbers, lists, geometry

int CommUtil::random(int min, int max) {
    // Both ends are included as long as Rnd::random stays below 1: for 1 to 6, a draw of 0.99
    // gives 6.94 and so 6. Converting max to double first keeps the difference from overflowing
    // int.
    return static_cast<int>(std::floor(Rnd::random() * (static_cast<double>(max) - min + 1) + min));
}

// Treats both pairs as endless lines, so the point may lie outside the given segments. Parallel or
// coinciding lines make d 0 and leave the outputs untouched. The diagonals (0,0)-(2,2) and
// (0,2)-(2,0) give d = 8, t = 0.5 and the point (1,1).
bool CommUtil::getLineIntersection(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                                   double y4, double& outX, double& outY) {
    const double d = (y2 - y1) * (x4 - x3) - (y4 - y3) * (x2 - x1);
    if (d == 0) return false;
    // Point on the first line: P1 + t (P2 - P1).
    const double t = ((y3 - y1) * (x4 - x3) - (x3 - x1) * (y4 - y3)) / d;
    outX = x1 + t * (x2 - x1);
    outY = y1 + t * (y2 - y1);
    return true;
}

// ---- Display helpers

void CommUtil::clearChildren(engine::Sprite& container) {
    while (container.numChildren() > 0) container.removeChildAt(0);
}

void CommUtil::SetBtnClickHandler(const std::shared_ptr<engine::DisplayObject>& object, std::function<void()> handler) {
    if (!object || !handler) return;
    // A shared pointer captured here would make the object own itself through its listener and
    // never be freed.
    engine::DisplayObject* self = object.get();  // the listener lives inside the object
    object->addEventListener(engine::events::Touch, [self, handler = std::move(handler)](engine::Event& e) {
        const auto* touch = static_cast<engine::TouchEvent&>(e).getTouch(self, engine::TouchPhase::Ended);
        if (!touch) return;
        // Bounds and touch point are both taken in the object's own coordinates, so its position
        // and scale on the stage don't matter.
        if (!self->getBounds(self).contains(touch->getLocation(self))) return;  // released elsewhere
        handler();
    });
}

void CommUtil::SetCloseHandler(const std::shared_ptr<engine::DisplayObject>& button,
                               const std::weak_ptr<engine::DisplayObject>& panel, std::function<void()> after) {
    // The weak pointer keeps the button from prolonging the panel's life. The panel is hidden, not
    // removed, and after runs even when the panel is already gone.
    SetBtnClickHandler(button, [panel, after = std::move(after)] {
        if (auto p = panel.lock()) p->setVisible(false);
        if (after) after();
    });
}

void CommUtil::setTextNumberOnly(const std::shared_ptr<engine::TextInput>& field) {
    if (!field) return;
    std::weak_ptr<engine::TextInput> weak = field;
    field->onChange.connect([weak] {
        auto f = weak.lock();
        if (!f) return;
        std::string digits;
        for (char c : f->text())
            if (c >= '0' && c <= '9') digits += c;
        // Text is written back only when something was dropped, as in "12a3" to "123"; should
        // setText signal a change again, the second pass finds digits only and stops.
        if (digits != f->text()) f->setText(digits);
    });
}

// Switching off finds the timer by its callback, so the caller must pass the one it attached;
// period plays no part then.
void CommUtil::SetEnableTimer(const TimerManager::Callback& callback, int period, bool on) {
    if (on) {
        TimerManager::attachTimer(callback, period);
    } else {
        TimerManager::detachTimer(callback);
    }
}
