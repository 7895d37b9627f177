#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Hero;

// The text in which a PvP team travels to and from the server: a JSON array with one object per
// piece in the order of the pieces given, keys in the order id, code, x, y and no spaces, e.g.
//   [{"id":12,"code":"WhiteHorse","x":0,"y":0},{"id":15,"code":"SonGoku","x":3,"y":2}]
// The id is the hero's own id as a bare number; x is the column; y is the formation row less 3, so
// a piece on rows 3 to 6 travels as 0 to 3. An empty text means no team is saved.
class PvpTeamText {
public:
    PvpTeamText() = delete;

    // One entry as read: the id when it is a whole number (also one sent as text), x and y as sent.
    struct Entry {
        std::optional<int> id;
        std::string code;
        int x = 0;
        int y = 0;
    };

    // The text of the pieces; null pieces are passed over.
    static std::string write(const std::vector<std::shared_ptr<Hero>>& pieces);
    // The entries in text order, one per element (an element that is no object reads as an entry
    // without an id, keeping the later entries' places); nothing when the text is not a JSON array.
    static std::optional<std::vector<Entry>> read(std::string_view text);
};
