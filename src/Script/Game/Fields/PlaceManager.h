#pragma once
// The world map's field manager: the place icons, the road dots, the road
// graph, the opened places, the best dungeon ranks, the marker and the
// soldiers. It answers reachability questions and saves under "PlaceManager".
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Script/Game/Fields/FieldManager.h"
#include "Script/Game/Places/MapDrag.h"
#include "Script/Game/Places/Place.h"
#include "Script/Game/Places/PlaceHUDLink.h"
#include "Script/Tools/Utils.h"

namespace Script::Game::HUDParts {
class UIAtlas;
}
namespace Script::Game::Places {
class Road;
class PlacePlayer;
class PlaceEnemyManager;
} // namespace Script::Game::Places

namespace Script::Game::Fields {

class World;

class PlaceManager : public FieldManager {
public:
    static constexpr const char* kName = "PlaceManager";
    static constexpr const char* DEFAULT_PLACE = "tariq";
    static const std::vector<std::string>& ALL_PLACE();

    // What the world map asks of the field around it.
    struct Host {
        std::function<std::pair<double, double>()> cameraPosition;
        std::function<void(double, double)> setCameraPosition; // stops the following
        std::function<void()> followMarker;
    };

    explicit PlaceManager(World& world);
    ~PlaceManager() override;

    World& world;
    Host host;
    std::map<std::string, std::shared_ptr<Places::Place>> places;
    std::vector<std::string> placeOrder; // as the table lists them
    std::vector<std::shared_ptr<Places::Road>> roads;
    Tools::Utils::RoadGraph adjacentList;
    std::set<std::string> openedPlaces;
    std::string currentActive;
    std::map<std::string, int> ranks;
    std::optional<std::string> lastPlaceBeforeRandomDungeon;
    std::shared_ptr<Places::PlacePlayer> placePlayer;
    std::unique_ptr<Places::PlaceEnemyManager> placeEnemyManager;
    double mapWidth = 0, mapHeight = 0;

    void openPlace(const std::string& name);
    // The places quest tasks name, the debug switch, stale names dropped; icons and dots shown.
    void showOpenedPlaces(const std::vector<std::string>& questPlaces, bool allAreas);
    // The quest mark over each shown place an open task names, and over no other.
    void markTaskPlaces(const std::vector<std::string>& taskPlaces);
    void addPlace(const Places::PlaceRecord& record);
    void addRoad(double x, double y, const std::string& from, const std::string& to);
    void addRoads(const Tools::Utils::RoadGraph& road);
    void addPlacePlayer(const std::string& placeName);
    void initPlaceEnemyManager(double x, double y);
    bool pathExist(const std::string& start, const std::string& finish, const Tools::Utils::RoadGraph& graph) const;
    double furthestPlaceX() const;
    double furthestPlaceY() const;
    double nearestPlaceX() const;
    double nearestPlaceY() const;
    void showOutline(const std::string& placeName);
    // The record's key "PlaceManager"; a record without it loads the new-game defaults.
    void save(nlohmann::ordered_json& savedState) const;
    void load(const nlohmann::ordered_json& loadedState);
    void start();
    void pause() override;
    void resume() override;
    void enterFrame(platform::FrameEvent& event) override;
    void removeAll() override;
    void insertTo(platform::Group& parent);
    void setColorOverlay(double r, double g, double b, std::optional<double> a = std::nullopt) override;

    // The road graph without the places that are not opened.
    Tools::Utils::RoadGraph openedGraph() const;
    // Where the marker stands on a place: the first dot of a route leaving it.
    std::optional<std::pair<double, double>> spotOf(const std::string& place) const;
    bool isShown(const std::string& place) const;
    std::optional<int> rankOf(const std::string& place) const;
    // A run's rank (1 to 5) is kept only when it beats the best so far.
    void keepRank(const std::string& dungeon, int rank);
    // The place the world map opens on for a map name, through its place row.
    static std::string resolveEntryPlace(const std::string& lastPlace);
    // A place icon was tapped (not dragged).
    void placeTapped(Places::Place& place);
    Places::MapDrag& drag() { return drag_; }
    std::shared_ptr<const HUDParts::UIAtlas> hudSheet() const;
    Places::PlaceHUDLink& hud();
    void setHud(Places::PlaceHUDLink* link) { hudOverride_ = link; }
    // Places that only the debug switch opened: shown, never saved.
    const std::set<std::string>& debugOpened() const { return debugOpened_; }

    // Test tooling ("testEncounterRoll" {roll, subRoll}): the draws a road
    // step's encounter takes in place of the generator's, so scenarios meet
    // what they ask for whatever else draws from the seed.
    struct EncounterRolls {
        std::optional<long> roll, subRoll;
    } testRolls;

    nlohmann::json probe() const;

private:
    void listen();
    std::vector<std::pair<std::string, int>> listeners_;
    Places::MapDrag drag_{*this};
    Places::PlaceHUDLink* hudOverride_ = nullptr;
    Places::QuietPlaceHUD quietHud_;
    std::set<std::string> debugOpened_;
};

} // namespace Script::Game::Fields
