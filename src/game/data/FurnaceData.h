#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dataclass/FurnaceTypeClassModel.h"
#include "dataclass/FurnacesModel.h"
#include "dataclass/MaterialElixirModel.h"
#include "dataclass/MyStoveModel.h"
#include "engine/Json.h"
#include "utils/ResetRegistry.h"

class FriendModel;
class URLRequestOperation;

// The alchemy furnaces: the furnace and recipe tables, the stove and stove-event records, the six
// stove requests and the timing of the stove on show (currentStove).
//
// The tables are parsed on first use, whatever asks first, and kept for the process. Each request
// kind keeps one stored callback: a second call before the answer replaces it, so the first caller
// is never called back; a callback runs at most once. An answer the request layer refuses (ret not
// 0) never reaches these handlers. The soft refusals of add_fire and get_elixir show their hint,
// release MainData::isTimeDelayed and call nobody back.
//
// Timing, in whole milliseconds for currentStove (none: 0 everywhere): T total, F fire, T - F, and R
// remaining = min(T - F - E, T - F) with E the server time since creation. Every step runs in doubles
// and is clamped before it becomes an integer. A stove whose kind or recipe is unknown, whose
// furnace has no positive efficiency or whose T is not positive is finished: R = 0, ten tenths.
class FurnaceData {
public:
    FurnaceData() = delete;
    using Callback = std::function<void()>;
    using Stove = std::shared_ptr<MyStoveModel>;
    using Stoves = std::vector<Stove>;

    static constexpr int kMaxStoves = 6;
    static constexpr int kTenths = 10;

    // ---- tables
    static inline std::vector<std::shared_ptr<MaterialElixirModel>> materialElixirArr;
    static inline std::map<std::string, std::shared_ptr<MaterialElixirModel>> materialElixirs;
    static inline std::map<std::string, std::shared_ptr<FurnacesModel>> furnaces;
    static inline std::vector<std::string> furnaceCodeArr;
    static inline std::vector<std::string> elixirArr;
    static inline std::map<std::string, std::shared_ptr<FurnaceTypeClassModel>> furnaceClassArr;

    // ---- the stove on show and the answers the windows read
    static inline Stove currentStove;
    static inline std::shared_ptr<FriendModel> friend_;
    static inline int getElixirCount = 0;
    static inline int addFire_time = 0;
    static inline int addFire_fire = 0;

    // ---- the create window's choice
    static inline std::string furnaceType = "iron_furnace";
    static inline std::string elixirType = "peento3";
    static inline int elixirIndex = 0;
    static inline std::shared_ptr<MaterialElixirModel> crtMaterial;
    static inline int furnacesCreateMoney = 0;

    // Recipes and kinds in table order.
    static const std::vector<std::shared_ptr<MaterialElixirModel>>& getMaterialElixir();
    static const std::vector<std::shared_ptr<FurnacesModel>>& getFurnace();
    static std::shared_ptr<MaterialElixirModel> getRecipe(const std::string& elixirCode);
    static std::shared_ptr<FurnacesModel> getKind(const std::string& furnaceCode);
    static void initFurnaceCode();
    static void initElixir();
    static void initFurnaceClass();
    // "Furnace1" .. "Furnace6"; "" for a code of no kind.
    static std::string furnaceClassOf(const std::string& furnaceCode);

    // A stove row read; null for a row that is no object.
    static Stove setStove(const engine::Json& row);

    // ---- requests (path "pvp")
    // my_stove, unless UserData::myStoveData is set; an answer without a list leaves it unset.
    static void getMyStove(Callback callback);
    // get_stove of the friend's user_id (in params); rows go to the friend's stoveArr.
    static void getFriendStove(const engine::Json& params, const std::shared_ptr<FriendModel>& friendModel,
                               Callback callback);
    static void createStove(const engine::Json& params, Callback callback);
    static void addFire(Callback callback);
    static void getElixir(Callback callback);
    // get_elixir_event; the rows go to the eventArr of the stove current when the answer comes.
    static void getEvent(const engine::Json& params, Callback callback);

    // ---- timing of currentStove
    static int getElixirTotalTime();
    // T of any stove record (a stove being planned too); 0 when it cannot be timed.
    static int getElixirTotalTime(const MyStoveModel& stove);
    static int getFireTime();
    static int getElixirTimeForFire();
    static int getNeedSmeltTime();
    // Elapsed server time since the stove was made; 0 when its date did not read.
    static int getElapsedTime();
    // Progress in tenths, floor((E + F) / T x 10); 10 for a stove that counts as finished.
    static int getProgressTenths();
    // One fire's worth, fire_minus_time minutes in ms.
    static int getFireStep();
    // Firing needs R > 0 and R - D >= D.
    static bool canFire(int remaining);
    // Why currentStove takes no fire now, as the hint that says so: it has finished, or it is too close
    // to the end; "" when it takes one.
    static std::string_view fireRefusal();

    // The server settings the timing reads, as whole numbers.
    static int slaveEfficiency();
    static int fireMinusTime();

    // A new sign-in keeps the tables but nothing of the last player's stoves or requests.
    static void resetting();
    static void reset();

private:
    static void parseTables();
    // The answer handler of one request kind, which calls back through `stored`.
    static std::function<void(const URLRequestOperation&)> answer(Callback& stored, const char* what,
                                                                    std::function<bool(const engine::Json&)> take = {});

    static inline bool parsed_ = false;
    static inline std::vector<std::shared_ptr<FurnacesModel>> kinds_;
    static inline std::uint64_t generation_ = 0;
    static inline Callback myStoveCallback_;
    static inline Callback friendStoveCallback_;
    static inline Callback createCallback_;
    static inline Callback fireCallback_;
    static inline Callback elixirCallback_;
    static inline Callback eventCallback_;
};

inline const bool kFurnaceDataReset = ResetRegistry::atFresh("FurnaceData", &FurnaceData::reset);
