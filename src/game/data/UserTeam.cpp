/*
 * Keeps a battle team in two structures that must agree: the slots, which give the order, and an
 * index by u_id, which serves lookups and the member count. addMember, removeMember and clearTeam
 * update both along with each hero's hasSelect mark, so changes should go through them and not
 * straight into the public fields.
 */
#include "data/UserTeam.h"

#include "ui/character/heroes/Hero.h"
#include "utils/DebugManager.h"

namespace {
bool inRange(int slot) { return slot >= 0 && slot < UserTeam::TEAMLEN; }
}  // namespace

bool UserTeam::addMember(const std::shared_ptr<Hero>& hero, int slot) {
    if (!inRange(slot)) return false;
    auto& place = teams[static_cast<size_t>(slot)];
    // The taken slot is tested before the empty hero, so passing no hero to a taken slot returns
    // false.
    if (place) {
        DebugManager::console().writeln("成员" + std::to_string(slot) + "存在");
        return false;
    }
    if (!hero) return true;
    place = hero;
    hero->hasSelect = 1;
    herosID.put(hero->u_id, hero);
    return true;
}

bool UserTeam::removeMember(int slot) {
    if (!inRange(slot)) return false;
    auto& place = teams[static_cast<size_t>(slot)];
    if (!place) return false;
    place->hasSelect = 0;
    // The index entry is found by the hero's current u_id, so the id must not change while the
    // hero is in the team. It is read before place is emptied.
    herosID.remove(place->u_id);
    place.reset();
    return true;
}

std::shared_ptr<Hero> UserTeam::getMember(int slot) const {
    return inRange(slot) ? teams[static_cast<size_t>(slot)] : nullptr;
}

std::shared_ptr<Hero> UserTeam::getMemberById(std::string_view uid) const { return herosID.get(std::string(uid)); }

bool UserTeam::checkHero(std::string_view uid) const { return herosID.get(std::string(uid)) != nullptr; }

void UserTeam::clearTeam() {
    for (auto& place : teams) {
        // The heroes can outlive the team, for instance in the roster, so their marks are cleared
        // before the slots let go.
        if (place) place->hasSelect = 0;
        place.reset();
    }
    herosID.clear();
}

int UserTeam::length() const { return static_cast<int>(herosID.size()); }

std::vector<std::string> UserTeam::getTeamIDs() const {
    std::vector<std::string> ids;
    // The ids follow the order of the index's keys and are not read from the slots.
    for (const auto& key : herosID.keys()) ids.push_back(key.text());
    return ids;
}
