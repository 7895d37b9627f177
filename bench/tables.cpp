// Parse time of the embedded data tables: (a) the XML reader alone over the files' bytes, (b) the
// game's readers building their records (unit prototypes, equipment chains, evolution items, scenes
// and missions with their JSON columns). Prints the median milliseconds of each and their ratio.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "data/CharacterBaseData.h"
#include "data/EquipData.h"
#include "data/MissionData.h"
#include "data/UserData.h"
#include "data/VitData.h"
#include "engine/Xml.h"
#include "manager/DataAssets.h"
#include "utils/ResetRegistry.h"
#include "utils/TableRows.h"

namespace {

// Counts the CPU time of the whole process, all threads together, so time spent sleeping or
// waiting for the disk is left out. 2 s and 500000 ns give 2000.5.
double cpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

// Sorts the times and takes the middle one, so a few slow runs don't shift the result: 21 runs
// give index 10. An even count gives the upper of the two middle times, and runs must be at least
// 1 or the index is out of range.
template <class F>
double medianMs(int runs, F&& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double start = cpuMs();
        work();
        times.push_back(cpuMs() - start);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

const std::string_view kTables[] = {
    DataAssets::HeroXml, DataAssets::MonsterXml, DataAssets::EquipXml, DataAssets::Equip_material,
    DataAssets::VitXml, DataAssets::HeroMaterial, DataAssets::SceneXml, DataAssets::MissionXml,
    DataAssets::MissionActivityXml, DataAssets::ActivityMissionXml,
};

}  // namespace

int main() {
    std::vector<std::string> bytes;
    size_t total = 0;
    // Fetched before any timing, so the XML figure covers parsing alone.
    for (std::string_view file : kTables) {
        bytes.push_back(DataAssets::bytes(file));
        total += bytes.back().size();
    }
    const int runs = 21;
    const double xmlOnly = medianMs(runs, [&] {
        for (const std::string& b : bytes) {
            // The document dies at the end of each pass, so freeing it is timed too.
            const engine::XmlDocument doc = engine::XmlDocument::parse(b);
            if (!doc.ok()) std::abort();
        }
    });
    const double readers = medianMs(runs, [&] {
        // Starts each run from reset state, so that none reuses the last one's records; the reset
        // counts in the time.
        ResetRegistry::fresh();
        CharacterBaseData::initCharacter();
        EquipData::initEquipBaseData(nullptr);
        VitData::records(TableRows::fromFile(DataAssets::VitXml));
        std::vector<std::shared_ptr<MissionModel>> scenes;
        MissionData::Missions missions;
        MissionData::group(TableRows::fromFile(DataAssets::SceneXml), TableRows::fromFile(DataAssets::MissionXml),
                           scenes, missions);
        // Empty tables would give a fast but meaningless time, so stop instead of printing it.
        if (CharacterBaseData::monstersArray.empty() || !UserData::systemEquip || missions.size() == 0) std::abort();
    });
    ResetRegistry::fresh();
    std::printf("tables: %zu bytes in %zu files\n", total, bytes.size());
    std::printf("xml reader only: %.2f ms\n", xmlOnly);
    // A ratio of the two medians: 30 ms against 10 ms prints 3.0x.
    std::printf("game readers:    %.2f ms (%.1fx the reader alone)\n", readers, readers / xmlOnly);
    return 0;
}
