/*
 * Checks map modules, turns them into typed records and keeps the finished tables. The small
 * readers throw BadField, which is caught at two levels: a bad entry is left out with a line in
 * `skipped`, while a bad field of the map itself makes parse give up with `why`. Sections are
 * parsed first because the other records are checked against them. MapTables::get runs the whole
 * path: look up, read, parse, drop references to things that do not exist, log, keep, and trim the
 * tables nobody holds. Story gates are only stored here; passesGate judges them later.
 */
#include "Script/Game/Fields/MapTable.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "Script/Game/Fields/NPCManager.h"
#include "platform/DataModules.h"
#include "platform/Log.h"
#include "Text/Dictionary.h"

namespace Script::Game::Fields {

namespace {

// A field of the wrong type makes the whole record unreadable.
struct BadField : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A missing key and an explicit null are the same to every reader built on this. The pointer leads
// into `r` and lives no longer than it.
const Json* field(const Json& r, const char* key) {
    auto it = r.find(key);
    if (it == r.end() || it->is_null()) return nullptr;
    return &*it;
}

// For fields a record cannot do without: absence is an error just as a wrong type is.
double number(const Json& r, const char* key) {
    const Json* v = field(r, key);
    if (!v) throw BadField(std::string("no ") + key);
    if (!v->is_number()) throw BadField(std::string(key) + " is not a number");
    double d = v->get<double>();
    // NaN has to be stopped here, since every ordered comparison with it is false and it would
    // pass checks such as width <= 0.
    if (!std::isfinite(d)) throw BadField(std::string(key) + " is not finite");
    return d;
}

// The fallback covers only a missing or null key. A width written as the text "12" still throws
// instead of quietly becoming the fallback.
double number(const Json& r, const char* key, double fallback) { return field(r, key) ? number(r, key) : fallback; }

std::optional<double> optNumber(const Json& r, const char* key) {
    if (!field(r, key)) return std::nullopt;
    return number(r, key);
}

// Ids may be written as whole numbers; they are held as strings.
std::string text(const Json& r, const char* key, const std::string& fallback = "") {
    const Json* v = field(r, key);
    if (!v) return fallback;
    if (v->is_string()) return v->get<std::string>();
    // A section written as 3 becomes "3" and so matches the key "3" of the section table. A number
    // held as floating point is refused below.
    if (v->is_number_integer()) return std::to_string(v->get<long long>());
    throw BadField(std::string(key) + " is not a string");
}

// Keeps "not given" apart from "given but empty", which passesGate relies on when it tests whether
// a field is there.
std::optional<std::string> optText(const Json& r, const char* key) {
    if (!field(r, key)) return std::nullopt;
    return text(r, key);
}

// Missing means false, but 0, 1 or "true" is an error rather than a guess.
bool flag(const Json& r, const char* key) {
    const Json* v = field(r, key);
    if (!v) return false;
    if (!v->is_boolean()) throw BadField(std::string(key) + " is not a boolean");
    return v->get<bool>();
}

StoryGate gateOf(const Json& r) {
    // Filled by position, so the order here must match the order of StoryGate's members.
    return {optText(r, "appearOn"), optText(r, "disappearOn"), optText(r, "appearOrder"), optText(r, "dayPreference")};
}

// The layer names a picture's order may use; pictureOf refuses any other.
const char* kLayers[] = {"bottomPar", "bottom", "center", "sorted", "upper", "top", "topPar", "infos", "filterScene"};

// Reads buildings, objects and the open and close pictures of doors. `needsType` is set for the
// object list, whose type must be one of the known kinds; for the others any type passes, even
// none. Name, x and y are required in both cases.
PictureRecord pictureOf(const Json& r, bool needsType) {
    if (!r.is_object()) throw BadField("not a record");
    PictureRecord p;
    p.type = text(r, "type");
    if (needsType) {
        static const char* kinds[] = {"random-object", "animated-object", "hidden-dialog", "interactiveObject"};
        if (std::none_of(std::begin(kinds), std::end(kinds), [&](const char* k) { return p.type == k; }))
            throw BadField("unknown object type \"" + p.type + "\"");
    }
    p.name = text(r, "name");
    if (p.name.empty()) throw BadField("no name");
    p.folder = text(r, "folder");
    p.sequence = text(r, "sequence");
    p.x = number(r, "x");
    p.y = number(r, "y");
    p.width = number(r, "width", 0);
    p.height = number(r, "height", 0);
    p.scale = optNumber(r, "scale");
    p.rotation = number(r, "rotation", 0);
    p.flipH = flag(r, "flipH");
    p.flipV = flag(r, "flipV");
    p.order = text(r, "order", "sorted");
    // Refused here, so that a misspelt layer costs one record and a log line instead of reaching
    // the field's code.
    if (std::none_of(std::begin(kLayers), std::end(kLayers), [&](const char* k) { return p.order == k; }))
        throw BadField("unknown layer \"" + p.order + "\"");
    p.relativeY = optNumber(r, "relativeY");
    p.movementSpeed = optNumber(r, "movementSpeed");
    p.noOverlay = flag(r, "noOverlay");
    p.noParY = flag(r, "noParY");
    p.tag = text(r, "tag");
    p.section = text(r, "section");
    p.gate = gateOf(r);
    // The untouched record is kept too, for settings that have no member of their own.
    p.raw = r;
    return p;
}

// A trap or interactive object that would land at (0,0) or off the map is not
// placed: the parts it is built from must be there, and every point it names
// must lie on the map.
void checkPlacement(const Json& r, double width, double height) {
    const std::string name = text(r, "name");
    auto outside = [&](const Json& rec, const std::string& what) {
        const double x = number(rec, "x", 0), y = number(rec, "y", 0);
        // The edges count as inside: on a map 1000 wide, x = 1000 passes and 1001 throws.
        if (x < 0 || x > width || y < 0 || y > height)
            throw BadField("\"" + name + "\" " + what + "at (" + ::Text::shortestNumber(x) + ", " + ::Text::shortestNumber(y) + ") lies outside the " +
                           ::Text::shortestNumber(width) + "x" + ::Text::shortestNumber(height) + " map");
    };
    // Returns a reference into the record it was given, so calls can be nested to reach a part of
    // a part.
    auto part = [&](const Json& rec, const char* key) -> const Json& {
        const Json* p = field(rec, key);
        if (!p || !p->is_object()) throw BadField("\"" + name + "\" has no " + key + " record");
        return *p;
    };
    outside(r, "");
    // These two names carry further points of their own; for any other name only the record's own
    // position is checked.
    if (name == "stalagmite")
        for (const char* key : {"stalagmite", "shadow"}) outside(part(r, key), std::string(key) + " ");
    if (name == "falling-pillar") outside(part(part(r, "config"), "trigger"), "trigger ");
}

// A record placed in a section the map does not have could never be shown.
void needSection(const MapTable& t, const std::string& id) {
    // An empty id passes: the record simply belongs to no section. Works only once parseSection
    // has filled the table.
    if (!id.empty() && !t.sectionRecord(id)) throw BadField("section \"" + id + "\" does not exist");
}

// Far more lenient than pictureOf: no name or position is demanded, only that the shared fields
// have the right type. The rest stays in `raw` for whoever places the record.
OtherRecord otherOf(const Json& r) {
    if (!r.is_object()) throw BadField("not a record");
    OtherRecord o;
    o.section = text(r, "section");
    o.type = text(r, "type");
    o.name = text(r, "name");
    o.gate = gateOf(r);
    o.raw = r;
    return o;
}

// Without a section table the whole map fails, but a single bad section is only skipped. That
// carries on: records placed in a skipped section are refused later by needSection, and if it was
// the start section the map is refused.
void parseSection(MapTable& t, const Json& m, std::vector<std::string>& skipped) {
    const Json* s = field(m, "section");
    if (!s || !s->is_object()) throw BadField("no section table");
    for (auto& [id, r] : s->items()) {
        try {
            if (!r.is_object()) throw BadField("not a record");
            SectionRecord sec{id, number(r, "x"), number(r, "y"), number(r, "width"), number(r, "height"),
                              number(r, "scale", 1)};
            // Zero or negative sides are refused, as such a section could contain nothing.
            if (sec.width <= 0 || sec.height <= 0) throw BadField("empty rectangle");
            t.section[id] = sec;
        } catch (const BadField& e) {
            skipped.push_back("section " + id + ": " + e.what());
        }
    }
}

// Makes the order of the results independent of the order in the module. It is plain text order,
// so "10" comes before "2".
std::vector<std::string> sortedKeys(const Json& obj) {
    std::vector<std::string> keys;
    for (auto& [k, v] : obj.items()) keys.push_back(k);
    std::sort(keys.begin(), keys.end());
    return keys;
}

// The table is nested three deep: section, then target key, then id, and the three together name a
// portal. A "portal" that is not a table fails the whole map; trouble further down costs only that
// branch or that one portal.
void parsePortals(MapTable& t, const Json& m, std::vector<std::string>& skipped) {
    const Json* p = field(m, "portal");
    if (!p) return;
    if (!p->is_object()) throw BadField("portal is not a table");
    for (const auto& sec : sortedKeys(*p)) {
        const Json& byKey = (*p)[sec];
        if (!byKey.is_object()) { skipped.push_back("portal " + sec + ": not a table"); continue; }
        // An empty table under an unknown section is passed over without a word, since nothing is
        // lost with it.
        if (!byKey.empty() && !t.sectionRecord(sec)) {
            skipped.push_back("portal " + sec + ": section \"" + sec + "\" does not exist");
            continue;
        }
        for (const auto& key : sortedKeys(byKey)) {
            const Json& byId = byKey[key];
            if (!byId.is_object()) { skipped.push_back("portal " + sec + "/" + key + ": not a table"); continue; }
            for (const auto& id : sortedKeys(byId)) {
                const Json& r = byId[id];
                try {
                    if (!r.is_object()) throw BadField("not a record");
                    PortalRecord pr;
                    pr.section = sec;
                    pr.targetKey = key;
                    pr.id = id;
                    pr.type = text(r, "type");
                    if (pr.type != "section" && pr.type != "City" && pr.type != "Battle" && pr.type != "Places")
                        throw BadField("unknown portal type \"" + pr.type + "\"");
                    pr.target = text(r, "target");
                    if (pr.target.empty()) throw BadField("no target");
                    // Only section doors can be checked against this map. City and Battle targets
                    // are looked up later in dropUnknownReferences, and Places targets are not
                    // looked up at all.
                    if (pr.type == "section") needSection(t, pr.target);
                    // Inside the record "section" belongs to the door's destination; the section
                    // the door stands in is the outer key `sec`.
                    pr.targetSection = optText(r, "section");
                    pr.targetPortal = optText(r, "portal");
                    // Accepts one event or a list of them. List entries must be strings, while a
                    // single one goes through text and may also be a whole number.
                    if (const Json* ev = field(r, "eventTrigger")) {
                        if (ev->is_array()) {
                            for (const auto& e : *ev) {
                                if (!e.is_string()) throw BadField("eventTrigger entry is not a string");
                                pr.eventTrigger.push_back(e.get<std::string>());
                            }
                        } else {
                            pr.eventTrigger.push_back(text(r, "eventTrigger"));
                        }
                    }
                    // Stored as it is, with no check of its shape.
                    if (const Json* tele = field(r, "splitTele")) pr.splitTele = *tele;
                    pr.centerX = number(r, "centerX");
                    pr.centerY = number(r, "centerY");
                    pr.width = number(r, "width");
                    pr.height = number(r, "height");
                    pr.rotation = number(r, "rotation", 0);
                    if (const Json* reach = field(r, "reach")) {
                        if (!reach->is_object()) throw BadField("reach is not a record");
                        // Each name is paired with the address of its member, so one loop reads
                        // all four sides. A side left out is 0, and both 0 and 5000 are still
                        // allowed.
                        for (auto [side, out] : {std::pair{"left", &pr.reach.left}, {"right", &pr.reach.right},
                                                 {"top", &pr.reach.top}, {"bottom", &pr.reach.bottom}}) {
                            *out = number(*reach, side, 0);
                            if (*out < 0 || *out > 5000) throw BadField(std::string("reach ") + side + " out of range");
                        }
                    }
                    // A fault in either picture throws out of the record, so the whole portal is
                    // skipped, not just its picture.
                    if (const Json* o = field(r, "open")) pr.open = pictureOf(*o, false);
                    if (const Json* c = field(r, "close")) pr.close = pictureOf(*c, false);
                    pr.hidden = flag(r, "hidden");
                    if (const Json* to = field(r, "leadsTo")) {
                        if (!to->is_array()) throw BadField("leadsTo is not a list");
                        for (const auto& n : *to) {
                            if (!n.is_string()) throw BadField("leadsTo entry is not a string");
                            pr.leadsTo.push_back(n.get<std::string>());
                        }
                    }
                    pr.gate = gateOf(r);
                    // Added only after every field has been read, so a portal that fails half way
                    // leaves nothing in the table.
                    t.portal.push_back(std::move(pr));
                } catch (const BadField& e) {
                    skipped.push_back("portal " + sec + "/" + key + "/" + id + ": " + e.what());
                }
            }
        }
    }
}

std::optional<double> sectionNumber(const std::string& id) {
    char* end = nullptr;
    double d = std::strtod(id.c_str(), &end);
    // The whole id must be used up by the number: "12" gives 12, while "12b" and "" give none.
    if (id.empty() || *end) return std::nullopt;
    return d;
}

// Section ids in number order; ids that are not numbers after them, by name.
bool numericLess(const std::string& a, const std::string& b) {
    auto na = sectionNumber(a), nb = sectionNumber(b);
    // Equal numbers written differently, such as "1" and "01", fall through to the text
    // comparison, so two distinct ids never tie.
    if (na && nb && *na != *nb) return *na < *nb;
    if (na.has_value() != nb.has_value()) return na.has_value();
    return a < b;
}

void parseBackground(MapTable& t, const Json& m, std::vector<std::string>& skipped) {
    const Json* b = field(m, "background");
    if (!b) return;
    if (!b->is_object()) throw BadField("background is not a table");
    std::vector<std::string> keys = sortedKeys(*b);
    // Sorted again by number, so that section "2" is added before "10"; readers of the table add
    // backgrounds in this order.
    std::sort(keys.begin(), keys.end(), numericLess);
    for (const auto& sec : keys) {
        const Json& r = (*b)[sec];
        try {
            if (!r.is_object()) throw BadField("not a record");
            BackgroundEntry e;
            e.section = sec;
            if (const Json* pat = field(r, "pattern")) {
                if (!pat->is_array()) throw BadField("pattern is not a list");
                for (const auto& l : *pat) {
                    if (!l.is_object()) throw BadField("layer is not a record");
                    BackgroundLayer layer;
                    layer.name = text(l, "name");
                    layer.x = number(l, "x", 0);
                    layer.y = number(l, "y", 0);
                    layer.width = optNumber(l, "width");
                    layer.height = optNumber(l, "height");
                    e.pattern.push_back(layer);
                }
            }
            if (const Json* mask = field(r, "mask")) {
                if (!mask->is_array()) throw BadField("mask is not a list");
                // An entry that is not a record still takes its place as an empty name. Dropping
                // it would shift the later masks onto the wrong layers, as they are matched by
                // position.
                for (const auto& l : *mask) e.mask.push_back(l.is_object() ? text(l, "name") : std::string());
            }
            t.background.push_back(std::move(e));
        } catch (const BadField& e) {
            skipped.push_back("background " + sec + ": " + e.what());
        }
    }
}

// Calls `make` on each record, and a BadField from it costs that record alone. A value that is not
// a list is noted and passed over, so unlike a bad portal table it does not fail the map.
template <class Record, class Make>
void parseList(const Json& m, const char* key, std::vector<Record>& out, std::vector<std::string>& skipped, Make make) {
    const Json* l = field(m, key);
    if (!l) return;
    if (!l->is_array()) {
        skipped.push_back(std::string(key) + ": not a list");
        return;
    }
    size_t i = 0;
    for (const auto& r : *l) {
        // Counted before the attempt, so a skipped record is reported by its place in the list,
        // starting at 1.
        ++i;
        try {
            out.push_back(make(r));
        } catch (const BadField& e) {
            skipped.push_back(std::string(key) + " " + std::to_string(i) + ": " + e.what());
        }
    }
}

} // namespace

// Null for an unknown id. The pointer leads into this table and is good only while the table
// lives.
const SectionRecord* MapTable::sectionRecord(const std::string& id) const {
    auto it = section.find(id);
    return it == section.end() ? nullptr : &it->second;
}

// All three parts are needed, because an id is unique only under its section and target key.
const PortalRecord* MapTable::portalRecord(const std::string& sec, const std::string& key, const std::string& id) const {
    for (const auto& p : portal)
        if (p.section == sec && p.targetKey == key && p.id == id) return &p;
    return nullptr;
}

// An empty answer means the map is unusable and `why` says what stopped it. With a table returned,
// `skipped` lists what was left out of it. Only BadField is caught; any other exception passes
// through to the caller.
std::optional<MapTable> MapTable::parse(const Json& m, const std::string& name, const std::string& sceneType,
                                        std::string& why, std::vector<std::string>& skipped) {
    try {
        if (!m.is_object()) throw BadField("the module is not a table");
        MapTable t;
        t.name = name;
        t.sceneType = sceneType;
        t.width = number(m, "width");
        t.height = number(m, "height");
        if (t.width <= 0 || t.height <= 0) throw BadField("the map has no size");
        t.startPortal = text(m, "startPortal");
        t.startPositionX = number(m, "startPositionX");
        t.startPositionY = number(m, "startPositionY");
        // Must come before the rest: the start check, the portals and needSection all look in
        // t.section.
        parseSection(t, m, skipped);
        if (!t.sectionRecord(t.startPortal)) throw BadField("the start section \"" + t.startPortal + "\" does not exist");
        parseBackground(t, m, skipped);
        parsePortals(t, m, skipped);
        parseList(m, "building", t.building, skipped, [&](const Json& r) {
            PictureRecord p = pictureOf(r, false);
            needSection(t, p.section);
            return p;
        });
        parseList(m, "object", t.object, skipped, [&](const Json& r) {
            PictureRecord p = pictureOf(r, true);
            needSection(t, p.section);
            // Of the objects only the interactive kind must lie on the map; other pictures may
            // stand beyond its edge.
            if (p.type == "interactiveObject") checkPlacement(r, t.width, t.height);
            return p;
        });
        parseList(m, "trap", t.trap, skipped, [&](const Json& r) {
            OtherRecord o = otherOf(r);
            needSection(t, o.section);
            checkPlacement(r, t.width, t.height);
            return o;
        });
        // Ten lists share one treatment: shared fields read, section checked, the record itself
        // kept. Their positions are not checked here.
        for (auto [key, list] : {std::pair{"searchable", &t.searchable}, {"breakable", &t.breakable},
                                 {"npc", &t.npc}, {"gate", &t.gate}, {"obstacle", &t.obstacle}, {"enemy", &t.enemy},
                                 {"enemyTrigger", &t.enemyTrigger}, {"gateTrigger", &t.gateTrigger},
                                 {"questTrigger", &t.questTrigger}, {"eventTrigger", &t.eventTrigger}})
            parseList(m, key, *list, skipped, [&](const Json& r) {
                OtherRecord o = otherOf(r);
                needSection(t, o.section);
                return o;
            });
        t.raw = m;
        return t;
    } catch (const BadField& e) {
        why = e.what();
        return std::nullopt;
    }
}

// Lets other code read a single picture record under the same rules, with the reason in `why`
// instead of an exception. Neither its section nor its place on a map is checked.
std::optional<PictureRecord> parseObjectRecord(const Json& record, std::string& why, bool needsType) {
    try {
        return pictureOf(record, needsType);
    } catch (const BadField& e) {
        why = e.what();
        return std::nullopt;
    }
}

// Decides whether a record is present at this point of the story; a day preference that does not
// match hides it in every case. Take appearOn A and disappearOn B. With order "appear" it is
// hidden, shown once A starts, and gone for good once B starts. With "disappear" it is shown at
// first, hidden once B starts, and shown again once A starts.
bool passesGate(const StoryGate& g, const std::function<bool(const std::string&)>& hasStarted, const std::string& period) {
    // An event that is not given counts as not started.
    auto started = [&](const std::optional<std::string>& e) { return e && hasStarted(*e); };
    bool dayOk = !g.dayPreference || *g.dayPreference == period;
    if (g.appearOrder) {
        if (*g.appearOrder == "appear") {
            if (started(g.disappearOn)) return false;
            return started(g.appearOn) && dayOk;
        }
        if (*g.appearOrder == "disappear") {
            if (started(g.appearOn) && dayOk) return true;
            if (started(g.disappearOn)) return false;
            return dayOk;
        }
        // An order that is neither of the two words hides the record.
        return false;
    }
    // Without an order appearOn wins: if both events are given, disappearOn is ignored.
    if (g.appearOn) return started(g.appearOn) && dayOk;
    if (g.disappearOn) return !started(g.disappearOn) && dayOk;
    if (g.dayPreference) return *g.dayPreference == period;
    return true;
}

// False whenever either id is not a number, so "2" is before "10" but neither before nor after
// "boss". Callers that drop earlier sections therefore keep those without a number.
bool sectionBefore(const std::string& a, const std::string& b) {
    auto na = sectionNumber(a), nb = sectionNumber(b);
    return na && nb && *na < *nb;
}

// What a record names outside its own module: the map a door leads to, the kind of an NPC.
void MapTables::dropUnknownReferences(MapTable& t, std::vector<std::string>& skipped) const {
    std::erase_if(t.portal, [&](const PortalRecord& p) {
        if (p.type != "City" && p.type != "Battle") return false;
        // The length is tested first, so an overlong name is never looked up. The lookup asks only
        // whether the target's module exists; neighbouring maps are not read or parsed for it.
        if (p.target.size() <= 64 && exists(p.type, p.target)) return false;
        skipped.push_back("portal " + p.section + "/" + p.targetKey + "/" + p.id + ": the map \"" +
                          platform::clipped(p.target) + "\" does not exist");
        return true;
    });
    std::erase_if(t.npc, [&](const OtherRecord& n) {
        if (NPCManager::isKnownKind(n.name)) return false;
        auto alias = n.raw.find("alias");
        // The alias, when it is a string, tells the reader of the log which person is gone; the
        // kind may be shared by several.
        const std::string who = alias != n.raw.end() && alias->is_string() ? alias->get<std::string>() : n.name;
        skipped.push_back("npc \"" + platform::clipped(who) + "\": the kind \"" + platform::clipped(n.name) + "\" does not exist");
        return true;
    });
}

MapTables& MapTables::instance() {
    static MapTables t;
    return t;
}

// The map's name comes twice: "City" and "harbour" give "Image.City.harbour.harbour". The key
// built in get must keep this same form, or kept tables would not be found by exists.
std::string MapTables::moduleName(const std::string& sceneType, const std::string& name) {
    return "Image." + sceneType + "." + name + "." + name;
}

bool MapTables::exists(const std::string& sceneType, const std::string& name) const {
    return tables_.count(moduleName(sceneType, name)) || platform::data().exists(moduleName(sceneType, name));
}

std::shared_ptr<const MapTable> MapTables::get(const std::string& sceneType, const std::string& name) {
    // Asked every frame (the weather's section box): the name is built in a kept buffer.
    static std::string key;
    key.assign("Image.").append(sceneType).append(".").append(name).append(".").append(name);
    if (auto it = tables_.find(key); it != tables_.end()) {
        // A running count of asks instead of a clock; dropUnheld uses it to find the tables left
        // unasked the longest.
        it->second.asked = ++asked_;
        return it->second.table;
    }
    // A copy, because `key` is one buffer shared by all calls.
    const std::string module = key;
    // Read, not kept: the table below is what is kept of a map, not its text's tree beside it.
    // A missing one is asked through the kept path, which remembers it and says so once.
    auto json = platform::data().exists(module) ? platform::data().read(module) : platform::data().get(module);
    if (!json) return nullptr; // the data loader has said why
    std::string why;
    std::vector<std::string> skipped;
    auto table = MapTable::parse(*json, name, sceneType, why, skipped);
    // A map that fails is not kept, so the next ask reads, parses and warns again.
    if (!table) {
        platform::log().warning("MapReader: map table " + module + " is not a map: " + why);
        return nullptr;
    }
    // Has to happen before the table is moved into its const holder, after which it can no longer
    // be changed.
    dropUnknownReferences(*table, skipped);
    for (const auto& s : skipped) platform::log().warning("MapReader: " + module + ": record skipped: " + s);
    auto kept = std::make_shared<const MapTable>(std::move(*table));
    tables_[module] = Kept{kept, ++asked_};
    // The local `kept` still holds the new table here, so its count is at least 2 and it cannot be
    // the one dropped.
    dropUnheld();
    return kept;
}

// Keeps tables from piling up over a run. A use count of 1 means the cache is the sole holder; a
// table held by a scene or a reader is never dropped, however old.
void MapTables::dropUnheld() {
    std::vector<std::map<std::string, Kept>::iterator> unheld;
    for (auto it = tables_.begin(); it != tables_.end(); ++it)
        if (it->second.table.use_count() == 1) unheld.push_back(it);
    if (unheld.size() <= kUnheldKept) return;
    std::sort(unheld.begin(), unheld.end(), [](const auto& a, const auto& b) { return a->second.asked < b->second.asked; });
    // Erases from the longest unasked on: with 5 unheld and a limit of 3, i runs over 0 and 1.
    // Erasing from a std::map leaves the other collected iterators valid. Adding to i avoids an
    // unsigned subtraction.
    for (size_t i = 0; i + kUnheldKept < unheld.size(); ++i) tables_.erase(unheld[i]);
}

} // namespace Script::Game::Fields
