/*
 * Builds a friend record from a server row and picks the name to show for it.
 */
#include "dataclass/FriendModel.h"

std::shared_ptr<FriendModel> FriendModel::fromRow(const engine::Json& row) {
    auto f = std::make_shared<FriendModel>();
    f->id = engine::jint32(row, "r_id");
    f->image = engine::jtext(row, "r_image");
    f->remark = engine::jtext(row, "r_remark");
    f->created_time = engine::jtext(row, "r_created");
    f->level = engine::jint32(row, "r_level");
    f->name = engine::jtext(row, "r_name");
    f->user_id = engine::jint32(row, "r_user_id");
    f->race = engine::jtext(row, "r_race");
    return f;
}

std::string FriendModel::shownName() const {
    // fromRow stores an absent remark as the text "undefined", so that word counts as no remark.
    return remark.empty() || remark == "undefined" ? name : remark;
}
