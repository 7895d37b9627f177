// The battle's two budgets, printed as two lines:
// - a full battle frame (60 units on every cell of the grid, 40 sprites in flight with their smoke,
//   heal particles) through the display tree, against the raw SDL_RenderGeometry ceiling over the
//   same prebuilt vertices: `battle frame units=60 projectiles=40 quads=Q ratio=R draws=D`, the ratio
//   of the medians of the main thread's CPU time per frame (goal: within 1.25);
// - one step's logic headless (null renderer, frames of 1/60 s back to back from the command to the
//   release of the lock), 6 heroes against 30 monsters and 6 barriers: `battle step heroes=6
//   monsters=30 cpu_ms=M worst_ms=W`, the median over the steps (goal: at most 1 ms) and the worst step,
//   the first one and its first hits included (goal: at most 16 ms);
// - a representative battle the same way: the real battle screen of a mission of the tables (its
//   character layer, its drops) against a team of table heroes with their own attack kinds, Advance
//   commands (Hold when Advance is refused), 40 steps a battle (or to its end), three battles:
//   `battle mission-step mission=ID heroes=6 steps=S cpu_ms=M2 worst_ms=W2`, the median and the worst
//   step, each battle's entrance left out.
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "Game.h"
#include "data/CharacterBaseData.h"
#include "data/EquipData.h"
#include "data/HeroData.h"
#include "data/MainData.h"
#include "data/MissionData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "dataclass/MissionModel.h"
#include "dataclass/SystemDataModel.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/HttpFakeClient.h"
#include "engine/Renderer.h"
#include "engine/Stage.h"
#include "connection/HttpRequest.h"
#include "manager/DataAssets.h"
#include "manager/R.h"
#include "ui/ParticleHost.h"
#include "ui/character/CharacterBuff.h"
#include "ui/character/heroes/Hero.h"
#include "ui/character/monsters/Barrier.h"
#include "ui/character/monsters/Monster.h"
#include "ui/projectiles/Projectile.h"
#include "ui/screens/battlescreen/AssetsLayer.h"
#include "ui/projectiles/ProjectileRoster.h"
#include "ui/screens/GameScreen.h"
#include "ui/screens/battlescreen/BattleScreen.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/screens/battlescreen/LocalAction.h"
#include "ui/screens/battlescreen/ParticleLayer.h"
#include "utils/Rnd.h"
#include "utils/TableRows.h"

namespace {

double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Units whose shots are plain sprites, as the roster classes' are.
template <class Base>
class Shooter : public Base {
public:
    std::shared_ptr<Projectile> getProjectile() override {
        return ProjectileRoster::create("Arrow", std::static_pointer_cast<Character>(this->shared_from_this()));
    }
};

using Cells = std::vector<Cell>;

std::shared_ptr<const Cells> box(int dxMax, int dyMin, int dyMax) {
    auto cells = std::make_shared<Cells>();
    for (int dx = -dxMax; dx <= dxMax; ++dx)
        for (int dy = dyMin; dy <= dyMax; ++dy)
            if (dx != 0 || dy != 0) cells->push_back({dx, dy});
    return cells;
}

template <class T>
std::shared_ptr<T> unit(const std::string& code, int column, int row, int allegiance) {
    auto u = std::make_shared<T>();
    u->code = code;
    u->characterTexture = code;
    u->buff = std::make_shared<CharacterBuff>();
    u->health = u->healthMax = 1000000;
    u->damage = 1;
    u->num_shots = 2;
    u->allegiance = allegiance;
    u->create(code);
    u->setInstanceName(code + std::to_string(column) + "_" + std::to_string(row));
    u->setLocX(column);
    u->setLocY(row);
    u->showHealth();
    return u;
}

// The battle's shared state as a fresh battle leaves it, the bottom row of the view at 0.
void freshBattle() {
    MainData::gStatus = R::STATE_SCREEN_BATTLE;
    MainData::isPlaying = false;
    BattleState::beginScreen();
    BattleState::beginCharacterLayer();
    UserData::currentGridRow = 0;
}

// 6 heroes in row 1; 30 monsters and 6 barriers in rows 4 to 9, one barrier per row.
void placeArmies(GameObject& layer) {
    for (int c = 0; c < 6; ++c) {
        auto h = unit<Shooter<Hero>>("TangMonk", c, 1, R::ALLEGIANCE_FRIEND);
        h->attackPos = box(2, 1, 6);
        h->quickDraw = c;
        layer.addChild(h);
        BattleState::heros.put(h->name, h);
    }
    for (int r = 4; r <= 9; ++r)
        for (int c = 0; c < 6; ++c) {
            if (c == r % 6) {
                auto b = unit<Barrier>("Stone", c, r, R::ALLEGIANCE_NEUTRAL);
                b->charType = std::string(R::RACE_BARRIER);
                layer.addChild(b);
                BattleState::barriers.put(b->name, b);
                continue;
            }
            auto m = unit<Shooter<Monster>>("Snake", c, r, R::ALLEGIANCE_ENEMY);
            m->attackPos = box(1, 1, 3);
            m->movePos = box(1, -1, 2);
            m->quickDraw = r * 6 + c;
            layer.addChild(m);
            BattleState::monsters.put(m->name, m);
        }
}

// Logic frames of exactly 1/60 s on the fake clock, back to back.
struct FrameStepper {
    engine::Application& app;
    engine::FakeClock& clock;
    double elapsed = 0;
    void operator()() {
        const double before = elapsed;
        elapsed += 1000.0 / 60.0;
        clock.advance(static_cast<std::int64_t>(std::floor(elapsed)) - static_cast<std::int64_t>(std::floor(before)));
        app.step();
    }
    // Frames from a command to the release of the step (at most a minute); their CPU time in ms.
    int untilStepEnds(const LocalAction& turns, double& ms) {
        const double t0 = threadCpuMs();
        int n = 0;
        for (; turns.isStepRunning() && n < 60 * 60; ++n) (*this)();
        ms = threadCpuMs() - t0;
        return n;
    }
};

void stepLine() {
    engine::AppSettings settings;
    settings.headless = true;
    auto clock = std::make_shared<engine::FakeClock>();
    engine::Application app(settings, clock);
    app.init();
    BenchGame bench(app);
    const auto screen = bench.screen;
    app.setFrameRoutine([screen] { screen->update(); });

    freshBattle();
    const auto layers = bench.addBattleLayers();
    const auto& layer = layers.units;
    auto turns = LocalAction::create();
    turns->isSavaTeam = true;
    turns->setY(LocalAction::POSITION_Y);
    screen->addChild(turns);
    BattleState::actionLayer = turns;
    placeArmies(*layer);

    FrameStepper frame{app, *clock};
    std::vector<double> steps;
    double worst = 0;
    int frames = 0;
    for (int s = 0; s < 25; ++s) {
        turns->command(s % 3 == 0 ? LocalAction::MOVE_TYPE_LEFT : s % 3 == 1 ? LocalAction::MOVE_TYPE_RIGHT
                                                                                : LocalAction::MOVE_TYPE_HOLD);
        double ms = 0;
        const int n = frame.untilStepEnds(*turns, ms);
        // Three steps to warm the scratch lists, the sprite pools and the caches; the worst counts them.
        if (s >= 3) steps.push_back(ms);
        worst = std::max(worst, ms);
        frames += n;
        for (int i = 0; i < 12; ++i) frame();
    }
    std::printf("battle step heroes=6 monsters=30 cpu_ms=%.3f worst_ms=%.3f\n", median(steps), worst);
    std::fprintf(stderr, "battle step: %d frames over %zu measured steps\n", frames, steps.size());
    std::fflush(stdout);

    ParticleHost::set(nullptr);
    screen->dispose();
    Game::game = nullptr;
    BattleState::reset();
}

// A mission of the first chapter: monsters and barriers spread over its rows, drops.
constexpr int kMission = 5;
const char* const kTeam[] = {"SonGoku", "WhiteHorse", "TangMonk", "Pigsy", "MonkSha", "HouYi"};
// The team's kills all fall within its first 40 steps; after them the bare team only wears away.
// Three battles of the same mission, one random sequence.
constexpr int kStepsPerBattle = 40;
constexpr int kBattles = 3;

void missionStepLine() {
    engine::AppSettings settings;
    settings.headless = true;
    auto clock = std::make_shared<engine::FakeClock>();
    engine::Application app(settings, clock);
    app.init();
    // The battle's end reports go nowhere: no answers, as without a network.
    HttpRequest::install(app, std::make_shared<engine::HttpFakeClient>());
    Game game;
    game.app = &app;
    Game::game = &game;
    app.setFrameRoutine([&game] {
        if (game.currentScreen) game.currentScreen->update();
    });

    CharacterBaseData::initCharacter();
    EquipData::initEquipBaseData({});
    {
        std::vector<std::shared_ptr<MissionModel>> scenes;
        MissionData::Missions missions;
        MissionData::group(TableRows::fromFile(DataAssets::SceneXml), TableRows::fromFile(DataAssets::MissionXml),
                           scenes, missions);
        MissionData::missionArray = std::move(scenes);
        MissionData::missions = std::move(missions);
    }
    if (!SystemData::systemDataModel) SystemData::systemDataModel = std::make_shared<SystemDataModel>();
    SystemData::systemDataModel->monster_appear_row = 8;
    HeroData::setPubData();
    int slot = 0;
    for (const char* code : kTeam) {
        const auto prototype = HeroData::pubHeros.get(code);
        if (!prototype) continue;
        auto member = prototype->clone();
        member->u_id = "u" + std::to_string(slot);
        member->id = slot + 1;
        member->setLocX(slot);
        member->setLocY(0);
        if (UserData::team.addMember(member, slot)) ++slot;
    }
    Rnd::seed(20130506);

    FrameStepper frame{app, *clock};
    std::vector<double> steps;
    double worst = 0;
    int battles = 0, frames = 0, kills = 0, drops = 0;
    while (battles < kBattles) {
        ++battles;
        MainData::gStatus = R::STATE_SCREEN_BATTLE;
        MainData::isPlaying = false;
        UserData::currentMissionType = std::string(R::MISSION_TYPE_EASY);
        UserData::currentMissionID = kMission;
        UserData::currentMission = MissionData::getMissionDetail(R::MISSION_TYPE_EASY, kMission);
        if (!UserData::currentMission) {
            std::fprintf(stderr, "battle mission-step: no mission %d in the tables\n", kMission);
            break;
        }
        auto screen = BattleScreen::create();
        game.currentScreen = screen;
        app.stage().addChild(screen->container);
        // The heroes' entrance, before the first command.
        const auto engineOf = [] { return std::dynamic_pointer_cast<LocalAction>(BattleState::actionLayer.lock()); };
        for (int i = 0; i < 60 * 10 && (!engineOf() || engineOf()->isPlaying()); ++i) frame();
        for (int i = 0; i < 12; ++i) frame();
        auto turns = engineOf();
        if (!turns) {
            std::fprintf(stderr, "battle mission-step: the battle screen has no local turn engine\n");
            break;
        }
        turns->isSavaTeam = true;
        for (int s = 0; s < kStepsPerBattle && !BattleState::isOver; ++s) {
            turns->command(turns->disAction ? LocalAction::MOVE_TYPE_HOLD : LocalAction::MOVE_TYPE_ADVANCE);
            double ms = 0;
            const int n = frame.untilStepEnds(*turns, ms);
            if (n == 0) break;
            steps.push_back(ms);
            worst = std::max(worst, ms);
            frames += n;
            for (int i = 0; i < 12; ++i) frame();
            if (auto pickups = BattleState::assetsLayer.lock()) drops = std::max(drops, pickups->container->numChildren());
        }
        kills += BattleState::killNum;
        app.stage().removeChild(screen->container, false);
        screen->dispose();
        game.currentScreen.reset();
        BattleState::reset();
    }
    std::printf("battle mission-step mission=%d heroes=%d steps=%zu cpu_ms=%.3f worst_ms=%.3f\n", kMission, slot,
                steps.size(), median(steps), worst);
    std::fprintf(stderr, "battle mission-step: %d frames, %d battles, %d kills, at most %d pickups lying\n", frames,
                 battles, kills, drops);
    std::fflush(stdout);
    Game::game = nullptr;
}

void frameLine(int measured) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::AppSettings settings;
    settings.renderDriver = "opengl";
    settings.vsync = false;
    settings.title = "bench";
    auto clock = std::make_shared<engine::FakeClock>();
    engine::Application app(settings, clock);
    if (!app.init()) {
        std::fprintf(stderr, "battle frame: no renderer\n");
        return;
    }
    auto& renderer = static_cast<engine::SdlRenderer&>(app.renderer());
    BenchGame bench(app);
    const auto screen = bench.screen;

    freshBattle();
    const auto layers = bench.addBattleLayers();
    const auto& layer = layers.units;
    // Every cell of the view holds a unit: 60.
    int units = 0;
    std::vector<std::shared_ptr<Character>> all;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 6; ++c) {
            std::shared_ptr<Character> u;
            if (r < 3) u = unit<Hero>("TangMonk", c, r, R::ALLEGIANCE_FRIEND);
            else if ((r + c) % 7 == 0) u = unit<Barrier>("Stone", c, r, R::ALLEGIANCE_NEUTRAL);
            else u = unit<Monster>("Snake", c, r, R::ALLEGIANCE_ENEMY);
            layer->addChild(u);
            all.push_back(u);
            ++units;
        }
    // 40 sprites across the field, each with a trail of puffs.
    int projectiles = 0;
    for (int i = 0; i < 40; ++i) {
        auto p = ProjectileRoster::create("Arrow", nullptr);
        if (!p) break;
        p->name = "shot_" + std::to_string(i);
        p->setX(33 + (i % 6) * 95);
        p->setY(40 + (i / 6) * 130);
        p->setRotation(static_cast<float>(i) * 0.3f);
        p->trailFrequency = 1;
        p->launch();
        for (int t = 0; t < 3; ++t) {
            p->tickCounter = t;
            p->setY(p->y() + 8);
            p->doTrailSmoke();
        }
        ++projectiles;
    }
    // Heal particles over every third unit.
    for (size_t i = 0; i < all.size(); i += 3) all[i]->cureByMyself(10);
    // Let the heal particles and the pop-ups appear.
    for (int i = 0; i < 12; ++i) {
        clock->advance(16);
        app.step();
    }

    app.render();
    const engine::RenderBatch& built = app.lastBatch();
    std::vector<engine::Vertex> verts = built.vertices();
    std::vector<int> indices = built.indices();
    std::vector<engine::DrawRun> runs = built.runs();
    const int quads = static_cast<int>(indices.size() / 6);

    std::vector<double> raw, tree;
    int draws = 0;
    const int warmup = 10;
    for (int f = 0; f < warmup + measured; ++f) {
        const double t0 = threadCpuMs();
        renderer.clear();
        for (const auto& r : runs)
            renderer.drawGeometry(r.texture, verts.data() + r.firstVertex, static_cast<int>(r.vertexCount),
                                  indices.data() + r.firstIndex, static_cast<int>(r.indexCount));
        renderer.present();
        renderer.finish();
        const double t1 = threadCpuMs();
        app.render();
        renderer.finish();
        const double t2 = threadCpuMs();
        draws = app.drawCalls();
        if (f >= warmup) {
            raw.push_back(t1 - t0);
            tree.push_back(t2 - t1);
        }
    }
    const double r = median(raw), t = median(tree);
    std::printf("battle frame units=%d projectiles=%d quads=%d ratio=%.3f draws=%d\n", units, projectiles, quads,
                r > 0 ? t / r : 0.0, draws);
    std::fprintf(stderr, "battle frame: raw_ms=%.3f tree_ms=%.3f\n", r, t);
    std::fflush(stdout);

    ParticleHost::set(nullptr);
    screen->dispose();
    Game::game = nullptr;
    BattleState::reset();
}

}  // namespace

int main(int argc, char** argv) {
    int measured = 60;
    if (argc > 1) measured = std::max(5, std::atoi(argv[1]));
    frameLine(measured);
    stepLine();
    missionStepLine();
    return 0;
}
