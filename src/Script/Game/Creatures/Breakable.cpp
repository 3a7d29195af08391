/*
 * Runs a destructible map object from its map record: it appears with a fade, takes hits, and on
 * breaking releases what the record's data names, which is items, gold or enemies. show() creates
 * the bodies and must come before hits count; the hit that empties its HP leads through die() to
 * dispatchContent(). The contents come out at once, while the sprite still plays its end and fades
 * before the object asks to be removed. The `broken` flag keeps all this to one time per show.
 */
#include "Script/Game/Creatures/Breakable.h"

#include <cmath>

#include "Script/Game/Creatures/Component/Stats.h"
#include "Script/Game/Creatures/Enemy.h"
#include "Script/Game/Field.h"
#include "Script/Game/Fields/BattleSide.h"
#include "Script/Game/Fields/EnemyManager.h"
#include "Script/Game/Fields/ItemManager.h"
#include "Script/Game/Fields/World.h"
#include "Script/Scene.h"
#include "Script/Boid/Boid.h"
#include "platform/JsonReader.h"
#include "platform/Random.h"

namespace Script::Game::Creatures {

int Breakable::counter = COUNTER_START;

namespace {
using ojson = nlohmann::ordered_json;
std::string kindOf(const ojson& record) { return record.value("name", std::string("Wood-Barrel")); }
// Numbers and strings give the same text, so 3, 3.9 and "3" all become "3" in section names and
// ids. Any other type becomes "0".
std::string textOf(const ojson& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return std::to_string(v.get<long long>());
    if (v.is_number()) return std::to_string(static_cast<long long>(v.get<double>()));
    return "0";
}
// A whole number drawn in [range[0], range[1]]; absent entries count as 0.
long drawIn(const ojson& range) {
    auto at = [&](size_t i) -> long {
        if (!range.is_array() || i >= range.size()) return 0;
        return static_cast<long>(platform::integerIn(range[i], 0, 1000000).value_or(0));
    };
    return platform::rng().random(at(0), at(1));
}
} // namespace

Breakable::Breakable(Fields::World& w, const std::string& mapName, const ojson& record)
    : Creature(w, "Image/Breakable/" + kindOf(record) + "/" + kindOf(record) + "-shadow.png",
               "Image/Breakable/" + kindOf(record) + "/sprite.png", "Image.Breakable." + kindOf(record) + ".sprite",
               "Image.Breakable." + kindOf(record) + ".stats") {
    name = kindOf(record);
    setType("breakable");
    breakableData = record;
    data = record.value("data", ojson::object());
    section = textOf(record.value("section", ojson(0)));
    // Map "forest", section 2 and id 7 give "forest-2-7", the key by which the item manager is
    // asked whether the drop is still open. Other content types have no such id.
    if (data.value("type", "") == "item") id = mapName + "-" + section.name() + "-" + textOf(data.value("id", ojson(0)));
    group->alpha = 0;
    group->isVisible = false;
}

Breakable::~Breakable() {
    // The pending callbacks use this object, so they are cancelled before it goes.
    if (timer_) platform::timers().cancel(timer_);
    if (transition_) platform::transitions().cancel(transition_);
}

void Breakable::show(const std::string&, const ojson& record) {
    ++counter;
    platform::JsonReader<ojson> in(record, "breakable " + name);
    // The record gives a corner and a size while the object is placed by its centre: x 100 with
    // width 40 becomes 120.
    const double x = in["x"].number(0) + in["width"].number(0) / 2, y = in["y"].number(0) + in["height"].number(0) / 2;
    setPosition(x, y);
    // Each show takes a new counter value, and both bodies get its negative as their group index,
    // so they share a number of their own.
    if (auto b = world.battle().createBody(group, name + "-shadow", "dynamic", -counter)) {
        shadowBody_ = b;
        group->physicsBody = std::make_shared<Steering::PlatformBody>(b);
    }
    hitBody_ = world.battle().createBody(body, name + "-body", "kinematic", -counter, shadowBody_);
    if (hitBody_) body->physicsBody = std::make_shared<Steering::PlatformBody>(hitBody_);
    Creature::show({x, y, "idle"});
    stats->reset(1);
    const double scale = data.value("scale", 1.0);
    group->xScale = group->yScale = scale;
    broken = false;
    group->isVisible = true;
    group->alpha = 0;
    if (transition_) platform::transitions().cancel(transition_);
    transition_ = platform::tween(group, {{"alpha", 1}}, 1000);
}

bool Breakable::getHit(double point, const BuffRecord* buff, const HitConfig* config) {
    if (broken) return false;
    // Worked on as a copy, so the forced hit state and directDie do not reach the caller's config.
    HitConfig c = config ? *config : HitConfig{};
    c.hitState = "hit";
    c.directDie = true;
    Creature::getHit(point, buff, &c);
    // True is returned only for the hit that breaks the object; earlier and later ones return
    // false.
    if (stats->getHP() > 0) return false;
    stats->unaffected = false;
    die();
    return true;
}

void Breakable::die() {
    if (broken) return;
    // Set before anything else, so hits or a second die() arriving from the steps below are
    // ignored.
    broken = true;
    isDead(true);
    if (timer_) platform::timers().cancel(timer_);
    removeBody();
    double d = 500;
    if (sheet)
        if (const auto* seq = sheet->getSequence("die")) d = seq->time;
    std::weak_ptr<int> alive = alive_;
    timer_ = platform::timers().performWithDelay(
        d,
        [this, alive](const platform::TimerEvent&) {
            if (alive.expired()) return;
            if (sprite) sprite->pause();
            transition_ = platform::tween(group, {{"alpha", 0}}, 1000, 0, "linear", [this, alive](platform::DisplayObject*) {
                if (alive.expired()) return;
                willRemoved(true);
            });
        },
        1, alive_);
    dispatchContent();
}

void Breakable::dispatchContent() {
    // Marked in the data before onBroken runs, so the handler already finds the object recorded as
    // broken.
    breakableData["isBroken"] = true;
    if (onBroken) onBroken();
    const std::string type = data.value("type", "");
    const double x = getX(), y = getY();
    auto chest = [&](const std::string& itemName, long num, const std::string& uniqueId) {
        nlohmann::json e{{"items", {{{"name", itemName}, {"num", num}}}}, {"x", x}, {"y", y}, {"radius", 20}};
        if (!uniqueId.empty()) e["uniqueId"] = uniqueId;
        scene.dispatchEvent("dropChestItems", e);
    };
    platform::JsonReader<ojson> in(data, "breakable " + name + " data");
    if (type == "item") {
        // Counted as opened only when its item is picked up, so an unpicked drop comes back on the next visit.
        auto* bag = scene.Field ? scene.Field->ItemManager.get() : nullptr;
        if (!bag || bag->isBreakableActive(id)) {
            // Drops are separate chests that each hold the full count: 3 drops with a count of 2
            // make three chests of two, all carrying the same id.
            const long drops = in["itemDropCount"].integer(1, 0, 99), count = in["itemCount"].integer(1, 0, 99);
            for (long i = 0; i < drops; ++i) chest(in["itemName"].text(""), count, id);
        }
    } else if (type == "gold") {
        // Both ends are included, giving 101 outcomes: 0 to 80 yield nothing, 81 to 97 yield gold
        // chests with an amount drawn for each, and 98 to 100 yield the named item or, without a
        // name, one gold chest.
        const long r = platform::rng().random(0, 100);
        const ojson range = data.value("goldRange", ojson::array());
        if (r >= 81 && r <= 97) {
            const long drops = in["itemDropCount"].integer(1, 0, 99);
            for (long i = 0; i < drops; ++i) chest("gold", drawIn(range), "");
        } else if (r >= 98) {
            if (data.contains("itemName") && data["itemName"].is_string())
                chest(data["itemName"].get<std::string>(), in["itemCount"].integer(1, 0, 99), "");
            else
                chest("gold", drawIn(range), "");
        }
    } else if (type == "enemy") {
        const long n = drawIn(data.value("dispatchNum", ojson::array()));
        auto* enemies = scene.Field ? scene.Field->EnemyManager.get() : nullptr;
        auto level = [&](const char* k) -> std::optional<int> {
            // A missing key stays unset instead of turning into a number, so addEnemy receives
            // only the levels the data gives.
            if (!data.contains(k)) return std::nullopt;
            return in[k].integer(1, -100, 100);
        };
        for (long i = 0; i < n && enemies; ++i) {
            // Separate statements fix the order of the two draws, which the language would leave
            // open between function arguments. As the draws are independent, the enemies land
            // anywhere within 15 of the object on each axis; 0 and 0.25 give (x + 15, y + 15).
            const double u1 = platform::rng().random(), u2 = platform::rng().random();
            const double ex = x + 15 * std::cos(2 * M_PI * u1), ey = y + 15 * std::sin(2 * M_PI * u2);
            enemies->addEnemy(section.name(), in["dispatchEnemy"].text(""), ex, ey, level("minLevel"), level("maxLevel"),
                              level("minRelativeLv"), level("maxRelativeLv"), false);
        }
    }
}

void Breakable::remove() {
    // Stops the delayed fade and its removal request before the base class takes the object apart.
    if (timer_) platform::timers().cancel(timer_);
    if (transition_) platform::transitions().cancel(transition_);
    timer_.reset();
    transition_.reset();
    Creature::remove();
}

void Breakable::pause() { Creature::pause(); }
void Breakable::resume() { Creature::resume(); }

} // namespace Script::Game::Creatures
