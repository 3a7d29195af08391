// What the field does for a story event: holds, covers, camera, the scene's
// map, actors, the player's bars, grants and music.
#include <algorithm>
#include <cmath>

#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Creatures/Ally.h"
#include "Script/Game/Creatures/Avatar.h"
#include "Script/Game/Creatures/Enemy.h"
#include "Script/Game/Creatures/NPC.h"
#include "Script/Game/Creatures/Players/CollisionHandler.h"
#include "Script/Game/Creatures/Players/DjinnHandler.h"
#include "Script/Game/Creatures/Players/Stats.h"
#include "Script/Game/Field.h"
#include "Script/Game/FieldObject.h"
#include "Script/Game/HUD.h"
#include "Script/Game/Fields/AllyManager.h"
#include "Script/Game/Fields/FieldObjectManager.h"
#include "Script/Game/Fields/FieldWorld.h"
#include "Script/PlatformSpecific/SettingManager.h"
#include "Script/Scene.h"
#include "Text/NewGameState.h"
#include "platform/Log.h"
#include "platform/Timers.h"
#include "platform/Transitions.h"

namespace Script::Game {

using Fields::SceneKind;

// Puts a story scene's map on the field. The map is read first, and a failed read returns false
// before the player, the allies or the scene's map name are touched here. After that the order
// matters: the player gets a position, then the camera turns to the player, then the section is
// placed and filled, and sorting comes last so that it covers what was added. The ready flag is
// not set here; a scene does that through markReady.
bool Field::stageMap(const std::string& name, SceneKind type, const std::optional<std::string>& section,
                     const std::optional<std::string>& portal, const std::optional<std::string>& portalID,
                     const std::string& period) {
    if (!MapReader->readEventMap(name, type, section, period)) return false;
    // A new stage is seen where the camera puts it: a line's framing on the last one (a speaker
    // hidden off its edge) would carry the whole view off the new one until the next line.
    lineFraming.reset(*this);
    // The name changes only after the read has succeeded, so a failure leaves the scene under its
    // old map name.
    scene.current = name;
    const Fields::PortalRecord* door = nullptr;
    // A door is looked up only when both portal and portalID are given and a map table exists. The
    // search uses scene.section, since the section argument may be absent. With no door found, the
    // player stands at the scene's start position.
    if (portal && portalID && scene.mapTable) door = scene.mapTable->portalRecord(scene.section, *portal, *portalID);
    if (door) {
        Player->show(door->centerX, door->centerY);
        Player->teleport(*portal, *portalID, door->centerX, door->centerY);
    } else {
        Player->show(scene.startPlayerX, scene.startPlayerY);
    }
    AllyManager->resetAlly({false, std::nullopt});
    AvatarManager->resetAvatar();
    cameraOnPlayer();
    placeInSection(name, scene.section, period);
    fillField();
    scene.dispatchEvent("createMiniMap");
    Sorter->firstTimeSorting();
    return true;
}

namespace {

// A creature as the camera follows it in a scene; gone with the creature.
struct CreatureFollow final : Fields::Followable {
    // The creature is held through a handle that is tested on each use. Once it is gone the
    // position reads 0, 0 and the group is null, so a camera still asking does not reach a dead
    // object.
    CreatureHandle who;
    explicit CreatureFollow(Creature* c) : who(c) {}
    double getX() const override { return who ? who->getX() : 0; }
    double getY() const override { return who ? who->getY() : 0; }
    std::shared_ptr<platform::DisplayObject> group() const override { return who ? who->group : nullptr; }
};

// Carries out a story event's requests by passing them to the field's managers and the shared
// scene. Its only state of its own is followed_; the rest is read live. Most managers and the
// player are tested for null, and a missing one turns the request into a no-op or a neutral
// answer. The camera is used without a test, so it must exist before a scene asks for fades, pans
// or weather.
struct FieldStage final : Fields::StageSide {
    explicit FieldStage(Field& f) : field(f) {}
    Field& field;
    std::shared_ptr<Fields::Followable> followed_; // the creature the view follows, while it does

    Creatures::Player* hero() const { return field.Player.get(); }

    // Each manager receives the flag separately and is tested on its own, so a missing one does
    // not stop the others from being held or released. A new manager that has to stand still
    // during events needs a line here.
    void setOnEvent(bool flag) override {
        if (hero()) hero()->setOnEvent(flag);
        if (field.AllyManager) field.AllyManager->setOnEvent(flag);
        if (field.AvatarManager) field.AvatarManager->setOnEvent(flag);
        if (field.EnemyManager) field.EnemyManager->setOnEvent(flag);
        if (field.NPCManager) field.NPCManager->setOnEvent(flag);
        if (field.SummonGateManager) field.SummonGateManager->setOnEvent(flag);
        if (field.DungeonManager) field.DungeonManager->setOnEvent(flag);
        if (field.FieldObjectManager) field.FieldObjectManager->setOnEvent(flag);
        if (field.DroppedItemManager) field.DroppedItemManager->setOnEvent(flag);
    }
    void resetStatuses() override {
        if (hero()) hero()->statusReset(true);
    }
    void resetCollisionHandler() override {
        if (hero() && hero()->CollisionHandler) hero()->CollisionHandler->reset(*hero());
    }
    std::string playerState() const override { return hero() ? hero()->getState() : ""; }
    SceneKind sceneType() const override { return scene.type; }
    void setSceneType(SceneKind kind) override { scene.type = kind; }
    void forgetCurrentMap() override { scene.current.clear(); }
    std::string currentMap() const override { return scene.current; }
    std::string currentSection() const override { return scene.section; }

    void fadeOutToBlack(double ms, bool wait) override { field.Camera->fadeOutToBlack(ms, wait); }
    void fadeInFromBlack(double ms, bool wait) override { field.Camera->fadeInFromBlack(ms, wait); }
    void fadeOut(const std::string& color, double ms, bool wait) override { field.Camera->fadeOut(color, ms, wait); }
    void fadeIn(const std::string& color, double ms, bool wait) override { field.Camera->fadeIn(color, ms, wait); }
    // Null and the hero mean the same thing: the camera goes back to its default chase and is
    // updated at once, so the view does not wait for the next update. Any other creature is
    // wrapped in a CreatureFollow, which followed_ keeps alive while the view follows it.
    void cameraChase(Creature* who) override {
        if (who && who != hero()) {
            followed_ = std::make_shared<CreatureFollow>(who);
            field.Camera->chaseCharacter(followed_);
            return;
        }
        followed_.reset();
        field.Camera->chaseCharacter();
        field.Camera->update();
    }
    void cameraSetPosition(double x, double y) override { field.Camera->setPosition(x, y); }
    void cameraPan(double x, double y, double speed, bool wait) override { field.Camera->pan(x, y, speed, wait); }
    void weather(const std::optional<std::string>& kind) override { field.Camera->weatherEffect(kind); }

    void reset() override {
        field.clearMap();
        if (field.Background) field.Background->removePhysic();
    }
    bool stageMap(const std::string& name, SceneKind type, const std::optional<std::string>& section,
                  const std::optional<std::string>& portal, const std::optional<std::string>& portalID,
                  const std::string& period) override {
        return field.stageMap(name, type, section, portal, portalID, period);
    }
    void changeSection(const std::string& target, const std::string& portalID, std::function<void()> done) override {
        const std::string source = scene.section;
        nlohmann::json e{{"target", target}, {"source", source}, {"portalID", portalID}};
        // A refused change calls done immediately, before this method returns, so the caller must
        // be ready for the callback at that point. An accepted one calls it from a timer.
        if (!field.changeSection(e)) {
            if (done) done();
            return;
        }
        // The field's own change ends 100 ms later; the scene goes on after it.
        platform::timers().performWithDelay(150, [done](const platform::TimerEvent&) {
            // The timer keeps its own copy of done, as the parameter is gone by then. An empty
            // std::function throws when called, hence the test.
            if (done) done();
        });
    }
    bool rebuildField(const Fields::StageMap& m) override {
        MapEntry e;
        e.name = m.name;
        e.type = m.type;
        e.section = m.section;
        e.option = m.option;
        e.isLoading = false;
        return field.initialize(e);
    }
    void changePeriod(const std::string& period, bool immediate) override { field.changePeriod(period, immediate); }
    std::string noonOrNightPeriod() const override { return field.getNoonOrNightPeriod(); }
    void markReady() override { field.ready = true; }
    void changeMap(const nlohmann::json& request) override {
        // The change ends the scene's task before its own end: the quests hear of the scene now.
        if (field.EventManager) field.EventManager->quitEvent();
        scene.dispatchEvent("changeMap", request);
    }

    // Returns null when there is no enemy manager or when it adds nothing, so callers must check
    // the result.
    Creature* addEnemy(const std::string& section, const std::string& kind, double x, double y, int minLevel,
                       int maxLevel) override {
        if (!field.EnemyManager) return nullptr;
        auto* e = field.EnemyManager->addEnemy(section, kind, x, y, minLevel, maxLevel);
        // A scene's actor is drawn among the others, its shadow and body below them.
        if (e) {
            field.somethingAdded("sorted", e->group);
            field.somethingAdded("bottom", e->body);
        }
        return e;
    }
    void kill(Creature& who) override {
        auto* enemy = dynamic_cast<Creatures::Enemy*>(&who);
        // Creatures that are not enemies are left alone, and so is an enemy already dying; a
        // repeated call therefore does not start a second death.
        if (!enemy || enemy->isDying()) return;
        Creatures::DieConfig c;
        c.withAnimation = false;
        c.noItems = true;
        c.isEternalOrb = true;
        c.delay = 1;
        enemy->die(c);
    }
    // With data a new actor of that kind (a stand-in when the kind has no
    // descriptor); without, the first NPC of that alias.
    Creature* getNPC(const std::string& name, const nlohmann::json* data) override {
        if (!field.NPCManager) return nullptr;
        // The pointer decides, not what it points to: data that is not a JSON object still creates
        // an actor, with an empty object in its place. Only a null pointer leads to the lookup by
        // alias.
        if (data) return field.NPCManager->addNPC(name, data->is_object() ? *data : nlohmann::json::object());
        return field.NPCManager->getNPCByAlias(name);
    }
    Creature* avatar() override {
        return field.AvatarManager && hero() ? field.AvatarManager->avatarOf(hero()) : nullptr;
    }
    void setAvatarVisible(bool visible) override {
        if (field.AvatarManager) field.AvatarManager->setVisibility(visible);
    }
    // Above the depth-sorted actors: the sorter leaves what is no longer in its layer.
    void moveToLayer(Creature& who, const std::string& layer) override {
        // An unknown layer or a creature without a group leaves everything where it is.
        auto* to = field.layer(layer);
        if (to && who.group) to->insert(who.group);
    }
    Creature* addParty(const std::string& ally) override {
        if (!field.AllyManager) return nullptr;
        // An ally that has already joined is reused. Otherwise the ally is loaded and then joined,
        // in that order, and both ways end in addAlly.
        auto* a = field.AllyManager->getJoinedAlly(ally);
        if (!a) {
            field.AllyManager->loadAlly(ally);
            a = field.AllyManager->joinAlly(ally);
        }
        // An ally already on the field is placed again, never added twice.
        field.AllyManager->addAlly(*a);
        return a;
    }
    bool removeParty(const std::string& ally) override {
        if (!field.AllyManager) return false;
        auto* a = field.AllyManager->getJoinedAlly(ally);
        if (!a) return false;
        // An ally can have joined without standing on the field. One found there by its group is
        // removed through that group; one that has only joined is dropped by name. False means
        // that the ally had not joined at all.
        if (field.AllyManager->allyOf(a->group.get())) field.AllyManager->removeAlly(a->group.get());
        else field.AllyManager->removeJoinedAlly(ally);
        return true;
    }
    std::vector<std::string> fallenAllies() const override {
        std::vector<std::string> out;
        if (!field.AllyManager) return out;
        // The entry named "mirage" is left out even when dead, so a scene does not hear of it as a
        // fallen ally.
        for (const auto& a : field.AllyManager->allies)
            if (a && a->dead && a->name != "mirage") out.push_back(a->name);
        return out;
    }
    void restartRegeneration() override {
        if (!hero() || !hero()->playerStats) return;
        hero()->playerStats->resetHpRegen();
        hero()->playerStats->resetSpRegen();
    }

    double soul() const override { return hero() && hero()->playerStats ? hero()->playerStats->soul : 0; }
    double hpRatio() const override {
        if (!hero() || !hero()->stats) return 1;
        // A full value of 0 would make the division meaningless, so it reads as ratio 1, as a
        // missing player does. With 150 of 200 the answer is 0.75.
        double full = hero()->stats->getFullHP();
        return full > 0 ? hero()->stats->getHP() / full : 1;
    }
    double spRatio() const override {
        if (!hero() || !hero()->stats) return 1;
        double full = hero()->stats->getFullSP();
        return full > 0 ? hero()->stats->getSP() / full : 1;
    }
    void restorePlayer(double soulCount, double hp, double sp) override {
        auto* p = hero();
        if (!p || !p->stats || !p->playerStats) return;
        // The count is held between 0 and the cap. std::clamp requires the cap not to be below 0.
        p->playerStats->soul = std::clamp(soulCount, 0.0, p->playerStats->soulCap());
        // Turns a saved ratio back into whole points and keeps it between 0 and full, so a ratio
        // of 1.2 gives exactly full.
        auto whole = [](double full, double ratio) { return std::clamp(std::round(ratio * full), 0.0, full); };
        const double hpNow = p->stats->getHP(), spNow = p->stats->getSP();
        // gain takes a difference, not a new value, so the current points are subtracted. With
        // full 200, ratio 0.55 and 60 points now, the target is 110 and the gain +50; with ratio
        // 0.25 the target is 50 and the gain -10.
        p->stats->gain("hp", {whole(p->stats->getFullHP(), hp) - hpNow, 0});
        p->stats->gain("sp", {whole(p->stats->getFullSP(), sp) - spNow, 0});
        restartRegeneration();
        p->updateHUD();
    }
    void setSoul(double s) override {
        // Only the lower bound of 0 is applied here; restorePlayer is the one that also applies
        // the cap.
        if (hero() && hero()->playerStats) hero()->playerStats->soul = std::max(0.0, s);
        if (hero()) hero()->updateHUD();
    }
    void setPlayerName(const std::string& n) override {
        if (hero()) hero()->name = n;
    }
    std::string playerName() const override { return hero() ? hero()->name : ""; }
    void setCamelName(const std::string& n) override {
        if (hero()) hero()->camel = n;
    }
    std::string camelName() const override { return hero() ? hero()->camel : ""; }

    void unlockDjinn(const std::string& djinn) override {
        if (!hero() || !hero()->DjinnHandler) return;
        // Owning a djinn puts it in the first free slot (azalea waits).
        hero()->DjinnHandler->setAvailable(djinn);
        if (!field.AvatarManager) return;
        // The scene that grants ziv shows his avatar at once; other djinn bring none.
        field.fitAvatarToZiv();
        // The avatar is looked up after fitAvatarToZiv, because that call may change which avatar
        // the hero has. It is added only if it is not on the field yet, so a repeated grant does
        // not place it twice.
        auto* a = field.AvatarManager->avatarOf(hero());
        if (a && !field.AvatarManager->onFieldAvatarOf(hero())) field.AvatarManager->addAvatar(*a);
    }
    void setDjinnMissing(bool missing) override {
        if (!hero() || !hero()->DjinnHandler) return;
        hero()->DjinnHandler->setMissing(missing);
        // Given back, the avatar rejoins and the next map build shows it.
        field.fitAvatarToZiv();
    }
    void unlockChar(const std::string& n) override { scene.dispatchEvent("unlockChar", {{"charName", n}}); }
    void unlockTown(const std::string& n) override { scene.dispatchEvent("unlockTown", {{"townName", n}}); }

    void playMusic(const std::string& track, double fadeMs) override {
        if (field.MediaManager) field.MediaManager->playBGM(track);
        (void)fadeMs;
    }
    void fadeOutMusic(double ms) override {
        if (field.MediaManager) field.MediaManager->fadeOutMusic(0, ms);
    }
    void lowerMusic() override {
        if (field.MediaManager) field.MediaManager->fadeOutMusic();
    }
    void fadeInMusic() override {
        if (field.MediaManager) field.MediaManager->fadeInMusic();
    }
    void playSound(const std::string& n) override {
        if (field.MediaManager) field.MediaManager->playSound(n);
    }
    void vibrateDevice() override { scene.dispatchEvent("vibrateDevice"); }
    bool skipDialogs() const override {
        // The player's setting decides once its manager exists; until then the new game state's
        // flag does, with false as the default.
        return scene.SettingManager ? scene.SettingManager->skipDialogs : Text::NewGameState::flag("skipDialogs", false);
    }

    bool isQuestActive(const std::string& q) const override { return field.QuestManager && field.QuestManager->isActive(q); }
    bool isQuestFinished(const std::string& q) const override {
        return field.QuestManager && field.QuestManager->isFinished(q);
    }
    std::optional<std::string> currentTaskName(const std::string& q) const override {
        return field.QuestManager ? field.QuestManager->getTaskName(q) : std::nullopt;
    }
    void recordStarted(const std::string& event) override {
        // This is the same record that attachStory lets the quests read, so an event added or
        // erased here shows the next time they ask.
        if (field.EventManager) field.EventManager->startedEvent.insert(event);
    }
    void forgetStarted(const std::string& event) override {
        if (field.EventManager) field.EventManager->startedEvent.erase(event);
    }
    // When several objects share a name, only the first one found is used. No match gives null,
    // and the methods that change alpha, layer or glow then do nothing.
    platform::DisplayPtr objectGroup(const std::string& name) const {
        if (!field.FieldObjectManager) return nullptr;
        const auto found = field.FieldObjectManager->getFieldObject(name);
        return found.empty() ? nullptr : found.front()->group;
    }
    void setObjectAlpha(const std::string& name, double alpha) override {
        if (auto g = objectGroup(name)) g->alpha = alpha;
    }
    void moveObjectToLayer(const std::string& name, const std::string& layer) override {
        auto g = objectGroup(name);
        auto* to = field.layer(layer);
        if (g && to) to->insert(g);
    }
    void fadeObject(const std::string& name, double alpha, double ms) override {
        platform::TransitionParams p;
        p.to = {{"alpha", alpha}};
        p.time = ms;
        if (auto g = objectGroup(name)) platform::Transitions::instance().to(g, std::move(p));
    }
    void glowAboveHUD(const std::string& name, double alpha) override {
        auto g = objectGroup(name);
        if (!g) return;
        g->blendMode = platform::BlendMode::Add;
        g->alpha = alpha;
        // In front of the view, over the dialog box too: the HUD's root is hidden while a scene plays.
        if (scene.view) scene.view->insert(g);
        // The starting alpha is passed on because it decides which way the first fade goes.
        blink(g, alpha);
    }
    // Fades to the other end over 2000 ms, rests 1000 ms, and again; the
    // fade and the rest go with the light.
    static void blink(const platform::DisplayPtr& light, double alpha) {
        // A light at exactly 1 fades to 0, and any other value goes to 1 first: 0.4 runs 1, 0, 1
        // and so on. After the first step the value is always exactly 0 or 1, so the comparison
        // with == holds. One fade and its rest take 3000 ms, a full cycle 6000 ms.
        const double target = alpha == 1 ? 0 : 1;
        platform::TransitionParams p;
        p.to = {{"alpha", target}};
        p.time = 2000;
        std::weak_ptr<platform::DisplayObject> weak = light;
        // Only weak pointers are captured, so the blinking does not keep a removed light alive.
        // The light is checked again after the rest, since it can disappear during that second.
        // Each new fade starts from the timer, so the endless repetition does not nest calls.
        p.onComplete = [weak, target](platform::DisplayObject*) {
            auto l = weak.lock();
            if (!l) return;
            platform::timers().performWithDelay(1000, [weak, target](const platform::TimerEvent&) {
                if (auto again = weak.lock()) blink(again, target);
            }, 1, weak);
        };
        platform::Transitions::instance().to(light, std::move(p));
    }
};

} // namespace

namespace Fields {
// The one way to get a FieldStage from outside, as the type itself is local to this source. The
// stage keeps a reference to the field, so the field must outlive it.
std::unique_ptr<StageSide> makeFieldStage(Field& field) { return std::make_unique<FieldStage>(field); }
} // namespace Fields

} // namespace Script::Game
