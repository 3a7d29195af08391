// An arrow on the ground is a door: every section of every map is read by the
// game's own reader (as a map is entered, and as the story rebuilds it without
// the rooms behind the hero), and every arrow picture drawn must stand over the
// sensor of a door made in that read; while that door is shut (foes left in the
// room, or no door there at all) the arrow is drawn shut, and open once it acts.
// Every door the hero can use has an arrow or a door picture on its sensor.
#include "Script/Game/FieldFixture.h"

#include <algorithm>
#include <sstream>

#include "EveryMap.h"
#include "Script/Game/Fields/BuildingManager.h"
#include "Script/Game/Fields/EnemyManager.h"
#include "Script/Game/Fields/SummonGateManager.h"

using namespace fieldtest;
using Script::scene;

namespace {

struct Box {
    double x0, y0, x1, y1;
    bool meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};
Box boxOf(const platform::Bounds& b) { return {b.xMin, b.yMin, b.xMax, b.yMax}; }

// The door's sensor as its body has it, in the field's drawing frame.
Box sensorOf(const Script::Game::Portal& p) {
    Box b{1e18, 1e18, -1e18, -1e18};
    for (const auto& pt : p.body->fixture(1).points) {
        const auto c = p.group->localToContent(pt.x, pt.y);
        b = {std::min(b.x0, c.x), std::min(b.y0, c.y), std::max(b.x1, c.x), std::max(b.y1, c.y)};
    }
    return b;
}

bool looksShut(const platform::DisplayObject& o) { return o.filter == "grayscale"; }

std::string at(const Box& b) {
    std::ostringstream s;
    s << std::lround((b.x0 + b.x1) / 2) << "," << std::lround((b.y0 + b.y1) / 2);
    return s.str();
}

using sweeps::MapCase;
using sweeps::everyMap;

class EveryArrow : public FieldTest, public ::testing::WithParamInterface<MapCase> {
protected:
    struct Door {
        Script::Game::Portal* portal;
        Box sensor;
    };
    std::vector<Door> liveDoors() {
        std::vector<Door> out;
        for (auto& p : field->BuildingManager->portals)
            if (p->source == scene.section && p->body && p->body->isActive() && !p->hidden) out.push_back({p.get(), sensorOf(*p)});
        return out;
    }
    // Every arrow drawn in the section: it stands over a door, looks shut while that door is.
    void checkArrows(const std::string& where, std::vector<std::string>& faults, size_t& arrows) {
        frames(Script::Game::Field::FRAME_DELAY + 1); // the arrows' looks follow their doors every few frames
        const auto doors = liveDoors();
        for (const auto& [img, b] : field->BuildingManager->buildings) {
            if (!Script::Game::Portal::isArrowPicture(b->name) || !img->visibleInTree()) continue;
            ++arrows;
            const Box a = boxOf(img->contentBounds());
            const Door* on = nullptr;
            for (const auto& d : doors)
                if (d.sensor.meets(a)) on = &d;
            const std::string what = where + ": " + b->name + " at " + at(a);
            if (!on) {
                if (!looksShut(*img)) faults.push_back(what + " stands over no door and looks open");
                continue;
            }
            const bool open = on->portal->isActive();
            if (open == looksShut(*img))
                faults.push_back(what + (open ? " looks shut over an open door " : " looks open over a shut door ") +
                                 on->portal->targetKey + "/" + on->portal->id);
        }
    }
};

TEST_P(EveryArrow, StandsOverALiveDoorAndLooksShutWhileItIs) {
    const MapCase c = GetParam();
    auto t = Script::Game::Fields::MapTables::instance().get(c.type, c.map);
    ASSERT_TRUE(t);
    std::vector<std::string> faults;
    size_t arrows = 0, doors = 0;
    for (const auto& [section, rect] : t->section) {
        for (const std::string option : {"", "exclude-prior"}) {
            Script::Game::MapEntry e;
            e.name = c.map;
            e.type = Script::Game::Fields::sceneKindFromName(c.type);
            e.section = section;
            e.option = option;
            e.isLoading = false;
            field->clearMap();
            if (!field->initialize(e)) {
                faults.push_back(c.map + " " + section + ": the section is not entered");
                break;
            }
            const std::string where = c.map + " " + section + (option.empty() ? "" : " (" + option + ")");
            checkArrows(where + " with its foes", faults, arrows);
            field->EnemyManager->removeAllTriggers();
            field->EnemyManager->removeAll();
            field->SummonGateManager->removeAllTriggers();
            field->SummonGateManager->removeAll();
            checkArrows(where, faults, arrows);
            if (!option.empty()) continue;
            // Every door the hero can use shows where it is.
            for (const auto& d : liveDoors()) {
                ++doors;
                const bool drawn = std::any_of(field->BuildingManager->buildings.begin(), field->BuildingManager->buildings.end(),
                                               [&](const auto& kv) {
                                                   const auto& [img, b] = kv;
                                                   return (Script::Game::Portal::isArrowPicture(b->name) || Script::Game::Portal::isDoorPicture(b->name)) && img->visibleInTree() &&
                                                          d.sensor.meets(boxOf(img->contentBounds()));
                                               }) ||
                                   (d.portal->close && d.sensor.meets(boxOf(d.portal->close->contentBounds())));
                if (!drawn)
                    faults.push_back(where + ": door " + d.portal->targetKey + "/" + d.portal->id + " at " + at(d.sensor) +
                                     " has no arrow or door picture on its sensor");
            }
        }
    }
    RecordProperty("arrows", static_cast<int>(arrows));
    RecordProperty("doors", static_cast<int>(doors));
    std::string all;
    for (const auto& f : faults) all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " places break the rule:" << all;
}

INSTANTIATE_TEST_SUITE_P(EveryMap, EveryArrow, ::testing::ValuesIn(everyMap()), sweeps::mapCaseName);

} // namespace
