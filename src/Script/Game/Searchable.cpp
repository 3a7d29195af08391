/*
 * Builds a spot the hero can search once for its drops, and keeps its pictures in step with
 * whether it was searched. The constructor makes a round sensor with a static body, hands the
 * sensor to the field and asks the field's object manager for the open and closed pictures. The
 * sensor holds a plain pointer back to its owner and passes actions and state questions on to it.
 * An action pays out the drops, swaps the pictures and then records the id as opened, which is
 * what later activity checks read.
 */
#include "Script/Game/Searchable.h"

#include "platform/JsonReader.h"
#include "platform/Log.h"
#include "Script/Game/Creatures/Player.h"
#include "Script/Game/Creatures/Players/CollisionHandler.h"
#include "Script/Game/Field.h"
#include "Script/Game/FieldObject.h"
#include "Script/Game/Fields/FieldObjectManager.h"
#include "Script/Game/Fields/ItemManager.h"
#include "Script/PlatformSpecific/SearchableAdManager.h"
#include "Script/Scene.h"

namespace Script::Game {

namespace {
// Other kinds, such as null or 1.5, give empty text; an adID read that way counts as no ad at all.
std::string textOf(const nlohmann::ordered_json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return std::to_string(v.get<long long>());
    return "";
}
Fields::ItemManager* bag() { return scene.Field ? scene.Field->ItemManager.get() : nullptr; }
} // namespace

// The owner is null once remove() has run, while others may still share the sensor, so each of
// these methods tests it first.
std::string SearchableSensor::sensorId() const { return owner ? owner->id : ""; }
bool SearchableSensor::isActive() { return owner && owner->isActive(); }
void SearchableSensor::action(Creature& player) {
    if (owner) owner->action(player);
}

// The closed picture is preferred, then the open one. A picture 40 high at y 100 puts the
// indicator at 82. With no picture the place is given relative to the hero's group, and with no
// hero it is the sensor's own.
Fields::IndicatorPosition SearchableSensor::getPosition() const {
    auto above = [](const platform::DisplayPtr& p) {
        return Fields::IndicatorPosition{nullptr, p->x + Searchable::ACTION_OFFSET_X, p->y - 0.45 * p->height()};
    };
    if (owner && owner->close) return above(owner->close);
    if (owner && owner->open) return above(owner->open);
    auto field = scene.Field;
    if (field && field->Player && field->Player->group)
        return {field->Player->group.get(), 0, -field->Player->spriteHeight()};
    return {nullptr, x, y};
}

Searchable::Searchable(const std::string& mapName, const ojson& data, bool isEvent) {
    platform::JsonReader<ojson> in(data, "searchable of " + mapName);
    group = std::make_shared<SearchableSensor>();
    group->owner = this;
    group->type = "action-indicator";
    group->name = "searchable";
    group->x = in["x"].number(0);
    group->y = in["y"].number(0);
    group->setRadius(COLLISION_RADIUS);
    group->isVisible = false;
    // Id 3 on map "town" becomes "town-3". The opened state is looked up under this key, so it
    // must be unique on its map and stay the same between saves.
    id = mapName + "-" + textOf(data.value("id", ojson(0)));
    if (data.contains("items") && data["items"].is_array()) items = data["items"];
    if (data.contains("adID")) adID = textOf(data["adID"]);
    auto fixture = platform::FixtureDef::circle(COLLISION_RADIUS);
    fixture.isSensor = true;
    body = platform::physics().addBody(group, platform::BodyKind::Static, {fixture}, "searchable");
    body->setQuiet(); // the hero's shadow hears it
    auto field = scene.Field;
    if (field) field->somethingAdded("bottom", group);
    // In story scenes nothing can be searched.
    if (body && (!isActive() || isEvent)) body->setActive(false);
    if (field && field->FieldObjectManager) {
        // Null when the row has no such object or the manager makes none, so either picture may be
        // missing from here on.
        auto picture = [&](const char* key) -> platform::DisplayPtr {
            if (!data.contains(key) || !data[key].is_object()) return nullptr;
            const auto& c = data[key];
            auto o = field->FieldObjectManager->addFieldObject(c.value("type", ""), c.value("name", ""), c);
            return o ? o->group : nullptr;
        };
        open = picture("open");
        close = picture("close");
    }
    showPictures();
}

Searchable::~Searchable() { remove(); }

void Searchable::showPictures() {
    const bool active = isActive();
    if (open) open->isVisible = !active;
    // A searched spot without an open picture keeps its closed one, so it does not vanish.
    if (close) close->isVisible = active || !open;
}

// With an adID only the ad manager decides and the bag's record is not asked. Without the manager
// or the bag the spot counts as active.
bool Searchable::isActive() const {
    if (!adID.empty()) return !(scene.SearchableAdManager && scene.SearchableAdManager->isDeactivated(adID));
    auto* b = bag();
    return !b || b->isSearchableActive(id);
}

void Searchable::action(Creature& who) {
    if (!isActive()) return;
    if (auto* player = dynamic_cast<Creatures::Player*>(&who)) {
        player->actionIndicator = nullptr;
        // Taken off the stack before checkNextItem() runs, so that the spot being searched is no
        // longer among the candidates there.
        if (player->CollisionHandler) player->CollisionHandler->actionIndicatorStack.erase(group.get());
        player->checkNextItem();
    }
    auto* b = bag();
    const double x = who.getX(), y = who.getY();
    for (size_t i = 0; i < items.size(); ++i) {
        const auto& e = items[i];
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string()) continue;
        const std::string name = e["name"].get<std::string>();
        // The second entry of "town-3" has the key "town-3#1", and its third piece "town-3#1.2".
        // Skipped entries still use up an index, so reordering the list changes the keys.
        const std::string base = id + "#" + std::to_string(i);
        // Saves of an earlier version recorded each drop taken under its own key: those are not given twice.
        auto drop = [&](const std::string& key, const ojson& num) {
            if (!adID.empty() || !b || b->isSearchableActive(key))
                scene.dispatchEvent("dropChestItems", {{"items", {{{"name", name}, {"num", num}}}}, {"x", x}, {"y", y},
                                                       {"radius", DROP_RADIUS}});
        };
        // Currency falls as one drop carrying the whole amount; other items fall as single pieces,
        // each with its own key.
        if (name == "gold" || name == "ruby") {
            drop(base, e.value("num", ojson(0)));
        } else {
            const long n = static_cast<long>(platform::integerIn(e.value("num", ojson(1)), 0, 99).value_or(0));
            for (long k = 0; k < n; ++k) drop(base + "." + std::to_string(k), 1);
        }
    }
    // Set by hand because showPictures() would still find the spot active: the opening is recorded
    // only below.
    if (close && open) close->isVisible = false;
    if (open) open->isVisible = true;
    // Searched is opened for good, also for what is left lying.
    if (b) b->openSearchable(id);
    who.world.playSound("chest");
    if (!adID.empty() && scene.SearchableAdManager) scene.SearchableAdManager->deactivate(adID);
}

void Searchable::setColorOverlay(double r, double g, double b, double a) {
    for (auto& p : {open, close})
        if (p) p->fill = platform::Color::rgb(r, g, b, a);
}

void Searchable::remove() {
    if (body && !body->isRemoved()) platform::physics().removeBody(body);
    body.reset();
    if (group) {
        // Cleared before the sensor leaves the display, so a holder that outlives this object
        // cannot reach it.
        group->owner = nullptr;
        group->removeSelf();
    }
    group.reset();
    open.reset();
    close.reset();
}

} // namespace Script::Game
