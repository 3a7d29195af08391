// Where the hero fights, no piece of the room is drawn over him: every dungeon
// room is read by the game's own reader, the hero is set down all over its fight
// area (the foes' ground), Box2D puts him where its walls let him stand, the
// field's sorter orders the layer, and whatever picture comes after him in the
// drawing order must leave his middle uncovered.
#include "Script/Game/FieldFixture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>

#include "PiecesOver.h"

using namespace fieldtest;
using Script::scene;
namespace fs = std::filesystem;

namespace {

struct Rect {
    double x0, y0, x1, y1;
    bool holds(double x, double y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// The ground a room's foes fight on: the areas that wake them and the spots they stand on, with room to move.
std::vector<Rect> fightAreas(const Script::Game::Fields::MapTable& t, const std::string& section) {
    constexpr double kReach = 80;
    std::vector<Rect> out;
    auto foe = [&](const nlohmann::ordered_json& e) {
        if (e.is_object() && e.contains("x") && e.contains("y") && e["x"].is_number() && e["y"].is_number()) {
            const double x = e["x"].get<double>(), y = e["y"].get<double>();
            out.push_back({x - kReach, y - kReach, x + kReach, y + kReach});
        }
    };
    for (const auto& r : t.enemyTrigger) {
        if (r.section != section) continue;
        if (const auto& a = r.raw.value("area", nlohmann::ordered_json()); a.is_object())
            out.push_back({a.value("x", 0.0), a.value("y", 0.0), a.value("x", 0.0) + a.value("width", 0.0),
                           a.value("y", 0.0) + a.value("height", 0.0)});
        for (const auto& e : r.raw.value("enemies", nlohmann::ordered_json::array())) foe(e);
    }
    for (const auto& r : t.enemy)
        if (r.section == section) foe(r.raw);
    return out;
}

class PiecesBehindTheHero : public FieldTest {};

TEST_F(PiecesBehindTheHero, NoPieceOfADungeonRoomIsDrawnOverTheHeroWhereHeFights) {
    std::vector<std::string> faults;
    size_t stood = 0;
    std::vector<std::string> maps;
    for (const auto& d : fs::directory_iterator(platform::data().root() / "Image" / "Battle"))
        if (fs::exists(d.path() / (d.path().filename().string() + ".json"))) maps.push_back(d.path().filename().string());
    std::sort(maps.begin(), maps.end());
    for (const auto& map : maps) {
        const auto table = Script::Game::Fields::MapTables::instance().get("Battle", map);
        if (!table) continue;
        for (const auto& [section, rect] : table->section) {
            const auto areas = fightAreas(*table, section);
            if (areas.empty()) continue;
            if (!enter(map, "Battle", section)) {
                faults.push_back(map + " " + section + ": the room is not entered");
                continue;
            }
            frames(2); // the walls arrive a moment after the read
            const Rect room{rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
            std::set<std::string> seen;
            constexpr double kStep = 32;
            for (double y = room.y0 + kStep / 2; y < room.y1; y += kStep)
                for (double x = room.x0 + kStep / 2; x < room.x1; x += kStep) {
                    if (std::none_of(areas.begin(), areas.end(), [&](const Rect& a) { return a.holds(x, y); })) continue;
                    field->Player->setPosition(x, y);
                    for (int i = 0; i < 3; ++i) platform::physics().step(1000.0 / 60);
                    const double hx = field->Player->getX(), hy = field->Player->getY();
                    if (!room.holds(hx, hy)) continue; // no floor there
                    ++stood;
                    field->Sorter->sort();
                    frame();
                    for (const auto& piece : sweeps::piecesOverTheHero(*field)) {
                        if (!seen.insert(piece).second) continue;
                        std::ostringstream s;
                        s << map << " room " << section << ": " << piece << " over the hero at " << std::lround(hx) << ","
                          << std::lround(hy);
                        faults.push_back(s.str());
                    }
                }
        }
    }
    // Still to mend: the tutorial's third house has no wall under it, and walling it moves the first
    // fight of every playthrough; it is named here so no other piece joins it unseen.
    const std::vector<std::string> known{"Tutorial room 3: tutorial-rumah3 (sorted)"};
    faults.erase(std::remove_if(faults.begin(), faults.end(),
                                [&](const std::string& f) {
                                    return std::any_of(known.begin(), known.end(),
                                                       [&](const std::string& k) { return f.rfind(k, 0) == 0; });
                                }),
                 faults.end());
    EXPECT_GT(stood, 1000u) << "the hero stood on the rooms' floors";
    std::string all;
    for (const auto& f : faults) all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " pieces over the hero:" << all;
}

} // namespace
