#pragma once
// The ground of the field: per-section background layers drawn from large
// square tiles, and the map walls. On the world map: one picture.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Display.h"
#include "platform/Physics.h"
#include "platform/Timers.h"
#include "Script/Game/Fields/FieldManager.h"
#include "Script/Game/Fields/Sorter.h"

namespace Script::Game::Fields {

class Physics;

class BackgroundLayerGroup : public FieldDisplay<platform::Group> {
public:
    double w = 0, h = 0;
    std::string tileName;
    std::string maskName; // the mask picture, when masked
    std::vector<std::shared_ptr<platform::Image>> tiles;
    // The edge tiles mirrored once around the grid.
    std::vector<std::shared_ptr<platform::Image>> apron;
};

class Background : public FieldDisplay<platform::Group> {
public:
    static constexpr const char* kName = "Background";
    static constexpr double TILE_SIZE = 1024;
    static constexpr const char* TILE_FOLDER = "Image/Background/tile/";
    static constexpr const char* MASK_FOLDER = "Image/Background/mask/";

    Background(FieldLayers* field, Physics* physics);

    std::vector<std::shared_ptr<BackgroundLayerGroup>> layer;
    double overlay[4] = {1, 1, 1, 1};
    std::shared_ptr<FieldDisplay<platform::Rect>> physic;
    platform::BodyPtr physicBody;
    double w = 0, h = 0;
    bool paused = false;
    std::shared_ptr<platform::Image> bg; // world map picture

    std::shared_ptr<BackgroundLayerGroup> addBackground(const std::string& name, std::optional<double> x,
                                                        std::optional<double> y, std::optional<double> width,
                                                        std::optional<double> height, const std::string& period,
                                                        const std::string& section);
    void applyMasking(BackgroundLayerGroup& layer, const std::string& name);
    void changeSection(const std::string& section);
    void updatePhysic(const std::string& name, double width, double height);
    void removePhysic();
    void removeAll();

    void updateSize(double width, double height) { w = width; h = height; }
    void addPlacesBg();

    void setColorOverlay(double r, double g, double b, std::optional<double> a = std::nullopt);
    void pause();
    void resume();

    // The tile picture of column i, row j (both from 1) of a layer.
    static std::string tileFor(const std::string& name, int column, int row);
    static bool isTileMatrix(const std::string& name);

private:
    void loadTiles(BackgroundLayerGroup& layer);
    FieldLayers* field_;
    Physics* physics_;
    platform::TimerHandle physicTimer_;
};

} // namespace Script::Game::Fields
