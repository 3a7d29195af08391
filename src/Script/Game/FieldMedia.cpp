// The field's camera, music, play timer, day-time tint and save slots: how
// the field makes them, ties them to its managers and the scene, and the
// field operations that are theirs (changePeriod, save, load ...).
#include <cmath>

#include "Script/Game/Field.h"
#include "Script/Game/Fields/EventManager.h"
#include "Script/Game/HUD/Panels.h"
#include "Script/Game/SightNeeds.h"
#include "Script/Globals.h"
#include "Script/PlatformSpecific/IAPPManager.h"
#include "Script/PlatformSpecific/IndependentSave.h"
#include "Script/PlatformSpecific/SettingManager.h"
#include "Script/Scene.h"
#include "Text/NewGameState.h"
#include "platform/JsonReader.h"
#include "platform/DataModules.h"
#include "platform/Log.h"
#include "platform/Renderer.h"

namespace Script::Game {

namespace {

// The player as the camera follows it: the field holds it for the whole game.
struct PlayerFollow : Fields::Followable {
    // A plain back pointer: the field owns this object through playerFollow_. The hero behind it
    // may be missing, so each getter checks field->Player at the moment it is asked instead of
    // keeping a pointer to him.
    Field* field;
    explicit PlayerFollow(Field* f) : field(f) {}
    // With no player the position reads as 0, 0, so the camera can ask before a hero has been
    // made.
    double getX() const override { return field->Player ? field->Player->getX() : 0; }
    double getY() const override { return field->Player ? field->Player->getY() : 0; }
    // His own top speed: the view keeps up with a running hero, not only a walking one.
    std::optional<double> maxSpeed() const override {
        return field->Player ? std::optional<double>(field->Player->maxSpeed) : std::nullopt;
    }
    std::shared_ptr<platform::DisplayObject> group() const override {
        return field->Player ? field->Player->group : nullptr;
    }
    // His figure stands on his feet; the shadow reaches a quarter of his height below them.
    std::optional<Extent> body() const override {
        // The box is measured from his feet, with negative y going up. A sprite 80 wide at xScale
        // -1 and a spriteHeight of 120 give half = 40 and the extent {-40, -120, 40, 30}. The
        // absolute value matters: a mirrored sprite has a negative xScale and would otherwise swap
        // the left and right edges.
        const auto* hero = field->Player.get();
        if (!hero || !hero->sprite) return std::nullopt;
        const double h = hero->spriteHeight(), half = hero->sprite->width() * std::abs(hero->sprite->xScale) / 2;
        // A figure without height reports no body at all, rather than a flat box.
        if (h <= 0) return std::nullopt;
        return Extent{-half, -h, half, h / 4};
    }
};

nlohmann::json colorJson(const Fields::Rgba& c) { return {{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}}; }

// The place row's snowy sections, until "Hadjara-Fight" has started.
bool snowsIn(const Field& field, const std::string& map, const std::string& section) {
    // The story is asked first, so once that event has started the town list is not even fetched.
    // Missing data, an unknown map or a row without a "snow" array all mean no snow.
    if (field.hasStarted("Hadjara-Fight") || !platform::data().exists("Text.TownList")) return false;
    auto towns = platform::data().get("Text.TownList");
    if (!towns || !towns->is_object() || !towns->contains(map)) return false;
    const auto& row = (*towns)[map];
    if (!row.is_object() || !row.contains("snow") || !row["snow"].is_array()) return false;
    // A section may be written in the list as text or as an integer, while scene sections are
    // strings: the entry 3 is turned into "3" before it is compared. Entries of other types match
    // nothing.
    for (auto& s : row["snow"])
        if ((s.is_string() && s.get<std::string>() == section) ||
            (s.is_number_integer() && std::to_string(s.get<long long>()) == section))
            return true;
    return false;
}

} // namespace

// Makes the camera, sound, play timer, tint and save slots and ties them to the field through
// callbacks. It calls shared_from_this, so a shared_ptr must already own the field; it cannot run
// from the constructor. The callbacks look up managers when called, not now, so the order in which
// the managers are made matters little here.
void Field::attachMedia() {
    // ---- camera
    Fields::Camera::Host host;
    host.field = std::static_pointer_cast<platform::Group>(shared_from_this());
    // The content size is read once here, while the scene type, section and background size below
    // are callbacks because they change with the map.
    host.contentWidth = platform::renderer().contentWidth();
    host.contentHeight = platform::renderer().contentHeight();
    host.sceneType = [] { return scene.type; };
    host.section = [] { return scene.section; };
    // Copies the current section's rectangle at each call. An empty result tells the camera that
    // the scene has no section data.
    host.sectionData = []() -> std::optional<Fields::SectionRect> {
        if (!scene.sectionData) return std::nullopt;
        return Fields::SectionRect{scene.sectionData->x, scene.sectionData->y, scene.sectionData->width,
                                   scene.sectionData->height};
    };
    // Without a background the size is 0 by 0, which the camera has to accept as an answer.
    host.backgroundSize = [this] {
        return Background ? std::pair<double, double>{Background->w, Background->h} : std::pair<double, double>{0, 0};
    };
    // The field's member holds the strong reference and the camera is handed a weak one, so the
    // camera does not prolong the life of an object that points back into the field.
    playerFollow_ = std::make_shared<PlayerFollow>(this);
    host.player = [this] { return std::weak_ptr<Fields::Followable>(playerFollow_); };
    // The caller's vector is emptied and refilled, so it can be reused from call to call. The
    // clear comes before the HUD check: without a HUD the list must come back empty, not with the
    // boxes of the last call.
    host.hudPanels = [](std::vector<Fields::ScreenBox>& out) {
        out.clear();
        if (scene.HUD)
            for (const auto& p : HUDParts::shownPanels(*scene.HUD)) out.push_back(p.box);
    };
    host.hudControls = [](std::vector<Fields::ScreenBox>& out) {
        out.clear();
        if (scene.HUD)
            for (const auto& p : HUDParts::shownControls(*scene.HUD)) out.push_back(p.box);
    };
    // The room object lives inside the callback and is handed to each call, so it carries over
    // from one to the next. The lambda is mutable because sightNeeds may change it.
    host.sightNeeds = [this, room = SightNeedsRoom()](std::vector<Fields::ScreenBox>& out) mutable {
        sightNeeds(*this, out, room);
    };
    host.fieldZoom = [this](double s) { zoom(s); };
    host.immersive = [] { return Script::immersiveMode; };
    // Where the screen's top left corner lies in content coordinates, never greater than zero on
    // either axis: a corner at (-40, 12) is reported as (-40, 0).
    host.screenOrigin = [] {
        auto o = platform::renderer().toContent(0, 0);
        return std::pair<double, double>{std::min(0.0, o.x), std::min(0.0, o.y)};
    };
    // The three scene layers are read at this point, not through callbacks, so the scene must have
    // them before the media is attached.
    host.backScene = scene.backScene;
    host.frontScene = scene.frontScene;
    host.filterScene = scene.filterScene;
    host.bus = &scene;
    // The host is moved into the camera, so each slot has to be filled above this line; setting
    // one afterwards would change nothing.
    Camera = std::make_unique<Fields::Camera>(std::move(host));

    // ---- music and sound
    Fields::MediaManager::Settings settings;
    // Volumes and vibration are asked for at each use, so a changed setting counts without telling
    // the media manager. While there is no setting manager, the new game's values stand in, with
    // full volume and vibration on as the last resort.
    settings.soundScale = [] { return scene.SettingManager ? scene.SettingManager->getSoundScale() : Text::NewGameState::number("soundVolume", 1); };
    settings.musicScale = [] { return scene.SettingManager ? scene.SettingManager->getMusicScale() : Text::NewGameState::number("musicVolume", 1); };
    settings.vibration = [] { return scene.SettingManager ? scene.SettingManager->isVibrationEnabled() : Text::NewGameState::flag("isVibrationEnabled", true); };
    MediaManager = std::make_unique<Fields::MediaManager>(settings);

    // ---- play time
    PlayTimer = std::make_unique<Fields::PlayTimer>();
    PlayTimer->listenToSystemEvents();

    // ---- day-time tint
    DayTime = std::make_unique<Fields::DayTime>();
    // The tint and the field share one string: DayTime gets the address of lastPeriod, not a copy.
    // The member is declared before DayTime in the class, so it is still alive when DayTime is
    // destroyed; keep that order.
    DayTime->bindLastPeriod(&lastPeriod);
    DayTime->currentMap = [] { return scene.current; };
    // DayTime works out the colour, and this callback spreads it over the managers and the hero.
    DayTime->onApply = [this](const std::string& period) { applyTint(period); };

    // ---- save slots
    SaveSlot = std::make_unique<Fields::SaveSlot>();
    // Each owner gives a writer and a reader for its part of the slot record. These use the
    // managers without a null check, so the player, objects, items and places must exist before a
    // slot is saved or loaded.
    SaveSlot->setOwner("PlayTimer", {[this](nlohmann::ordered_json& s) { PlayTimer->save(s); },
                                     [this](const nlohmann::ordered_json& s) { PlayTimer->load(s); }});
    SaveSlot->setOwner("Player", {[this](nlohmann::ordered_json& s) { Player->save(s); },
                                  [this](const nlohmann::ordered_json& s) {
                                      // The record is read first because the avatar is fitted to
                                      // the slots the hero's party holds. Fitting it earlier would
                                      // go by the party of the game being replaced.
                                      Player->load(s);
                                      fitAvatarToZiv(); // out exactly when it was out at the save
                                  }});
    SaveSlot->setOwner("FieldObjectManager", {[this](nlohmann::ordered_json& s) { FieldObjectManager->save(s); },
                                              [this](const nlohmann::ordered_json& s) { FieldObjectManager->load(s); }});
    SaveSlot->setOwner("MediaManager", {[this](nlohmann::ordered_json& s) { MediaManager->save(s); },
                                        [this](const nlohmann::ordered_json& s) { MediaManager->load(s); }});
    SaveSlot->setOwner("ItemManager", {[this](nlohmann::ordered_json& s) { ItemManager->save(s); },
                                       [this](const nlohmann::ordered_json& s) { ItemManager->load(s); }});
    SaveSlot->setOwner("PlaceManager", {[this](nlohmann::ordered_json& s) { PlaceManager->save(s); },
                                        [this](const nlohmann::ordered_json& s) { PlaceManager->load(s); }});
    SaveSlot->setOwner(PlatformSpecific::IAPPSpecialShopItems::kKey,
                       {[](nlohmann::ordered_json& s) {
                            if (scene.IAPPManager) scene.IAPPManager->saveDependent(s);
                            else s[PlatformSpecific::IAPPSpecialShopItems::kKey] = Fields::SaveSlot::leastRecord(PlatformSpecific::IAPPSpecialShopItems::kKey);
                        },
                        [](const nlohmann::ordered_json& s) {
                            if (scene.IAPPManager) scene.IAPPManager->loadDependent(s);
                        }});
    auto& hooks = SaveSlot->hooks;
    hooks.noonOrNightPeriod = [this] { return getNoonOrNightPeriod(); };
    // This writes the same string DayTime is bound to, so the tint sees the loaded period without
    // a second call.
    hooks.setLastPeriod = [this](const std::string& p) { lastPeriod = p; };
    // A slot save pays the spending waiting in the wallet only once the slot is written.
    hooks.settlePendingRuby = [](int slot) {
        if (scene.IAPPManager) scene.IAPPManager->beginSlotSave(slot);
    };
    // The other half of settlePendingRuby: it ends what beginSlotSave started and passes on
    // whether the slot was written.
    hooks.slotWritten = [](bool saved) {
        if (scene.IAPPManager) scene.IAPPManager->endSlotSave(saved);
    };
    hooks.saveAppWide = [] {
        if (scene.IndependentSave) scene.IndependentSave->save();
    };
    // Builds the position part of a save. On a battle map the map, type and section keys are left
    // out, not written empty, so whoever merges this can tell "not moved" from "moved to nowhere".
    hooks.currentPosition = [this] {
        nlohmann::ordered_json pos = nlohmann::ordered_json::object();
        // Towns, story scenes and the world map move the saved position; battle maps do not.
        using Fields::SceneKind;
        if (scene.type == SceneKind::City || scene.type == SceneKind::Event || scene.type == SceneKind::Places) {
            pos["map"] = scene.current;
            // A story scene is stored as a City, so loading enters its map as an ordinary town
            // instead of as a scene with no event running. The world map keeps its own type.
            pos["type"] = Fields::sceneKindName(scene.type == SceneKind::Places ? SceneKind::Places : SceneKind::City);
            pos["section"] = scene.section;
        }
        if (Player) {
            pos["x"] = Player->getX();
            pos["y"] = Player->getY();
        }
        return pos;
    };
    // A story scene never resumes on the creatures of the game it ran in.
    hooks.replacing = [this] {
        // Ends a running event before the loaded game takes the place of the current one.
        if (EventManager) EventManager->endRunning();
    };
    hooks.enterPosition = [this](const nlohmann::ordered_json& record, bool isFirstTime) {
        enterSavedPosition(record, isFirstTime);
    };

    // ---- events and probes
    listeners_.push_back({"saveAll", scene.addEventListener("saveAll", [this](nlohmann::json& e) { saveAll(e); })});
    // Scenario tooling: load a slot from an input timeline.
    listeners_.push_back({"debugLoadSlot", scene.addEventListener("debugLoadSlot", [this](nlohmann::json& e) {
                              // A slot number that cannot be read stops at the &&: nothing is
                              // loaded and isSuccess is false.
                              auto slot = Fields::SaveSlot::slotNumber(e, "debugLoadSlot");
                              e["isSuccess"] = slot && load(*slot, false).ok;
                          })});
    // The probes may outlive the field, so they hold it weakly.
    std::weak_ptr<Field> weak = std::static_pointer_cast<Field>(shared_from_this());
    scene.addProbe("Camera", [weak] {
        // The lock keeps the field alive while it is being read. Once the field is gone the probe
        // answers with a null value, as do the probes below.
        auto f = weak.lock();
        return f && f->Camera ? f->Camera->probe() : nlohmann::json();
    });
    scene.addProbe("DayTime", [weak] {
        auto f = weak.lock();
        if (!f || !f->DayTime) return nlohmann::json();
        auto& d = *f->DayTime;
        // An unset alpha is reported as 1 in "tint"; "alphaSet" tells it apart from an alpha that
        // really is 1.
        return nlohmann::json{{"lastPeriod", d.period()},
                              {"noonOrNight", d.getNoonOrNightPeriod()},
                              {"tint", colorJson({d._r, d._g, d._b, d._a.value_or(1)})},
                              {"alphaSet", d._a.has_value()},
                              {"hasLamp", d.checkHasLamp(scene.current)},
                              {"transition", d.isTransitionRunning()},
                              {"Player", colorJson(d.getColorMultiply("Player"))},
                              {"Avatar", colorJson(d.getColorMultiply("Avatar"))}};
    });
    scene.addProbe("PlayTimer", [weak] {
        auto f = weak.lock();
        if (!f || !f->PlayTimer) return nlohmann::json();
        auto& t = *f->PlayTimer;
        auto [h, m] = t.getHMFormat();
        return nlohmann::json{{"now", t.now()},
                              {"totalElapsedTime", t.totalElapsedTime},
                              {"timeStamp", t.timeStamp},
                              {"shown", h + ":" + m},
                              {"refreshTimer", static_cast<bool>(t.refreshTimer)}};
    });
    scene.addProbe("MediaManager", [weak] {
        auto f = weak.lock();
        return f && f->MediaManager ? f->MediaManager->probe() : nlohmann::json();
    });
    scene.addProbe("DroppedItemManager", [weak] {
        auto f = weak.lock();
        return f && f->DroppedItemManager ? nlohmann::json(f->DroppedItemManager->probe()) : nlohmann::json();
    });
    scene.addProbe("OrbManager", [weak] {
        auto f = weak.lock();
        return f && f->OrbManager ? nlohmann::json(f->OrbManager->probe()) : nlohmann::json();
    });
    scene.addProbe("SummonGateManager", [weak] {
        auto f = weak.lock();
        return f && f->SummonGateManager ? f->SummonGateManager->probe() : nlohmann::json();
    });
    scene.addProbe("ItemManager", [weak] {
        auto f = weak.lock();
        return f && f->ItemManager ? nlohmann::json(f->ItemManager->probe()) : nlohmann::json();
    });
}

// ---- day-time tint ------------------------------------------------------------------

void Field::changePeriod(std::optional<std::string> period, bool isImmediate, std::optional<double> changePeriodTime,
                         std::function<void()> sentinel, std::optional<double> percentage) {
    // Needs attachMedia to have run, as do the colour and lamp queries below; getNoonOrNightPeriod
    // alone has an answer without DayTime.
    DayTime->changePeriod(std::move(period), isImmediate, changePeriodTime, std::move(sentinel), percentage);
}

std::string Field::getNoonOrNightPeriod() const { return DayTime ? DayTime->getNoonOrNightPeriod() : "noon"; }

Fields::Rgba Field::getColorMultiply(const std::string& name, std::optional<std::string> period) const {
    return DayTime->getColorMultiply(name, std::move(period));
}

bool Field::checkHasLamp(const std::string& mapName) const { return DayTime->checkHasLamp(mapName); }

// Called by DayTime through onApply. Scenery takes the raw tint, including an alpha that may be
// unset; the other owners take a colour worked out for their kind and this period. Owners not made
// yet are skipped, so a new manager gets no tint until the next apply.
void Field::applyTint(const std::string& period) {
    const auto& d = *DayTime;
    auto plain = [&](auto& owner) {
        if (owner) owner->setColorOverlay(d._r, d._g, d._b, d._a);
    };
    plain(Background);
    plain(BuildingManager);
    plain(FieldObjectManager);
    auto byKind = [&](auto& owner, const char* kind) {
        if (!owner) return;
        auto c = d.getColorMultiply(kind, period);
        owner->setColorOverlay(c.r, c.g, c.b, c.a);
    };
    byKind(AvatarManager, "Avatar");
    byKind(DroppedItemManager, "DroppedItem");
    byKind(ItemManager, "Searchable");
    byKind(PlaceManager, "Place");
    // The creature managers take a "Field" colour of their kind.
    byKind(NPCManager, "NPC");
    byKind(AllyManager, "Ally");
    byKind(EnemyManager, "Enemy");
    // Summon gates have no kind of their own here and are coloured like enemies.
    byKind(SummonGateManager, "Enemy");
    // The hero has no manager to pass a colour on, so his sprite is filled directly. Its present
    // alpha is kept, otherwise a tint would undo any transparency he has at that moment.
    if (Player && Player->sprite) {
        auto c = d.getColorMultiply("Player", period);
        Player->sprite->fill = platform::Color::rgb(c.r, c.g, c.b, Player->sprite->fill.a);
    }
}

// ---- map entry, pause and clear --------------------------------------------------------

void Field::cameraOnPlayer() {
    // The order matters: the camera is aimed at the hero, then updated, and the parallax layer is
    // placed last because its position follows from the camera's. The true flag is the one the
    // "parallaxInstant" frame step uses, so the layer is put in place at once.
    Camera->chaseCharacter();
    Camera->update();
    if (auto* par = layer("bottomPar")) Camera->paralaxPosition(*par, true);
}

void Field::mediaOnEnter(const std::string& mapName, Fields::SceneKind mapType, const std::string& period) {
    using Fields::SceneKind;
    // Battle and town maps switch to the period at once, while the world map uses the default way
    // of changing. A story scene matches neither case, so its tint is left as it is here.
    if (mapType == SceneKind::Battle || mapType == SceneKind::City) changePeriod(period, true);
    else if (mapType == SceneKind::Places) changePeriod(period);
    // Every map build sets its weather: the world map has none, so a storm left by the map before goes.
    Camera->weatherEffect(mapType != SceneKind::Places && snowsIn(*this, mapName, scene.section) ? std::optional<std::string>("snowstorm")
                                                                                                  : std::nullopt);
    PlayTimer->startRefreshTimer();
    MediaManager->playPlaceBGM(mapName);
}

// The play timer is not among the things paused here.
void Field::pauseMedia() {
    Camera->pause();
    MediaManager->pause();
    DayTime->pause();
}

void Field::resumeMedia(bool isExcDunMan) {
    Camera->resume();
    // With isExcDunMan set, the camera and the tint go on but the music and sound stay paused.
    if (!isExcDunMan) MediaManager->resume();
    DayTime->resume();
}

void Field::clearMedia() {
    MediaManager->onClearMap();
    // Stops a period change still under way, so it does not go on tinting after the map it began
    // on has been cleared.
    DayTime->cancelTransition();
    platform::renderer().placeLeft();
}

// ---- save slots --------------------------------------------------------------------------

Fields::SaveSlot::Result Field::save(int slot, std::function<void(const Fields::SaveSlot::Result&)> done) {
    return SaveSlot->save(slot, std::move(done));
}

Fields::SaveSlot::Result Field::load(int slot, bool isFirstTime) {
    auto r = SaveSlot->load(slot, isFirstTime);
    // These flags belong to the game that was just replaced. They are reset after a successful
    // load; when the load fails, the current game goes on with its own flags untouched.
    if (r.ok) {
        if (Player) Player->isOnDungeon = false;
        scene.alreadyEnding = false;
        if (DungeonManager) DungeonManager->isPaused = false;
        Camera->weatherEffect();
    }
    return r;
}

void Field::saveAll(nlohmann::json& event, std::function<void(bool written)> done) {
    auto slot = Fields::SaveSlot::slotNumber(event, "saveAll");
    // With no usable slot, save is never reached, so the callback has to be told here or it would
    // hear nothing.
    if (!slot && done) done(false);
    std::function<void(const Fields::SaveSlot::Result&)> told;
    // The wrapper is made only for a real callback. Wrapping an empty one would give save a
    // function that looks set and throws when called.
    if (done) told = [done](const Fields::SaveSlot::Result& r) { done(r.ok); };
    // The answer goes back in the event itself, for callers that dispatched "saveAll" and read
    // isSuccess afterwards.
    event["isSuccess"] = slot && save(*slot, std::move(told)).ok;
    // This depends on a readable slot number, not on the outcome of the write.
    if (slot) scene.dispatchEvent("tryToUnlockAllAchievements");
}

bool Field::isSavedFileExists(const std::optional<std::string>& fileName) {
    return Fields::SaveSlot::isSavedFileExists(fileName);
}

void Field::enterSavedPosition(const nlohmann::ordered_json& record, bool isFirstTime) {
    // The record is const, so [] cannot add a missing key: "Player" and its "lastPosition" must be
    // there before this is called.
    const auto& pos = record["Player"]["lastPosition"];
    std::string map = pos.value("map", "");
    // A position without a type is taken as a City.
    const Fields::SceneKind type = Fields::sceneKindFromName(pos.value("type", "City"));
    // Reads an optional text field. A missing key or a value that is not a string both count as
    // not given, so a null in the record does not throw.
    auto text = [&](const char* k) -> std::optional<std::string> {
        if (pos.contains(k) && pos[k].is_string()) return pos[k].get<std::string>();
        return std::nullopt;
    };
    // The place that was active on the world map, passed on as lastScene. It stays empty when the
    // record has no PlaceManager object.
    std::string currentActive;
    if (record.contains("PlaceManager") && record["PlaceManager"].is_object())
        currentActive = record["PlaceManager"].value("currentActive", "");
    if (type == Fields::SceneKind::Places) {
        // On the first entry the map is built directly with initialize. Later loads go through the
        // "changeMap" event, which also clears the map being left.
        if (isFirstTime) {
            MapEntry e;
            e.name = map;
            e.type = type;
            e.lastScene = currentActive;
            initialize(e);
        } else {
            scene.dispatchEvent("changeMap", {{"target", map}, {"type", "Places"}, {"lastScene", currentActive}});
            scene.dispatchEvent("hideAreaName");
        }
        // Set for the world map alone; the paths below leave fromLoad as it was.
        fromLoad = true;
        return;
    }
    // A first entry is placed by section and door. The saved x and y are used only by the map
    // change further down.
    if (isFirstTime) {
        MapEntry e;
        e.name = map;
        e.type = type;
        e.section = text("section");
        e.portal = text("portal");
        e.id = text("portalID");
        initialize(e);
        return;
    }
    // Keys are added only when the record has them, so the change can tell a missing value from a
    // zero. A position with section "2", x 310 and y 40 becomes a change with section "2",
    // loadLastX 310 and loadLastY 40; x and y are checked separately, so one may come without the
    // other.
    nlohmann::json change{{"target", map}, {"type", Fields::sceneKindName(type)}};
    if (auto s = text("section")) change["section"] = *s;
    if (pos.contains("x") && pos["x"].is_number()) change["loadLastX"] = pos["x"].get<double>();
    if (pos.contains("y") && pos["y"].is_number()) change["loadLastY"] = pos["y"].get<double>();
    scene.dispatchEvent("changeMap", change);
}

} // namespace Script::Game
