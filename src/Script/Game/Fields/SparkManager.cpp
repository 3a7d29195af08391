/*
 * Turns a landed hit into effects on the victim. The scene event, as JSON or as a typed record,
 * reaches spark, which picks a reader by the attacker's side; the reader usually tries a status
 * sequence first, then rolls one row of the spark table and passes its cells to showSpark or
 * showCritSpark. Rows are checked when they are first read, which is why the readers take cells as
 * strings without testing them. A request starts by setting shownCount_ to 0, and the two show
 * methods note what they display.
 */
#include "Script/Game/Fields/SparkManager.h"

#include "platform/DataModules.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "Script/Game/Creature.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Fields/World.h"
#include "Script/Scene.h"

namespace Script::Game::Fields {

using Creatures::Component::EffectConfig;

namespace {
const char* layoutList(SparkManager::Layout l) {
    switch (l) {
    case SparkManager::Layout::Player: return "asPlayer";
    case SparkManager::Layout::Enemy: return "asEnemy";
    default: return "asAlly";
    }
}
} // namespace

// Player rows hold effect, complement and critical dust; enemy rows hold normal, critical, impact
// and critical dust; the others hold a single name. The readers index up to these counts, so both
// must change together.
size_t SparkManager::columnsOf(Layout layout) {
    switch (layout) {
    case Layout::Player: return 3;
    case Layout::Enemy: return 4;
    default: return 1;
    }
}

SparkManager::SparkManager(World& world) : world_(world) {
    listener_ = scene.addRecordListener<SparkRecord>(
        SparkRecord::kEvent, [this](nlohmann::json& e) { displaySpark(e); },
        [this](const SparkRecord& r) { displaySpark(r); });
}

// The listener's lambdas hold `this`, so it must leave the scene before the manager dies.
SparkManager::~SparkManager() {
    if (listener_) scene.removeEventListener(SparkRecord::kEvent, listener_);
}

const nlohmann::ordered_json& SparkManager::table() const {
    static const nlohmann::ordered_json empty = nlohmann::ordered_json::object();
    auto t = platform::data().get(MODULE);
    // The loader caches the module for the whole run.
    return t && t->is_object() ? *t : empty;
}

const SparkManager::Rows& SparkManager::rowsFor(const std::string& key, Layout layout) const {
    auto& kept = rows_[static_cast<size_t>(layout)].entries();
    auto it = kept.find(key);
    // An empty result is kept too, so a source without rows is looked up once.
    if (it == kept.end()) it = kept.emplace(key, readRows(key, layout)).first;
    return it->second;
}

SparkManager::Rows SparkManager::readRows(const std::string& key, Layout layout) const {
    const char* list = "normal";
    const auto& t = table();
    const nlohmann::ordered_json* rows = nullptr;
    std::string where;
    // The source's own list serves whatever the layout; an entry without one falls through to the
    // default entry.
    if (auto e = t.find(key); e != t.end() && e->is_object() && e->contains(list)) {
        rows = &(*e)[list];
        where = key + "." + list;
    } else if (auto d = t.find("default"); d != t.end() && d->is_object()) {
        // The default entry holds a list for every reader's layout.
        const char* own = layout == Layout::Default ? "normal" : layoutList(layout);
        if (d->contains(own)) {
            rows = &(*d)[own];
            where = std::string("default.") + own;
        }
    }
    Rows out;
    if (!rows || !rows->is_array()) return out;
    // One more for the percent: an enemy row needs at least 5 cells. Cells beyond that are not
    // copied.
    const size_t columns = 1 + columnsOf(layout);
    for (auto& r : *rows) {
        bool ok = r.is_array() && r.size() >= columns && r[0].is_number();
        for (size_t i = 1; ok && i < columns; ++i) ok = r[i].is_string();
        if (!ok) {
            // The row's text is part of the key, so different bad rows are each logged once.
            platform::log().once(platform::LogLevel::Warning, "spark-row:" + where + r.dump(),
                                 std::string(MODULE) + ": a row of " + where + " is malformed; skipped");
            continue;
        }
        std::vector<nlohmann::json> row;
        // The table is ordered_json and the kept rows are json, so each cell is converted through
        // its text.
        for (size_t i = 0; i < columns; ++i) row.push_back(nlohmann::json::parse(r[i].dump()));
        out.push_back(std::move(row));
    }
    return out;
}

std::optional<std::string> SparkManager::statusSequence(const std::string& key, const std::string& status) const {
    if (status.empty()) return std::nullopt;
    const auto& t = table();
    auto entry = t.find(key);
    // The default stands in only when the key has no usable entry; an entry that merely lacks
    // "status" gives none.
    if (entry == t.end() || !entry->is_object()) entry = t.find("default");
    if (entry == t.end() || !entry->is_object() || !entry->contains("status")) return std::nullopt;
    const auto& s = (*entry)["status"];
    if (!s.is_object() || !s.contains(status) || !s[status].is_string()) return std::nullopt;
    return s[status].get<std::string>();
}

const std::vector<nlohmann::json>* SparkManager::roll(const Rows& rows) const {
    const double r = static_cast<double>(platform::rng().random(1, 100));
    // Percents are running totals, so rows must rise: with 60 and 100, a roll of 45 takes the
    // first and 61 the second. If the last is 80, a roll above it gives null and no row is shown.
    for (auto& row : rows)
        if (row[0].get<double>() >= r) return &row;
    return nullptr;
}

void SparkManager::displaySpark(const nlohmann::json& e) {
    auto byId = [&](const char* k) -> Creature* {
        return e.contains(k) && e[k].is_number_integer() ? Creature::byId(e[k].get<int>()) : nullptr;
    };
    std::string status;
    if (e.contains("buff") && e["buff"].is_object()) status = e["buff"].value("name", "");
    std::optional<double> rotation;
    if (e.contains("rotation") && e["rotation"].is_number()) rotation = e["rotation"].get<double>();
    spark(byId("target"), byId("source"), status, e.value("isCritical", false), rotation, e.value("sourceType", ""),
          e.value("sourceName", ""));
}

// The record carries no side or name for an attacker that is gone, so such a hit gets the default
// spark.
void SparkManager::displaySpark(const SparkRecord& r) {
    static const std::string none;
    spark(Creature::byId(r.target), Creature::byId(r.source), r.buff ? r.buff->name : none, r.isCritical, r.rotation,
          none, none);
}

void SparkManager::spark(Creature* target, Creature* source, const std::string& status, bool isCritical,
                         std::optional<double> rotation, const std::string& sourceType, const std::string& sourceName) {
    // Reset before the early return, so a request without a victim leaves lastShown empty.
    shownCount_ = 0;
    if (!target) return;
    if (target->getType() == "breakable") return breakableSpark(*target);
    // Enemy and effect hits need just a name, so they keep their own rows after the source is
    // gone; player and ally hits need the creature itself and otherwise fall to the default.
    const std::string side = source ? source->getType() : sourceType;
    if (side == "player" && source) playerSpark(*source, *target, status, isCritical);
    else if (side == "ally" && source) allySpark(*source, *target, status);
    else if ((side == "enemy" || side == "effect"))
        enemySpark(source ? source->name : sourceName, *target, status, isCritical, rotation);
    else defaultSpark(*target, status);
}

void SparkManager::displaySpark(Creature& attacker) {
    shownCount_ = 0;
    const std::string side = attacker.getType();
    if (side == "player") playerSpark(attacker, attacker, "", false);
    else if (side == "ally") allySpark(attacker, attacker, "");
    else if (side == "enemy" || side == "effect") enemySpark(attacker.name, attacker, "", false, std::nullopt);
    else defaultSpark(attacker, "");
}

void SparkManager::defaultSpark(Creature& target, const std::string& status) {
    if (auto seq = statusSequence("default", status)) return showSpark(target, "hit-spark", *seq);
    const auto& rows = rowsFor("default", Layout::Default);
    // Here the cell is a sequence of hit-spark; the other readers' plain sparks use a cell as both
    // effect and sequence.
    if (auto* row = roll(rows)) showSpark(target, "hit-spark", (*row)[1].get_ref<const std::string&>());
}

void SparkManager::playerSpark(Creature& source, Creature& target, const std::string& status, bool isCritical) {
    // These names return before the status and the table are read, so they show no status spark
    // and no critical dust.
    if (source.name == "ziv" || source.name == "ayn") return showSpark(target, "soul-strike", "soul-strike");
    if (source.name == "zima") return showSpark(target, "zima-ice", "dust-ice", 0, 1.5);
    if (auto seq = statusSequence("player", status)) return showSpark(target, "hit-spark", *seq);
    const auto& rows = rowsFor("player", Layout::Player);
    auto* row = roll(rows);
    if (!row) return;
    if (isCritical) showCritSpark(target, "dirt", (*row)[3].get_ref<const std::string&>());
    const auto& effect = (*row)[1].get_ref<const std::string&>(), &complement = (*row)[2].get_ref<const std::string&>();
    showSpark(target, effect, effect);
    showSpark(target, complement, complement);
}

void SparkManager::allySpark(Creature& source, Creature& target, const std::string& status) {
    if (auto seq = statusSequence(source.name, status)) return showSpark(target, "hit-spark", *seq);
    const auto& rows = rowsFor(source.name, Layout::Ally);
    if (auto* row = roll(rows)) {
        const auto& effect = (*row)[1].get_ref<const std::string&>();
        showSpark(target, effect, effect);
    }
}

void SparkManager::enemySpark(const std::string& sourceName, Creature& target, const std::string& status,
                              bool isCritical, std::optional<double> rotation) {
    if (auto seq = statusSequence(sourceName, status)) return showSpark(target, "hit-spark", *seq, rotation);
    const auto& rows = rowsFor(sourceName, Layout::Enemy);
    auto* row = roll(rows);
    if (!row) return;
    // A critical swaps column 1 for column 2 and adds the dust of column 4; the impact of column 3
    // comes either way.
    if (isCritical) {
        showCritSpark(target, "dirt", (*row)[4].get_ref<const std::string&>(), rotation);
        const auto& crit = (*row)[2].get_ref<const std::string&>();
        showSpark(target, crit, crit, rotation);
    } else {
        const auto& normal = (*row)[1].get_ref<const std::string&>();
        showSpark(target, normal, normal, rotation);
    }
    const auto& impact = (*row)[3].get_ref<const std::string&>();
    showSpark(target, impact, impact, rotation);
}

void SparkManager::breakableSpark(Creature& target) { showCritSpark(target, "barrel-spark", "barrel-spark", 0, 1); }

void SparkManager::noteShown(const std::string& effect, const std::string& sequence) {
    // Strings past shownCount_ are leftovers kept for their capacity, so a new one is added just
    // when none is left to reuse.
    if (shownCount_ == shown_.size()) shown_.emplace_back();
    auto& s = shown_[shownCount_++];
    s.assign(effect);
    s += '/';
    s += sequence;
}

void SparkManager::showSpark(Creature& target, const std::string& effect, const std::string& sequence,
                             std::optional<double> rotation, double scale) {
    noteShown(effect, sequence);
    EffectConfig c;
    c.sequence = sequence;
    // Without a given rotation each spark draws its own, so the sparks of one hit may be turned
    // differently.
    c.rotation = rotation.value_or(static_cast<double>(platform::rng().random(0, 360)));
    c.xScale = c.yScale = scale;
    c.y = -target.spriteHalfHeight() / 2;
    c.blendMode = platform::BlendMode::Add;
    c.check = true; // gone when its sequence ends, if that comes before the atlas's delay
    auto e = target.displayEffect(effect, c);
    if (e && e->group && e->sprite) e->group->relativeY = e->sprite->height();
}

void SparkManager::showCritSpark(Creature& target, const std::string& effect, const std::string& sequence,
                                 std::optional<double> rotation, double scale) {
    noteShown(effect, sequence);
    EffectConfig c;
    c.sequence = sequence;
    c.rotation = rotation.value_or(0);
    c.xScale = c.yScale = scale;
    c.blendMode = sequence == "dirt-melee" ? platform::BlendMode::Multiply : platform::BlendMode::Normal;
    auto e = target.displayEffect(effect, c);
    if (!e || !e->group) return;
    // The sorter adds this to y. With a target at y 300, a half height of 40 and a sprite 50 high,
    // the group lies at 280 and sorts at 310, in front of things that sort at 300.
    if (e->sprite) e->group->relativeY = 0.6 * e->sprite->height();
    // Left where the hit happened, in the depth-sorted layer.
    e->group->x = target.getX();
    e->group->y = target.getY() - target.spriteHalfHeight() / 2;
    world_.somethingAdded("sorted", e->group);
}

} // namespace Script::Game::Fields
