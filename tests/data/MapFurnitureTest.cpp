// Every map is furnished and walled where its pictures stand, and nothing the story
// needs lies in a wall: a hero can walk from each door to every other door and
// spot of its section.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <optional>
#include <sstream>

#include "Script/Game/Fields/MapTable.h"
#include "Script/Game/Searchable.h"
#include <set>
#include "Setting/PhysicsData.h"
#include "platform/DataModules.h"
#include "platform/Log.h"

using namespace Script::Game::Fields;
namespace fs = std::filesystem;

namespace {

struct MapFile {
    std::string type, name;
};

std::vector<MapFile> mapFiles() {
    std::vector<MapFile> out;
    for (const char* type : {"Battle", "City"})
        for (const auto& d : fs::directory_iterator(platform::data().root() / "Image" / type))
            if (fs::exists(d.path() / (d.path().filename().string() + ".json"))) out.push_back({type, d.path().filename().string()});
    std::sort(out.begin(), out.end(), [](const MapFile& a, const MapFile& b) { return a.type + a.name < b.type + b.name; });
    return out;
}

struct Box {
    double x0, y0, x1, y1;
};

// The walls that stand whatever the story: plain fixtures and building tags, not the
// ones a story state opens or closes, and no sensors.
std::vector<std::vector<double>> standingWalls(const std::string& map) {
    std::vector<std::vector<double>> out;
    const auto& table = Setting::physicsData(1).data;
    auto it = table.find(map);
    if (it == table.end()) return out;
    for (const auto& f : it->second) {
        const std::string first = f.pe_fixture_id.substr(0, f.pe_fixture_id.find(' '));
        if (f.isSensor || f.shape.size() < 6 || first == "appear" || first == "disappear" || first == "first-appear" ||
            first == "first-disappear")
            continue;
        out.push_back(f.shape);
    }
    return out;
}

Box boxOf(const std::vector<double>& shape) {
    Box b{1e18, 1e18, -1e18, -1e18};
    for (size_t i = 0; i + 1 < shape.size(); i += 2) {
        b.x0 = std::min(b.x0, shape[i]), b.x1 = std::max(b.x1, shape[i]);
        b.y0 = std::min(b.y0, shape[i + 1]), b.y1 = std::max(b.y1, shape[i + 1]);
    }
    return b;
}

// Inside a convex polygon (either winding), or within `pad` of its box when pad > 0.
bool inWall(const std::vector<double>& s, double x, double y, double padX = 0, double padY = 0) {
    if (padX > 0 || padY > 0) {
        const Box b = boxOf(s);
        return x > b.x0 - padX && x < b.x1 + padX && y > b.y0 - padY && y < b.y1 + padY;
    }
    const size_t n = s.size() / 2;
    int sign = 0;
    for (size_t i = 0; i < n; ++i) {
        const double ax = s[2 * i], ay = s[2 * i + 1], bx = s[2 * ((i + 1) % n)], by = s[2 * ((i + 1) % n) + 1];
        const double cross = (bx - ax) * (y - ay) - (by - ay) * (x - ax);
        if (std::abs(cross) < 1e-9) continue;
        const int sg = cross > 0 ? 1 : -1;
        if (sign == 0) sign = sg;
        else if (sg != sign) return false;
    }
    return true;
}

double num(const Json& j, const char* key) { return j.contains(key) && j[key].is_number() ? j[key].get<double>() : 0; }

struct Spot {
    std::string what;
    double x, y;
    double halfW = 0, halfH = 0; // a door's sensor: it lies in a wall only when all of it does
};

// What the story needs to stand on in a section: its doors, people, triggers and start.
std::vector<Spot> spotsOf(const MapTable& t, const std::string& section) {
    std::vector<Spot> out;
    for (const auto& p : t.portal)
        if (p.section == section)
            out.push_back({"door " + p.section + "/" + p.targetKey + "/" + p.id, p.centerX, p.centerY, p.width / 2, p.height / 2});
    for (const auto& n : t.npc)
        if (n.section == section) out.push_back({"NPC " + n.name, num(n.raw, "x"), num(n.raw, "y")});
    for (const auto* list : {&t.eventTrigger, &t.questTrigger, &t.enemyTrigger, &t.gateTrigger})
        for (const auto& r : *list) {
            if (r.section != section) continue;
            const Json& a = r.raw.contains("area") && r.raw["area"].is_object() ? r.raw["area"] : r.raw;
            if (!a.contains("width") || !a.contains("x")) continue; // a trigger that waits on a clear, not on a place
            out.push_back({"trigger " + r.raw.value("eventTrigger", r.raw.value("triggerID", r.raw.value("name", std::string()))),
                           num(a, "x") + num(a, "width") / 2, num(a, "y") + num(a, "height") / 2});
        }
    if (section == t.startPortal) out.push_back({"start", t.startPositionX, t.startPositionY});
    return out;
}

class MapFurniture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::log().clear();
        MapTables::instance().clear();
    }
};

// A section shows its place: something stands in every town section, and every
// dungeon room is walled.
TEST_F(MapFurniture, EveryTownSectionHoldsPicturesAndEveryDungeonRoomItsWalls) {
    size_t towns = 0, rooms = 0;
    for (const auto& f : mapFiles()) {
        auto t = MapTables::instance().get(f.type, f.name);
        ASSERT_TRUE(t) << f.name;
        const auto walls = standingWalls(f.name);
        for (const auto& [id, s] : t->section) {
            SCOPED_TRACE(f.type + " " + f.name + " section " + id);
            const Box area{s.x, s.y, s.x + s.width, s.y + s.height};
            auto over = [&](double x, double y, double w, double h) { return x < area.x1 && x + w > area.x0 && y < area.y1 && y + h > area.y0; };
            if (f.type == "City") {
                ++towns;
                size_t pictures = 0;
                for (const auto* list : {&t->building, &t->object})
                    for (const auto& r : *list)
                        if (r.section == id && r.type != "hidden-dialog" && over(r.x, r.y, r.width, r.height)) ++pictures;
                EXPECT_GT(pictures, 0u) << "nothing stands in it";
            } else {
                ++rooms;
                size_t around = 0;
                for (const auto& w : walls) {
                    const Box b = boxOf(w);
                    if (b.x0 < area.x1 + 60 && b.x1 > area.x0 - 60 && b.y0 < area.y1 + 60 && b.y1 > area.y0 - 60) ++around;
                }
                EXPECT_GE(around, 4u) << "the room is not walled";
            }
        }
    }
    EXPECT_GT(towns, 40u);
    EXPECT_GT(rooms, 100u);
}

// Every way out reads as one: a door frame, a house's door or an arrow stands on it, inside houses too.
TEST_F(MapFurniture, EveryDoorOfEveryMapHasAPictureOnIt) {
    size_t doors = 0;
    for (const auto& f : mapFiles()) {
        auto t = MapTables::instance().get(f.type, f.name);
        ASSERT_TRUE(t) << f.name;
        for (const auto& p : t->portal) {
            if (p.hidden) continue;
            ++doors;
            bool shown = false;
            for (const auto* list : {&t->building, &t->object})
                for (const auto& r : *list)
                    shown = shown || (r.section == p.section && r.type != "hidden-dialog" && p.centerX > r.x - 40 &&
                                      p.centerX < r.x + r.width + 40 && p.centerY > r.y - 40 && p.centerY < r.y + r.height + 40);
            EXPECT_TRUE(shown) << f.type << " " << f.name << " section " << p.section << ": the door to " << p.targetKey
                               << " shows nothing at " << p.centerX << ", " << p.centerY;
        }
    }
    EXPECT_GT(doors, 500u);
}

// A door's arrow is drawn on its sensor and inside its room: it covers the door's middle, so
// the hero who stands on it stands in the door, and the screen shows all of it.
TEST_F(MapFurniture, EveryDoorsArrowCoversItsSensorInsideItsRoom) {
    size_t arrows = 0;
    for (const auto& f : mapFiles()) {
        auto t = MapTables::instance().get(f.type, f.name);
        ASSERT_TRUE(t) << f.name;
        for (const auto& r : t->building) {
            if (r.name.find("-arrow-") == std::string::npos) continue;
            const double cx = r.x + r.width / 2, cy = r.y + r.height / 2;
            const PortalRecord* door = nullptr;
            double nearest = 1e18;
            for (const auto& p : t->portal)
                if (p.section == r.section && std::hypot(p.centerX - cx, p.centerY - cy) < nearest) {
                    nearest = std::hypot(p.centerX - cx, p.centerY - cy);
                    door = &p;
                }
            if (!door) continue; // an arrow of the scenery, with no door in its room
            ++arrows;
            SCOPED_TRACE(f.type + " " + f.name + " section " + r.section + ": the arrow " + r.name + " of the door to " +
                         door->targetKey);
            EXPECT_TRUE(door->centerX >= r.x && door->centerX <= r.x + r.width && door->centerY >= r.y &&
                        door->centerY <= r.y + r.height)
                << "the arrow at " << r.x << ", " << r.y << " does not cover the door's middle " << door->centerX << ", "
                << door->centerY;
            const auto* s = t->sectionRecord(r.section);
            ASSERT_NE(s, nullptr);
            EXPECT_TRUE(r.x >= s->x && r.y >= s->y && r.x + r.width <= s->x + s->width && r.y + r.height <= s->y + s->height)
                << "the arrow at " << r.x << ", " << r.y << " leaves its room";
        }
    }
    EXPECT_GT(arrows, 400u);
}

// A chest to search stands inside its room, clear of the walls, with its pictures where it stands, and
// its search circle touches no door, person, trigger or start: standing there is always a choice.
TEST_F(MapFurniture, EveryChestStandsInItsRoomClearOfWallsAndOfWhatTheStoryNeeds) {
    const auto itemList = platform::data().get("Text.ItemList");
    ASSERT_TRUE(itemList);
    const auto& items = *itemList;
    size_t chests = 0;
    for (const auto& f : mapFiles()) {
        auto t = MapTables::instance().get(f.type, f.name);
        ASSERT_TRUE(t) << f.name;
        const auto walls = standingWalls(f.name);
        std::set<std::string> ids;
        for (const auto& r : t->searchable) {
            SCOPED_TRACE(f.name + " chest " + r.raw.value("id", std::string()));
            ++chests;
            EXPECT_TRUE(ids.insert(r.raw.value("id", std::string())).second) << "one id a chest";
            const double x = num(r.raw, "x"), y = num(r.raw, "y");
            const auto* s = t->sectionRecord(r.section);
            ASSERT_NE(s, nullptr);
            EXPECT_TRUE(x > s->x + 50 && x < s->x + s->width - 50 && y > s->y + 50 && y < s->y + s->height - 50) << "inside its room";
            for (const auto& w : walls) EXPECT_FALSE(inWall(w, x, y, 20, 20)) << "in a wall at " << x << ", " << y;
            for (const auto& spot : spotsOf(*t, r.section))
                EXPECT_GT(std::hypot(spot.x - x, spot.y - y), Script::Game::Searchable::COLLISION_RADIUS + std::max(spot.halfW, spot.halfH) + 40)
                    << "its circle reaches " << spot.what;
            for (const char* state : {"close", "open"}) {
                ASSERT_TRUE(r.raw.contains(state)) << state;
                const Json& p = r.raw[state];
                EXPECT_LT(std::abs(num(p, "x") + num(p, "width") / 2 - x), 1) << state << " picture stands on it";
            }
            ASSERT_TRUE(r.raw.contains("items") && r.raw["items"].is_array() && !r.raw["items"].empty());
            for (const auto& it : r.raw["items"]) {
                const std::string name = it.value("name", std::string());
                EXPECT_TRUE(name == "gold" || name == "ruby" || items.contains(name)) << name;
                EXPECT_GT(num(it, "num"), 0);
            }
        }
    }
    EXPECT_GE(chests, 20u) << "the dungeons hold chests";
}

TEST_F(MapFurniture, NoDoorPersonTriggerOrStartLiesInAWallOrOutsideItsSection) {
    for (const auto& f : mapFiles()) {
        auto t = MapTables::instance().get(f.type, f.name);
        ASSERT_TRUE(t) << f.name;
        const auto walls = standingWalls(f.name);
        for (const auto& [id, s] : t->section)
            for (const auto& spot : spotsOf(*t, id)) {
                SCOPED_TRACE(f.name + " section " + id + ": " + spot.what);
                EXPECT_TRUE(spot.x >= s.x && spot.x <= s.x + s.width && spot.y >= s.y && spot.y <= s.y + s.height) << "outside its section";
                for (const auto& w : walls) {
                    bool buried = inWall(w, spot.x, spot.y);
                    for (double dx : {-spot.halfW, spot.halfW})
                        for (double dy : {-spot.halfH, spot.halfH}) buried = buried && inWall(w, spot.x + dx, spot.y + dy);
                    EXPECT_FALSE(buried) << "inside a wall";
                }
            }
    }
}

// A breadth-first walk over a grid of the section, the walls grown by the hero's foot.
class Walk {
public:
    static constexpr double kCell = 8, kFootX = 10, kFootY = 4;
    Walk(const SectionRecord& s, const std::vector<std::vector<double>>& walls) : s_(s) {
        nx_ = static_cast<int>(s.width / kCell);
        ny_ = static_cast<int>(s.height / kCell);
        blocked_.assign(static_cast<size_t>(nx_ * ny_), 0);
        for (const auto& w : walls) {
            const Box b = boxOf(w);
            for (int j = std::max(0, cellY(b.y0 - kFootY) - 1); j <= std::min(ny_ - 1, cellY(b.y1 + kFootY) + 1); ++j)
                for (int i = std::max(0, cellX(b.x0 - kFootX) - 1); i <= std::min(nx_ - 1, cellX(b.x1 + kFootX) + 1); ++i)
                    if (stops(w, centreX(i), centreY(j))) blocked_[static_cast<size_t>(j * nx_ + i)] = 1;
        }
    }
    // The cells reachable from a spot (the nearest open cell within a step of it).
    std::vector<char> from(double x, double y) const {
        std::vector<char> seen(blocked_.size(), 0);
        auto start = open(x, y);
        if (!start) return seen;
        std::deque<int> todo{*start};
        seen[static_cast<size_t>(*start)] = 1;
        while (!todo.empty()) {
            const int c = todo.front();
            todo.pop_front();
            const int i = c % nx_, j = c / nx_;
            for (auto [di, dj] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int a = i + di, b = j + dj;
                if (a < 0 || b < 0 || a >= nx_ || b >= ny_) continue;
                const size_t k = static_cast<size_t>(b * nx_ + a);
                if (blocked_[k] || seen[k]) continue;
                seen[k] = 1;
                todo.push_back(static_cast<int>(k));
            }
        }
        return seen;
    }
    bool reaches(const std::vector<char>& seen, double x, double y) const {
        auto c = open(x, y);
        return c && seen[static_cast<size_t>(*c)];
    }

private:
    // The foot's box meets the wall: its centre within the wall grown by the foot, or
    // (for a slanted wall) one of the foot's corners inside it.
    static bool stops(const std::vector<double>& w, double x, double y) {
        if (!inWall(w, x, y, kFootX, kFootY)) return false;
        if (inWall(w, x, y)) return true;
        for (double dx : {-kFootX, 0.0, kFootX})
            for (double dy : {-kFootY, 0.0, kFootY})
                if (inWall(w, x + dx, y + dy)) return true;
        return false;
    }
    int cellX(double x) const { return static_cast<int>(std::floor((x - s_.x) / kCell)); }
    int cellY(double y) const { return static_cast<int>(std::floor((y - s_.y) / kCell)); }
    double centreX(int i) const { return s_.x + (i + 0.5) * kCell; }
    double centreY(int j) const { return s_.y + (j + 0.5) * kCell; }
    std::optional<int> open(double x, double y) const {
        // A door's sensor may sit on the room's edge: the hero stands a step inside it.
        std::optional<int> best;
        double bestD = 1e18;
        for (int j = cellY(y) - 4; j <= cellY(y) + 4; ++j)
            for (int i = cellX(x) - 4; i <= cellX(x) + 4; ++i) {
                if (i < 0 || j < 0 || i >= nx_ || j >= ny_ || blocked_[static_cast<size_t>(j * nx_ + i)]) continue;
                const double d = std::hypot(centreX(i) - x, centreY(j) - y);
                if (d < bestD) bestD = d, best = j * nx_ + i;
            }
        return best;
    }
    SectionRecord s_;
    int nx_ = 0, ny_ = 0;
    std::vector<char> blocked_;
};

// A stall as the furnisher lays it for a keeper, or a market tent or shop of the map's own records.
bool isStall(const std::string& name) {
    if (name.rfind("decor-", 0) == 0) return name.find("-stall-") != std::string::npos || name.find("-shopstall-") != std::string::npos;
    for (const char* w : {"tenda", "tent", "stall", "toko", "pasar"})
        if (name.find(w) != std::string::npos) return true;
    return false;
}

// Every keeper of a town's shop stands at a stall drawn for him, under its awning or at its side (or at
// the front of his own shop), and
// its wall keeps a foot clear of every door, person, trigger and start of its section, the keeper too:
// a hero walks up to him and to all else as before.
TEST_F(MapFurniture, EveryShopkeeperInATownStandsAtAStallThatBlocksNothingTheStoryNeeds) {
    const auto shopList = platform::data().get("Text.ShopList");
    ASSERT_TRUE(shopList && shopList->contains("npcs"));
    const auto& keepers = (*shopList)["npcs"];
    std::set<std::string> seen;
    for (const auto& f : mapFiles()) {
        if (f.type != "City") continue;
        auto t = MapTables::instance().get(f.type, f.name);
        ASSERT_TRUE(t) << f.name;
        const auto walls = standingWalls(f.name);
        struct Keeper {
            std::string section, alias;
            double x, y;
        };
        std::vector<Keeper> here;
        for (const auto& n : t->npc)
            if (const std::string alias = n.raw.value("alias", n.name); keepers.contains(alias))
                here.push_back({n.section, alias, num(n.raw, "x"), num(n.raw, "y")});
        for (const auto& o : t->object)
            if (o.type == "hidden-dialog" && keepers.contains(o.name)) here.push_back({o.section, o.name, o.x, o.y});
        for (const auto& k : here) {
            const std::string& section = k.section;
            SCOPED_TRACE(f.name + " section " + section + ": " + k.alias + " at " + std::to_string(k.x) + ", " + std::to_string(k.y));
            seen.insert(k.alias);
            const PictureRecord* stall = nullptr;
            for (const auto& b : t->building) {
                if (b.section != section) continue;
                const bool atStall = isStall(b.name) && k.x >= b.x - 40 && k.x <= b.x + b.width + 40 && k.y >= b.y && k.y <= b.y + b.height + 40;
                // A house of the map's own records with the keeper at its door is his shop.
                const bool atShopFront = b.name.rfind("decor-", 0) != 0 && k.x >= b.x && k.x <= b.x + b.width &&
                                         k.y >= b.y + b.height - 10 && k.y <= b.y + b.height + 40;
                if (atStall || atShopFront) stall = &b;
            }
            if (!stall) {
                ADD_FAILURE() << "no stall under or beside the keeper";
                continue;
            }
            const auto spots = spotsOf(*t, section);
            for (const auto& w : walls) {
                const Box b = boxOf(w);
                if (b.x0 < stall->x - 1 || b.x1 > stall->x + stall->width + 1 || b.y0 < stall->y - 1 || b.y1 > stall->y + stall->height + 1) continue;
                for (const auto& spot : spots)
                    EXPECT_FALSE(inWall(w, spot.x, spot.y, Walk::kFootX + 2, Walk::kFootY + 2))
                        << "the stall " << stall->name << " stands on " << spot.what << " at " << spot.x << ", " << spot.y;
            }
        }
    }
    // The towns' own shops have their keepers on the town's maps; the others' keepers come with a scene.
    for (const auto& row : keepers.items())
        for (const char* town : {"tariq-", "zuhal-", "nr-", "hadjara-", "bm-", "merchant-"})
            if (row.key().rfind(town, 0) == 0) {
                EXPECT_TRUE(seen.count(row.key())) << row.key() << " keeps a shop nobody stands at";
            }
    EXPECT_GE(seen.size(), 55u);
}

// A cheap first line over every section: a grid walk round the standing walls grown by a foot
// of the hero's size. It leaves out the bodies of people and furniture objects, the walls a story
// state stands up, and the step itself; the door walk (EveryDoor) and the walks of PosterSand and
// HallTriggers move the hero through the game's step.
TEST_F(MapFurniture, FromEachDoorAHeroWalksToEveryOtherDoorAndSpotOfItsSection) {
    size_t walks = 0;
    for (const auto& f : mapFiles()) {
        auto t = MapTables::instance().get(f.type, f.name);
        ASSERT_TRUE(t) << f.name;
        const auto walls = standingWalls(f.name);
        for (const auto& [id, s] : t->section) {
            const Walk walk(s, walls);
            const auto spots = spotsOf(*t, id);
            for (const auto& door : spots) {
                if (door.what.rfind("door ", 0) != 0) continue;
                const auto seen = walk.from(door.x, door.y);
                for (const auto& to : spots) {
                    if (&to == &door) continue;
                    ++walks;
                    EXPECT_TRUE(walk.reaches(seen, to.x, to.y))
                        << f.name << " section " << id << ": from " << door.what << " no path to " << to.what << " (" << to.x << ", " << to.y << ")";
                }
            }
        }
    }
    EXPECT_GT(walks, 300u);
}

// The walk itself: a wall across a room parts its two doors; a gap a hero fits through joins them.
TEST_F(MapFurniture, TheWalkStopsAtAWallAcrossTheRoomAndPassesAGapTheHeroFits) {
    const SectionRecord room{"1", 0, 0, 400, 200, 1};
    auto wall = [](double x0, double y0, double x1, double y1) { return std::vector<double>{x0, y0, x1, y0, x1, y1, x0, y1}; };
    struct Case {
        const char* what;
        std::vector<std::vector<double>> walls;
        bool through;
    } cases[] = {
        {"an empty room", {}, true},
        {"a wall from edge to edge", {wall(190, 0, 210, 200)}, false},
        {"a gap of 40 at the bottom", {wall(190, 0, 210, 160)}, true},
        {"a gap of 6, lower than a foot", {wall(190, 0, 210, 194)}, false},
        {"a house in the middle", {wall(150, 60, 250, 140)}, true},
    };
    for (const auto& c : cases) {
        const Walk walk(room, c.walls);
        EXPECT_EQ(walk.reaches(walk.from(20, 100), 380, 100), c.through) << c.what;
    }
}

} // namespace

namespace {

// The room the hero wakes in: wooden boards over the whole room, the bed he lies in (where the wake-up
// scene lays him), a table; no sand patch on its floor.
TEST(MorningRoom, TheHerosRoomHasAWoodenFloorOverItAllTheBedHeLiesInAndATable) {
    auto t = MapTables::instance().get("City", "tariq-residential");
    ASSERT_TRUE(t);
    const auto& room = t->section.at("2");
    bool floor = false;
    for (const auto& e : t->background)
        if (e.section == "2")
            for (const auto& l : e.pattern)
                floor = floor || (l.name.find("planks") != std::string::npos && l.width && l.height && l.x <= room.x && l.y <= room.y &&
                                  l.x + *l.width >= room.x + room.width && l.y + *l.height >= room.y + room.height);
    EXPECT_TRUE(floor) << "no boards over the whole room";
    const double sleepX = 1286, sleepY = 200;
    bool bed = false, table = false;
    for (const auto& r : t->building) {
        if (r.section != "2" || r.name.rfind("decor-", 0) != 0) continue;
        const auto first = r.name.find('-', 6), last = r.name.rfind('-');
        const std::string kind = r.name.substr(first + 1, last - first - 1);
        if (kind == "bed") bed = r.x < sleepX && sleepX < r.x + r.width && r.y < sleepY && sleepY < r.y + r.height;
        table = table || kind == "table";
        EXPECT_NE(kind, "floor") << "a sand patch on the room's boards";
    }
    EXPECT_TRUE(bed) << "no bed where the hero lies";
    EXPECT_TRUE(table);
}

} // namespace
