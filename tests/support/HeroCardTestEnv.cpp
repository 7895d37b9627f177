/*
 * Prepares a home screen on which hero cards can be opened and handled by touch. SetUp fills the
 * tables and the empty roster before the home screen is made; rosterHero then adds heroes, and
 * openCard puts a card on that screen. The touch helpers drive the stage and run frames
 * afterwards, so a case can check the result at once.
 */
#include "support/HeroCardTestEnv.h"

#include "data/CharacterBaseData.h"
#include "data/HeroData.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "dataclass/EquipBuffModel.h"
#include "manager/AttackRangeData.h"
#include "manager/R.h"
#include "support/EquipFixtures.h"
#include "ui/screens/homescreen/HomeScreen.h"

namespace testing_support {

void HeroCardTestEnv::SetUp() {
    HomeTestEnv::SetUp();
    CharacterBaseData::initCharacter();
    HeroData::setPubData();
    AttackRangeData::getAttackRange();
    installEquipTable();
    UserData::heroDatas.emplace();
    // The window state is set before openHome because the new screen's first frame runs inside
    // that call.
    MainData::setWStatus(R::WINDOW_STATUS_HELP);
    openHome();
    seconds(0.5);
}

std::shared_ptr<Hero> HeroCardTestEnv::rosterHero(const std::string& code, int id, int quality, int level) {
    const auto prototype = HeroData::pubHeros.get(code);
    // An unknown code gives null and leaves the roster untouched.
    if (!prototype) return nullptr;
    auto hero = prototype->clone();
    // A clone shares its prototype's equipment bonus: a roster hero has its own.
    hero->equipBuff = std::make_shared<EquipBuffModel>();
    hero->id = id;
    hero->u_id = std::to_string(id);
    hero->use_count = -1;
    hero->level = level;
    hero->level_type = quality;
    // Called after level and quality are set, so that the stats are worked out from the new values
    // and not the prototype's.
    HeroData::setHeroClubData(*hero);
    if (!UserData::heroDatas) UserData::heroDatas.emplace();
    UserData::heroDatas->push_back(hero);
    return hero;
}

std::shared_ptr<ShowHeroInfo> HeroCardTestEnv::openCard(const std::shared_ptr<Character>& hero, int pages) {
    auto card = std::make_shared<ShowHeroInfo>(hero, pages);
    home()->addChild(card);
    // 10 ms to the first page, 10 ms more to its drawing.
    frames(3);
    return card;
}

void HeroCardTestEnv::drag(float x0, const std::vector<float>& steps, float y) {
    stage().press({x0, y});
    // Steps are offsets from the previous place: from 320, three steps of -20 move to 300, 280 and
    // 260, and the release is at 260.
    float x = x0;
    for (float s : steps) {
        x += s;
        stage().move({x, y});
    }
    stage().release({x, y});
    seconds(0.5);
}

bool HeroCardTestEnv::touch(const std::string& name) {
    const bool found = stage().tapOn(name);
    frames(1);
    return found;
}

}  // namespace testing_support
