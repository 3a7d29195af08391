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

#include "Script/Game/Fields/BuildingManager.h"
#include "Script/Game/Fields/Sorter.h"
#include "Script/Game/FieldObjects/Decor.h"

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

bool isPiece(const platform::DisplayObject& o) {
    static const std::set<std::string> kinds{"building", "random-object", "animated-object", "obstacle", "interactiveObject"};
    const auto* traits = dynamic_cast<const Script::Game::Fields::FieldTraits*>(&o);
    return traits && kinds.count(traits->type) && o.visibleInTree() && o.alpha >= 0.5 &&
           o.blendMode == platform::BlendMode::Normal;
}

// Wider than a tree, a column or a palm: a wall, a battlement, a house.
constexpr double kWide = 200;

class PiecesBehindTheHero : public FieldTest {
protected:
    // The pieces drawn after the hero over his middle, as "name (layer)". In the sorted
    // layer a narrow piece (a column, a pine) may hide him while he stands behind its
    // foot, as he shows around it; a wide one (a wall, a battlement, a house) may not.
    std::vector<std::string> coveringPieces() {
        const auto hero = field->Player->sprite->contentBounds();
        const double cx = (hero.xMin + hero.xMax) / 2, cy = (hero.yMin + hero.yMax) / 2;
        std::vector<std::string> out;
        bool after = false;
        auto look = [&](const std::string& layer) {
            for (const auto& c : field->layers.at(layer)->children()) {
                if (c.get() == field->Player->group.get()) {
                    after = true;
                    continue;
                }
                if (!after || !isPiece(*c)) continue;
                if (auto b = field->BuildingManager->buildings.find(c.get());
                    b != field->BuildingManager->buildings.end() && !b->second->tag.empty())
                    continue; // it turns see-through while he stands under it
                const auto* decor = dynamic_cast<const Script::Game::FieldObjects::DecorInfo*>(c.get());
                if (decor && !decor->tag.empty()) continue;
                const std::string name = c->name + (decor && !decor->sequence.empty() ? "/" + decor->sequence : "");
                const auto box = c->contentBounds();
                if (layer == "sorted" && box.xMax - box.xMin < kWide) continue;
                if (cx > box.xMin && cx < box.xMax && cy > box.yMin && cy < box.yMax) out.push_back(name + " (" + layer + ")");
            }
        };
        for (const char* layer : {"sorted", "upper", "top", "topPar"}) look(layer);
        return out;
    }
};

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
                    for (const auto& piece : coveringPieces()) {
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
