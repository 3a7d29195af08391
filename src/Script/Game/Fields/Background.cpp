/*
 * Lays out the ground in layers, each tied to a section, and keeps tiles only for the section
 * being shown. addBackground records a layer's place and size without drawing it; changeSection
 * builds the tiles when that section comes up and removes those of the others. The walls are a
 * separate hidden rectangle, whose body a timer creates shortly after updatePhysic. Map size and
 * colour overlay are remembered here, so layers and tiles made later pick them up.
 */
#include "Script/Game/Fields/Background.h"

#include <algorithm>
#include <cmath>

#include "Script/Game/Fields/Physics.h"

namespace Script::Game::Fields {

namespace {
// Grounds drawn from four pictures, suffixed a to d, in place of a single one.
const char* kTileMatrix[] = {"cave-01", "cave-02", "cave-01-no-sand", "light-grass-01", "desert-01"};
}

Background::Background(FieldLayers* field, Physics* physics) : field_(field), physics_(physics) {
    type = "background";
    name = kName;
    anchorX = anchorY = 0;
}

bool Background::isTileMatrix(const std::string& n) {
    for (const char* m : kTileMatrix)
        if (n == m) return true;
    return false;
}

// The four pictures repeat in blocks of two by two: columns 1 and 2 give "a" and "b" in row 1, "c"
// and "d" in row 2, and column 3 starts again as column 1.
std::string Background::tileFor(const std::string& n, int column, int row) {
    if (!isTileMatrix(n)) return n;
    bool oddC = column % 2 == 1, oddR = row % 2 == 1;
    return n + (oddR ? (oddC ? "a" : "b") : (oddC ? "c" : "d"));
}

std::shared_ptr<BackgroundLayerGroup> Background::addBackground(const std::string& n, std::optional<double> x,
                                                                std::optional<double> y, std::optional<double> width,
                                                                std::optional<double> height, const std::string&,
                                                                const std::string& sectionId) {
    auto l = std::make_shared<BackgroundLayerGroup>();
    l->type = "background";
    l->name = n;
    l->tileName = n;
    l->section = sectionId;
    l->x = x.value_or(0);
    l->y = y.value_or(0);
    // A missing width or height takes the map size known at this moment, so the size has to be set
    // before such a layer is added.
    l->w = width.value_or(w);
    l->h = height.value_or(h);
    insert(l);
    layer.push_back(l);
    return l;
}

void Background::applyMasking(BackgroundLayerGroup& l, const std::string& n) { l.maskName = n; }

void Background::loadTiles(BackgroundLayerGroup& l) {
    if (!l.tiles.empty()) return;
    // Rounded up so that the last tiles cover the remainder: a width of 2500 gives 3 columns, 3072
    // across.
    int cols = int(std::ceil(l.w / TILE_SIZE)), rows = int(std::ceil(l.h / TILE_SIZE));
    // Read once per load: a layer that already has tiles returns above, so its night alpha changes
    // only after its tiles are dropped and loaded again.
    std::string period = field_ ? field_->noonOrNightPeriod() : "noon";
    auto tile = [&](int column, int row) {
        auto t = platform::newImage(&l, std::string(TILE_FOLDER) + tileFor(l.tileName, column, row) + ".png", TILE_SIZE,
                                    TILE_SIZE);
        t->anchorX = t->anchorY = 0;
        t->standInKind = "background";
        if (l.tileName == "shadow") {
            t->blendMode = platform::BlendMode::Multiply;
            t->alpha = 0.8;
        } else if (l.tileName == "shadow-nr") {
            t->blendMode = platform::BlendMode::Multiply;
            t->alpha = period == "night" ? 0.6 : 1;
        }
        return t;
    };
    for (int j = 1; j <= rows; ++j)
        for (int i = 1; i <= cols; ++i) {
            auto t = tile(i, j);
            t->x = TILE_SIZE * (i - 1);
            t->y = TILE_SIZE * (j - 1);
            l.tiles.push_back(t);
        }
    // A ring of the edge tiles mirrored about the edges lies around the grid: where the view
    // is drawn past the section to keep the hero in sight, the ground goes on, not black.
    for (int j = 0; j <= rows + 1; ++j)
        for (int i = 0; i <= cols + 1; ++i) {
            const int c = std::clamp(i, 1, cols), r = std::clamp(j, 1, rows);
            if (c == i && r == j) continue;
            auto t = tile(c, r);
            // A flipped tile extends back from its anchor, so it is placed at its far edge. With 3
            // columns, i = 0 sits at x 0 and covers -1024 to 0, while i = 4 sits at 4096 and
            // covers 3072 to 4096. Corner tiles are flipped both ways.
            t->x = TILE_SIZE * (c != i ? i : i - 1);
            t->y = TILE_SIZE * (r != j ? j : j - 1);
            if (c != i) t->xScale = -1;
            if (r != j) t->yScale = -1;
            l.apron.push_back(t);
        }
}

void Background::changeSection(const std::string& sectionId) {
    for (auto it = layer.rbegin(); it != layer.rend(); ++it) {
        auto& l = **it;
        if (l.section != sectionId) {
            for (auto* tiles : {&l.tiles, &l.apron}) {
                for (auto& t : *tiles) t->removeSelf();
                tiles->clear();
            }
            l.isVisible = false;
        } else {
            loadTiles(l);
            // Fresh tiles do not carry the current tint, so it is applied again after loading.
            setColorOverlay(overlay[0], overlay[1], overlay[2], overlay[3]);
            l.isVisible = true;
        }
    }
}

void Background::updatePhysic(const std::string& mapName, double width, double height) {
    removePhysic();
    physic = std::make_shared<FieldDisplay<platform::Rect>>();
    physic->type = "background";
    physic->anchorX = physic->anchorY = 0;
    physic->setSize(width, height);
    physic->isVisible = false;
    insert(physic);
    w = width;
    h = height;
    // The callback holds the rectangle weakly and checks it again, since it may be gone before the
    // timer fires.
    std::weak_ptr<FieldDisplay<platform::Rect>> rect = physic;
    physicTimer_ = platform::timers().performWithDelay(1, [this, rect, mapName](const platform::TimerEvent&) {
        auto r = rect.lock();
        if (!r || r->isRemoved() || !physics_) return;
        physicBody = physics_->create(r, "background", mapName, "static");
        if (physicBody) physicBody->setQuiet(); // the walls hear nothing: a sensor's pair with them is the other's to hear
        // In story scenes actors walk through the walls.
        if (physicBody && field_ && field_->sceneKind() == SceneKind::Event) physicBody->setActive(false);
    }, 1, rect);
}

void Background::removePhysic() {
    // Cancelled first, so that a pending callback cannot create a body after the walls are
    // removed.
    if (physicTimer_) platform::timers().cancel(physicTimer_);
    physicTimer_.reset();
    if (physicBody) physicBody->remove();
    physicBody.reset();
    if (physic) physic->removeSelf();
    physic.reset();
}

// Takes away the pictures only; the walls stay until removePhysic.
void Background::removeAll() {
    for (auto& l : layer) l->removeSelf();
    layer.clear();
    if (bg) bg->removeSelf();
    bg.reset();
}

// The picture takes the current map size, which must be set beforehand.
void Background::addPlacesBg() {
    bg = platform::newImage(this, "Image/Places/background.png", w, h);
    bg->x = w / 2;
    bg->y = h / 2;
    bg->standInKind = "background";
    resume();
}

// Leaving out the alpha keeps the last one. Only the fill is changed, so the shadow layers keep
// the separate alpha given at loading.
void Background::setColorOverlay(double r, double g, double b, std::optional<double> a) {
    overlay[0] = r;
    overlay[1] = g;
    overlay[2] = b;
    overlay[3] = a.value_or(overlay[3]);
    platform::Color c{r, g, b, overlay[3]};
    if (bg) bg->fill = c;
    for (auto& l : layer)
        for (auto* tiles : {&l->tiles, &l->apron})
            for (auto& t : *tiles) t->fill = c;
}

// The flag changes only on the world map; in other scenes pause and resume leave it as it is.
void Background::pause() {
    if (field_ && field_->sceneKind() == SceneKind::Places) paused = true;
}

void Background::resume() {
    if (field_ && field_->sceneKind() == SceneKind::Places) paused = false;
}

} // namespace Script::Game::Fields
