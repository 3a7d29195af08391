/*
 * Fills the field from a map table: readMap for play, readEventMap for a story scene, and
 * changeSection each time a section is to be shown. Both reads go through start first, which finds
 * the table and the section before it touches the scene or the field. Some records are placed at
 * once, while buildings, random objects and breakables are only listed and wait for changeSection.
 * The lists hold bare pointers into `table`, so that table must stay held for as long as they are
 * used. Story gates are asked at the moment of placing, not when the table is parsed.
 */
#include "Script/Game/Fields/MapReader.h"

#include "Script/Game/Creatures/Breakable.h"

#include <cmath>

#include "Script/Boid/LQProximityDatabase.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Field.h"
#include "Script/Game/LoadingScreen.h"
#include "Script/Scene.h"
#include "Script/Tools/BonefxWrapper.h"
#include "Script/Tools/Utils.h"
#include "platform/Log.h"

namespace Script::Game::Fields {

namespace Utils = Tools::Utils;

namespace {
// Traps are field objects of the kind "obstacle"; their own settings stay in the record.
PictureRecord trapPicture(const OtherRecord& tr) {
    // A key that is missing or not a number counts as 0, so a trap without a width gets 0 rather
    // than failing here.
    auto num = [&](const char* k) { return tr.raw.contains(k) && tr.raw[k].is_number() ? tr.raw[k].get<double>() : 0.0; };
    PictureRecord p;
    p.type = "obstacle";
    p.name = tr.name;
    p.x = num("x");
    p.y = num("y");
    p.width = num("width");
    p.height = num("height");
    p.section = tr.section;
    p.gate = tr.gate;
    p.raw = tr.raw;
    return p;
}
} // namespace

const std::vector<std::string>& MapReader::preloads(SceneKind type) {
    static const std::vector<std::string> everyMap{"dirt"};
    static const std::vector<std::string> battle{
        "dirt",          "slash/player/dagger", "skill-zared",     "skill-out",       "heal-hp",         "heal-sp",
        "hit-blade1",    "hit-blade2",          "hit-gun",         "hit-gun2",        "hit-gunB",        "hit-melee",
        "hit-melee2",    "hit-meleeB",          "hit-spark",       "hit-spark-gun",   "hit-spark-melee", "hit-spark-sword",
        "hit-sword",     "get-soul",            "absorb-cast",
        // A kill's level-up, so its first one reads no table and makes no picture in the fight.
        "level-up",      "explosive"};
    // Every kind of scene but Battle gets the short list.
    return type == SceneKind::Battle ? battle : everyMap;
}

// Names without a case pass through unchanged. Only readMap translates; readEventMap draws the
// table's own names.
std::string MapReader::playBackgroundName(const std::string& n) {
    if (n == "sand-cave-01") return "cave-01";
    if (n == "sand-cave-02") return "cave-02";
    if (n == "rock-cave-01") return "cave-01-no-sand";
    if (n == "light-grass") return "light-grass-01";
    if (n == "desert") return "desert-01";
    return n;
}

// Must run before preloadEffects, never after it, or the instances just parked would be thrown
// away again.
void MapReader::forgetPooledEffects() {
    Creatures::Component::DisplayEffect::removeAll();
    Tools::BonefxWrapper::clearPreloadBonefxStatus();
}

void MapReader::preloadEffects(const std::vector<std::string>& names) {
    // Taken all at once so each pool makes one; given back the last first.
    std::vector<std::shared_ptr<Creatures::Component::DisplayEffect>> taken;
    for (const auto& n : names) taken.push_back(Creatures::Component::DisplayEffect::get(n));
    for (auto it = taken.rbegin(); it != taken.rend(); ++it) (*it)->dispose();
}

// Asks with the field's own period, which is not necessarily the period handed to changeSection or
// the reads.
bool MapReader::willBeLoaded(const StoryGate& gate) const {
    return field_->EventManager->willBeLoaded(gate, field_->noonOrNightPeriod());
}

// With `add` the percentage is meant as an increment, otherwise as a new value. The wait on
// "read-map" is made even when there is no loading screen.
void MapReader::step(double percent, bool add) {
    if (scene.LoadingScreen) scene.LoadingScreen->updateReadMap(percent, add ? "add" : "");
    Utils::waitSignal("read-map");
}

// Both ways to fail come before the first assignment, so a false answer leaves the scene and field
// alone. Without a section the map's own start section is taken.
bool MapReader::start(const std::string& name, SceneKind type, std::optional<std::string> section) {
    auto t = MapTables::instance().get(sceneKindName(type), name);
    if (!t) return false;
    std::string sec = section.value_or(t->startPortal);
    const SectionRecord* record = t->sectionRecord(sec);
    if (!record) {
        platform::log().warning("MapReader: map \"" + name + "\" has no section \"" + sec + "\"");
        return false;
    }
    table = t;
    scene.mapTable = t;
    scene.section = sec;
    // Points at the section's record but shares ownership of the whole table, so the record cannot
    // vanish while the scene holds it.
    scene.sectionData = std::shared_ptr<const SectionRecord>(t, record);
    scene.startPlayerX = t->startPositionX;
    scene.startPlayerY = t->startPositionY;
    // One grid for the run; about 100 units a bin.
    int divx = int(std::floor(t->width / 100)), divy = int(std::floor(t->height / 100));
    // An existing grid is set up again for the new size rather than replaced. A map 1250 wide and
    // 640 high gets 12 by 6 bins.
    if (scene.db) scene.db->initialize(t->width, t->height, divx, divy);
    else scene.db = Boid::LQProximityDatabase::create(t->width, t->height, divx, divy);
    scene.db->setSection(sec);
    field_->x = 0;
    field_->y = 0;
    return true;
}

bool MapReader::readMap(const ReadMapData& d) {
    if (!start(d.name, d.type, d.section)) return false;
    const MapTable& t = *table;
    const std::string& entered = scene.section;
    field_->Background->updatePhysic(d.name, t.width, t.height);

    // "exclude-prior" leaves out what lies in sections before the entered one;
    // "exclude-prior-enemy" leaves out only their enemies, enemy triggers and gate triggers.
    bool priorOnly = d.option == "exclude-prior";
    bool priorEnemy = d.option == "exclude-prior-enemy";
    // Sections compare as numbers: entering "3" drops "1" and "2" but keeps "10". Records with no
    // section, or one that is not a number, are kept.
    auto keep = [&](const std::string& sec) { return !priorOnly || !sectionBefore(sec, entered); };

    if (d.isLoading) step(3, false);
    for (const auto& entry : t.background) {
        if (!keep(entry.section) || entry.pattern.empty()) continue;
        // Play draws a single layer, the second where there is one; readEventMap draws them all
        // with their masks.
        const BackgroundLayer& l = entry.pattern.size() > 1 ? entry.pattern[1] : entry.pattern[0];
        field_->Background->addBackground(playBackgroundName(l.name), l.x, l.y, l.width, l.height, d.period,
                                          entry.section);
        if (d.isLoading) step(1, true);
    }
    forgetPooledEffects();
    preloadEffects(preloads(d.type));
    // Its hit numbers too: the first blow that lands in the fight reads no sheet.
    if (d.type == SceneKind::Battle && field_->PopUpInfo) field_->PopUpInfo->readSheets();
    if (d.isLoading) step(83, false);

    // Gates are not asked here but in changeSection, since the story may have moved on by the time
    // the section is shown.
    building.clear();
    for (const auto& b : t.building)
        if (keep(b.section)) building.push_back(&b);

    for (const auto& p : t.portal) {
        // Judged by where the door leads, not where it stands: a door back into a dropped section
        // goes, while doors to other maps stay.
        if (priorOnly && p.type == "section" && sectionBefore(p.target, entered)) continue;
        if (willBeLoaded(p.gate)) field_->BuildingManager->addPortal(p);
    }
    for (const auto& s : t.searchable)
        if (keep(s.section) && willBeLoaded(s.gate)) field_->ItemManager->addSearchable(d.name, s.raw);
    breakables.clear();
    // A new read forgets what was broken, so breakables stand again on the next visit.
    broken.clear();
    for (const auto& b : t.breakable)
        if (keep(b.section)) breakables.push_back(&b);
    objects.clear();
    for (const auto& o : t.object)
        if (keep(o.section)) objects.push_back(&o);
    mapName = d.name;
    for (const PictureRecord* o : objects)
        if (o->type != "random-object" && willBeLoaded(o->gate)) field_->FieldObjectManager->addFieldObject(*o, false, d.name);
    for (const auto& tr : t.trap)
        if (keep(tr.section) && willBeLoaded(tr.gate)) field_->FieldObjectManager->addFieldObject(trapPicture(tr));
    for (const auto& g : t.gate)
        if (keep(g.section) && willBeLoaded(g.gate)) field_->SummonGateManager->addGate(g.raw);
    for (const auto& n : t.npc)
        if (keep(n.section) && willBeLoaded(n.gate)) {
            field_->NPCManager->addNPC(n.name, n.raw);
            field_->QuestManager->updateQuestMark(n.raw);
        }
    for (const auto& o : t.obstacle)
        if (keep(o.section)) field_->FieldObstacleManager->addFieldObstacle(o.raw);
    auto triggerKept = [&](const OtherRecord& r) {
        return keep(r.section) && !(priorEnemy && sectionBefore(r.section, entered)) && willBeLoaded(r.gate);
    };
    field_->EnemyManager->sections.clear();
    // Every section id goes in, including sections whose records were left out above.
    for (const auto& [id, sec] : t.section) field_->EnemyManager->sections.insert(id);
    for (const auto& en : t.enemy)
        if (triggerKept(en)) field_->EnemyManager->addPlacedEnemy(en.raw);
    for (const auto& tr : t.enemyTrigger)
        if (triggerKept(tr)) field_->EnemyManager->addTrigger(tr.raw);
    for (const auto& tr : t.gateTrigger)
        if (triggerKept(tr)) field_->SummonGateManager->addTrigger(tr.raw);
    for (const auto& q : t.questTrigger)
        if (keep(q.section) && willBeLoaded(q.gate))
            field_->QuestManager->addTriggerArea(q.name, q.raw.value("x", 0.0), q.raw.value("y", 0.0),
                                                 q.raw.value("width", 0.0), q.raw.value("height", 0.0));
    for (const auto& e : t.eventTrigger)
        if (keep(e.section) && willBeLoaded(e.gate)) field_->EventManager->addTrigger(e.raw);
    if (d.isLoading) step(100, false);
    if (d.type == SceneKind::Battle) field_->DungeonManager->load(d.name);
    return true;
}

// The three removals come before the name check, so a call for a map other than the one last read
// still clears the field of these things and then adds nothing.
void MapReader::changeSection(const std::string& name, const std::string& section, const std::string& period) {
    field_->BuildingManager->removeAllBuilding();
    field_->FieldObjectManager->removeAllRandomObject();
    field_->ItemManager->removeAllBreakables();
    if (name != mapName) return;
    // The period passed in must suit the record, and willBeLoaded must agree under the field's own
    // period as well.
    auto dayOk = [&](const StoryGate& g) { return !g.dayPreference || *g.dayPreference == period; };
    for (const PictureRecord* o : objects) {
        if (o->type != "random-object" || o->section != section || !dayOk(o->gate) || !willBeLoaded(o->gate)) continue;
        // Foreground pictures that would blur past the screen are never shown.
        if (o->order == "topPar" && o->movementSpeed && *o->movementSpeed > 1) continue;
        field_->FieldObjectManager->addFieldObject(*o, true);
    }
    for (const PictureRecord* b : building)
        if (b->section == section && dayOk(b->gate) && willBeLoaded(b->gate)) field_->BuildingManager->addBuilding(*b);
    // Called once, after the whole section's buildings have been added.
    field_->BuildingManager->placeBuildings();
    for (const OtherRecord* b : breakables)
        if (b->section == section && !broken.count(b) && willBeLoaded(b->gate))
            if (auto* placed = field_->ItemManager->addBreakable(name, b->raw)) placed->onBroken = [this, b] { broken.insert(b); };
    field_->sortAll();
}

// Unlike readMap it shows no progress, leaves out no sections and places no NPCs, enemies,
// obstacles or triggers.
bool MapReader::readEventMap(const std::string& name, SceneKind type, std::optional<std::string> section,
                             const std::string& period) {
    if (!start(name, type, section)) return false;
    const MapTable& t = *table;
    forgetPooledEffects(); // a story scene preloads nothing
    field_->Background->updatePhysic(name, t.width, t.height);
    for (const auto& entry : t.background) {
        for (size_t i = 0; i < entry.pattern.size(); ++i) {
            const BackgroundLayer& l = entry.pattern[i];
            auto layer = field_->Background->addBackground(l.name, l.x, l.y, l.width, l.height, period, entry.section);
            // Masks start at the second layer: mask 0 belongs to layer 1, mask 1 to layer 2. The
            // first layer has none, and layers beyond the list stay unmasked.
            if (i > 0 && i - 1 < entry.mask.size()) field_->Background->applyMasking(*layer, entry.mask[i - 1]);
        }
    }
    for (const auto& p : t.portal)
        if (willBeLoaded(p.gate)) field_->BuildingManager->addPortal(p, true);
    for (const auto& s : t.searchable)
        if (willBeLoaded(s.gate)) field_->ItemManager->addSearchable(name, s.raw, true);
    objects.clear();
    for (const auto& o : t.object) {
        objects.push_back(&o);
        if (o.type != "random-object" && willBeLoaded(o.gate)) field_->FieldObjectManager->addFieldObject(o, false, name);
    }
    // Breakables are emptied and not refilled, so a changeSection on this map places none.
    breakables.clear();
    broken.clear();
    building.clear();
    for (const auto& b : t.building) building.push_back(&b);
    mapName = name;
    for (const auto& tr : t.trap)
        if (willBeLoaded(tr.gate)) field_->FieldObjectManager->addFieldObject(trapPicture(tr));
    return true;
}

} // namespace Script::Game::Fields
