#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Json.h"

class MyStoveModel;

// One friend, or one friend application another player sent: the same record for both. The relation
// id names the relation (or the application) on the server; user_id is the other player's account id,
// whose display id is user_id + R::ID_STR.
class FriendModel {
public:
    int id = 0;  // the relation id; rows and their tap targets are named by it
    // Hero code of the player's portrait; drawn only where it names a hero prototype.
    std::string image;
    // The player's own note on this friend, shown in place of the name where set.
    std::string remark;
    // When the relation was made, as the server wrote it; nothing reads it.
    std::optional<std::string> created_time;
    int level = 0;
    std::string name;
    int user_id = 0;
    std::string race;  // "god", "human" or "monster"
    // The friend's stoves: absent until the friends' stoves window first shows this friend.
    std::optional<std::vector<std::shared_ptr<MyStoveModel>>> stoveArr;

    // A row of friend_list or friend_apply, field by field: a text field takes the value as text (an
    // absent key "undefined", null "null"), a number field the value as a 32-bit integer (absent or not
    // a number: 0). Other keys are ignored; a row that is no object reads as all absent.
    static std::shared_ptr<FriendModel> fromRow(const engine::Json& row);

    // The name a friend list shows: the remark where one is set, else the player's name.
    std::string shownName() const;
};
