#pragma once
#include <span>
#include <string>
#include <string_view>

#include "engine/Xml.h"

// The data files that ship with the game: the language table and the data tables, each named by a
// constant that is its path under the asset folder. Readers ask for a fresh copy of the bytes and
// parse it themselves; pictures and sounds are built output and live under the generated folder.
struct DataAssets {
    DataAssets() = delete;

    static constexpr std::string_view Lang = "lang.xml";
    static constexpr std::string_view RandomName = "random_name.xml";
    static constexpr std::string_view UserLevelXml = "data/user_level.xml";
    static constexpr std::string_view HeroLevelXml = "data/hero_level.xml";
    static constexpr std::string_view HeroLevelUpXml = "data/hero_level_up.xml";
    static constexpr std::string_view HeroXml = "data/hero.xml";
    static constexpr std::string_view MonsterXml = "data/monster.xml";
    static constexpr std::string_view EquipXml = "data/equip.xml";
    static constexpr std::string_view Equip_material = "data/equip_material.xml";
    static constexpr std::string_view VitXml = "data/vit.xml";
    static constexpr std::string_view HeroMaterial = "data/hero_material.xml";
    static constexpr std::string_view SceneXml = "data/scene.xml";
    static constexpr std::string_view MissionXml = "data/mission.xml";
    static constexpr std::string_view MissionActivityXml = "data/mission_activity.xml";
    static constexpr std::string_view ActivityMissionXml = "data/activity_mission.xml";
    static constexpr std::string_view TaskXml = "data/task.xml";
    static constexpr std::string_view Furnace = "data/furnace.xml";
    static constexpr std::string_view SmelteryElixir = "data/smeltery_elixir.xml";

    // The eighteen files above, in this order.
    static std::span<const std::string_view> files();

    // The folder of the authored files (language, tables, page layout, versions) and the folder of
    // the built pictures and sounds. Both default to the build's own folders.
    static const std::string& assetDir();
    static void setAssetDir(std::string dir);
    static const std::string& generatedDir();
    static void setGeneratedDir(std::string dir);

    // Full path of a file under the asset folder.
    static std::string path(std::string_view file);
    // A fresh copy of a file's text without its byte-order mark; empty when the file is missing.
    static std::string bytes(std::string_view file);
    // The file parsed with the game's XML reader settings (not ok() when missing or malformed).
    static engine::XmlDocument xml(std::string_view file);

    // Reads a whole file; empty when it cannot be read.
    static std::string readFile(const std::string& fullPath);
};
