/*
 * Stands in for the game world in tests. FakeWorld answers the plain questions itself and hands
 * out one fake per side (HUD, djinn, managers, sparks, battle, stage) by reference, so the code
 * under test and the test look at the same objects. A test fills the public fields beforehand,
 * runs the code, then reads the recorded lists. The sides do not share state: the stage's scene
 * type, period and enemies are set apart from those of the world and the battle. Creatures are
 * held as raw pointers that nothing here owns, so they must outlive any check that follows those
 * pointers.
 */
#pragma once
// A small world for tests: it answers what a test sets and records what the
// creatures and their parts asked of it.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/Display.h"
#include "Script/Game/Fields/World.h"

namespace testworld {

using nlohmann::json;
using Script::Game::Creature;
using Script::Game::Fields::SceneKind;

struct FakeHud : Script::Game::Fields::HudSide {
    std::map<std::string, bool> tutorial;
    // One switch for all icons: isStatusIconAvailable ignores the name it is asked about.
    bool iconsAvailable = true;
    bool summoning = false;
    platform::Group* behind = nullptr;
    // Both lists keep call order and repeats, so showing the same icon twice leaves two entries;
    // hiding one does not take it out of shown.
    std::vector<std::pair<Creature*, std::string>> shown, hidden;
    std::vector<std::pair<std::string, double>> blinks;
    int pausedBlinks = 0, resumedBlinks = 0, summonPadsClosed = 0, spBarBlinks = 0;

    // An id the test never set reads as false, and asking does not add it to the map.
    bool tutorialState(const std::string& id) const override {
        auto it = tutorial.find(id);
        return it != tutorial.end() && it->second;
    }
    bool isStatusIconAvailable(const std::string&) const override { return iconsAvailable; }
    void showStatusIcon(Creature& c, const std::string& n) override { shown.emplace_back(&c, n); }
    void hideStatusIcon(Creature& c, const std::string& n) override { hidden.emplace_back(&c, n); }
    void blinkStatusIcon(const std::string& n, double ms) override { blinks.emplace_back(n, ms); }
    void pauseStatusBlink() override { ++pausedBlinks; }
    void resumeStatusBlink() override { ++resumedBlinks; }
    bool isSummoning() const override { return summoning; }
    void closeSummonPad() override { ++summonPadsClosed; }
    // Ends what the test began by setting summoning to true, so isSummoning answers false from
    // here on.
    void djinnSummonEnding() override { summoning = false; }
    platform::Group* behindHUD() override { return behind; }
    void blinkSpBar() override { ++spBarBlinks; }
    int playerTrails = 0;
    std::vector<int> allyTrails;
    void trailPlayerBars() override { ++playerTrails; }
    void trailAllyBar(int allyId) override { allyTrails.push_back(allyId); }

    // The story's side: lessons and lines are recorded; onStep sees each step started.
    std::vector<std::string> steps;
    std::vector<std::pair<std::string, std::string>> lines; // speaker, text
    std::map<std::string, json> values;
    // The history of values set, while the map above holds just the present ones. Setting an id to
    // 3 and then clearing it leaves the map without the id and this list still holding 3.
    std::vector<json> valuesSet;
    bool summonCancelled = false;
    std::function<void(const std::string&)> onStep;
    std::vector<std::string> infos;
    void startTutorial(const std::string& s) override {
        // The step is recorded before onStep runs, so the callback already finds it at the end of
        // steps, and steps it starts in turn are listed after it.
        steps.push_back("start " + s);
        if (onStep) onStep(s);
    }
    void endTutorial(const std::string& s) override { steps.push_back("end " + s); }
    // An empty optional removes the id; a JSON null inside the optional is still a value and is
    // stored like any other.
    void setTutorialValue(const std::string& id, std::optional<json> v) override {
        if (v) {
            values[id] = *v;
            valuesSet.push_back(*v);
        } else {
            values.erase(id);
        }
    }
    std::optional<json> tutorialValue(const std::string& id) const override {
        auto it = values.find(id);
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    bool summonTutorialCancelled() const override { return summonCancelled; }
    void showInfo(const std::string& text) override { infos.push_back(text); }
    // The option a question is answered with.
    int option = 1;
    // Called for each line as it is shown, after the line has joined lines and before its bust is
    // checked.
    std::function<void(const std::string&, const Script::Game::Fields::DialogLine&)> onLine;
    // Lines whose bust is not their speaker's: "speaker: body-expression".
    std::vector<std::string> wrongBusts;
    // Compares the body of a line's picture with the speaker's code and returns a description when
    // they differ. An empty result means either that they match or that there is nothing to
    // compare: no picture object, no body text, or a speaker without a code.
    static std::optional<std::string> wrongBust(const std::string& speaker, const Script::Game::Fields::DialogLine& l) {
        if (!l.img.is_object() || !l.img.contains("body") || !l.img["body"].is_string()) return std::nullopt;
        const std::string body = l.img["body"];
        // The speaker's name code: the hero's, or a character's key.
        std::string who = speaker == "/p" ? "zared" : "";
        // Cuts the key out of the brackets: "/a[lila]" has 8 characters, so substr(3, 4) gives
        // "lila". The 4 taken off the length are the three opening characters and the closing
        // bracket. Empty brackets give an empty key, which the next check drops.
        if ((speaker.rfind("/a[", 0) == 0 || speaker.rfind("/d[", 0) == 0) && speaker.back() == ']')
            who = speaker.substr(3, speaker.size() - 4);
        if (who.empty()) return std::nullopt; // a townsman's name from the table: no character key to hold it to
        // Lila in her hood is still Lila.
        if (body == who || (who == "lila" && body == "lila-hood")) return std::nullopt;
        // A picture that names no expression counts as "default", so "/a[lila]" shown with the
        // body "zared" gives "/a[lila]: zared-default".
        return speaker + ": " + body + "-" + l.img.value("expression", std::string("default"));
    }
    // Records every line first, then settles how the dialog closes: a question is answered here at
    // once, anything else goes on to the base class.
    void showDialog(const std::string& npc, const std::vector<Script::Game::Fields::DialogLine>& content, bool isOnEvent,
                    std::function<void(int)> onClose) override {
        for (const auto& l : content) {
            lines.emplace_back(npc, l.text);
            if (onLine) onLine(npc, l);
            if (auto wrong = wrongBust(npc, l)) wrongBusts.push_back(*wrong);
        }
        // Only the last line's options make the dialog a question. The emptiness test must come
        // before back(), which is undefined on an empty vector. onClose runs inside this call with
        // the chosen option, and the return keeps the base class from handling the same dialog
        // again.
        if (onClose && !content.empty() && !content.back().options.empty()) return onClose(option);
        // The qualified name calls the base version directly; a plain showDialog would come back
        // to this override without end.
        HudSide::showDialog(npc, content, isOnEvent, std::move(onClose));
    }
    // Talks opened, kept with their sentinels so a test closes them when it likes.
    std::vector<TalkRequest> talks;
    void openDialog(TalkRequest r) override { talks.push_back(std::move(r)); }
    std::vector<std::string> offers;
    // Holds the answer callback of the latest offer only, as a new offer replaces it, while offers
    // keeps every quest name. The test answers by calling it with true or false, and must do so
    // after an offer, since calling an empty std::function throws.
    std::function<void(bool)> pendingOffer;
    void offerQuest(const std::string& quest, std::function<void(bool)> onClick) override {
        offers.push_back(quest);
        pendingOffer = std::move(onClick);
    }
};

struct FakeDjinn : Script::Game::Fields::DjinnSide {
    // Keyed by djinn and skill index together. A pair not listed gives no value at all, which
    // callers can tell apart from a skill worth 0.
    std::map<std::pair<std::string, int>, double> skills;
    std::optional<double> skillValue(const std::string& djinn, int index) const override {
        auto it = skills.find({djinn, index});
        if (it == skills.end()) return std::nullopt;
        return it->second;
    }
};

struct FakeManagers : Script::Game::Fields::CreatureManagersSide {
    // State changes asked for are listed and not carried out: the creature stays as it was unless
    // the test applies them.
    std::vector<std::pair<Creature*, std::string>> nextStates;
    struct HexReturn {
        // The field order matters, because returnFromHex fills this struct by position: data, x,
        // y, then the hp fraction.
        json realData;
        double x, y, hpFraction;
    };
    std::vector<HexReturn> hexReturns;
    std::vector<Creature*> toadsRemoved;
    void changeAtNextFrame(Creature& c, const std::string& state) override { nextStates.emplace_back(&c, state); }
    void returnFromHex(const json& d, double x, double y, double hp) override { hexReturns.push_back({d, x, y, hp}); }
    void removeToad(Creature& toad) override { toadsRemoved.push_back(&toad); }
};

struct FakeSparks : Script::Game::Fields::SparkSide {
    // Holds the attackers passed in, one entry per spark shown, not the sparks themselves.
    std::vector<Creature*> sparks;
    void displaySpark(Creature& attacker) override { sparks.push_back(&attacker); }
};

// The other sides of a fight and the player's rewards, as a test sets them.
struct FakeBattle : Script::Game::Fields::BattleSide {
    std::string sec = "1";
    // allies() hands out a copy of theAllies and alliesInPlace() the list itself. A loop over the
    // copy survives changes to the list, while adding to the list can invalidate a loop over the
    // reference.
    std::vector<Creature*> theAllies, theBreakables, theEnemies;
    // Set by the test alone: holdForSummon records its flag in holds and leaves this as it is.
    bool onSummon = false;
    std::vector<bool> holds; // each hold and release of a summon, in order
    int flashes = 0;
    // Sums up every gain; level does not rise with it.
    double exp = 0;
    int level = 1;
    const std::string& section() const override { return sec; }
    std::vector<Creature*> allies() override { return theAllies; }
    const std::vector<Creature*>& alliesInPlace() override { return theAllies; }
    std::vector<Creature*> breakables() override { return theBreakables; }
    bool isOnSummon() override { return onSummon; }
    bool tutorialSection = false;
    bool isTutorialSection() override { return tutorialSection; }
    std::vector<Creature*> enemies() override { return theEnemies; }
    void holdForSummon(bool on) override { holds.push_back(on); }
    void summonFlash() override { ++flashes; }
    int playerLevel() override { return level; }
    void gainExp(double e) override { exp += e; }
    std::vector<json> mirages;
    void addMirageAlly(const json& params) override { mirages.push_back(params); }
    int orbsLeft = 0;
    int soulOrbsLeft() override { return orbsLeft; }
    // Where a test sends the enemies that creatures call and count (none by default).
    std::function<Creature*(const std::string&, double, double, int, bool)> spawner;
    std::function<int(const json&)> counter;
    // The level here is the enemy's and hides the player's level field of the same name. Without a
    // spawner the caller gets null.
    Creature* addEnemy(const std::string& kind, double x, double y, int level, bool isDungeonBoss) override {
        return spawner ? spawner(kind, x, y, level, isDungeonBoss) : nullptr;
    }
    int countEnemies(const json& query) override { return counter ? counter(query) : 0; }
};

// The stage of a story event: each call recorded as one line, in order.
struct FakeStage : Script::Game::Fields::StageSide {
    // Calls that leave their mark in a field instead, such as fadeOut, stageMap, getNPC or
    // addEnemy, add no line here, so a test looks for those in covered, map or onField.
    std::vector<std::string> calls;
    // Separate from FakeWorld's kind: setSceneType changes this one only, so a test that needs
    // both to agree sets both.
    SceneKind type = SceneKind::Battle;
    std::string map = "Tutorial", sectionName = "1", state = "stand";
    std::set<std::string> activeQuests, finishedQuests;
    std::map<std::string, std::string> taskNames;
    double soulCount = 7, hp = 0.5, sp = 0.25;
    void note(const std::string& c) { calls.push_back(c); }
    void setOnEvent(bool f) override { note(f ? "hold" : "release"); }
    void resetStatuses() override { note("resetStatuses"); }
    void resetCollisionHandler() override { note("resetCollision"); }
    std::string playerState() const override { return state; }
    SceneKind sceneType() const override { return type; }
    void setSceneType(SceneKind k) override {
        type = k;
        note(std::string("type ") + Script::Game::Fields::sceneKindName(k));
    }
    void forgetCurrentMap() override { map.clear(); }
    std::string currentMap() const override { return map; }
    std::string currentSection() const override { return sectionName; }
    // The field under the camera's cover or the back cover: a line shown then is a voice on black.
    bool covered = false, backCovered = false;
    // Milliseconds are cut to a whole number, and the wait shows as a suffix: 500.9 with wait
    // gives "fadeOutToBlack 500 wait".
    void fadeOutToBlack(double ms, bool wait) override {
        note("fadeOutToBlack " + std::to_string(int(ms)) + (wait ? " wait" : ""));
        backCovered = true;
    }
    void fadeInFromBlack(double ms, bool wait) override {
        note("fadeInFromBlack " + std::to_string(int(ms)) + (wait ? " wait" : ""));
        backCovered = false;
    }
    // The hero's companion djinn, shown beside him unless a scene hides him.
    bool avatarShown = true;
    void setAvatarVisible(bool visible) override { avatarShown = visible; }
    void fadeOut(const std::string&, double, bool) override { covered = true; }
    void fadeIn(const std::string&, double, bool) override { covered = false; }
    void cameraChase(Creature*) override { note("chase"); }
    // Clears the cast as well as noting the call; the map, the section and both covers stay as
    // they were.
    void reset() override {
        note("reset");
        onField.clear();
    }
    void restorePlayer(double s, double h, double p) override {
        // Soul is cut to a whole number while the two ratios keep six decimals: 7, 0.5 and 0.25
        // give "restore 7 0.500000 0.250000". The stage's own soulCount, hp and sp are not
        // changed.
        note("restore " + std::to_string(int(s)) + " " + std::to_string(h) + " " + std::to_string(p));
    }
    void restartRegeneration() override { note("regeneration"); }
    void fadeInMusic() override { note("fadeInMusic"); }
    // Who a scene casts: nobody unless a test hands its NPCs out.
    std::function<Creature*(const std::string&, const json*)> npcs;
    Creature* getNPC(const std::string& name, const json* data) override {
        // The name joins the field before npcs is asked, so an actor counts as present even when
        // the scene gets null for it.
        cast(name, data);
        return npcs ? npcs(name, data) : nullptr;
    }
    Creature* addEnemy(const std::string& section, const std::string& kind, double x, double y, int minLevel,
                       int maxLevel) override {
        (void)section; (void)x; (void)y; (void)minLevel; (void)maxLevel;
        // Only the kind is kept, and the caller gets null, so no creature comes of it.
        onField.insert(kind);
        return nullptr;
    }
    // Who stands on the field for a scene's lines: each actor by its sheet, its alias and the voices it speaks as.
    std::set<std::string> onField;
    void cast(const std::string& name, const json* data) {
        onField.insert(name);
        if (!data || !data->is_object()) return;
        // The alias is added beside the name, not in its place, so a line spoken under either one
        // finds its actor.
        if (data->contains("alias") && (*data)["alias"].is_string()) onField.insert((*data)["alias"].get<std::string>());
    }
    bool skip = false;
    bool skipDialogs() const override { return skip; }
    double soul() const override { return soulCount; }
    double hpRatio() const override { return hp; }
    double spRatio() const override { return sp; }
    bool isQuestActive(const std::string& q) const override { return activeQuests.count(q) > 0; }
    bool isQuestFinished(const std::string& q) const override { return finishedQuests.count(q) > 0; }
    std::optional<std::string> currentTaskName(const std::string& q) const override {
        auto it = taskNames.find(q);
        if (it == taskNames.end()) return std::nullopt;
        return it->second;
    }
    std::string period = "noon";
    std::string noonOrNightPeriod() const override { return period; }
    void recordStarted(const std::string& e) override { note("record " + e); }
    // Notes the request but leaves period alone, so noonOrNightPeriod answers as before until the
    // test changes it.
    void changePeriod(const std::string& p, bool) override { note("period " + p); }
    void unlockTown(const std::string& n) override { note("town " + n); }
    void unlockChar(const std::string& n) override { note("char " + n); }
    void setDjinnMissing(bool missing) override { note(missing ? "djinn stolen" : "djinn back"); }
    bool rebuildField(const Script::Game::Fields::StageMap& m) override {
        // A map without a section leaves the line ending in a space, as in "rebuild zuhal ", which
        // an exact comparison must include.
        note("rebuild " + m.name + " " + m.section.value_or(""));
        return false;
    }
    Creature* addParty(const std::string& ally) override {
        note("party " + ally);
        onField.insert(ally);
        return nullptr;
    }
    // The staged map becomes the current one, so a later section of it is a section change.
    bool stageMap(const std::string& name, SceneKind, const std::optional<std::string>& section,
                  const std::optional<std::string>&, const std::optional<std::string>&, const std::string&) override {
        // A new map starts with nobody on it, whereas changeSection keeps the cast. A map staged
        // without a section starts in "1".
        onField.clear();
        map = name;
        sectionName = section.value_or("1");
        return true;
    }
    void changeSection(const std::string& target, const std::string&, std::function<void()> done) override {
        note("section " + target);
        // Set before done runs, so a callback that asks for the current section gets the new one.
        // done is called within this call, not on a later frame.
        sectionName = target;
        if (done) done();
    }
};

struct FakeWorld : Script::Game::Fields::World {
    Creature* thePlayer = nullptr;
    SceneKind kind = SceneKind::Battle;
    bool night = false;
    std::vector<std::string> sounds, stoppedSounds;
    std::map<std::string, json> items;
    std::map<std::string, std::pair<std::string, std::string>> enemies;
    std::map<std::string, std::shared_ptr<platform::Group>> layers;
    std::vector<std::pair<std::string, platform::DisplayPtr>> added;
    // What hasStarted searches. The stage's recordStarted only notes its call and does not add to
    // this list, so a test puts the started events here itself.
    std::vector<std::string> started;
    FakeHud hudSide;
    FakeDjinn djinnSide;
    FakeManagers managersSide;
    FakeSparks sparkSide;
    FakeBattle battleSide;
    FakeStage stageSide;

    Creature* player() const override { return thePlayer; }
    SceneKind sceneKind() const override { return kind; }
    bool isNight() const override { return night; }
    void playSound(const std::string& n) override { sounds.push_back(n); }
    void stopSound(const std::string& n) override { stoppedSounds.push_back(n); }
    // Gives the key back as the text, so tests compare keys and need no word table.
    std::string words(const std::string& key) const override { return key; }
    // An unknown item gives a JSON null, not an empty object.
    json itemRow(const std::string& name) const override {
        auto it = items.find(name);
        return it == items.end() ? json() : it->second;
    }
    // An unlisted kind is its own first name, with an empty second one.
    std::pair<std::string, std::string> enemyNames(const std::string& kind) const override {
        auto it = enemies.find(kind);
        return it == enemies.end() ? std::make_pair(kind, std::string()) : it->second;
    }
    Script::Game::Fields::HudSide& hud() override { return hudSide; }
    Script::Game::Fields::DjinnSide& djinn() override { return djinnSide; }
    Script::Game::Fields::CreatureManagersSide& creatureManagers() override { return managersSide; }
    Script::Game::Fields::SparkSide& sparks() override { return sparkSide; }
    Script::Game::Fields::BattleSide& battle() override { return battleSide; }
    Script::Game::Fields::StageSide& stage() override { return stageSide; }

    // A layer is made on first ask, so objects put there can be found.
    platform::Group* layer(const std::string& name) override {
        // The index adds an empty pointer for a new name, which the next line fills. Later asks
        // find the same group, so the raw pointer returned stays good for as long as layers keeps
        // that entry.
        auto& l = layers[name];
        if (!l) l = platform::newGroup();
        return l.get();
    }
    void somethingAdded(const std::string& mode, const platform::DisplayPtr& object) override {
        // Recorded even when the object is null; only a real object goes into the layer named by
        // mode, which is made if it was not there yet.
        added.emplace_back(mode, object);
        if (object) layer(mode)->insert(object);
    }
    std::string noonOrNightPeriod() const override { return night ? "night" : "noon"; }
    std::set<std::pair<std::string, std::string>> questSets; // (quest, record)
    bool questIn(const std::string& q, const std::string& set) const override { return questSets.count({q, set}) > 0; }
    bool hasStarted(const std::string& e) const override {
        for (auto& s : started)
            if (s == e) return true;
        return false;
    }
};

} // namespace testworld
