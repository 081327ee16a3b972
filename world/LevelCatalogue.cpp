// LevelCatalogue -- the story's levels and the save game.
#include "world/LevelCatalogue.h"

#include "core/AssetManifest.h"
#include "core/DataFile.h"
#include "core/LevelPack.h"
#include "core/Settings.h"
#include "core/UserFiles.h"
#include "world/LevelGenerator.h"
#include "world/XmlRead.h"

#include <tinyxml2.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

LevelCatalogue::LevelCatalogue(const std::string& name, const std::string& save)
    : fileName(name), savePath(save) {
    // On either failure below, `problem` keeps the reason, loaded stays false and the save is not
    // read; MissingFiles and Require report it later.
    const std::string path = LevelPack::AssetFile(name);
    tinyxml2::XMLDocument doc;
    const XmlLoad load = LoadXmlFile(doc, path, kAssetFileLimit);
    if (!load.ok) {
        problem = path + " " + load.problem;
        return;
    }
    const tinyxml2::XMLElement* root = doc.FirstChildElement("levels");
    if (!root) {
        problem = path + " holds no levels element";
        return;
    }
    // Everything from the first "level" on is a level, whatever its name.
    for (const tinyxml2::XMLElement* level = root->FirstChildElement("level"); level;
         level = level->NextSiblingElement()) {
        // firstRooms and music get one entry per level together, so they stay the same length and
        // HasLevel also bounds music; a level without a room attribute starts at room 0.
        firstRooms.push_back(ReadIntAttribute(level, "room", 0));
        music.push_back(ReadStringAttribute(level, "bgm"));
    }
    loaded = true;
    // The save is read only after the levels, because its level is checked against their count.
    ReadSave();
}

LevelCatalogue& LevelCatalogue::Story() {
    // One instance, built on first use from levels.xml with the default save path.
    static LevelCatalogue story("levels.xml");
    return story;
}

void LevelCatalogue::ReadSave() {
    tinyxml2::XMLDocument doc;
    const tinyxml2::XMLError status = doc.LoadFile(savePath.c_str());
    // No save is a new player, nothing to mention. A save that is there but
    // cannot be used is said so: the story then starts from its first level.
    auto fallBack = [this](const std::string& why) {
        std::fprintf(stderr, "SAVE: %s: %s: the story starts from its first level\n",
                     savePath.c_str(), why.c_str());
    };
    if (status == tinyxml2::XML_ERROR_FILE_NOT_FOUND)
        return;
    if (status != tinyxml2::XML_SUCCESS)
        return fallBack(std::string("the file cannot be read (") +
                        tinyxml2::XMLDocument::ErrorIDToName(status) + ")");
    const tinyxml2::XMLElement* save = doc.FirstChildElement("save");
    // The records are taken even when the level attribute below turns out missing or unusable.
    if (save)
        records.Read(*save);
    const char* text = save ? save->Attribute("level") : nullptr;
    if (!text)
        return fallBack(save ? "it names no level" : "the file holds no save element");
    // Example: in a story of 5 levels (0 to 4), a saved level 7 fails the check below, and
    // currentLevel keeps its earlier value.
    const int32_t saved = ReadIntAttribute(save, "level", -1);
    // A save from a longer story (or edited by hand) must not point past it.
    if (!HasLevel(saved))
        return fallBack(std::string("level \"") + text + "\" is not one of the story's " +
                        std::to_string(firstRooms.size()) + " levels");
    currentLevel = saved;
}

std::vector<std::string> LevelCatalogue::MissingFiles() const {
    if (!loaded)
        return {problem};
    std::vector<std::string> missing;
    std::error_code ec;
    for (size_t i = 0; i < firstRooms.size(); ++i) {
        const std::string room =
            LevelPack::AssetFile("rooms/" + std::to_string(firstRooms[i]) + ".tmx");
        // The error_code overload keeps a filesystem error from throwing, and such a room counts
        // as missing; levels are numbered from 1 in the message.
        if (!std::filesystem::is_regular_file(room, ec))
            missing.push_back(room + ", the start of level " + std::to_string(i + 1) +
                              ", is missing");
    }
    if (firstRooms.empty())
        missing.push_back(LevelPack::AssetFile(fileName) + " names no level");
    return missing;
}

void LevelCatalogue::Require() const {
    if (!loaded)
        throw std::runtime_error("Cannot find " + fileName);
}

bool LevelCatalogue::HasLevel(int32_t level) const {
    return level >= 0 && static_cast<size_t>(level) < firstRooms.size();
}

int32_t LevelCatalogue::StartRoom() const {
    // This is checked before Require, so the endless mode needs no loaded catalogue.
    if (endless) // the generator's first room
        return LevelMap::LevelGenerator::kFirstRoom;
    Require();
    if (!HasLevel(currentLevel))
        throw std::runtime_error("Cannot find level " + std::to_string(currentLevel) + " in " +
                                 fileName);
    return firstRooms[static_cast<size_t>(currentLevel)];
}

std::string LevelCatalogue::CurrentMusic() const {
    if (endless)
        return kAssetEndlessMusic;
    // A level out of range gives no music instead of throwing, unlike StartRoom.
    return HasLevel(currentLevel) ? music[static_cast<size_t>(currentLevel)] : std::string();
}

bool LevelCatalogue::Save() const {
    tinyxml2::XMLDocument doc;
    tinyxml2::XMLElement* save = doc.NewElement("save");
    save->SetAttribute("level", currentLevel);
    doc.InsertEndChild(save);
    records.Write(*save);
    tinyxml2::XMLPrinter printer;
    doc.Print(&printer);
    std::string error;
    // On failure the reason is reported and false is returned; the state in memory is unchanged.
    if (WriteFileAtomically(savePath, printer.CStr(), &error))
        return true;
    UserFiles::ReportWriteFailure("the save game", error);
    return false;
}

void LevelCatalogue::UseSavePath(const std::string& path) {
    // The same path keeps the progress in memory; a new one drops it before reading, so with no
    // save there the story starts at level 0 with empty records.
    if (path == savePath)
        return;
    savePath = path;
    currentLevel = 0;
    records = RunRecords{};
    ReadSave();
}

bool LevelCatalogue::AdvanceToNextLevel() {
    // At the last level nothing changes and nothing is saved.
    if (!HasLevel(currentLevel + 1))
        return false;
    ++currentLevel;
    // Saved at once, so the next start resumes at the new level.
    Save();
    return true;
}
