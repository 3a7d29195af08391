#pragma once
// The minimap in the top right corner of battle and town maps: the current
// section at a twentieth of its size centred on the hero, with markers for
// the hero (turned by heading), enemies, gates, allies, townspeople and the
// ways on; it blinks when the last enemy of a section falls. It also holds
// the developers' panel of debug buttons.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Display.h"
#include "platform/OwnedClock.h"
#include "platform/Runtime.h"
#include "Script/Game/Fields/OpenTriggers.h"
#include "Script/Game/Fields/StoryMarks.h"

namespace Script::Game {
class HUD;
class Field;
}
namespace Script::Game::Fields { class FieldObjectManager; }

namespace Script::Tools { class PerformanceOutput; }

namespace Script::Game::HUDParts {

class MiniMap : public platform::Group {
public:
    static constexpr double RATIO = 0.05;
    static constexpr double RADIUS = 74;
    static constexpr double BLINK_DELAY = 3000;

    explicit MiniMap(HUD& root);
    ~MiniMap() override;
    void initialize();
    void enterFrame(platform::FrameEvent& event);
    void setVisibility(bool visible);
    void setMapVisibility(bool visible);
    void checkPortal();
    void resize();
    // The frame the save button and the current-task panel are placed by.
    const platform::Image* background() const { return frame_.get(); }

    // The scene events, by name.
    void createMiniMap();
    void changeMiniSection();
    void clearMiniMap();
    void addMiniPortal(const std::string& key);
    void addMiniEnemy(int id);
    void removeMiniEnemy(int id);
    void addMiniGate(int id);
    void removeMiniGate(int id);
    void addMiniAlly(int id);
    void removeMiniAlly(int id);
    void addMiniNPC(int id, const std::string& questMark);
    void removeMiniNPC(int id);
    void blinkMiniMap();

    static double rotationOf(const std::string& heading);

    struct Marker {
        std::shared_ptr<platform::Group> group;
        std::shared_ptr<platform::Image> icon, ripple;
        std::string section;
        bool followsPlayer = false;
        platform::TimerHandle rippleTimer;
    };
    double minX = 0, minY = 0, mapWidth = 0, mapHeight = 0, halfWidth = 37, halfHeight = 37;
    int blinks = 0; // blinks shown (the probe reads it)

    // ---- the developers' panel (DeveloperPanel.cpp)
    void initCheat();
    void setCheatVisible(bool visible);
    bool cheatVisible() const;
    int itemTypeCounter = 0;

    nlohmann::json probe() const;

private:
    std::shared_ptr<platform::Image> image(platform::Group* parent, const std::string& frame) const;
    void addMarker(std::map<int, Marker>& table, int id, const std::string& frame, bool ripple);
    void removeMarker(std::map<int, Marker>& table, int id);
    void placeMarkers(std::map<int, Marker>& table);
    void updatePortals();
    // Spots of the current section where the story goes on when the hero steps on them.
    void updateSpots();
    void markTalkSpots();
    void tellSteps();
    // A marker at `at` seen from the hero at `hero`: held at the window's edge, on its side, when farther than `reach`.
    static double withinReach(double at, double hero, double reach);
    // The exit the hero stands on may open for him: no cleared run, section change or story event.
    static bool mayOpenTheExit(const Field& f);
    static void replayPendingPortal(Field& f);
    void pressCheat(const std::string& button);
    void dropItemType(int counter);

    HUD& root_;
    bool built_ = false;
    std::shared_ptr<platform::Image> frame_;
    std::shared_ptr<platform::Rect> minimapBlink;
    std::shared_ptr<platform::Group> window_, layer_;
    std::shared_ptr<platform::DisplayObject> box_;
    std::string boxFrame_;
    std::shared_ptr<platform::Image> player_;
    std::map<int, Marker> enemies_, gates_, allies_, npcs_;
    struct PortalMarker {
        std::shared_ptr<platform::Image> marker, indicator;
        bool memory = true;
        double halfW = 5, halfH = 5;
    };
    std::map<std::string, PortalMarker> portals_;
    struct SpotMarker {
        std::shared_ptr<platform::Image> icon;
        std::string event;
        double x = 0, y = 0; // the spot's centre on the minimap
    };
    std::vector<SpotMarker> spots_;
    std::vector<Fields::StorySpot> found_; // the open spots last asked for, their room kept
    std::vector<const Fields::StorySpot*> ground_; // those of them marked on the field too
    std::vector<Fields::StorySpot> marked_;       // the open spots the talk spots' marks were last set for
    const Fields::FieldObjectManager* markedObjects_ = nullptr;
    unsigned markedTalkSpots_ = 0;
    Fields::StoryMarks fieldMarks_;
    std::vector<std::string> toldSteps_; // the scenes of the spots last told to the quests
    bool mapShown_ = true; // the final boss's darkness hides the map and what is on it
    std::vector<std::pair<std::string, int>> listeners_;
    platform::OwnedClock clock_, blinkClock_;
    platform::TimerHandle blinkTimer_;
    long modulus_ = 0;
    // developers' panel
    std::shared_ptr<platform::Group> cheat_;
    std::map<std::string, std::shared_ptr<platform::Rect>> cheatButtons_;
    std::shared_ptr<platform::Text> typeLabel_;
    platform::TimerHandle equipmentCheatTimer_;
    std::unique_ptr<Tools::PerformanceOutput> perf_;
};

} // namespace Script::Game::HUDParts
