/*
 * Draws the HUD's small map and marks on it the hero, creatures, doors and story spots. Scene
 * events add and remove markers, kept in tables by creature id or door key, and enterFrame
 * refreshes their places from the field, scaled by RATIO, on one frame in three. The layer inside
 * the window is shifted against the hero, so he stays in its middle. initialize has to run first,
 * as it builds the window and adds the listeners. Once no enemies or gates are left, a delayed
 * blink announces the exit and lets a waiting hero through.
 */
#include "Script/Game/HUD/MiniMap.h"

#include <algorithm>
#include <cmath>

#include "Script/Game/Creature.h"
#include "Script/Game/Creatures/Enemy.h"
#include "Script/Game/Creatures/NPC.h"
#include "Script/Game/Creatures/Players/CollisionHandler.h"
#include "Script/Game/Creatures/Players/SpriteHandler.h"
#include "Script/Game/Field.h"
#include "Script/Game/FieldObjects/HiddenDialog.h"
#include "Script/Game/Fields/EventManager.h"
#include "Script/Game/Fields/FieldObjectManager.h"
#include "Script/Game/Fields/MapTable.h"
#include "Script/Game/Fields/OpenTriggers.h"
#include "Script/Game/HUD.h"
#include "Script/Tools/FPS.h"
#include "Script/Game/HUD/Screen.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Game/Portal.h"
#include "Script/Scene.h"
#include "Text/EnemyList.h"
#include "platform/JsonReader.h"

namespace Script::Game::HUDParts {

using nlohmann::json;

namespace {
std::shared_ptr<const UIAtlas> mapSheet() { return UIAtlas::load("Image.HUD.minimap.maps", "Image/HUD/minimap/maps.png"); }
int targetId(const json& e) {
    platform::JsonReader in(e, "minimap event");
    return static_cast<int>(in["target"].integer(0, INT_MIN, INT_MAX));
}
// Finds the door that a key such as "cave/hall/2" names by source section, target and id. It is
// cut at the first and last slash, so the target itself may hold slashes. Null when there is no
// field, no slash or no such door.
Portal* portalOf(const std::string& key) {
    if (!scene.Field || !scene.Field->BuildingManager) return nullptr;
    const auto first = key.find('/'), last = key.rfind('/');
    if (first == std::string::npos) return nullptr;
    // Views of the key, not copies: the doors are looked up every few frames.
    const std::string_view whole = key, section = whole.substr(0, first), id = whole.substr(last + 1);
    const std::string_view to = whole.substr(first + 1, last - first - 1);
    for (auto& p : scene.Field->BuildingManager->portals)
        if (p && p->source == section && p->targetKey == to && p->id == id) return p.get();
    return nullptr;
}
} // namespace

MiniMap::MiniMap(HUD& root) : root_(root) { name = "MiniMap"; }

MiniMap::~MiniMap() {
    // The listeners capture this, so they have to go before the object does.
    for (auto& [event, id] : listeners_) scene.removeEventListener(event, id);
    // The window was put into root_, not into this group, and so has to be removed by itself.
    if (window_) window_->removeSelf();
}

std::shared_ptr<platform::Image> MiniMap::image(platform::Group* parent, const std::string& frame) const {
    return root_.sheet->newImage(parent, frame);
}

// Degrees to turn the hero's icon. Headings not listed, "left" and "right" among them, give 0;
// enterFrame mirrors the icon for the right.
double MiniMap::rotationOf(const std::string& heading) {
    if (heading == "up") return -90;
    if (heading == "upleft") return -45;
    if (heading == "downleft") return 45;
    if (heading == "down") return 90;
    return 0;
}

void MiniMap::initialize() {
    if (built_) return;
    built_ = true;
    frame_ = image(this, "mini-map/panel-mini-map");
    frame_->anchorX = frame_->anchorY = 0;
    minimapBlink = platform::newRoundedRect(this, 0, 0, frame_->width(), frame_->height(), 12);
    minimapBlink->anchorX = minimapBlink->anchorY = 0;
    minimapBlink->blendMode = platform::BlendMode::Add;
    minimapBlink->alpha = 0;
    minimapBlink->name = "minimapBlink";
    // The window lies above the whole HUD; the frame and the blink beneath it.
    window_ = platform::newContainer(nullptr, RADIUS, RADIUS);
    window_->name = "miniMapWindow";
    root_.insert(window_);
    layer_ = platform::newGroup(window_.get());
    layer_->name = "miniMapLayer";
    layer_->anchorX = layer_->anchorY = 0;
    resize();
    auto on = [this](const std::string& event, std::function<void(json&)> fn) {
        listeners_.push_back({event, scene.addEventListener(event, std::move(fn))});
    };
    on("createMiniMap", [this](json&) { createMiniMap(); });
    on("changeMiniSection", [this](json&) { changeMiniSection(); });
    on("clearMiniMap", [this](json&) { clearMiniMap(); });
    on("addMiniPortal", [this](json& e) { addMiniPortal(platform::JsonReader(e, "addMiniPortal")["target"].text()); });
    on("addMiniEnemy", [this](json& e) { addMiniEnemy(targetId(e)); });
    on("removeMiniEnemy", [this](json& e) { removeMiniEnemy(targetId(e)); });
    on("addMiniGate", [this](json& e) { addMiniGate(targetId(e)); });
    on("removeMiniGate", [this](json& e) { removeMiniGate(targetId(e)); });
    on("addMiniAlly", [this](json& e) { addMiniAlly(targetId(e)); });
    on("removeMiniAlly", [this](json& e) { removeMiniAlly(targetId(e)); });
    on("addMiniNPC", [this](json& e) {
        // A missing or non-text questMark becomes an empty string, for which addMiniNPC takes the
        // plain NPC icon.
        addMiniNPC(targetId(e), e.contains("questMark") && e["questMark"].is_string() ? e["questMark"].get<std::string>() : "");
    });
    on("removeMiniNPC", [this](json& e) { removeMiniNPC(targetId(e)); });
    on("blinkMiniMap", [this](json&) { blinkMiniMap(); });
    // Test tooling: a press on a button of the developers' panel.
    on("testPressCheat", [this](json& e) { pressCheat(platform::JsonReader(e, "testPressCheat")["button"].text()); });
    initCheat();
    setVisibility(false);
}

void MiniMap::resize() {
    if (!frame_) return;
    const double ox = Screen::originX(), oy = Screen::originY();
    // Leaves a margin of a twentieth of the frame's own size to the right and above, so 10 for a
    // frame 200 wide.
    frame_->x = Screen::width() - ox - 1.05 * frame_->width();
    frame_->y = oy + 0.05 * frame_->height();
    minimapBlink->x = frame_->x;
    minimapBlink->y = frame_->y;
    // The frame is placed by its top left corner and the window by its centre, hence the half
    // sizes.
    window_->x = frame_->x + halfWidth;
    window_->y = frame_->y + halfHeight;
}

void MiniMap::setVisibility(bool visible) {
    if (!built_) return;
    if (visible) checkPortal();
    window_->isVisible = visible;
    frame_->isVisible = visible;
    isVisible = visible;
}

void MiniMap::setMapVisibility(bool visible) {
    // The box stays hidden when the section has no map art: changeMiniSection then leaves
    // boxFrame_ empty.
    if (box_) box_->isVisible = visible && boxFrame_.size();
    for (auto* t : {&enemies_, &gates_, &allies_, &npcs_})
        for (auto& [id, m] : *t) m.group->isVisible = visible;
    // The doors' indicators are left alone here, as updatePortals decides on them at each refresh.
    for (auto& [k, p] : portals_) p.marker->isVisible = visible;
    for (auto& m : spots_) m.icon->isVisible = visible;
    // Remembered because updateSpots sets the visibility of the spot icons again at each refresh.
    mapShown_ = visible;
}

void MiniMap::checkPortal() {
    if (!scene.Field || !scene.Field->BuildingManager) return;
    for (auto& p : scene.Field->BuildingManager->portals)
        if (p && !p->hidden && p->source == scene.section) p->isActive();
}

// ---- section and player -----------------------------------------------------------------

void MiniMap::createMiniMap() {
    if (!built_) return;
    changeMiniSection();
    if (player_) player_->removeSelf();
    player_ = image(layer_.get(), "mini-map/player");
    player_->name = "miniPlayer";
    player_->standInKind = "player";
    // enterFrame works when the raised counter leaves 1 on division by 3, so starting from 0 makes
    // the call below refresh at once.
    modulus_ = 0;
    platform::FrameEvent e{};
    enterFrame(e);
}

void MiniMap::changeMiniSection() {
    if (!built_) return;
    // A blink waiting for the old section no longer applies.
    blinkClock_.cancel(blinkTimer_);
    blinkTimer_.reset();
    auto s = scene.sectionData;
    minX = s ? s->x * RATIO : 0;
    minY = s ? s->y * RATIO : 0;
    mapWidth = s ? s->width * RATIO : 0;
    mapHeight = s ? s->height * RATIO : 0;
    if (box_) box_->removeSelf();
    boxFrame_ = scene.current + "-" + scene.section;
    auto sheet = mapSheet();
    // A section without map art gets an invisible rectangle of its size, so box_ exists either way
    // and its bounds can still be read.
    if (auto ref = sheet->getFrameIndex(boxFrame_)) {
        auto img = sheet->newImage(nullptr, boxFrame_);
        img->standInKind = "background";
        box_ = img;
    } else {
        auto r = platform::newRect(nullptr, 0, 0, mapWidth, mapHeight);
        r->isVisible = false;
        box_ = r;
        boxFrame_.clear();
    }
    box_->name = "miniMapBox";
    box_->anchorX = box_->anchorY = 0;
    box_->x = minX;
    box_->y = minY;
    layer_->insert(0, box_);
    // Markers of other sections are hidden, not removed, so they can come back when the hero
    // returns.
    for (auto* t : {&enemies_, &gates_, &npcs_, &allies_})
        for (auto& [id, m] : *t) m.group->isVisible = m.followsPlayer || m.section == scene.section;
    for (auto& [k, p] : portals_) p.indicator->isVisible = false;
    updateSpots();
}

// Empties the map but keeps the frame, the window and the listeners, so createMiniMap can fill it
// again.
void MiniMap::clearMiniMap() {
    blinkClock_.cancel(blinkTimer_);
    blinkTimer_.reset();
    clock_.cancelAll();
    if (box_) box_->removeSelf();
    box_.reset();
    if (player_) player_->removeSelf();
    player_.reset();
    for (auto* t : {&enemies_, &gates_, &allies_, &npcs_}) {
        for (auto& [id, m] : *t) m.group->removeSelf();
        t->clear();
    }
    for (auto& [k, p] : portals_) {
        p.marker->removeSelf();
        p.indicator->removeSelf();
    }
    portals_.clear();
    for (auto& m : spots_) m.icon->removeSelf();
    spots_.clear();
    markedObjects_ = nullptr; // the talk spots' marks are set again on the next map
    if (minimapBlink) minimapBlink->alpha = 0;
}

// ---- markers --------------------------------------------------------------------------------

void MiniMap::addMarker(std::map<int, Marker>& table, int id, const std::string& frame, bool ripple) {
    if (!built_) return;
    Creature* c = Creature::byId(id);
    if (!c) return;
    // One marker per creature: adding it again replaces the icon and stops the old ripple.
    removeMarker(table, id);
    Marker m;
    m.group = platform::newGroup(layer_.get());
    if (ripple) {
        m.ripple = image(m.group.get(), "hand-ripple");
        m.ripple->fill = platform::Color{0.6, 0, 0, 1};
        m.ripple->xScale = m.ripple->yScale = 0.05;
        m.ripple->alpha = 0.7;
        // Held weakly, so the repeating timer doesn't keep a removed marker's ripple alive.
        std::weak_ptr<platform::Image> rip = m.ripple;
        // Every 2 s the ripple starts small at alpha 0.7, grows sixfold while fading out in 1 s,
        // then stays unseen for the other second.
        m.rippleTimer = clock_.after(2000, [this, rip](const platform::TimerEvent&) {
            auto r = rip.lock();
            if (!r) return;
            r->xScale = r->yScale = 0.05;
            r->alpha = 0.7;
            clock_.tween(r, {{"xScale", 0.3}, {"yScale", 0.3}, {"alpha", 0}}, 1000);
        }, 0);
    }
    m.icon = image(m.group.get(), frame);
    // Without the art, the kind's colour tells the markers apart.
    m.icon->standInKind = &table == &enemies_ ? "enemy" : &table == &gates_ ? "gate" : &table == &allies_ ? "ally" : "npc";
    // The section comes from the enemy, else from an NPC that has one, else from the creature's
    // display group. It stays empty when none of them gives it.
    if (auto* e = dynamic_cast<Creatures::Enemy*>(c)) m.section = e->section.name();
    else if (auto* n = dynamic_cast<Creatures::NPC*>(c); n && n->section) m.section = *n->section;
    else if (auto* g = dynamic_cast<Fields::FieldTraits*>(c->group.get())) m.section = g->section;
    // An ally without a section goes where the hero goes, so changeMiniSection shows him in every
    // section.
    m.followsPlayer = &table == &allies_ && m.section.empty();
    m.group->x = c->getX() * RATIO;
    m.group->y = c->getY() * RATIO;
    m.group->isVisible = true;
    table[id] = std::move(m);
}

void MiniMap::removeMarker(std::map<int, Marker>& table, int id) {
    auto it = table.find(id);
    if (it == table.end()) return;
    // The ripple's timer repeats without end, so erasing the entry alone would leave it running.
    clock_.cancel(it->second.rippleTimer);
    it->second.group->removeSelf();
    table.erase(it);
}

void MiniMap::addMiniEnemy(int id) {
    Creature* c = Creature::byId(id);
    auto* e = dynamic_cast<Creatures::Enemy*>(c);
    const auto* row = e ? ::Text::EnemyList::instance().row(e->getRealName()) : nullptr;
    addMarker(enemies_, id, row && row->isBoss ? "mini-map/boss" : "mini-map/enemy", true);
}
void MiniMap::removeMiniEnemy(int id) { removeMarker(enemies_, id); }
void MiniMap::addMiniGate(int id) { addMarker(gates_, id, "mini-map/enemy", false); }
void MiniMap::removeMiniGate(int id) { removeMarker(gates_, id); }
void MiniMap::addMiniAlly(int id) {
    // An ally already on the map is just moved, where addMarker would build his icon anew.
    if (auto it = allies_.find(id); it != allies_.end()) {
        if (auto* c = Creature::byId(id)) it->second.group->x = c->getX() * RATIO, it->second.group->y = c->getY() * RATIO;
        return;
    }
    addMarker(allies_, id, "mini-map/ally", false);
}
void MiniMap::removeMiniAlly(int id) { removeMarker(allies_, id); }
void MiniMap::addMiniNPC(int id, const std::string& questMark) {
    addMarker(npcs_, id, "mini-map/" + (questMark.empty() ? std::string("NPC") : questMark), false);
}
void MiniMap::removeMiniNPC(int id) { removeMarker(npcs_, id); }

void MiniMap::addMiniPortal(const std::string& key) {
    if (!built_) return;
    Portal* p = portalOf(key);
    if (!p || !p->group) return;
    PortalMarker m;
    m.marker = image(layer_.get(), "mini-map/portal");
    m.marker->standInKind = "portal";
    const double w = p->group->width(), h = p->group->height();
    // The marker is stretched to the door's longer side: if RATIO were 0.1, a door 40 wide and 200
    // high would be 20 long on the map.
    const double longer = std::max(w, h) * RATIO;
    if (m.marker->height() > 0) m.marker->yScale = longer / m.marker->height();
    m.marker->rotation = w > h ? -p->group->rotation : p->group->rotation;
    m.marker->x = p->group->x * RATIO;
    m.marker->y = p->group->y * RATIO;
    // The marker keeps the door's true place. The indicator is what updatePortals shows, pulled to
    // the rim when the door is far off.
    m.marker->isVisible = false;
    m.indicator = image(layer_.get(), "mini-map/portal-new");
    m.indicator->x = m.marker->x;
    m.indicator->y = m.marker->y;
    m.indicator->isVisible = false;
    m.halfW = m.indicator->width() / 2;
    m.halfH = m.indicator->height() / 2;
    // A door added again drops its old images first, or they would stay in the layer with no entry
    // to remove them by.
    if (auto old = portals_.find(key); old != portals_.end()) {
        old->second.marker->removeSelf();
        old->second.indicator->removeSelf();
    }
    portals_[key] = std::move(m);
}

// ---- frame update ---------------------------------------------------------------------------

void MiniMap::placeMarkers(std::map<int, Marker>& table) {
    for (auto& [id, m] : table)
        if (auto* c = Creature::byId(id)) {
            m.group->x = c->getX() * RATIO;
            m.group->y = c->getY() * RATIO;
        }
}

void MiniMap::updatePortals() {
    auto* f = scene.Field.get();
    // Doors go unmarked without a field, while a blink is pending and after a dungeon is finished.
    const bool off = !f || !f->blinkState || (f->DungeonManager && f->DungeonManager->isFinished);
    for (auto& [key, m] : portals_) {
        Portal* p = off ? nullptr : portalOf(key);
        // A door is marked once it can be taken: after the section's fight, or at once where there is none.
        bool show = p && p->source == scene.section && !p->hidden && (f->alreadyBlinkFlag || p->isHasBeenActivated || p->isActive());
        m.indicator->isVisible = show;
        if (!show) continue;
        // The door that leads back to where the hero came from gets the "portal-old" picture.
        // Clearing memory makes the swap happen once.
        if (m.memory && p->target == f->from) {
            auto old = m.indicator;
            m.indicator = image(layer_.get(), "mini-map/portal-old");
            old->removeSelf();
            m.memory = false;
        }
        const double px = player_ ? player_->x : 0, py = player_ ? player_->y : 0;
        // Measured from the hero, who is in the middle of the window, so a far door's indicator
        // rests on the rim on its side, wholly inside the frame.
        m.indicator->x = withinReach(m.marker->x, px, frame_->width() / 2 - m.halfW);
        m.indicator->y = withinReach(m.marker->y, py, frame_->height() / 2 - m.halfH);
    }
}

// Works on one axis: with the hero at 20 and a reach of 50, a spot at 100 is pulled to 70 and one
// at 60 stays.
double MiniMap::withinReach(double at, double hero, double reach) {
    const double d = at - hero;
    return std::abs(d) > reach ? hero + (d > 0 ? reach : -reach) : at;
}

void MiniMap::updateSpots() {
    if (!built_) return;
    auto* f = scene.Field.get();
    const auto s = scene.sectionData;
    if (f && f->EventManager && s)
        Fields::openStorySpots(*f->EventManager, f->NPCManager.get(), f->FieldObjectManager.get(), f->BuildingManager.get(),
                               f->world(), found_);
    else
        found_.clear();
    // Reads s without a check: when there is no section data found_ is empty, so this isn't
    // called.
    auto inSection = [&s](const Fields::StorySpot& t) {
        return t.x >= s->x && t.x <= s->x + s->width && t.y >= s->y && t.y <= s->y + s->height;
    };
    markTalkSpots();
    // ground_ points into found_, so it has to be filled again after each search and can't be used
    // past the next one.
    ground_.clear();
    // A scene plays on its stage without them.
    const bool playing = scene.type == Fields::SceneKind::Event || (f && f->EventManager && f->EventManager->running());
    for (const auto& t : found_)
        if (!playing && (t.kind == Fields::StorySpot::Kind::Spot || t.kind == Fields::StorySpot::Kind::Door) && inSection(t))
            ground_.push_back(&t);
    if (f) fieldMarks_.show(f->world(), ground_);
    else fieldMarks_.clear();
    tellSteps();
    // The marks are made again only when the spots change; a townsperson's follows him.
    size_t k = 0;
    // Events are compared in order, so a new, lost or reordered step rebuilds the icons, while one
    // that has just moved keeps its icon.
    bool same = true;
    for (const auto& t : found_) {
        if (!inSection(t)) continue;
        same = same && k < spots_.size() && spots_[k].event == t.event;
        ++k;
    }
    same = same && k == spots_.size();
    if (!same) {
        for (auto& m : spots_) m.icon->removeSelf();
        spots_.clear();
        for (const auto& t : found_)
            if (inSection(t)) {
                auto icon = image(layer_.get(), "mini-map/quest-progress");
                icon->standInKind = "npc";
                spots_.push_back({std::move(icon), t.event, 0, 0});
            }
    }
    // This pass goes through found_ in the same order and with the same filter as the one that
    // made the icons, so k meets the right icon. Places are written each time, since a spot may
    // move while its event stays the same.
    k = 0;
    for (const auto& t : found_)
        if (inSection(t)) {
            spots_[k].x = t.x * RATIO;
            spots_[k].y = t.y * RATIO;
            ++k;
        }
    const double px = player_ ? player_->x : 0, py = player_ ? player_->y : 0;
    for (auto& m : spots_) {
        m.icon->x = withinReach(m.x, px, frame_->width() / 2 - m.icon->width() / 2);
        m.icon->y = withinReach(m.y, py, frame_->height() / 2 - m.icon->height() / 2);
        m.icon->isVisible = mapShown_;
    }
}

// A talk spot, an event spot or a door that is such a step wears the mark on the field too:
// nothing else shows it there (a townsperson wears his own). The talk spots' marks are set
// again only when the open spots or the talk spots changed.
void MiniMap::markTalkSpots() {
    auto* f = scene.Field.get();
    auto* objects = f ? f->FieldObjectManager.get() : nullptr;
    if (!objects) return;
    auto same = [](const Fields::StorySpot& a, const Fields::StorySpot& b) { return a.x == b.x && a.y == b.y && a.event == b.event; };
    // The counter catches talk spots that changed under the same manager, the pointer a new
    // manager. std::equal is given both ends, so lists of different length differ too.
    if (objects == markedObjects_ && objects->talkSpotsChanged == markedTalkSpots_ &&
        std::equal(found_.begin(), found_.end(), marked_.begin(), marked_.end(), same))
        return;
    markedObjects_ = objects;
    markedTalkSpots_ = objects->talkSpotsChanged;
    marked_ = found_;
    // Coordinates are compared exactly, so a talk spot gets the mark only when a found spot has
    // the very same place.
    for (const auto& talk : objects->talkSpots)
        if (talk->spot)
            talk->showStoryMark(std::any_of(found_.begin(), found_.end(), [&](const Fields::StorySpot& t) {
                return t.x == talk->spot->x && t.y == talk->spot->y;
            }));
}

void MiniMap::tellSteps() {
    // The quests name the step the story waits for here while no quest of the story is under way.
    bool same = toldSteps_.size() == found_.size();
    // The event goes out only when the steps or their order have changed, not on each refresh.
    for (size_t i = 0; same && i < found_.size(); ++i) same = toldSteps_[i] == found_[i].event;
    if (same) return;
    toldSteps_.clear();
    for (const auto& t : found_) toldSteps_.push_back(t.event);
    scene.dispatchEvent("storyStepsHere", {{"events", toldSteps_}});
}

void MiniMap::enterFrame(platform::FrameEvent&) {
    // Works on frames 1, 4, 7 and so on. The built_ check comes first, so the counter doesn't move
    // before initialize.
    if (!built_ || ++modulus_ % 3 != 1) return;
    auto* f = scene.Field.get();
    if (player_ && f && f->Player) {
        auto& hero = *f->Player;
        player_->x = hero.getX() * RATIO;
        player_->y = hero.getY() * RATIO;
        const bool left = hero.isHeadingLeft;
        player_->xScale = left ? 1 : -1;
        // Mirroring reverses the sense of the rotation, so the angle takes the sign of xScale:
        // "up" is -90 facing left and 90 facing right.
        player_->rotation = rotationOf(hero.SpriteHandler ? hero.SpriteHandler->heads : "left") * player_->xScale;
        // Shifting the layer by the opposite amount keeps the hero in the middle of the window.
        layer_->x = -player_->x;
        layer_->y = -player_->y;
    }
    // Comes after the hero has been placed, since doors and spots are pulled in relative to his
    // icon.
    updatePortals();
    updateSpots();
    for (auto* t : {&enemies_, &gates_, &allies_, &npcs_}) placeMarkers(*t);
    // The blink may come while the last foe's body still lies in the room and holds the exit shut
    // (a dungeon boss lies longer than the blink waits): the hero on it takes it once the body is gone.
    if (f && f->alreadyBlinkFlag && mayOpenTheExit(*f)) replayPendingPortal(*f);
}

// ---- blink ----------------------------------------------------------------------------------

bool MiniMap::mayOpenTheExit(const Field& f) {
    const bool finished = scene.type == Fields::SceneKind::Battle && f.DungeonManager && f.DungeonManager->isFinished;
    return !finished && !f.changingSection && !(f.Player && f.Player->isOnEvent);
}

void MiniMap::replayPendingPortal(Field& f) {
    if (f.Player && f.Player->CollisionHandler) f.Player->CollisionHandler->replayPendingPortal(*f.Player);
}

void MiniMap::blinkMiniMap() {
    auto* f = scene.Field.get();
    if (!f || !built_) return;
    // Makes updatePortals hide the door indicators until the wait is over.
    f->blinkState = false;
    // A new call starts the wait again, so several calls in quick succession give one blink.
    blinkClock_.cancel(blinkTimer_);
    blinkTimer_ = blinkClock_.after(BLINK_DELAY, [this](const platform::TimerEvent&) {
        blinkTimer_.reset();
        // Fetched again, as the field may have gone or changed during the wait.
        auto* fl = scene.Field.get();
        if (!fl) return;
        json ask{{"section", scene.section}, {"isDead", false}};
        // An answer without a count is taken as 0, which means none are left.
        int enemies = scene.dispatchEvent("noEnemiesLeft", ask).value("count", 0);
        int gates = scene.dispatchEvent("noGatesLeft", ask).value("count", 0);
        if (enemies == 0 && gates == 0 && mayOpenTheExit(*fl)) {
            ++blinks;
            blinkClock_.tween(minimapBlink, {{"alpha", 1}}, 250);
            blinkClock_.tween(minimapBlink, {{"alpha", 0}}, 250, 250);
            // Set for enterFrame, which goes on trying the exit at later refreshes if the hero
            // can't take it yet.
            fl->alreadyBlinkFlag = true;
            // A hero who stepped on the exit while it was still shut takes it now, without stepping off and on.
            replayPendingPortal(*fl);
        }
        // Set back even when there was no blink, or the doors would stay unmarked.
        fl->blinkState = true;
    });
}

// Gives the map's state as JSON without changing it. A missing box or ripple comes out as null,
// while the performance and player entries are left out when there is nothing to show.
json MiniMap::probe() const {
    json markers = json::array();
    auto list = [&](const std::map<int, Marker>& t, const char* kind) {
        for (const auto& [id, m] : t)
            markers.push_back({{"kind", kind}, {"id", id}, {"icon", m.icon ? m.icon->name : ""}, {"x", m.group->x}, {"y", m.group->y},
                               {"section", m.section}, {"visible", m.group->isVisible},
                               {"ripple", m.ripple ? json{{"scale", m.ripple->xScale}, {"alpha", m.ripple->alpha}} : json()}});
    };
    list(enemies_, "enemy");
    list(gates_, "gate");
    list(allies_, "ally");
    list(npcs_, "npc");
    for (const auto& m : spots_)
        markers.push_back({{"kind", "spot"}, {"event", m.event}, {"icon", m.icon->name},
                           {"x", m.x}, {"y", m.y}, {"section", scene.section}, {"visible", m.icon->isVisible}});
    json portals = json::array();
    for (const auto& [k, p] : portals_)
        portals.push_back({{"key", k}, {"indicator", p.indicator->name}, {"shown", p.indicator->isVisible},
                           {"x", p.indicator->x}, {"y", p.indicator->y}, {"markerX", p.marker->x},
                           {"markerY", p.marker->y}});
    json j{{"visible", isVisible && window_ && window_->isVisible},
           {"section", scene.section},
           {"bounds", {{"minX", minX}, {"minY", minY}, {"width", mapWidth}, {"height", mapHeight}}},
           {"box", box_ ? json{{"frame", boxFrame_}, {"x", box_->x}, {"y", box_->y}, {"width", box_->width()},
                               {"height", box_->height()}, {"visible", box_->isVisible}}
                        : json()},
           {"markers", markers},
           {"portals", portals},
           {"blink", {{"pending", static_cast<bool>(blinkTimer_)}, {"alpha", minimapBlink ? minimapBlink->alpha : 0}, {"count", blinks}}},
           {"cheat", cheatVisible()},
           {"itemTypeCounter", itemTypeCounter}};
    if (perf_)
        j["performance"] = {{"code", perf_->code->text}, {"memory", perf_->memory->text},
                            {"framerate", perf_->framerate->text}, {"time", perf_->time->text},
                            {"timeVisible", perf_->time->isVisible}};
    // windowX and windowY are the hero's place in the window. Right after a refresh the layer's
    // shift cancels his position, so they equal halfWidth and halfHeight.
    if (player_)
        j["player"] = {{"x", player_->x}, {"y", player_->y}, {"rotation", player_->rotation}, {"xScale", player_->xScale},
                       {"windowX", layer_->x + player_->x + halfWidth}, {"windowY", layer_->y + player_->y + halfHeight}};
    return j;
}

} // namespace Script::Game::HUDParts
