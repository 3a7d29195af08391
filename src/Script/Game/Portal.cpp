#include "Script/Game/Portal.h"

#include <algorithm>
#include <cmath>

#include "Script/Game/Building.h"
#include "Script/Game/Field.h"
#include "Script/Game/Creatures/Component/Status.h"
#include "Script/Game/Creatures/Players/CollisionHandler.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"
#include "Text/Dictionary.h"
#include "Text/Localized.h"
#include "Text/TownList.h"
#include "platform/Display.h"

namespace Script::Game {

namespace Utils = Tools::Utils;

std::string Portal::indicatorState(const std::string& portalType, Fields::SceneKind sceneType) {
    if (sceneType == Fields::SceneKind::City && (portalType == "section" || portalType == "Battle")) return "door";
    return "foot";
}

Portal::Portal(const Fields::PortalRecord& r, bool isEvent, Fields::SceneKind sceneType)
    : source(r.section), id(r.id), target(r.target), type(r.type), targetKey(r.targetKey), splitTele(r.splitTele), targetSection(r.targetSection),
      targetPortal(r.targetPortal), eventTrigger(r.eventTrigger),
      unlocked(r.id.find("-unlocked") != std::string::npos), hidden(r.hidden) {
    group = std::make_shared<PortalSensor>();
    group->type = "action-indicator";
    group->id = r.id;
    group->portal = this;
    group->name = "portal";
    group->x = r.centerX;
    group->y = r.centerY;
    group->rotation = r.rotation;
    group->setSize(r.width, r.height);
    group->section = r.section;
    // No art: the stand-in painter outlines the sensor in green with its id.
    group->standInKind = "portal";
    group->label = r.id;
    group->state = indicatorState(r.type, sceneType);
    // The sensor reaches past the door's rectangle where the map says (its frame turns with it),
    // and over the arrow and the door drawn on it, so that standing on what is drawn takes the hero.
    const auto reach = reachOverPictures(r, scene.mapTable.get());
    auto fixture = platform::FixtureDef::box(r.width + reach.left + reach.right, r.height + reach.top + reach.bottom,
                                             (reach.right - reach.left) / 2, (reach.bottom - reach.top) / 2);
    fixture.isSensor = true;
    body = platform::physics().addBody(group, platform::BodyKind::Static, {fixture}, "portal");
    body->setQuiet(); // the hero's shadow hears it
    if (isEvent) body->setActive(false);
    auto field = scene.Field;
    if (field) field->somethingAdded("bottom", group);
    if (!isEvent && !hidden) placeSign(r);
    if (field && field->FieldObjectManager) {
        if (r.open) {
            if (auto o = field->FieldObjectManager->addFieldObject(*r.open)) {
                open = o->group;
                open->isVisible = false;
            }
        }
        if (r.close)
            if (auto o = field->FieldObjectManager->addFieldObject(*r.close)) close = o->group;
    }
}

Portal::~Portal() { remove(); }

bool Portal::isArrowPicture(const std::string& name) { return name.find("arrow") != std::string::npos; }

bool Portal::isDoorPicture(const std::string& name) {
    return name.find("-door-") != std::string::npos || name.find("-mouth-") != std::string::npos;
}

Fields::PortalRecord::Reach Portal::reachOverPictures(const Fields::PortalRecord& r, const Fields::MapTable* table) {
    auto reach = r.reach;
    if (!table) return reach;
    constexpr double kNear = 8; // an arrow drawn just beside the door is its arrow too
    constexpr double kFeet = 12; // the hero's feet: the spot he stands on lies that far inside
    const double turn = -r.rotation * M_PI / 180, c = std::cos(turn), sn = std::sin(turn);
    // A point of the map in the door's own frame (its middle the origin, turned back by its rotation).
    auto local = [&](const Fields::PortalRecord& d, double x, double y) {
        const double t = -d.rotation * M_PI / 180, dx = x - d.centerX, dy = y - d.centerY;
        return std::pair<double, double>{dx * std::cos(t) - dy * std::sin(t), dx * std::sin(t) + dy * std::cos(t)};
    };
    auto inside = [&](const Fields::PortalRecord& d, double x, double y, double margin) {
        const auto [lx, ly] = local(d, x, y);
        return lx > -d.width / 2 - d.reach.left - margin && lx < d.width / 2 + d.reach.right + margin &&
               ly > -d.height / 2 - d.reach.top - margin && ly < d.height / 2 + d.reach.bottom + margin;
    };
    // The sensor reaches over the spot, the hero's feet and all.
    auto cover = [&](double x, double y) {
        const double dx = x - r.centerX, dy = y - r.centerY, lx = dx * c - dy * sn, ly = dx * sn + dy * c;
        reach.left = std::max(reach.left, -r.width / 2 - (lx - kFeet));
        reach.right = std::max(reach.right, lx + kFeet - r.width / 2);
        reach.top = std::max(reach.top, -r.height / 2 - (ly - kFeet));
        reach.bottom = std::max(reach.bottom, ly + kFeet - r.height / 2);
    };
    // Where a player stands on a picture as a building or a field object draws it (its box's middle,
    // scaled once more): an arrow's middle; across a door's foot, where its way in is drawn.
    auto spots = [](const Fields::PictureRecord& pic, bool arrow) {
        double s, w, h;
        Building::box(pic, s, w, h);
        const double cx = pic.x + w / 2, cy = pic.y + h / 2, hw = w * s / 2, hh = h * s / 2;
        std::vector<std::pair<double, double>> out;
        if (arrow) out.push_back({cx, cy});
        else
            for (double f : {0.2, 0.5, 0.8}) out.push_back({cx - hw + f * 2 * hw, cy + 0.6 * hh});
        return out;
    };
    // A door with pictures of its own (a cupboard that opens) is drawn by those, not by a frame beside it.
    for (const auto* own : {r.open ? &*r.open : nullptr, r.close ? &*r.close : nullptr})
        if (own)
            for (const auto& [x, y] : spots(*own, false)) cover(x, y);
    for (const auto& pic : table->building) {
        const bool arrow = isArrowPicture(pic.name);
        if (pic.section != r.section || !(arrow || (isDoorPicture(pic.name) && !r.open && !r.close))) continue;
        double s, w, h;
        Building::box(pic, s, w, h);
        const double cx = pic.x + w / 2, cy = pic.y + h / 2, hw = w * s / 2, hh = h * s / 2;
        // On or beside the sensor: its middle within its half size of it.
        if (!inside(r, cx, cy, std::max(hw, hh) + kNear)) continue;
        // A picture between two doors is the nearer one's.
        const double mine = std::hypot(cx - r.centerX, cy - r.centerY);
        const bool nearer = std::any_of(table->portal.begin(), table->portal.end(), [&](const Fields::PortalRecord& o) {
            return &o != &r && o.section == r.section && std::hypot(cx - o.centerX, cy - o.centerY) < mine &&
                   inside(o, cx, cy, std::max(hw, hh) + kNear);
        });
        if (nearer) continue;
        for (const auto& [x, y] : spots(pic, arrow)) cover(x, y);
    }
    return reach;
}

std::optional<std::string> Portal::signText(const Fields::PortalRecord& r) {
    auto nameOf = [](const std::string& key) -> std::optional<std::string> {
        if (key.empty() || !::Text::TownList::instance().has(key)) return std::nullopt;
        if (auto name = ::Text::TownListLocalized::instance().placeText(key, "displayName"); name && !name->empty()) return name;
        const auto* row = ::Text::TownList::instance().row(key);
        if (!row || row->displayName.empty() || row->displayName.front() == '$') return std::nullopt;
        return row->displayName;
    };
    std::vector<std::string> names;
    auto add = [&](const std::string& key) {
        if (auto n = nameOf(key); n && std::find(names.begin(), names.end(), *n) == names.end()) names.push_back(*n);
    };
    if (r.type != "section") add(r.target);
    for (const auto& past : r.leadsTo) add(past);
    if (names.empty()) return std::nullopt;
    std::string text = names.front();
    for (size_t i = 1; i < names.size(); ++i) text += " \u00b7 " + names[i];
    return text;
}

void Portal::placeSign(const Fields::PortalRecord& r) {
    auto text = signText(r);
    auto field = scene.Field;
    if (!text || !field) return;
    sign = platform::newGroup(nullptr);
    sign->name = "doorSign";
    auto plate = platform::newRoundedRect(sign.get(), 0, 0, 10, 10, 4);
    plate->fill = platform::Color{0.12, 0.09, 0.06, 0.8};
    auto words = platform::newText(sign.get(), *text, 0, 0, Utils::getFontName("Humanist521BT-Bold"), 10);
    words->name = "doorSignText";
    words->fill = platform::Color{1, 0.96, 0.86, 1};
    plate->setSize(words->width() + 10, words->height() + 6);
    // Beside the arrow on the door, clear of the spot in front of it where the hero arrives: along
    // the edge for a door on the top or bottom edge, below the arrow for one on a side; inside the room.
    const double arrowHalf = 45, gap = 6, halfW = plate->width() / 2, halfH = plate->height() / 2;
    double x = r.centerX, y = r.centerY;
    const auto* room = scene.mapTable ? scene.mapTable->sectionRecord(r.section) : nullptr;
    if (room) {
        x = std::clamp(x, room->x + arrowHalf, room->x + room->width - arrowHalf);
        y = std::clamp(y, room->y + arrowHalf, room->y + room->height - arrowHalf);
        const double toTop = r.centerY - room->y, toBottom = room->y + room->height - r.centerY;
        const double toLeft = r.centerX - room->x, toRight = room->x + room->width - r.centerX;
        if (std::min(toTop, toBottom) <= std::min(toLeft, toRight)) {
            const double right = x + arrowHalf + gap + halfW;
            x = right + halfW <= room->x + room->width ? right : x - arrowHalf - gap - halfW;
        } else {
            y += arrowHalf + gap + halfH;
        }
        x = std::clamp(x, room->x + halfW + 2, room->x + room->width - halfW - 2);
        y = std::clamp(y, room->y + halfH + 2, room->y + room->height - halfH - 2);
        signInward = y > room->y + room->height / 2 ? -1 : 1;
    } else {
        y += arrowHalf + gap + halfH;
    }
    sign->x = signX = x;
    sign->y = signY = y;
    field->somethingAdded("bottom", sign);
}

void Portal::keepSignClear(double width, double height, const std::function<bool(const platform::Bounds&)>& covered) {
    if (!sign) return;
    sign->x = signX;
    sign->y = signY;
    // A sign by a door at the view's edge is drawn within the view.
    if (const auto* parent = sign->parent()) {
        const platform::Bounds b = sign->contentBounds();
        if (!b.empty) {
            constexpr double margin = 2;
            const double dx = b.xMin < margin ? margin - b.xMin : b.xMax > width - margin ? width - margin - b.xMax : 0;
            const double dy = b.yMin < margin ? margin - b.yMin : b.yMax > height - margin ? height - margin - b.yMax : 0;
            const auto from = parent->contentToLocal(0, 0), to = parent->contentToLocal(dx, dy);
            sign->x += to.x - from.x;
            sign->y += to.y - from.y;
        }
    }
    // Into the room by steps, then the other way along the door, at most as far as a HUD control is tall.
    constexpr double step = 8, farthest = 136;
    const double startY = sign->y, way = signInward != 0 ? signInward : -1;
    for (double moved = 0; moved <= farthest; moved += step)
        for (double side : {way, -way}) {
            sign->y = startY + side * moved;
            const platform::Bounds b = sign->contentBounds();
            if (b.empty || (!covered(b) && b.yMin >= 0 && b.yMax <= height)) {
                sign->isVisible = true;
                return;
            }
        }
    sign->y = signY;
    sign->isVisible = false;
}

std::array<double, 4> Portal::sensorBounds() const {
    std::array<double, 4> b{getX(), getY(), getX(), getY()};
    if (!body || !group || body->fixtureCount() == 0) return b;
    const double turn = group->rotation * M_PI / 180, c = std::cos(turn), s = std::sin(turn);
    b = {1e18, 1e18, -1e18, -1e18};
    for (const auto& p : body->fixture(1).points) {
        const double x = group->x + p.x * c - p.y * s, y = group->y + p.x * s + p.y * c;
        b = {std::min(b[0], x), std::min(b[1], y), std::max(b[2], x), std::max(b[3], y)};
    }
    return b;
}

bool PortalSensor::isActive() { return portal && portal->isActive(); }

std::string PortalSensor::shutWhy() {
    if (!portal || portal->hidden || !portal->heldByFoes()) return "";
    return ::Text::Dictionary::instance().longText("AlertMessage8");
}

Fields::IndicatorPosition PortalSensor::getPosition() const {
    if (!portal) return {nullptr, x, y};
    auto p = portal->getPosition();
    return {p.parent, p.x, p.y};
}

void PortalSensor::action(Creature&) {
    if (portal) portal->action();
}

Portal::Position Portal::getPosition() const {
    const platform::DisplayObject* door = close ? close.get() : open.get();
    if (door) return {nullptr, door->x + ACTION_OFFSET_X, door->y - 0.45 * door->height()};
    auto field = scene.Field;
    if (field && field->Player && field->Player->group)
        return {field->Player->group.get(), 0, -field->Player->spriteHeight()};
    return {nullptr, getX(), getY()};
}

bool Portal::heldByFoes() const {
    // The mini map asks every few frames: the managers answer directly, as their events would
    // ("noEnemiesLeft", "noGatesLeft"), and a paused one not at all. An unlocked door counts
    // only the enemies already out; only living gates hold a door shut (a dead sand maker stays).
    auto* field = scene.Field.get();
    const auto* enemyManager = field ? field->EnemyManager.get() : nullptr;
    const auto* gateManager = field ? field->SummonGateManager.get() : nullptr;
    const int enemies = enemyManager && enemyManager->answers() ? enemyManager->enemiesLeft(&source, std::nullopt, !unlocked) : 0;
    const int gates = gateManager && gateManager->answers() ? gateManager->gatesLeft(&source, false) : 0;
    return enemies > 0 || gates > 0;
}

bool Portal::isActive() {
    auto* field = scene.Field.get();
    const bool finished = field && field->DungeonManager && scene.type == Fields::SceneKind::Battle && field->DungeonManager->isFinished;
    bool active = !heldByFoes() && !finished;
    if (active) isHasBeenActivated = true;
    return active;
}

void Portal::action() {
    if (hidden || !isActive()) return;
    if (close && open) close->isVisible = false;
    if (open) open->isVisible = true;
    // The task keeps its own copy: the portal may be cleared with its map while the task waits.
    Utils::runCoroutine([move = Move{source, id, target, type, splitTele, targetSection, targetPortal, eventTrigger}] { run(move); });
}

void Portal::run(const Move& m) {
    if (auto field = scene.Field; field && field->Player) field->Player->CollisionHandler->reset(*field->Player);
    scene.dispatchEvent("displayHUD", {{"mode", "hide"}});
    bool taken = false;
    for (const auto& eventName : m.eventTrigger) {
        auto reply = scene.dispatchEvent("startEvent", {{"eventName", eventName}, {"splitTele", m.splitTele}});
        Utils::wait(100);
        if (reply.value("result", false)) {
            taken = true;
            break;
        }
    }
    if (!taken) {
        auto* camera = scene.Field ? scene.Field->Camera.get() : nullptr;
        if (m.type == "section") {
            if (camera) camera->fadeOutToBlack(1000, true);
            else Utils::wait(1000);
            scene.dispatchEvent("changeSection", {{"target", m.target}, {"source", m.source}, {"portalID", m.id}});
            Utils::wait(100);
            if (camera) camera->fadeInFromBlack(1000, true);
            else Utils::wait(1000);
            scene.dispatchEvent("displayHUD", {{"mode", "default"}});
        } else {
            if (camera) camera->fadeOutToBlack(1000, true);
            else Utils::wait(1000);
            nlohmann::json ev{{"target", m.target}, {"portalID", m.id}, {"type", m.type}};
            if (m.targetSection) ev["section"] = *m.targetSection;
            if (m.targetPortal) ev["portal"] = *m.targetPortal;
            scene.dispatchEvent("changeMap", ev);
            // The loading screen of the change covers the screen from here.
            if (camera) camera->removeBlackScreen();
        }
    }
    // Entering a portal cures some statuses, also when a story event took over.
    if (auto field = scene.Field; field && field->Player) {
        if (field->Player->status) field->Player->status->healOnEnteringPortal();
        field->Player->setState("stand");
    }
}

void Portal::remove() {
    if (body) body->remove();
    body.reset();
    if (group) {
        group->portal = nullptr;
        group->removeSelf();
    }
    if (sign) sign->removeSelf();
    sign.reset();
    open.reset();
    close.reset();
}

} // namespace Script::Game
