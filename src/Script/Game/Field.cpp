/*
 * Builds the playing field and carries the player between maps and sections. A single Field owns
 * the managers, the drawing layers and the player; load() puts it into the scene, and build()
 * wires the parts together and starts the listeners. A map change is checked at once in changeMap
 * but carried out later by a task, which clears the old map, enters the new one through initialize
 * and ends in finishMapChange. A section change keeps the map and moves the player in
 * sectionChanged. The present map, type, section and tables live in the shared scene object, so
 * they must be set before the steps that read them.
 */
#include "Script/Game/Field.h"

#include "Script/Game/FieldObjects/Weather.h"

#include "Script/Game/HUD.h"
#include "Script/Game/HUD/PauseMenu.h"
#include "Script/Game/HUD/PopUp.h"

#include "Script/Game/Creatures/Players/AttackHandler.h"
#include "Script/Game/Creatures/Avatar.h"
#include "Script/Game/Creatures/Players/DjinnHandler.h"

#include <algorithm>

#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Component/Projectile.h"
#include "Script/Game/FieldObjects/InteractiveObject.h"
#include "Script/Game/FieldObjects/HiddenDialog.h"
#include "Script/Game/FieldObjects/Orb.h"
#include "Script/Game/FieldObjects/AnimatedObject.h"
#include "Script/Game/FieldObjects/Picture.h"
#include "Script/Game/LoadingScreen.h"
#include "Script/PlatformSpecific/AdsManager.h"
#include "Script/PlatformSpecific/IndependentSave.h"
#include "Script/PlatformSpecific/IAPPManager.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"
#include "Text/NewGameState.h"
#include "platform/JsonBuild.h"
#include "platform/JsonReader.h"
#include "platform/Composer.h"
#include "platform/Log.h"
#include "platform/PicturesAhead.h"
#include "platform/Physics.h"

namespace Script::Game {

namespace Utils = Tools::Utils;
using Fields::MapTables;
using Fields::SceneKind;

long Field::frameCounter = 0;

// The order counts: build creates the groups and fillField inserts them in this sequence, from
// bottomPar to infos. A name added here gets its group in build, and also takes part in sorting
// unless sortAll leaves it out.
const std::vector<std::string>& Field::layerNames() {
    static const std::vector<std::string> names{"bottomPar", "bottom", "center", "sorted",
                                                "upper",     "top",    "topPar", "infos"};
    return names;
}

std::shared_ptr<Field> Field::load() {
    if (scene.Field) return scene.Field;
    auto f = std::make_shared<Field>();
    if (scene.view) scene.view->insert(f);
    scene.Field = f;
    f->build();
    // The probe holds only a weak pointer, so its entry in the scene does not keep the field
    // alive. Once the field is gone the probe answers with an empty json value.
    std::weak_ptr<Field> weak = f;
    scene.addProbe("field", SceneRoot::Probe([weak](const platform::ProbeKeys& keys) {
        auto fl = weak.lock();
        return fl ? fl->probe(keys) : nlohmann::json();
    }));
    return f;
}

// What a falling pillar holds while it comes down.
struct Field::Holds final : FieldObjects::FieldHolds {
    explicit Holds(Field& f) : field(f) {}
    // The field owns this object through holds_, so the plain reference does not outlive what it
    // points to.
    Field& field;
    void setFallingPillar(bool on) override { field.isFallingPillar = on; }
    // Holds enemies, field objects and obstacles only. The player, the allies and the camera are
    // not touched, and isPaused stays as it was, so this is narrower than even a partial
    // Field::pause.
    void holdWorld(bool on) override {
        if (on) {
            field.EnemyManager->pause();
            field.FieldObjectManager->pause();
            field.FieldObstacleManager->pause();
        } else {
            field.EnemyManager->resume();
            field.FieldObjectManager->resume();
            field.FieldObstacleManager->resume();
        }
    }
    void stopPlayer() override {
        if (field.Player) field.Player->stopMove();
    }
    void shakeCamera(double ms) override {
        if (field.Camera) field.Camera->vibrate(ms);
    }
    void fadeFront(const std::string& color, bool cover, double ms) override {
        if (!field.Camera) return;
        if (cover) field.Camera->fadeOut(color, ms, false);
        else field.Camera->fadeIn(color, ms, false);
    }
};

Field::Field() { name = kName; }

// Listeners and timers hold a plain pointer to this field, so they are taken back before its
// memory goes. BuildingManager is tested because a field that was never built has none.
Field::~Field() {
    for (auto& [event, id] : listeners_) scene.removeEventListener(event, id);
    for (auto& t : timers_) platform::timers().cancel(t);
    if (BuildingManager) BuildingManager->removeAll();
}

// Runs once; a second call returns at built_. The order of creation matters, since many parts
// receive pointers or references to earlier ones: Background needs Physics, BuildingManager needs
// Sorter, FieldObjectManager needs both of the last two, and HitChecker needs EnemyManager. Moving
// a line up can hand over a null pointer.
void Field::build() {
    if (built_) return;
    built_ = true;
    anchorX = anchorY = 0;
    EventManager = std::make_unique<Fields::EventManager>(world_);
    // The physics part asks about started events through this callback. hasStarted answers false
    // when there is no EventManager.
    Physics = std::make_unique<Fields::Physics>([this](const std::string& e) { return hasStarted(e); });
    Background = std::make_shared<Fields::Background>(this, Physics.get());
    insert(Background);
    PlaceManager = std::make_unique<Fields::PlaceManager>(world_);
    Sorter = std::make_unique<Fields::Sorter>();
    BuildingManager = std::make_unique<Fields::BuildingManager>(this, Sorter.get());
    DungeonManager = std::make_unique<Fields::DungeonManager>(this);
    EnemyManager = std::make_unique<Fields::EnemyManager>(world_);
    // The slots of world_ hold plain pointers and own nothing; the field's unique pointers stay
    // the owners. Replacing a manager later would mean setting its slot again.
    world_.managersSlot = EnemyManager.get();
    SummonGateManager = std::make_unique<Fields::SummonGateManager>(world_);
    AllyManager = std::make_unique<Fields::AllyManager>(world_);
    AvatarManager = std::make_unique<Fields::AvatarManager>(world_);
    NPCManager = std::make_unique<Fields::NPCManager>(world_);
    DroppedItemManager = std::make_unique<Fields::DroppedItemManager>();
    DroppedItemManager->listen();
    FieldObjectManager = std::make_unique<Fields::FieldObjectManager>(world_, BuildingManager.get(), Sorter.get());
    OrbManager = std::make_unique<Fields::OrbManager>(this);
    OrbManager->listen();
    // Both names use the same Orb type, but each gets a class object of its own, since setClass
    // takes ownership.
    for (const char* orb : {"orb", "orb-red"})
        FieldObjectManager->setClass(orb, std::make_unique<FieldObjectClassOf<FieldObjects::Orb>>(world_));
    FieldObjectManager->setClass("hidden-dialog", std::make_unique<FieldObjectClassOf<FieldObjects::HiddenDialog>>(world_));
    FieldObjectManager->setClass("animated-object",
                                 std::make_unique<FieldObjects::AnimatedObjectClass>(world_, BuildingManager.get()));
    FieldObstacleManager = std::make_unique<Fields::FieldObstacleManager>(world_);
    {
        // The trap and interactive-object families take their rows of the type table.
        holds_ = std::make_unique<Holds>(*this);
        // Can be made only now, because it binds references to both the object and the obstacle
        // manager. The two class makers that follow share it and, through it, the same holds_.
        FieldObjects::FamilyContext families{world_, *FieldObjectManager, *FieldObstacleManager, holds_.get()};
        FieldObjectManager->setClass("obstacle", FieldObjects::makeObstacleClass(families));
        FieldObjectManager->setClass("interactiveObject", FieldObjects::makeInteractiveObjectClass(families));
    }
    FieldObjectManager->setClass("cloud", std::make_unique<FieldObjects::CloudClass>(world_, *FieldObjectManager));
    FieldObjectManager->setClass("sand-trail", std::make_unique<FieldObjects::SandTrailClass>(world_, *FieldObjectManager));
    FieldObjectManager->setClass("sand-wind", std::make_unique<FieldObjects::SandWindClass>(world_, *FieldObjectManager));
    HitChecker = std::make_unique<Fields::HitChecker>(world_, *EnemyManager);
    SparkManager = std::make_unique<Fields::SparkManager>(world_);
    world_.sparkSlot = SparkManager.get();
    MapReader = std::make_unique<Fields::MapReader>(this);
    // Has to come before the SaveSlot->setOwner call further down, which uses the save slots made
    // here.
    attachMedia(); // the camera, the music, the day-time tint, the play timer and the save slots
    attachStory();
    attachPlaces();
    PopUpInfo = std::make_unique<Fields::PopUpInfo>(world_);
    ItemManager = std::make_unique<Fields::ItemManager>();
    ItemManager->setWorld(&world_);
    ItemManager->listen();
    AchievementsProgress = std::make_unique<Fields::AchievementsProgress>();
    // Achievements are saved and loaded through these two callbacks under their own name. They
    // look up the AchievementsProgress member when they are called, so the object must exist by
    // then.
    SaveSlot->setOwner(Fields::AchievementsProgress::kName,
                       {[this](nlohmann::ordered_json& s) { AchievementsProgress->save(s); },
                        [this](const nlohmann::ordered_json& s) { AchievementsProgress->load(s); }});
    TestCreatures = std::make_unique<Fields::TestCreatures>(world_);
    TestEventLog = std::make_unique<Fields::TestEventLog>();

    for (const auto& n : layerNames()) {
        auto l = platform::newGroup(this);
        l->name = n;
        l->anchorX = l->anchorY = 0;
        layers[n] = l;
    }
    // The sorter works on the group created in the loop above, so this cannot move before it.
    Sorter->setSortedLayer(layers["sorted"].get());
    lastPeriod = Text::NewGameState::text("period", "noon");

    // The player comes after the managers and the layers. Its two slots in world_ are filled
    // before resume() and before the party joins, so that code looking for the player or its
    // djinns through world_ finds them.
    Player = std::make_unique<Creatures::Player>(world_);
    world_.playerSlot = Player.get();
    world_.djinnSlot = Player->DjinnHandler.get();
    // The combo aims through the field's hit checker.
    Player->AttackHandler->isCollideEnemy = [this](Creatures::Player& p) -> std::optional<Steering::Vector> {
        auto at = HitChecker ? HitChecker->isCollideEnemy(p, true) : std::nullopt;
        if (!at) return std::nullopt;
        return Steering::Vector(at->first, at->second);
    };
    Player->resume();
    QuestManager->initialize();
    // The new-game party of the build settings' game mode.
    const auto& ngs = Text::NewGameState::get();
    // Without a gameMode in the settings the mode is "menu". The party is then read under that
    // mode, and each level is tested first: a missing or mistyped table just means that nobody
    // joins. With {"menu": {"A": true, "B": false}} only A is loaded and joined.
    std::string mode = platform::JsonReader(ngs, "Text.NewGameState")["gameMode"].text("menu");
    auto party = ngs.find("party");
    if (party != ngs.end() && party->is_object() && party->contains(mode) && (*party)[mode].is_object()) {
        std::vector<std::string> names;
        for (auto& [allyName, on] : (*party)[mode].items())
            if (on.is_boolean() && on.get<bool>()) names.push_back(allyName);
        // Sorting makes the joining order depend on the names alone and not on the order in which
        // the settings list them.
        std::sort(names.begin(), names.end());
        for (const auto& n : names) {
            AllyManager->loadAlly(n);
            AllyManager->joinAlly(n);
        }
    }
    auto djinns = ngs.find("djinns");
    if (djinns != ngs.end() && djinns->is_object() && djinns->contains(mode) && (*djinns)[mode].is_object()) {
        const auto& d = (*djinns)[mode];
        // The value counts as open unless it is the text "locked". An entry such as true or any
        // other text lets the avatar join, while a missing "ziv" entry does not.
        if (d.contains("ziv") && !(d["ziv"].is_string() && d["ziv"].get<std::string>() == "locked")) {
            AvatarManager->loadAvatar("player");
            AvatarManager->joinAvatar("player");
        }
    }
    // The field is built but has no map yet. initialize sets ready once a map has been entered,
    // and clearMap takes it back.
    ready = false;
    isHitTestable = true;
    onTouch = [this](platform::TouchEvent& e) { return touch(e); };
    // Comes last, so that no event reaches the field through these listeners before all its parts
    // exist.
    listen();
}

void Field::listen() {
    // Adds a listener and keeps its id with the event name, which the destructor needs to remove
    // it again. Listeners added without this helper would stay behind with a dangling pointer.
    auto on = [this](const std::string& event, platform::EventBus::Listener fn) {
        listeners_.push_back({event, scene.addEventListener(event, std::move(fn))});
    };
    on("somethingRemoved", [this](nlohmann::json&) { somethingRemoved(); });
    on("changeMap", [this](nlohmann::json& e) {
        // The ending's arrival offers the load of a slot once the world map is read.
        std::function<void()> sentinel;
        if (e.is_object() && e.contains("sentinel") && e["sentinel"] == "ending")
            sentinel = [] {
                if (scene.HUD && scene.HUD->PauseMenu) scene.HUD->PauseMenu->offerLoadAfterEnding();
            };
        // The answer goes back to the sender inside the event itself. A false "refused" means only
        // that the change was accepted; the arrival happens later and can still fail.
        e["refused"] = !changeMap(e, sentinel);
    });
    on("changeSection", [this](nlohmann::json& e) { e["refused"] = !changeSection(e); });
    on("gameOver", [this](nlohmann::json&) { gameOver(); });
    // "somethingAdded" carries display objects, so senders call somethingAdded directly;
    // "saveAll" belongs to the save slots and joins with them.
}

// ---- layers ----------------------------------------------------------------

platform::Group* Field::layer(const std::string& n) {
    // The scene's layer just above the field, which the field does not own.
    if (n == "filterScene") return scene.filterScene.get();
    // The HUD's own group: a quest mark whose head a top panel covers stands in front of it.
    if (n == "HUD") return scene.HUD.get();
    // Looks the name up with find, because the index operator would add an empty layer for an
    // unknown name. The caller gets null instead.
    auto it = layers.find(n);
    return it == layers.end() ? nullptr : it->second.get();
}

std::string Field::noonOrNightPeriod() const { return getNoonOrNightPeriod(); }
Fields::SceneKind Field::sceneKind() const { return scene.type; }
bool Field::hasStarted(const std::string& e) const { return EventManager && EventManager->hasStarted(e); }

// Puts an object into a named layer. An unknown layer and a null object are both logged and
// dropped. Objects for "sorted" are also registered with the sorter and sorted at once, while the
// other layers keep their order until the next full sort.
void Field::somethingAdded(const std::string& mode, const platform::DisplayPtr& object) {
    platform::Group* l = layer(mode);
    if (!l || !object) {
        platform::log().warning("Field: somethingAdded with no layer named \"" + mode + "\"");
        return;
    }
    l->insert(object);
    if (mode == "sorted") {
        Sorter->append(*object);
        Sorter->sort();
    }
    somethingAdd = true;
}

void Field::fillField() {
    insert(Background);
    for (const auto& n : layerNames()) insert(layers[n]);
    BuildingManager->placeBuildings();
    bool visible = scene.type != SceneKind::Places;
    // Hides the player on the world map but never shows one who was already hidden: elsewhere the
    // old flag is kept as it is.
    Player->group->isVisible = visible && Player->group->isVisible;
    Player->insertTo(*layers["sorted"]);
    sortAll();
}

// Goes through the layers with the sorter's first-time sort. "infos" is left out and keeps the
// order in which things were inserted.
void Field::sortAll() {
    for (const auto& n : layerNames())
        if (n != "infos") Sorter->firstTimeSorting(layers[n].get());
}

void Field::checkRemove() {
    auto& sorted = *layers["sorted"];
    // Works on a copy of the child list, from last to first. Removal changes the layer's own list,
    // which would spoil a loop over it, and the copied shared pointers keep each object alive
    // until all three passes are done.
    std::vector<platform::DisplayPtr> children(sorted.children().rbegin(), sorted.children().rend());
    for (auto& c : children) {
        auto* traits = dynamic_cast<Fields::FieldTraits*>(c.get());
        if (!traits || !traits->willRemoved || traits->type.empty()) continue;
        // Creatures are removed by their managers; the field's own pictures go here.
        if (traits->type != "display-effect") FieldObjectManager->removeFieldObject(c.get());
        // The flag is cleared after the removal, so the same object is not taken for a fresh
        // removal in a later pass.
        traits->willRemoved = false;
    }
    // Released enemies go back to their pools through their manager. A blow fells
    // several at once: their records are written into the room of the one before.
    nlohmann::json progress, condition;
    for (auto& c : children) {
        auto* g = dynamic_cast<Steering::BoidGroup*>(c.get());
        if (!g || !g->willRemoved || g->type != "enemy") continue;
        auto* enemy = EnemyManager->enemyOf(g);
        // The name is read before removeEnemy gives the enemy back to its pool, where the pointer
        // should no longer be relied on. A group without a known enemy reports an empty name.
        const std::string kind = enemy ? enemy->getRealName() : "";
        EnemyManager->removeEnemy(g);
        EnemyManager->nextConditionTrigger();
        SummonGateManager->nextConditionTrigger();
        if (!progress.is_object()) progress = nlohmann::json::object();
        // Both keys are written again for each enemy, because progress now holds whatever the last
        // dispatch returned. If that was not an object, a new one has been started just above.
        platform::keepString(progress["killedEnemy"], kind);
        progress["failSafe"] = true;
        progress = scene.dispatchEvent("checkDungeonProgress", std::move(progress));
        if (!condition.is_object()) condition = nlohmann::json::object();
        condition = scene.dispatchEvent("triggerConditionEvent", std::move(condition));
    }
    // Broken gates, faded out, go back to their pools through their manager.
    for (auto& c : children) {
        auto* g = dynamic_cast<Steering::BoidGroup*>(c.get());
        if (!g || !g->willRemoved || g->type != "summongate") continue;
        auto* gate = SummonGateManager->gateOf(g);
        // As with the enemies, the name is taken before the gate is released, and the dungeon
        // progress hears of a broken gate under the same "killedEnemy" key.
        const std::string kind = gate ? gate->name : "";
        SummonGateManager->removeGate(g);
        scene.dispatchEvent("checkDungeonProgress", {{"killedEnemy", kind}});
    }
}

// Applies a section's scale to the player, the allies and the avatars only. It is called on each
// entry into a section, so the scale of the last one does not carry over.
void Field::adaptSectionScale(double scale) {
    Player->setScale(scale);
    AllyManager->setScale(scale);
    AvatarManager->setScale(scale);
}

// The scale is stored both on the field and in the camera, and the two must agree. Change it
// through this method rather than through xScale alone.
void Field::zoom(double scale) {
    xScale = yScale = scale;
    if (Camera) Camera->zoom = scale;
}

// Passes a touch on to the stick and to the action buttons, and both receive the same data. This
// happens only in a city or a battle, so during a story scene or on the world map nothing is sent.
// The touch counts as handled in either case.
bool Field::touch(platform::TouchEvent& e) {
    if (scene.type == SceneKind::City || scene.type == SceneKind::Battle) {
        nlohmann::json data{{"phase", e.phase}, {"x", e.x}, {"y", e.y}, {"xStart", e.xStart}, {"yStart", e.yStart}, {"id", e.id}};
        scene.dispatchEvent("stickTouch", {{"data", data}});
        scene.dispatchEvent("actionTouch", {{"data", data}});
    }
    return true;
}

// Stops the field. A partial pause holds the world but leaves the camera, the music, the player,
// running events and touches going; a full pause stops those too. isPaused is set in both cases,
// so it does not tell which kind is in force.
void Field::pause(bool isPartial) {
    isPaused = true;
    AllyManager->pause();
    AvatarManager->pause();
    BuildingManager->pause();
    DroppedItemManager->pause();
    DungeonManager->pause();
    FieldObjectManager->pause();
    FieldObstacleManager->pause();
    EnemyManager->pause();
    NPCManager->pause();
    Physics->pause();
    SummonGateManager->pause();
    ItemManager->pause();
    Utils::pause();
    QuestManager->pause();
    PlatformSpecific::IndependentSave::pauseDispenserAndSave();
    if (!isPartial) {
        pauseMedia(); // the camera, the music and the tint transition
        Background->pause();
        EventManager->pause();
        HitChecker->pause();
        PlaceManager->pause();
        Player->pause();
        PopUpInfo->pause();
        // Touches are shut off twice, by the flag and by dropping the handler. resume has to
        // restore both, which it does only when it is not partial.
        isHitTestable = false;
        onTouch = nullptr;
    }
}

// Mirrors pause, so a manager added to one list belongs in the other. Call it with the same
// isPartial as the pause: a partial resume after a full pause would leave the player, the events
// and the touch handler stopped. With isExcDunMan the dungeon manager stays paused, even in a full
// resume.
void Field::resume(bool isPartial, bool isExcDunMan) {
    isPaused = false;
    AllyManager->resume();
    AvatarManager->resume();
    BuildingManager->resume();
    DroppedItemManager->resume();
    if (!isExcDunMan) DungeonManager->resume();
    FieldObjectManager->resume();
    FieldObstacleManager->resume();
    EnemyManager->resume();
    NPCManager->resume();
    Physics->resume();
    SummonGateManager->resume();
    ItemManager->resume();
    Utils::resume();
    QuestManager->resume();
    if (!isPartial) {
        resumeMedia(isExcDunMan); // the camera, the music (not with isExcDunMan) and the tint transition
        Background->resume();
        EventManager->resume();
        HitChecker->resume();
        PlaceManager->resume();
        Player->resume();
        PopUpInfo->resume();
        isHitTestable = true;
        onTouch = [this](platform::TouchEvent& e) { return touch(e); };
    }
}

void Field::gameOver() { scene.log("Game Over"); }

// Brings the avatar in line with the djinn's state. If ziv is not active, a joined avatar is
// removed; if ziv is active and none has joined, one joins. In the other two cases nothing
// changes, so repeated calls do no harm.
void Field::fitAvatarToZiv() {
    if (!Player || !Player->DjinnHandler || !AvatarManager) return;
    auto* joined = AvatarManager->avatarOf(Player.get());
    if (!Player->DjinnHandler->isActive("ziv")) {
        if (joined) AvatarManager->removeAvatar(joined->group.get());
    } else if (!joined) {
        AvatarManager->joinAvatar("player");
    }
}

// ---- maps and sections --------------------------------------------------------

void Field::placeInSection(const std::string& mapName, const std::string& section, const std::string& period) {
    FieldObjectManager->setActiveFieldObject(mapName, section);
    adaptSectionScale(scene.sectionData ? scene.sectionData->scale : 1);
    FieldObjectManager->changeSection(section);
    Background->changeSection(section);
    MapReader->changeSection(mapName, section, period);
}

// Enters a map that has passed the checks and returns whether the player arrived. The world map
// takes its own path through enterWorldMap. The old map should have been cleared before, as
// changeMapTask does, because nothing is cleared here.
bool Field::initialize(const MapEntry& d) {
    std::string period = d.period.value_or(noonOrNightPeriod());
    if (d.type == SceneKind::Places) return enterWorldMap(d, period);
    if (d.type != SceneKind::Battle && d.type != SceneKind::City) {
        platform::log().warning("Field: \"" + d.name + "\" cannot be entered: not a map type");
        return false;
    }
    // Kept for two uses: to put the scene back if the map cannot be read, and to tell further down
    // whether the player is returning from a story scene on the same map.
    const SceneKind leftType = scene.type;
    std::string leftMap = scene.current;
    scene.current = d.name;
    scene.type = d.type;
    Fields::ReadMapData read{d.name, d.type, d.section, period, d.option, d.isLoading};
    if (!MapReader->readMap(read)) {
        scene.current = leftMap;
        scene.type = leftType;
        return false;
    }
    zoom(1);
    scene.dispatchEvent("displayHUD", {{"mode", "default"}});

    // The starting place is chosen in three steps: the door named by portal and id, then a saved
    // position, then the map's start point. A door that is not found falls through to the next
    // step. A saved position needs both numbers, so loadLastX alone is ignored.
    const Fields::PortalRecord* arrival = nullptr;
    if (d.portal && d.id) arrival = scene.mapTable->portalRecord(scene.section, *d.portal, *d.id);
    if (d.portal && d.id && !arrival)
        platform::log().warning("Field: map \"" + d.name + "\" has no door " + scene.section + "/" + *d.portal + "/" +
                                *d.id + "; the player starts at the start point");
    if (arrival) {
        Player->show(arrival->centerX, arrival->centerY);
        Player->teleport(*d.portal, *d.id, arrival->centerX, arrival->centerY);
    } else if (d.loadLastX && d.loadLastY) {
        Player->show(*d.loadLastX, *d.loadLastY);
    } else {
        Player->show(scene.startPlayerX, scene.startPlayerY);
    }
    AvatarManager->resetAvatar();
    cameraOnPlayer(); // follows the player and places the parallax layer at once
    // Uses scene.section and not d.section, because the request may leave the section out. The
    // player is already placed by now, and the avatar and the camera have been set after him.
    placeInSection(d.name, scene.section, period);
    scene.dispatchEvent("hidePickupButton");

    if (d.type == SceneKind::Battle) {
        EnemyManager->nextConditionTrigger();
        // With delayDrawWeapon, as changeMapTask sets it, the mini map and the drawn weapon of a
        // battle are left to finishMapChange. Otherwise they come at once.
        if (!d.delayDrawWeapon) scene.dispatchEvent("createMiniMap");
        // While the quest "1stTutorial" is active the allies are left as they are. In other
        // battles the old ones are removed first, then the quests prepare theirs, and only then is
        // the group reset.
        if (!QuestManager->active.count("1stTutorial")) {
            AllyManager->removeAll();
            QuestManager->prepareAlly(d.name);
            AllyManager->resetAlly();
        }
        EnemyManager->addEnemiesOnSection(scene.section);
        if (!d.delayDrawWeapon) Player->drawWeapon();
        DungeonManager->rooms[scene.section] = true;
    } else {
        scene.dispatchEvent("createMiniMap");
        AllyManager->removeAll();
        QuestManager->prepareAlly(d.name);
        AllyManager->resetAlly();
    }
    // Back from a story scene on this same map the place is not announced again.
    if ((d.type == SceneKind::Battle || d.type == SceneKind::City) && !(leftType == SceneKind::Event && leftMap == d.name))
        world().hud().showAreaName(std::nullopt, std::nullopt, nullptr);
    // Comes after the player, the allies and the enemies have been added, so that one sort covers
    // them all.
    fillField();
    Player->restartStats();
    Sorter->firstTimeSorting();
    mediaOnEnter(d.name, d.type, period); // tint, weather, refresh timer, the place's music
    // What the place shows is read while it loads, not on the frames that first show it.
    platform::readyPictures(platform::composer().stage(), platform::Pictures::Shown);
    // Set only when everything above is in place. After clearMap, a map that could not be read
    // leaves it false.
    ready = true;
    scene.lastMapName = d.name;
    scene.lastMapType = d.type;
    blinkState = true;
    alreadyBlinkFlag = false;
    Player->clearTakenItemText();
    return true;
}

namespace {
// The event with its fields of the wrong kind dropped, one log line each, so
// that the change, which runs later, reads only fields it can use.
nlohmann::json checkedMapChange(const nlohmann::json& event) {
    // Works on a copy, while the reader looks at the given event. Reading a mistyped field is what
    // writes the log line; absent fields are passed over in silence. A portalID given as the
    // number 3 is dropped, so the door cannot be looked up and the player begins at the saved
    // position or the start point.
    nlohmann::json out = event;
    platform::JsonReader in(event, "changeMap event");
    for (const char* k : {"section", "portal", "portalID", "option"})
        if (in[k].exists() && !in[k].isText()) (void)in[k].text(), out.erase(k);
    for (const char* k : {"loadLastX", "loadLastY"})
        if (in[k].exists() && !in[k].isNumber()) (void)in[k].number(0), out.erase(k);
    for (const char* k : {"hideMiniMap", "withoutLoadingScreen"})
        if (in[k].exists() && !in[k].isFlag()) (void)in[k].flag(false), out.erase(k);
    return out;
}
} // namespace

// Checks a map change and sets it going. False means that nothing was touched. True means only
// that the change is under way: the old map is cleared and the new one entered about 100
// milliseconds later, in changeMapTask.
bool Field::changeMap(const nlohmann::json& original, std::function<void()> sentinel) {
    platform::JsonReader in(original, "changeMap event");
    if (!in["target"].isText() || !in["type"].isText()) {
        platform::log().warning("Field: changeMap refused: its target and type must be text, got " +
                                original.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        return false;
    }
    const nlohmann::json event = checkedMapChange(original);
    std::string target = in["target"].text();
    std::string type = in["type"].text();
    const SceneKind kind = Fields::sceneKindFromName(type);
    // Refuse a change that cannot arrive anywhere before anything is torn down.
    if (kind != SceneKind::Battle && kind != SceneKind::City && kind != SceneKind::Places) {
        platform::log().warning("Field: changeMap to \"" + target + "\" of type \"" + type + "\" refused: not a map type");
        return false;
    }
    // The world map has no table here, so its name is tested by isWorldMap instead. For the same
    // reason the section check below applies only when there is a table.
    auto table = kind == SceneKind::Places ? nullptr : MapTables::instance().get(type, target);
    if (kind == SceneKind::Places ? !isWorldMap(target) : !table) {
        platform::log().warning("Field: changeMap to \"" + target + "\" refused: the map does not exist");
        return false;
    }
    if (auto section = in["section"].optionalText(); table && section && !table->sectionRecord(*section)) {
        platform::log().warning("Field: changeMap to \"" + target + "\" refused: no section \"" + *section + "\"");
        return false;
    }
    // From here on the change is no longer refused and the old map begins to come apart. A new
    // check belongs above this line.
    FieldObjectManager->releaseAll();
    blinkState = true;
    alreadyBlinkFlag = false;
    from = in["portal"].text();
    ItemManager->finishAllCoolDown();
    if (!in["hideMiniMap"].flag(false) && scene.LoadingScreen) scene.LoadingScreen->show(target, kind);
    PlatformSpecific::IndependentSave::pauseDispenserAndSave();
    std::weak_ptr<platform::DisplayObject> self = shared_from_this();
    // The background's physics goes after 1 millisecond, well before the task at 100. clearMap
    // does not remove it, so this timer is needed. Both timers hold a plain pointer to the field;
    // they are kept in timers_ so that the destructor can cancel them.
    timers_.push_back(platform::timers().performWithDelay(1, [this](const platform::TimerEvent&) { Background->removePhysic(); },
                                                          1, self));
    // The event and the sentinel are copied, because the caller's own may be gone when the timer
    // fires. The work runs as a coroutine since the loading steps have to wait for the screen.
    timers_.push_back(platform::timers().performWithDelay(100, [this, event, sentinel](const platform::TimerEvent&) {
        Utils::runCoroutine([this, event, sentinel] { changeMapTask(event, sentinel); });
    }, 1, self));
    return true;
}

// Does the real work of a map change: clear, enter, then settle what depends on the arrival.
// Whether it arrives, is refused or throws, control reaches finishMapChange at the end, which
// closes the loading screen.
void Field::changeMapTask(nlohmann::json event, std::function<void()> sentinel) {
    bool entered = false;
    // Told before clearMap, which removes everything the event manager holds.
    if (EventManager) EventManager->mapChanging();
    try {
        // Runs while the old map is still standing, before anything is cleared.
        if (sentinel) sentinel();
        clearMap();
        MapEntry entry;
        // changeMap dropped the fields of the wrong kind, so these read quietly.
        platform::JsonReader in(event, "changeMap event");
        entry.name = in["target"].text();
        entry.type = Fields::sceneKindFromName(in["type"].text());
        entry.section = in["section"].optionalText();
        entry.portal = in["portal"].optionalText();
        entry.id = in["portalID"].optionalText();
        // Set only when a number was given. Taking the default of 0 without the test would look
        // like a saved position at 0, 0 and override the start point.
        if (in["loadLastX"].isNumber()) entry.loadLastX = in["loadLastX"].number(0);
        if (in["loadLastY"].isNumber()) entry.loadLastY = in["loadLastY"].number(0);
        entry.option = in["option"].text();
        entry.lastScene = in["lastScene"].isText() ? in["lastScene"].optionalText() : std::nullopt;
        // Battle arrivals leave the weapon and the mini map to finishMapChange, so that they come
        // with the end of loading.
        entry.delayDrawWeapon = true;
        // Follows the same flag that decided in changeMap whether the loading screen was shown, so
        // the read reports progress only when there may be a screen for it.
        entry.isLoading = !in["hideMiniMap"].flag(false);
        entered = initialize(entry);
        // Rubies spent on the way (a revive in a dungeon) are paid on arrival in a town or on the world map.
        if (entered && (entry.type == SceneKind::City || entry.type == SceneKind::Places) && scene.IAPPManager)
            scene.IAPPManager->checkActualRuby();
        // Reaching the world map saves the game, except when the change came from loading a slot.
        // An unset fromLoad counts as false. It is set back below, so it holds for one change
        // only.
        if (entered && entry.type == SceneKind::Places && !fromLoad.value_or(false)) arrivalSave();
        if (entered) {
            scene.dispatchEvent("taskQuestTrigger", {{"category", "goto"}, {"map", entry.name}});
            // Cleared only on arrival in a city. A battle map or the world map leaves the flag
            // alone.
            if (entry.type == SceneKind::City) Player->isOnDungeon = false;
        }
    } catch (const std::exception& e) {
        // A failed change must not leave the game under the loading screen.
        platform::log().warning(std::string("Field: the map change stopped: ") + e.what());
    }
    if (!entered) platform::log().warning("Field: the map change did not arrive; the field stays empty");
    fromLoad = false;
    Utils::clearSignalTable();
    // A pop-up whose task the read dropped would wait for ever: it closes.
    if (scene.HUD && scene.HUD->PopUp) scene.HUD->PopUp->afterMapRead();
    finishMapChange(event);
}

// Closes a map change, with or without an arrival. With hideMiniMap the HUD is hidden after the
// weapon and the mini map have been dealt with, so its mode is the last one to be set.
void Field::finishMapChange(const nlohmann::json& event) {
    platform::JsonReader in(event, "changeMap event");
    bool hideMiniMap = in["hideMiniMap"].flag(false);
    // The scene's type is copied now, because the loading screen may run this later, when
    // scene.type could be a different one.
    auto finish = [hideMiniMap, type = scene.type, this] {
        if (type == SceneKind::Battle) {
            scene.dispatchEvent("createMiniMap");
            Player->drawWeapon();
        }
        if (hideMiniMap) scene.dispatchEvent("displayHUD", {{"mode", "hide"}});
        Player->clearTakenItemText();
    };
    // With a visible ad, the closing steps are handed to the loading screen to run. Otherwise, or
    // when the event asks for no loading screen, they run at once and the screen is hidden after
    // them, so the player does not see them half done.
    bool ads = scene.AdsManager && scene.AdsManager->isVisible;
    if (ads && !in["withoutLoadingScreen"].flag(false) && scene.LoadingScreen) {
        scene.LoadingScreen->finishLoading(finish);
    } else {
        finish();
        if (scene.LoadingScreen) scene.LoadingScreen->hide();
    }
}

// Checks and starts a move to another section of the same map. An event without a text target, or
// an unknown section, is refused before any state changes. If true comes back, the player is moved
// about 100 milliseconds later by sectionChanged.
bool Field::changeSection(const nlohmann::json& event) {
    platform::JsonReader in(event, "changeSection event");
    if (!in["target"].isText()) {
        platform::log().warning("Field: changeSection refused: its target must be text, got " +
                                event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        return false;
    }
    std::string target = in["target"].text();
    if (!scene.mapTable || !scene.mapTable->sectionRecord(target)) {
        platform::log().warning("Field: changeSection to \"" + target + "\" refused: the map has no such section");
        return false;
    }
    // The scene names the new section at once, although the player still stands in the old one
    // until the timer fires. changingSection marks that gap.
    scene.section = target;
    if (scene.db) scene.db->setSection(target);
    // This pointer shares ownership with the whole map table while pointing at one record inside
    // it. The record therefore stays valid even if scene.mapTable is reset first.
    scene.sectionData = std::shared_ptr<const Fields::SectionRecord>(scene.mapTable, scene.mapTable->sectionRecord(target));
    scene.dispatchEvent("hidePickupButton");
    changingSection = true;
    blinkState = true;
    alreadyBlinkFlag = false;
    from = in["source"].text();
    FieldObjectManager->releaseAll();
    seeThrough.reset();
    // A scene's new section is seen where the camera puts it, as a new stage is.
    lineFraming.reset(*this);
    // Copied out as plain strings for the timer, because neither the event nor the member "from"
    // is sure to be unchanged by then.
    std::string source = from, portalID = in["portalID"].text();
    std::weak_ptr<platform::DisplayObject> self = shared_from_this();
    timers_.push_back(platform::timers().performWithDelay(100, [this, target, source, portalID](const platform::TimerEvent&) {
        sectionChanged(target, source, portalID);
    }, 1, self));
    return true;
}

// Second half of a section change: it moves the player, then brings the allies, the avatar, the
// camera, the enemies and the objects after him. The teleport has to come first because the camera
// follows the player.
void Field::sectionChanged(const std::string& target, const std::string& source, const std::string& portalID) {
    // The table can be gone by now if the field was emptied during the delay.
    if (!scene.mapTable) return;
    // Finds the door in the new section that leads back to the old one. Going from "1" to "2"
    // through id "a" looks up section "2", source "1", id "a", and the player is put at that
    // door's centre.
    const Fields::PortalRecord* back = scene.mapTable->portalRecord(target, source, portalID);
    if (back) {
        Player->teleport(source, portalID, back->centerX, back->centerY);
    } else {
        const auto* s = scene.mapTable->sectionRecord(target);
        platform::log().warning("Field: section \"" + target + "\" has no door back to \"" + source + "\" with id \"" +
                                portalID + "\"; the player is put in the middle of the section");
        // Without such a door the middle is used: a section at x 100 with a width of 400 puts him
        // at x 300. If the section has no record either, he is not moved.
        if (s) Player->teleport(source, portalID, s->x + s->width / 2, s->y + s->height / 2);
    }
    AllyManager->resetAlly({std::nullopt, true});
    AvatarManager->resetAvatar();
    // The last camera position belongs to the old section. It is dropped before the update, and
    // the parallax layer is then placed from the new position.
    Camera->clearLastCamera();
    Camera->update();
    if (auto* par = layer("bottomPar")) Camera->paralaxPosition(*par, true);
    EnemyManager->addEnemiesOnSection(target);
    EnemyManager->nextConditionTrigger();
    placeInSection(scene.current, target, noonOrNightPeriod());
    OrbManager->removeExistingOrb();
    scene.dispatchEvent("changeMiniSection");
    Player->clearTakenItemText();
    if (scene.type == SceneKind::Battle) DungeonManager->rooms[target] = true;
    scene.dispatchEvent("hideAlertMessage", {{"time", 0}});
    scene.dispatchEvent("changeAttackButtonState");
    if (scene.type == SceneKind::City && ready && scene.LoadingScreen) {
        int& counter = scene.LoadingScreen->interstitialCounter;
        // Walks through 1, 2, 3 and back to 1: 2 % 3 + 1 gives 3, and 3 % 3 + 1 gives 1. Only
        // section changes in a city advance it.
        counter = counter % 3 + 1;
    }
    changingSection = false;
    AllyManager->reviveAlly();
}

// Empties the map but keeps the field usable for the next one. The player is told of it and not
// removed, the avatars are only hidden, and the layers and the scene's map table stay. The
// background's physics is left to the caller.
void Field::clearMap() {
    seeThrough.reset();
    TestCreatures->removeAll();
    ItemManager->removeAll();
    PlaceManager->removeAll();
    Creatures::Component::Projectile::removeAll();
    Creatures::Component::DisplayEffect::removeAll();
    Background->removeAll();
    BuildingManager->removeAll();
    DroppedItemManager->removeAll();
    EnemyManager->removeAll();
    EventManager->removeAll();
    FieldObjectManager->removeAll();
    FieldObstacleManager->removeAll();
    NPCManager->removeAll();
    OrbManager->removeAll();
    PopUpInfo->removeAll();
    QuestManager->removeAll();
    Sorter->removeAll();
    SummonGateManager->removeAll();
    // The dungeon manager is cancelled here rather than emptied like the others, so what it keeps
    // is not cleared by this method.
    DungeonManager->cancel();
    Player->onClearMap();
    AllyManager->removeAll();
    AvatarManager->setVisibility(false);
    scene.dispatchEvent("hideAlertMessage", {{"time", 0}});
    scene.dispatchEvent("changeAttackButtonState");
    scene.dispatchEvent("clearMiniMap");
    clearMedia(); // sounds stopped, hit and death sounds freed, the tint transition cancelled, pictures given back
    ready = false;
}

// Goes further than clearMap: the media and the background's physics go too, and the scene lets go
// of its map and section tables. A pending section change tests for the missing table and stops.
void Field::removeAll() {
    clearMap();
    MediaManager->removeAll();
    Background->removePhysic();
    scene.mapTable.reset();
    scene.sectionData.reset();
}

// Starts over on a given map. The parts that carry progress are reset before initialize places the
// player. A map that cannot be entered is logged, and no error reaches the caller.
void Field::newGame(const std::string& mapName, SceneKind mapType) {
    // The scene in play ends before its creatures go with the old game.
    if (EventManager) EventManager->newGame();
    Player->newGame();
    PlayTimer->newGame();
    ItemManager->newGame();
    MapEntry e;
    e.name = mapName;
    e.type = mapType;
    // Progress steps wait on the loading screen, which only a task can do.
    e.isLoading = Utils::isInCoroutine();
    if (!initialize(e)) scene.log("Field:newGame", "could not enter", mapName, Fields::sceneKindName(mapType));
}

// Starts over with the opening scene. The Tutorial map is read at night as a battle map, then the
// event "Tutorial-Walk" is asked to take over. If it does not start, the map is entered in the
// ordinary way.
void Field::newGame() {
    // The scene in play ends before its creatures go with the old game.
    if (EventManager) EventManager->newGame();
    Player->newGame();
    PlayTimer->newGame();
    ItemManager->newGame();
    Fields::ReadMapData read{"Tutorial", SceneKind::Battle, std::nullopt, "night", "", Utils::isInCoroutine()};
    MapReader->readMap(read);
    // Marks the scene as a story before the event starts. While this type holds, touch() sends
    // nothing to the stick or the action buttons.
    scene.type = SceneKind::Event;
    Utils::runInMainThread([this] {
        auto reply = scene.dispatchEvent("startEvent", {{"eventName", "Tutorial-Walk"}});
        // A reply without a "result" counts as a failed start, so the ordinary entry below runs.
        if (reply.value("result", false)) return;
        // No story runtime yet to stage the opening: enter its map and go on as if it had.
        scene.log("Field:newGame", "Tutorial-Walk did not start");
        // The map was already read above, and initialize will read it again. Without this its
        // contents would be there twice.
        clearMap();
        MapEntry e;
        e.name = "Tutorial";
        e.type = SceneKind::Battle;
        e.isLoading = false;
        e.period = "night";
        initialize(e);
        Utils::checkSignal("new-game-finished");
    }, Utils::isInCoroutine());
}

// ---- probe -----------------------------------------------------------------------

nlohmann::json Field::probe(const platform::ProbeKeys& want) const {
    nlohmann::json j;
    j["ready"] = ready;
    j["current"] = scene.current;
    j["type"] = Fields::sceneKindName(scene.type);
    j["section"] = scene.section;
    j["frameCounter"] = frameCounter;
    j["sortRuns"] = sortRuns;
    j["frameOrder"] = frameOrder;
    if (want.wants("lineFraming")) j["lineFraming"] = lineFraming.probe();
    if (want.wants("achievements") && AchievementsProgress) j["achievements"] = AchievementsProgress->probe();
    // Asking for either "map" or "sections" gives both. The local pointer keeps the table alive
    // while its sections are read.
    if (auto t = scene.mapTable; t && (want.wants("map") || want.wants("sections"))) {
        j["map"] = {{"name", t->name}, {"width", t->width}, {"height", t->height},
                    {"startPlayerX", scene.startPlayerX}, {"startPlayerY", scene.startPlayerY}};
        nlohmann::json secs = nlohmann::json::object();
        for (const auto& [id, s] : t->section)
            secs[id] = {{"x", s.x}, {"y", s.y}, {"width", s.width}, {"height", s.height}, {"scale", s.scale}};
        j["sections"] = secs;
    }
    if (want.wants("portals")) {
        nlohmann::json portals = nlohmann::json::array();
        for (const auto& p : BuildingManager->portals) {
            if (!p->group) continue;
            const auto& g = *p->group;
            // A door's group is placed by its centre, so the corner is worked out: a centre at x
            // 100 with a width of 40 gives x 80. Doors whose group is gone have been skipped
            // above.
            portals.push_back({{"id", p->id}, {"section", p->source}, {"target", p->target}, {"type", p->type},
                               {"state", g.state}, {"x", g.x - g.width() / 2}, {"y", g.y - g.height() / 2},
                               {"centerX", g.x}, {"centerY", g.y}, {"width", g.width()}, {"height", g.height()},
                               {"active", p->body && p->body->isActive()}});
        }
        j["portals"] = portals;
    }
    if (want.wants("enemies") || want.wants("enemyTriggers")) {
        auto e = EnemyManager->probe();
        j["enemies"] = e["enemies"];
        j["enemyTriggers"] = e["enemyTriggers"];
    }
    if (want.wants("popUpInfos")) j["popUpInfos"] = PopUpInfo->probe();
    if (want.wants("layers") || want.wants("objects")) {
        nlohmann::json objects = nlohmann::json::array();
        nlohmann::json layerCounts = nlohmann::json::object();
        for (const auto& n : layerNames()) {
            // Uses at() because the index operator cannot be called on a map in a const method. A
            // layer missing from the map would throw here.
            const auto& l = layers.at(n);
            layerCounts[n] = l->numChildren();
            for (const auto& c : l->children()) {
                auto* traits = dynamic_cast<const Fields::FieldTraits*>(c.get());
                // Children without field traits are left out of the list, yet they were counted
                // above. A layer's count can therefore be higher than the number of objects listed
                // for it.
                if (!traits) continue;
                nlohmann::json o{{"layer", n}, {"type", traits->type}, {"name", c->name}, {"section", traits->section},
                                 {"x", c->x}, {"y", c->y}, {"width", c->width()}, {"height", c->height()},
                                 {"blendMode", platform::blendModeName(c->blendMode)}, {"standIn", c->standInKind},
                                 {"alpha", c->alpha}, {"visible", c->isVisible}};
                if (auto* fo = dynamic_cast<const FieldObjects::DecorInfo*>(c.get())) {
                    o["kind"] = fo->kind;
                    o["sequence"] = fo->sequence;
                    o["folder"] = fo->folder;
                    o["tag"] = fo->tag;
                }
                objects.push_back(o);
            }
        }
        j["layers"] = layerCounts;
        j["objects"] = objects;
    }
    if (want.wants("fieldObjects")) j["fieldObjects"] = FieldObjectManager->probe();
    if (want.wants("pictures")) j["pictures"] = FieldObjectManager->shownPictures();
    if (want.wants("obstacles")) j["obstacles"] = FieldObstacleManager->probe();
    if (want.wants("bodies")) j["bodies"] = platform::physics().describe();
    if (want.wants("physics")) {
        const auto c = platform::physics().counts();
        j["physics"] = {{"proxies", c.proxies}, {"pairs", c.pairs},   {"touching", c.touching},
                        {"bodies", c.bodies},   {"awake", c.awake},   {"teleported", c.teleported}};
    }
    if (want.wants("loadingSteps") && scene.LoadingScreen) {
        nlohmann::json steps = nlohmann::json::array();
        for (auto [percent, bar] : scene.LoadingScreen->steps) steps.push_back({{"percent", percent}, {"bar", bar}});
        j["loadingSteps"] = steps;
    }
    if (want.wants("player") && Player) j["player"] = Player->probe();
    if (want.wants("worldMap")) j["worldMap"] = PlaceManager->probe();
    // The mirage copies by the place the skill asked for, then as they are now.
    if (want.wants("mirages")) {
        nlohmann::json mirages = nlohmann::json::array();
        for (auto& a : AllyManager->allies)
            if (a->isMirage) {
                // A copy of the stored request, so adding the "ally" entry does not alter what the
                // ally itself keeps.
                nlohmann::json m = a->shownWith;
                m["ally"] = a->probe();
                mirages.push_back(m);
            }
        j["mirages"] = mirages;
    }
    if (want.wants("allies")) j["allies"] = AllyManager->probe();
    if (want.wants("dungeon")) j["dungeon"] = DungeonManager->probe();
    if (want.wants("npcs")) j["npcs"] = NPCManager->probe()["npcs"];
    if (want.wants("avatars")) j["avatars"] = AvatarManager->probe()["avatars"];
    return j;
}

} // namespace Script::Game
