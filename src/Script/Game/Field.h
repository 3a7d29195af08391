#pragma once
// The field: the root of the game world, the lowest layer of the game scene.
// It holds the layers every object of the current map is put into and the
// field managers, runs them once per frame in a fixed order, enters and
// leaves maps and sections, and fans pause and resume out to the world.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Display.h"
#include "platform/ProbeKeys.h"
#include "platform/Runtime.h"
#include "platform/Timers.h"
#include "Script/Game/Creatures/Player.h"
#include "Script/Game/Fields/AchievementsProgress.h"
#include "Script/Game/Fields/AllyManager.h"
#include "Script/Game/Fields/AvatarManager.h"
#include "Script/Game/Fields/Background.h"
#include "Script/Game/Fields/BuildingManager.h"
#include "Script/Game/Fields/Camera.h"
#include "Script/Game/Fields/DayTime.h"
#include "Script/Game/Fields/DroppedItemManager.h"
#include "Script/Game/Fields/DungeonManager.h"
#include "Script/Game/Fields/EnemyManager.h"
#include "Script/Game/Fields/EventManager.h"
#include "Script/Game/Fields/FieldManager.h"
#include "Script/Game/Fields/FieldObjectManager.h"
#include "Script/Game/Fields/FieldObstacleManager.h"
#include "Script/Game/Fields/FieldWorld.h"
#include "Script/Game/Fields/HitChecker.h"
#include "Script/Game/Fields/ItemManager.h"
#include "Script/Game/Fields/LineFraming.h"
#include "Script/Game/Fields/SeeThrough.h"
#include "Script/Game/Fields/MapReader.h"
#include "Script/Game/Fields/MediaManager.h"
#include "Script/Game/Fields/NPCManager.h"
#include "Script/Game/Fields/OrbManager.h"
#include "Script/Game/Fields/Physics.h"
#include "Script/Game/Fields/PlaceManager.h"
#include "Script/Game/Fields/PlacesReader.h"
#include "Script/Game/Fields/PlayTimer.h"
#include "Script/Game/Fields/PopUpInfo.h"
#include "Script/Game/Fields/QuestManager.h"
#include "Script/Game/Fields/SaveSlot.h"
#include "Script/Game/Fields/Sorter.h"
#include "Script/Game/Fields/SparkManager.h"
#include "Script/Game/Fields/SummonGateManager.h"
#include "Script/Game/Fields/TestCreatures.h"
#include "Script/Game/Fields/TestEventLog.h"

namespace Script::Game {

// A map entry request.
struct MapEntry {
    std::string name;
    Fields::SceneKind type = Fields::SceneKind::None;
    std::optional<std::string> section, portal, id;
    std::string option;
    std::optional<double> loadLastX, loadLastY;
    bool isLoading = true;
    bool delayDrawWeapon = false;
    std::optional<std::string> lastScene;
    std::optional<std::string> period; // the period to read at; default the field's noon-or-night period
};

class Field;

// One step of the field's frame: its name (what `frameOrder` records), when it
// runs (null: every frame) and what it does.
struct FrameStep {
    const char* name;
    bool (*when)(const Field&);
    void (*run)(Field&, platform::FrameEvent&);
};

class Field : public platform::Group, public Fields::FieldLayers {
public:
    static constexpr const char* kName = "Field";
    static constexpr int FRAME_DELAY = 20;
    static const std::vector<std::string>& layerNames();

    // Loading the module: made once, inserted into the scene as its next layer
    // and registered as `Field` of the scene.
    static std::shared_ptr<Field> load();
    Field();
    ~Field() override;

    // ---- state --------------------------------------------------------------
    bool ready = false; // a map has been entered
    bool isPaused = false;
    // A pillar is coming down: the HUD's player icon, task panel and save button wait.
    bool isFallingPillar = false;
    bool somethingAdd = false, somethingRemove = false;
    std::string lastPeriod;
    double _changePeriodTime = 2000;
    bool changingSection = false;
    bool blinkState = false, alreadyBlinkFlag = false;
    std::string from;
    std::optional<bool> fromLoad;
    long frameSteps = 0; // per-frame steps run (the probe reads it)
    // Counted frames, shared by every map and never reset.
    static long frameCounter;
    // What the last frame ran, in order, and how often `sorted` was depth-sorted.
    std::vector<const char*> frameOrder;
    long sortRuns = 0;

    // The context every creature and object of the field is made with; the
    // field's neighbours fill their slots in it.
    Fields::FieldWorld& world() { return world_; }

private:
    // Before the managers: it outlives every creature they hold.
    Fields::FieldWorld world_{*this};

public:
    // ---- layers and managers -----------------------------------------------
    std::map<std::string, std::shared_ptr<platform::Group>> layers;
    std::unique_ptr<Fields::EventManager> EventManager; // first: the others ask it about the story
    std::unique_ptr<Fields::Physics> Physics;
    std::shared_ptr<Fields::Background> Background;
    std::unique_ptr<Fields::PlaceManager> PlaceManager;
    std::unique_ptr<Fields::Sorter> Sorter;
    std::unique_ptr<Fields::BuildingManager> BuildingManager;
    std::unique_ptr<Fields::DungeonManager> DungeonManager;
    std::unique_ptr<Fields::EnemyManager> EnemyManager;
    std::unique_ptr<Fields::SummonGateManager> SummonGateManager;
    std::unique_ptr<Fields::AllyManager> AllyManager;
    std::unique_ptr<Fields::AvatarManager> AvatarManager;
    std::unique_ptr<Fields::NPCManager> NPCManager;
    std::unique_ptr<Fields::DroppedItemManager> DroppedItemManager;
    std::unique_ptr<Fields::FieldObjectManager> FieldObjectManager;
    std::unique_ptr<Fields::OrbManager> OrbManager;
    std::unique_ptr<Fields::FieldObstacleManager> FieldObstacleManager;
    std::unique_ptr<Fields::QuestManager> QuestManager;
    std::unique_ptr<Fields::HitChecker> HitChecker;
    std::unique_ptr<Fields::SparkManager> SparkManager;
    std::unique_ptr<Fields::MapReader> MapReader;
    std::unique_ptr<Fields::PlacesReader> PlacesReader;
    std::unique_ptr<Fields::PopUpInfo> PopUpInfo;
    std::unique_ptr<Fields::ItemManager> ItemManager;
    std::unique_ptr<Fields::AchievementsProgress> AchievementsProgress;
    std::unique_ptr<Creatures::Player> Player;
    std::unique_ptr<Fields::TestCreatures> TestCreatures; // test tooling: creatures a timeline spawns
    std::unique_ptr<Fields::TestEventLog> TestEventLog;   // test tooling: scene events a timeline records

    // ---- camera, music, play time, day-time tint and save slots (FieldMedia.cpp)
    std::unique_ptr<Fields::Camera> Camera;
    Fields::LineFraming lineFraming; // the view's ease while a scene's line is up
    Fields::SeeThrough seeThrough;   // pieces over the hero turn see-through
    std::unique_ptr<Fields::MediaManager> MediaManager;
    std::unique_ptr<Fields::PlayTimer> PlayTimer;
    std::unique_ptr<Fields::DayTime> DayTime;
    std::unique_ptr<Fields::SaveSlot> SaveSlot;
    void changePeriod(std::optional<std::string> period = std::nullopt, bool isImmediate = false,
                      std::optional<double> changePeriodTime = std::nullopt, std::function<void()> sentinel = nullptr,
                      std::optional<double> percentage = std::nullopt);
    std::string getNoonOrNightPeriod() const;
    Fields::Rgba getColorMultiply(const std::string& name, std::optional<std::string> period = std::nullopt) const;
    bool checkHasLamp(const std::string& mapName) const;
    Fields::SaveSlot::Result save(int slot = 0, std::function<void(const Fields::SaveSlot::Result&)> done = {});
    Fields::SaveSlot::Result load(int slot, bool isFirstTime = false); // load() alone loads the module
    // "saveAll": `done` hears whether the slot was written.
    void saveAll(nlohmann::json& event, std::function<void(bool written)> done = {});
    static bool isSavedFileExists(const std::optional<std::string>& fileName);

    // ---- FieldLayers -------------------------------------------------------
    platform::Group* layer(const std::string& name) override;
    void somethingAdded(const std::string& mode, const platform::DisplayPtr& object) override;
    std::string noonOrNightPeriod() const override;
    Fields::SceneKind sceneKind() const override;
    bool hasStarted(const std::string& eventName) const override;

    // ---- operations --------------------------------------------------------
    void fillField();
    void sortAll();
    void checkRemove();
    void adaptSectionScale(double scale);
    void zoom(double scale);
    // Runs the frame table of the scene kind.
    void enterFrame(platform::FrameEvent& event);
    // The steps of one frame for a scene kind, in order (FieldFrame.cpp).
    static const std::vector<FrameStep>& frameTable(Fields::SceneKind kind);
    bool touch(platform::TouchEvent& event);
    void pause(bool isPartial = false);
    void resume(bool isPartial = false, bool isExcDunMan = false);
    void somethingRemoved() { somethingRemove = true; }
    // Ziv's avatar walks with ziv: joined while ziv holds a slot (a loaded slot or
    // the djinn given back bring it in, shown at the next map build), parked while
    // he is out of them (the djinn stolen), so no map build brings it back.
    void fitAvatarToZiv();
    void gameOver();
    // The per-frame step of drifting clouds while a map loads.
    void cloudEnterFrame() {}
    void setAlpha(double a) { alpha = a; }

    // ---- maps and sections ---------------------------------------------------
    // False when the map could not be entered (logged; nothing was changed).
    bool initialize(const MapEntry& data);
    // "changeMap": false when the change is refused (logged; the game stays where it was).
    // The sentinel runs once in the change, before the old map is cleared.
    bool changeMap(const nlohmann::json& event, std::function<void()> sentinel = nullptr);
    bool changeSection(const nlohmann::json& event);
    void clearMap();
    void removeAll();
    // With a map name: enter that map of that scene type directly. Without:
    // a new game from the story's first event ("Tutorial-Walk").
    void newGame(const std::string& mapName, Fields::SceneKind mapType);
    void newGame();
    // A story scene's map (FieldStage.cpp): read without NPCs, enemies, gates and
    // triggers, the player at the door given or at the start.
    bool stageMap(const std::string& name, Fields::SceneKind type, const std::optional<std::string>& section,
                  const std::optional<std::string>& portal, const std::optional<std::string>& portalID,
                  const std::string& period);

    // A world map of that name exists ("Image.Places.Maps.<name>").
    static bool isWorldMap(const std::string& name);

    // What the probe reports of the field.
    nlohmann::json probe(const platform::ProbeKeys& want = {}) const;

private:
    void build();
    void attachStory(); // the event and quest managers (FieldQuests.cpp)
    void attachPlaces(); // the world map's reader and camera (FieldPlaces.cpp)
    bool enterWorldMap(const MapEntry& d, const std::string& period);
    void arrivalSave();
    std::unique_ptr<QuestSystem::TaskContext> questContext_;
    void changeMapTask(nlohmann::json event, std::function<void()> sentinel);
    void sectionChanged(const std::string& target, const std::string& source, const std::string& portalID);
    void finishMapChange(const nlohmann::json& event);
    void placeInSection(const std::string& mapName, const std::string& section, const std::string& period);
    void listen();
    void attachMedia();
    void applyTint(const std::string& period);
    void cameraOnPlayer();
    void mediaOnEnter(const std::string& mapName, Fields::SceneKind mapType, const std::string& period);
    void pauseMedia();
    void resumeMedia(bool isExcDunMan);
    void clearMedia();
    void enterSavedPosition(const nlohmann::ordered_json& record, bool isFirstTime);
    std::shared_ptr<Fields::Followable> playerFollow_;
    struct Holds;
    std::unique_ptr<Holds> holds_;
    std::vector<std::pair<std::string, int>> listeners_;
    std::vector<platform::TimerHandle> timers_;
    bool built_ = false;
};

} // namespace Script::Game
