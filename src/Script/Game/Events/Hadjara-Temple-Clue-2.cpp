// The ceremony on the temple grounds: among the townsfolk the hero and Lila
// watch the cardinal and his priests come down the aisle and go, the teacher
// walking last and alone; Lila tells what the cardinal has made of the temple
// and sends the hero on to the trial of darkness.
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/HadjaraScene.h"

namespace Script::Game::Events {

namespace {

constexpr double kHeroX = 2518, kHeroY = 1300;
// The camera over the aisle, right of the hero.
constexpr double kOverX = 2660, kOverY = 1280;
// The aisle's two lanes, its middle line and its head; the marks the procession stops on.
constexpr double kLaneL = 2620, kLaneR = 2676, kMiddle = 2648, kHead = 1151, kAbove = 900;
constexpr double kFrontMark = 1320, kStep = 60, kRowGap = 40, kSpeed = 40;
// Where the procession leaves the crowd, below the cardinal's stop.
constexpr double kCardinalGone = 1640, kRowsGone = 1760;

struct Townsperson {
    const char* kind;
    double x, y;
};
// Either side of the aisle: the left block faces right, the right block left.
constexpr std::array<Townsperson, 7> kLeftBlock{{{"woman-1", 2440, 1240},
                                                 {"man-2", 2500, 1232},
                                                 {"man-4", 2566, 1246},
                                                 {"woman-5", 2424, 1352},
                                                 {"woman-9", 2572, 1350},
                                                 {"man-2", 2470, 1404},
                                                 {"man-6", 2546, 1410}}};
constexpr std::array<Townsperson, 13> kRightBlock{{{"woman-3", 2730, 1236}, {"woman-6", 2790, 1228},
                                                   {"man-7", 2850, 1240},  {"man-8", 2900, 1250},
                                                   {"man-3", 2736, 1300},  {"woman-3", 2800, 1296},
                                                   {"man-4", 2862, 1306},  {"man-5", 2740, 1362},
                                                   {"woman-7", 2808, 1358}, {"man-8", 2870, 1368},
                                                   {"woman-9", 2744, 1420}, {"woman-10", 2812, 1416},
                                                   {"man-10", 2876, 1426}}};

class HadjaraTempleClue2Event final : public HadjaraScene {
public:
    using HadjaraScene::HadjaraScene;
    CreatureHandle lila;
    CreatureHandle cardinal;
    CreatureHandle teacher;
    std::array<std::array<CreatureHandle, 2>, 3> rows{}; // front, middle, back; left and right lane

    void initializeEvent() override {
        stageTown("Hadjara-Temple-Clue", "hadjara-temple2", "1", kHeroX, kHeroY, "right", kOverX, kOverY);
        Event::initializeEvent();
    }

    void lilaFidgets() {
        startAnimation(lila, "idle-downlefthoody1");
        loops(lila, "idle-downlefthoody2");
    }
    void toLayer(Creature* c, const char* layer) {
        if (c) stage.moveToLayer(*c, layer);
    }
    // A row of priests slid to `y` on its lanes; the first of them waited on when asked.
    void slideRow(size_t row, double y, bool waited = false) {
        dragTo(rows[row][1], kLaneR, y, kSpeed, false);
        dragTo(rows[row][0], kLaneL, y, kSpeed, waited);
    }
    void placeRow(size_t row, double y) {
        setPosition(rows[row][0], kLaneL, y);
        setPosition(rows[row][1], kLaneR, y);
    }

    void gather() {
        lila = getNPC("lila", cast("Lila", "freeze", kHeroX - 40, kHeroY));
        std::vector<CreatureHandle> crowd;
        for (const auto& t : kLeftBlock) crowd.push_back(getNPC(t.kind, cast("NPC1", "freeze", t.x, t.y)));
        for (const auto& t : kRightBlock)
            crowd.push_back(getNPC(t.kind, cast("NPC1", "freeze", t.x, t.y, nlohmann::json{"left", "front"})));
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t lane = 0; lane < 2; ++lane)
                rows[r][lane] = getNPC("priest", cast("Priest", "freeze", lane ? kLaneR : kLaneL, r ? kAbove : kHead));
        cardinal = getNPC("kardinal", cast("Kardinal", "freeze", kMiddle, kHead + kRowGap));
        teacher = getNPC("guru", cast("teacher", "freeze", kMiddle, kAbove - 100));
        // Nearer townsfolk cover farther ones: into the layer by increasing depth.
        std::vector<std::pair<double, Creature*>> byDepth;
        for (size_t i = 0; i < crowd.size(); ++i)
            byDepth.emplace_back(i < kLeftBlock.size() ? kLeftBlock[i].y : kRightBlock[i - kLeftBlock.size()].y, crowd[i]);
        std::stable_sort(byDepth.begin(), byDepth.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [y, c] : byDepth) toLayer(c, "upper");
        toLayer(player(), "top");
        toLayer(lila, "top");
        toLayer(lila, "upper");
        loops(lila, "stand-left");
    }

    void onEvent() override {
        setBeat(1, "the crowd gathers");
        gather();

        setBeat(2, "the procession comes down");
        dragTo(cardinal, kMiddle, kHead + kRowGap + kStep, kSpeed, false);
        slideRow(0, kHead + kStep, true);
        placeRow(1, kHead);
        wait(100);
        dragTo(cardinal, kMiddle, kHead + kRowGap + 2 * kStep, kSpeed, false);
        slideRow(1, kHead + kStep);
        slideRow(0, kHead + 2 * kStep, true);
        placeRow(2, kHead);
        wait(100);
        dragTo(cardinal, kMiddle, kFrontMark + kRowGap, kSpeed, false);
        slideRow(2, kFrontMark - 2 * kRowGap);
        slideRow(1, kFrontMark - kRowGap);
        slideRow(0, kFrontMark, true);
        wait(100);

        setBeat(3, "the blessing");
        startAnimation(cardinal, "pre-idle-down");
        loops(cardinal, "idle-down");
        for (const auto& row : rows)
            for (Creature* p : row)
                if (p != rows[0][0]) startAnimation(p, "pre-stand", false, false);
        startAnimation(rows[0][0], "pre-stand"); // together: the first one's end is theirs
        for (const auto& row : rows)
            for (Creature* p : row) loops(p, "stand");
        wait(2000);

        setBeat(4, "the procession leaves");
        loops(cardinal, "idle");
        dragTo(cardinal, kMiddle, kCardinalGone, kSpeed, false);
        setHeading(player(), "downright");
        wait(500);
        for (size_t r = 0; r < rows.size(); ++r) {
            for (Creature* p : rows[r]) loops(p, "idle");
            slideRow(r, kRowsGone - double(r) * kRowGap);
            wait(500);
        }

        setBeat(5, "what they watched");
        armed("zared6", "serious");
        armed("zared7", "serious");
        lilaSays("lila10", "default");
        lilaFidgets();
        lilaSays("lila11", "default");

        setBeat(6, "the teacher at the head");
        setPosition(teacher, kMiddle, kHead);
        loops(teacher, "stand-downleft");
        setHeading(player(), "upright");
        loops(lila, "stand-uplefthoody");
        stage.cameraPan(kMiddle, kHead, 60, false);
        armed("zared8", "shock");

        setBeat(7, "the teacher walks alone");
        setHeading(teacher, "left");
        wait(1500);
        setHeading(teacher, "right");
        wait(2500);
        loops(teacher, "walk-down");
        stage.cameraPan(kOverX, kOverY, 40, false);
        dragTo(teacher, kMiddle, kRowsGone, kSpeed, false);
        wait(1000);

        setBeat(8, "the next trial");
        lilaSays("lila12", "default");
        setHeading(player(), "right");
        lilaFidgets();
        lilaSays("lila13", "default");
        setHeading(player(), "downleft");
        loops(lila, "stand-uplefthoody");
        lilaSays("lila14", "happy");
        armed("zared8_1", "shock");
        for (const char* key : {"lila15", "lila16", "lila17"}) lilaSays(key, "serious");
        setHeading(player(), "downright");
        armed("zared9", "serious");
        wait(800);
        Event::onEvent();
    }

    void finishEvent() override {
        rebuildAt("hadjara-temple2", Fields::SceneKind::City, "1", kHeroX, 1269);
        Event::finishEvent();
    }
};

} // namespace

const EventModule HadjaraTempleClue2{"Hadjara-Temple-Clue-2", true, nullptr, &makeEvent<HadjaraTempleClue2Event>};

} // namespace Script::Game::Events
