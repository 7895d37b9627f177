#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Clock.h"
#include "engine/Json.h"
#include "engine/TextLayout.h"
#include "utils/TimerManager.h"

namespace engine {
class DisplayObject;
class Sprite;
class TextInput;
}  // namespace engine

// Static helpers for texts, times, pages of lists and a few display chores. Two of them carry the
// request road: margeObjects (parameter objects) and parseObj2URLString (the request body).
// A "date" is a time in milliseconds since 1970-01-01 UTC; calendar fields are in local time.
class CommUtil {
public:
    CommUtil() = delete;

    // ---- Request parameters
    // A new object with every member of the arguments, in argument order: a later member replaces
    // an earlier one of the same name. An argument that is no object (null included) adds nothing.
    template <class... J>
    static engine::Json margeObjects(const J&... objects) {
        engine::Json out = engine::Json::object();
        (mergeInto(out, objects), ...);
        return out;
    }
    static void mergeInto(engine::Json& out, const engine::Json& object);
    // The body of a request: every member as "name=value", names in byte order, joined by "&".
    // Values are written as their text (valueText) and never percent-encoded.
    static std::string parseObj2URLString(const engine::Json& object);
    // The text a parameter value travels as: "null" for a missing value, numbers in plain decimal
    // digits, truth values as "true"/"false", a text as it is.
    static std::string valueText(const engine::Json& value);

    // ---- Texts
    // True for none, "" and "undefined".
    static bool isNullOrEmpty(std::string_view text) { return text.empty() || text == "undefined"; }
    static bool isNullOrEmpty(const char* text) { return !text || isNullOrEmpty(std::string_view(text)); }
    static std::string fillNullOrEmpty(std::string_view text) { return isNullOrEmpty(text) ? "" : std::string(text); }
    static std::string fillNullOrEmpty(const char* text) { return isNullOrEmpty(text) ? "" : std::string(text); }
    static std::string newLine() { return "\n"; }
    static std::string br() { return "<br>"; }
    static std::string getSpaceString(int count);
    static std::string setBlodText(std::string_view text);
    // The language text of the key (the key itself when the table lacks it); "" for none or "".
    static std::string _T(std::string_view key);
    static std::string _T(const char* key) { return key ? _T(std::string_view(key)) : std::string(); }
    static int strlen(std::string_view text);
    static std::string trim(std::string_view text, std::string_view part);
    static std::string ltrim(std::string_view text, std::string_view part);
    static std::string rtrim(std::string_view text, std::string_view part);
    static std::string trimSpace(std::string_view text);
    static std::string trimLeft(std::string_view text);
    static std::string trimRight(std::string_view text);
    // The plain text a text field shows for the markup: tags removed, entities replaced.
    static std::string NohtmlText(std::string_view html);
    static std::string addSpaceToString(std::string_view text, int length, int width);
    static std::string add_ToString(std::string_view text, int length, int width);
    // A table of texts as one markup text with aligned columns.
    static std::string ArrangeString(const std::vector<std::vector<std::string>>& rows, int gap = 5,
                                     int blankLines = 0, bool underline = false, int underlineRow = 1);
    // The size of the markup text laid out on one line in the format.
    static int getTextWidth(std::string_view html, const engine::TextFormat& format);
    struct PixelSize {
        int width = 0;
        int height = 0;
    };
    static PixelSize getTextPixelSize(std::string_view html, const engine::TextFormat& format);
    // Premium-currency counts from 100000 on in units of ten thousand: 123456 gives "12.3万".
    static std::string formatNumberUnit(double number);
    // formatNumberUnit as coloured markup (yellow 0xFFFF32 by default).
    static std::string changeMoneyUnit(double number, int size = 11, std::uint32_t colour = 16777010);
    static std::string getRandomChars(int count);

    // ---- Times and dates
    static std::int64_t timeInt(std::int64_t fromMs, std::int64_t toMs);
    static std::string timeString(std::int64_t fromMs, std::int64_t toMs);
    // "hh:mm:ss" (hours in full above 99), or the pattern with its first "hh", "mm", "ss" filled.
    static std::string formatTime(std::int64_t seconds, std::string_view pattern = {});
    static std::string dateToString(std::int64_t dateMs, std::string_view pattern = "yyyy-mm-dd hh:nn:ss");
    // "Y-M-D h:m:s" on the current date and time, or a date text naming GMT. Null when unreadable.
    static std::optional<std::int64_t> dateParse(std::string_view text);
    // Epoch seconds of a local date and time (month 1 to 12; fields out of range roll over); null
    // when the system cannot represent it.
    static std::optional<std::int64_t> localSeconds(int year, int month, int day, int hour, int minute, int second);
    // Whole seconds since 1970 as a 32-bit number.
    static std::int32_t getTimestamp();
    // The clock of dateParse and getTimestamp (the real clock unless a test gives one).
    static void setClock(std::shared_ptr<engine::Clock> clock);
    static const engine::Clock& clock();

    // ---- Numbers, lists, geometry
    // A whole number from min to max, both included.
    static int random(int min, int max);
    template <class T>
    static std::vector<T> getPageData(const std::vector<T>* list, int pageSize, int page) {
        if (!list || list->empty() || pageSize <= 0 || page < 1) return {};
        const std::size_t size = static_cast<std::size_t>(pageSize);
        const std::size_t pages = (list->size() + size - 1) / size;
        if (static_cast<std::size_t>(page) > pages) return {};
        const std::size_t from = (static_cast<std::size_t>(page) - 1) * size;
        const std::size_t to = std::min(list->size(), from + size);
        return std::vector<T>(list->begin() + static_cast<std::ptrdiff_t>(from),
                              list->begin() + static_cast<std::ptrdiff_t>(to));
    }
    template <class T>
    static std::vector<T> getPageData(const std::vector<T>& list, int pageSize, int page) {
        return getPageData(&list, pageSize, page);
    }
    // False for parallel lines; otherwise true and the crossing point in outX, outY.
    static bool getLineIntersection(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                                    double y4, double& outX, double& outY);
    static bool keyBoardIsNumeral(int keyCode) { return (keyCode >= 48 && keyCode <= 57) || (keyCode >= 96 && keyCode <= 105); }
    // A deep copy of a value record.
    template <class T>
    static T clone(const T& object) {
        return T(object);
    }

    // ---- Display helpers
    static void clearChildren(engine::Sprite& container);
    // The handler runs when a touch that began on the object ends on it.
    static void SetBtnClickHandler(const std::shared_ptr<engine::DisplayObject>& object, std::function<void()> handler);
    // A click on the button hides the panel, then runs `after`.
    static void SetCloseHandler(const std::shared_ptr<engine::DisplayObject>& button,
                                const std::weak_ptr<engine::DisplayObject>& panel, std::function<void()> after = {});
    // The player can type only the digits 0 to 9 into the field.
    static void setTextNumberOnly(const std::shared_ptr<engine::TextInput>& field);
    // On: the callback joins the one-second beat with its period; off: it leaves it.
    static void SetEnableTimer(const TimerManager::Callback& callback, int period = 0, bool on = false);
};
