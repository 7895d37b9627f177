/*
 * Keeps the mailbox list in step with the server's answers and credits what a mail carries.
 * getMail fetches the list once and updateEmail adds newer mail; both pass their rows to
 * addEmails, which numbers, completes and sorts them. These two requests remember the generation
 * at sending time, and their answers are dropped once resetting has raised it. Taking a mail goes
 * through applyTaken, which reads the heroes from the answer and the other kinds from the stored
 * mail, then adds them to the player's data. Sums are clamped to the int range.
 */
#include "data/EmailData.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <utility>
#include <vector>

#include "connection/DataBridge.h"
#include "connection/URLRequestOperation.h"
#include "data/HeroData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "data/UserInfo.h"
#include "dataclass/MailModel.h"
#include "dataclass/UserWarehouseModel.h"
#include "engine/SafeCall.h"
#include "ui/Misc.h"
#include "ui/character/heroes/Hero.h"
#include "ui/equip/EquipBase.h"
#include "ui/equip/EquipFactory.h"
#include "ui/screens/homescreen/Home.h"
#include "ui/screens/homescreen/friends/MailBoxScroll.h"
#include "utils/StringUtil.h"

namespace {

using engine::Json;

EmailData::Callback& stored() {
    static EmailData::Callback call;
    return call;
}

// Counts the resets: an answer to a request of an earlier sign-in changes nothing.
int& generation() {
    static int g = 0;
    return g;
}

// The slot is emptied before the call, so a callback that itself calls getMail can store a new one
// without having it wiped afterwards. The explicit null is needed because a moved-from
// std::function has no specified content.
void runStored() {
    auto call = std::move(stored());
    stored() = nullptr;
    if (call) engine::safeCall("mail list", call);
}

// A value that says nothing at all: absent, null, false, zero or empty text.
bool saysNothing(const Json& item) {
    if (item.is_null() || item.is_discarded()) return true;
    if (item.is_boolean()) return !item.get<bool>();
    if (item.is_number()) return item.get<double>() == 0;
    if (item.is_string()) return item.get<std::string>().empty();
    // Objects and arrays, even empty ones, count as saying something; for getMail an object in
    // "item" therefore means an empty mailbox.
    return false;
}

// Empty parts are kept so that field positions do not shift: "a::b" split at ":" gives "a", "" and
// "b". Empty text gives one empty part, so the result has at least one element.
std::vector<std::string> split(std::string_view text, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(sep, start);
        parts.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return parts;
}

// The whole number a field begins with; 0 for a text that is no number.
int number(std::string_view text) {
    // std::from_chars leaves `value` untouched when it fails, which is where the 0 comes from.
    // "12abc" gives 12 and "-3" gives -3; the "+" is skipped above the call because from_chars
    // does not take it. Results beyond int are clamped.
    long long value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') ++first;
    std::from_chars(first, last, value);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// The sum is formed in long long before clamping, so adding 1 to INT_MAX stays at INT_MAX instead
// of overflowing.
int add(int a, long long b) { return static_cast<int>(std::clamp<long long>(a + b, INT_MIN, INT_MAX)); }

// "code:count" items joined by ";"; an item without its count is skipped.
std::vector<std::pair<std::string, int>> countedItems(std::string_view value) {
    std::vector<std::pair<std::string, int>> items;
    for (const std::string& item : split(value, ';')) {
        const auto fields = split(item, ':');
        // "a:3;b;c:2" gives a with 3 and c with 2. An item such as "a:" does have a second field,
        // an empty one, and is kept with the count 0.
        if (fields.size() < 2) continue;
        items.emplace_back(fields[0], number(fields[1]));
    }
    return items;
}

Json mailParams(const MailModel& mail) { return Json{{"issystem", mail.issystem}}; }
// The server knows the mail by cid; mail.id is the local number given by addEmails and must not be
// sent in its place.
Json mailId(const MailModel& mail) { return Json{{"id", mail.cid}}; }

// Fields are id, code, level, level_type and use, in that order; the caller must pass at least
// five. A use of -2 gives one hero material instead of a hero, -1 or a positive number gives a
// hero, and any other value gives nothing.
void addHero(const std::vector<std::string>& fields) {
    const int use = number(fields[4]);
    const std::string& code = fields[1];
    if (use == -2) {
        Misc::addHeroMeterial(code, 1);
        return;
    }
    if (use != -1 && use <= 0) return;
    const auto prototype = HeroData::pubHeros.get(code);
    if (!prototype) return;
    // A copy is filled in because the prototype in pubHeros serves every hero of that code.
    auto hero = prototype->clone();
    hero->id = number(fields[0]);
    hero->level = number(fields[2]);
    hero->level_type = number(fields[3]);
    // The helpers below receive the hero itself, so level and level_type are set before them.
    // Health is copied from healthMax, so it must follow that line.
    hero->exp = Misc::getCurrentLevelExp(*hero, hero->level - 1);
    hero->use_count = use;
    hero->leadership = Misc::setLeaderShip(hero->level_type);
    hero->healthMax = Misc::getHeroHealth(*hero);
    hero->health = hero->healthMax;
    hero->damage = Misc::getHeroDamage(*hero);
    // With the id 57, a use of -1 gives "57" and a use of 3 gives "r_57".
    hero->u_id = use == -1 ? fields[0] : "r_" + fields[0];
    Misc::getAttackRangeData(*hero);
    // Each rented hero is an entry of its own, never added onto an equal one.
    HeroData::clubAddHero(hero);
}

}  // namespace

// ---------------------------------------------------------------- the list

void EmailData::getMail(Callback callback) {
    stored() = std::move(callback);
    // The slot is copied here, not moved, which also keeps the running function alive if it calls
    // getMail and replaces the slot.
    if (isGetEmail) {
        // Kept in the slot: a fetch still under way runs it again when it answers.
        if (auto call = stored()) engine::safeCall("mail list", call);
        return;
    }
    // Set before the request goes out, so a second call made while the answer is pending does not
    // send another fetch.
    isGetEmail = true;
    const int sent = generation();
    DataBridge::getMailData([sent](const URLRequestOperation& answer) {
        if (sent != generation()) return;
        const Json& data = answer.data();
        const Json& item = engine::jget(data, "item");
        if (item.is_array()) {
            // Starts a fresh list, so rows added by updateEmail before this answer are replaced
            // and local ids begin at 1 again.
            UserData::emailArr.emplace();
            addEmails(item);
        } else if (!saysNothing(item)) {
            UserData::emailArr.emplace();
        }
        runStored();
    });
}

void EmailData::updateEmail() {
    const int sent = generation();
    // The server time is read when the request is sent, not when its answer arrives.
    DataBridge::emailNew(Json{{"time", SystemData::serverTime}}, [sent](const URLRequestOperation& answer) {
        if (sent != generation()) return;
        const Json& item = engine::jget(answer.data(), "item");
        if (!item.is_array()) return;
        if (!UserData::emailArr) UserData::emailArr.emplace();
        addEmails(item);
        Home::newEmail();
        // The weak pointer yields nothing once the mailbox screen is gone, and then there is
        // nothing to redraw.
        if (auto list = MailBoxScroll::mailBoxScroll.lock()) list->againShow();
    });
}

void EmailData::addEmails(const Json& rows) {
    if (!UserData::emailArr) UserData::emailArr.emplace();
    auto& list = *UserData::emailArr;
    int next = 1;
    // Continues after the largest id in the list: with ids 1, 2 and 5 the next row gets 6. Sorting
    // moves records around, so neither the list's size nor its last entry could tell the next free
    // id.
    for (const auto& mail : list)
        if (mail) next = std::max(next, mail->id + 1);
    for (const Json& row : engine::asList(rows)) {
        if (!row.is_object()) continue;
        auto mail = MailModel::fromRow(row);
        mail->id = next++;
        mail->time = Misc::formatDate(mail->send_time);
        if (mail->sender_id == 0) mail->sender = Misc::lang("system_mail");
        list.push_back(std::move(mail));
    }
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return a && b && Misc::compareEmail(*a, *b) < 0;
    });
}

// The shared pointer keeps the mail usable for the caller even after remove has dropped it from
// the list.
std::shared_ptr<MailModel> EmailData::find(int id) {
    if (!UserData::emailArr) return nullptr;
    for (const auto& mail : *UserData::emailArr)
        if (mail && mail->id == id) return mail;
    return nullptr;
}

void EmailData::remove(int id) {
    if (!UserData::emailArr) return;
    std::erase_if(*UserData::emailArr, [id](const auto& mail) { return mail && mail->id == id; });
}

// ---------------------------------------------------------------- one mail

void EmailData::readEmail(const std::shared_ptr<MailModel>& mail, Callback callback) {
    if (!mail) return;
    // The captured pointer keeps the mail alive until the answer comes, whether or not it is still
    // in the list. With a null mail the method returns without running the callback.
    DataBridge::readEmail(mailParams(*mail), mailId(*mail), [mail, callback](const URLRequestOperation&) {
        mail->isread = 1;
        if (callback) engine::safeCall("mail read", callback);
    });
}

void EmailData::takenEmail(const std::shared_ptr<MailModel>& mail, Callback callback) {
    if (!mail) return;
    DataBridge::takenEmail(mailParams(*mail), mailId(*mail), [mail, callback](const URLRequestOperation& answer) {
        engine::safeCall("mail attachment", [&] { applyTaken(*mail, answer.data()); });
        if (callback) engine::safeCall("mail taken", callback);
    });
}

void EmailData::deleteMail(const std::shared_ptr<MailModel>& mail, Callback callback) {
    if (!mail) return;
    DataBridge::deleteMail(mailParams(*mail), mailId(*mail), [callback](const URLRequestOperation&) {
        if (callback) engine::safeCall("mail delete", callback);
    });
}

// ---------------------------------------------------------------- attachments

int EmailData::heroNum(std::string_view value) {
    // Use is the fourth field here but the fifth in the lists addHero reads. For
    // "a:5:2:-1,b:1:1:-2" the result is 1, since the second item is material.
    int n = 0;
    for (const std::string& item : split(value, ',')) {
        const auto fields = split(item, ':');
        if (fields.size() < 4) continue;
        if (number(fields[3]) != -2) ++n;
    }
    return n;
}

void EmailData::applyTaken(MailModel& mail, const Json& answer) {
    if (engine::jstr(answer, "email_type") == "hero") {
        for (const std::string& item : split(engine::jstr(answer, "value"), ',')) {
            const auto fields = split(item, ':');
            if (fields.size() >= 5) addHero(fields);
        }
        // Set here because a stored mail of kind "hero" matches no branch below and leaves through
        // the final return.
        mail.taken = 1;
    }
    const std::string& kind = mail.email_type;
    UserInfo& info = UserData::userInfo;
    if (kind == "gold") {
        info.setGold(add(info.gold(), number(mail.value)));
    } else if (kind == "money") {
        info.setMoney(add(info.money(), number(mail.value)));
    } else if (kind == "exp") {
        if (auto& store = UserData::userWarehouseDatas) store->exp = add(store->exp, number(mail.value));
    } else if (kind == "vit") {
        for (const auto& [code, count] : countedItems(mail.value)) Misc::addElixir(code, count);
    } else if (kind == "equip") {
        // For "x:3" putEquip adds one piece and the loop below adds the other two. A count of zero
        // or less must be skipped first, since putEquip would already have added a piece.
        for (const auto& [code, count] : countedItems(mail.value)) {
            if (count <= 0) continue;
            auto token = EquipFactory::create(code);
            if (!token) continue;
            Misc::putEquip(token);
            // The remaining pieces join the same bag entry, one each, as putEquip would add them.
            for (const auto& entry : *UserData::userEquip)
                if (entry && entry->code == code) {
                    entry->count = add(entry->count, count - 1LL);
                    // Stops at the first entry with the code, so the remaining pieces are added
                    // once.
                    break;
                }
        }
    } else if (kind == "warehouse") {
        auto& store = UserData::userWarehouseDatas;
        for (const auto& [code, count] : countedItems(mail.value)) {
            if (!store || code == "exp") continue;
            // count hands back a pointer to the held amount, so writing through it changes the
            // store itself; a null pointer means there is nothing to add to.
            if (int* held = store->count(code)) *held = add(*held, count);
        }
    } else {
        // A kind not listed leaves `taken` as it was, so a new kind needs a branch of its own
        // above.
        return;
    }
    mail.taken = 1;
}

std::string EmailData::replaceTags(std::string text, bool withGold, std::string_view value) {
    static constexpr std::pair<std::string_view, std::string_view> tags[] = {
        {"{white}", "【白色】"},  {"{green}", "【绿色】"},  {"{blue}", "【蓝色】"},
        {"{purple}", "【紫色】"}, {"{orange}", "【橙色】"}, {"{golden}", "【金色】"},
    };
    // One replacement per tag: "{blue} {blue}" becomes "【蓝色】 {blue}". The mail's value goes in
    // after this loop, so a colour tag inside the value stays as written.
    for (const auto& [tag, word] : tags) text = StringUtil::replaceFirst(std::move(text), tag, word);
    if (withGold) text = StringUtil::replaceFirst(std::move(text), "{gold}", value);
    return text;
}

void EmailData::resetting() {
    // Requests still under way carry the old number and are ignored when they answer. Clearing the
    // latch and the slot lets the next getMail fetch again with its own callback.
    ++generation();
    isGetEmail = false;
    stored() = nullptr;
}
