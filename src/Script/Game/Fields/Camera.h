#pragma once
// The camera: moves and scales the field group so that the point it looks
// at sits at the centre of the content area, clamped to the view bounds;
// follows a creature with a smoothed glide, pans for story scenes, places
// the parallax layer, and owns the screen effects (fades, zoom pulses, the
// summon flash, the shake and the weather).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Script/Game/Fields/SceneKind.h"
#include "platform/Display.h"
#include "platform/EventBus.h"
#include "platform/Runtime.h"
#include "platform/Timers.h"
#include "platform/Transitions.h"

namespace Script::Tools { class BonefxWrapper; }

namespace Script::Game::Fields {

// Anything the camera can follow: creatures and the world-map marker.
struct Followable {
    virtual ~Followable() = default;
    virtual double getX() const = 0;
    virtual double getY() const = 0;
    // Current top speed; absent means the default glide speed.
    virtual std::optional<double> maxSpeed() const { return std::nullopt; }
    // The display group; null once the object has been removed.
    virtual std::shared_ptr<platform::DisplayObject> group() const = 0;
    // The body as drawn around its feet (field units, offsets from getX/getY), which the
    // view keeps on screen; absent: only the feet count.
    struct Extent {
        double left = 0, top = 0, right = 0, bottom = 0;
    };
    virtual std::optional<Extent> body() const { return std::nullopt; }
};

// A rectangle on the screen, content units.
struct ScreenBox {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// What the placing code tells the camera about a parallax object.
struct ParallaxInfo {
    double startX = 0, startY = 0;
    double movementSpeed = 1;
    std::string section;
    bool noParY = false;
    std::optional<double> offsetX, offsetY; // the camera fills these once
};

struct SectionRect {
    double x = 0, y = 0, width = 0, height = 0;
};

class Camera {
public:
    static constexpr double CRITICAL_HIT_ZOOM = 1.25;
    static constexpr double CRITICAL_HIT_ZOOM_DURATION = 100;
    static constexpr double SUBTLE_ZOOM = 1.015;
    static constexpr double SUBTLE_ZOOM_DURATION = 125;
    static constexpr double DJINN_SUMMON_DURATION = 200;
    static constexpr double SHAKE_STEP = 10;
    static constexpr int WEATHER_STEP = 5;
    static constexpr double DEFAULT_SPEED = 100;
    static constexpr double DEFAULT_FADE_TIME = 1000;
    // The gap kept between the followed body and the screen's edges or the HUD's panels.
    static constexpr double SIGHT_MARGIN = 4;
    // A change of the hero's shift up to this is taken at once; a larger one eases by SIGHT_EASE a frame.
    static constexpr double SIGHT_FOLLOW = 8;
    static constexpr double SIGHT_EASE = 0.3;

    // What the camera needs of the field and the game scene. Every hook may
    // be absent; tests fill only what they use.
    struct Host {
        // Weak: the field owns the camera.
        std::weak_ptr<platform::Group> field;
        double contentWidth = 480, contentHeight = 320;
        std::function<SceneKind()> sceneType;
        std::function<std::string()> section;
        std::function<std::optional<SectionRect>()> sectionData;
        std::function<std::pair<double, double>()> backgroundSize;
        std::function<std::weak_ptr<Followable>()> player;
        // Writes into `out` (emptied first) the HUD's panels on the screen while shown: the
        // followed body stays clear of them. Asked every frame, into the camera's kept room.
        std::function<void(std::vector<ScreenBox>& out)> hudPanels;
        // The same for the HUD's controls in the screen's lower corners (the stick, the buttons,
        // the item ring): the body steps out of each the shorter way, up or sideways.
        std::function<void(std::vector<ScreenBox>& out)> hudControls;
        // What the player needs to see beside the hero now (the arrows of the doors he stands
        // by, the foes he fights), as drawn on the screen: each is taken clear of the panels and
        // the controls too, as far as the hero stays clear and on the screen.
        std::function<void(std::vector<ScreenBox>& out)> sightNeeds;
        // Field:zoom; absent: the camera scales the field group itself.
        std::function<void(double)> fieldZoom;
        // Screen-origin offsets (0 or negative) and the immersive flag.
        std::function<std::pair<double, double>()> screenOrigin;
        std::function<bool()> immersive;
        std::shared_ptr<platform::DisplayObject> backScene, frontScene;
        std::shared_ptr<platform::Group> filterScene;
        platform::EventBus* bus = nullptr;
    };

    enum class TargetKind { None, Point, Object };

    explicit Camera(Host host);
    ~Camera();
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    // ---- view, follow and parallax -------------------------------------
    void update();
    std::pair<double, double> countTarget(double x, double y, std::optional<double> zoom = std::nullopt) const;
    void setTarget(double x, double y, std::function<void()> onTarget = nullptr, bool isVibrate = false);
    bool isOnTarget() const;
    void toZoomPoint();
    void chaseCharacter(std::weak_ptr<Followable> target = {});
    void pan(double x, double y, std::optional<double> speed = std::nullopt, bool wuc = true);
    void panToCharacter(const std::weak_ptr<Followable>& target, std::optional<double> speed = std::nullopt,
                        bool wuc = true);
    void setPosition(double x, double y, bool isVibrate = false);
    std::pair<double, double> getPosition() const;
    std::optional<std::string> positionOf(double x, double y = 0) const;
    std::optional<std::string> isOnBorder(const platform::DisplayObject& group) const;
    void setParallaxInfo(const platform::DisplayPtr& object, ParallaxInfo info);
    ParallaxInfo* parallaxInfo(const platform::DisplayObject* object);
    void paralaxPosition(platform::Group& group, bool instant = false);
    void enterFrame(const platform::FrameEvent& event);
    void pause();
    void resume();
    void resize() {}
    void clearLastCamera() { lastCameraX.reset(); lastCameraY.reset(); }

    // ---- effects -------------------------------------------------------
    void fadeIn(const std::string& colorName = "black", std::optional<double> ms = std::nullopt, bool wuc = true,
                platform::DisplayPtr coverScene = nullptr);
    void fadeOut(const std::string& colorName = "black", std::optional<double> ms = std::nullopt, bool wuc = true,
                 platform::DisplayPtr coverScene = nullptr);
    void fadeInFromBlack(std::optional<double> ms = std::nullopt, bool wuc = true);
    void fadeOutToBlack(std::optional<double> ms = std::nullopt, bool wuc = true);
    void cancelFadeInTransition(platform::DisplayPtr coverScene = nullptr);
    void cancelFadeOutTransition(platform::DisplayPtr coverScene = nullptr);
    void removeBlackScreen();
    bool alreadyCovered() const;
    void setCoverSceneColor(const platform::DisplayPtr& coverScene, const std::string& colorName);
    void criticalHitZoom();
    void subtleZoom();
    void djinnSummon();
    void vibrate(double ms);
    void stopVibrate();
    void weatherEffect(std::optional<std::string> weather = std::nullopt);
    void weatherFadeOut(double time);

    // How far the field must be drawn from (fx, fy) to show all of `f`, clear of the HUD's panels.
    std::pair<double, double> sightShift(const Followable& f, double fx, double fy) const;

    // What the probe shows.
    nlohmann::json probe() const;

    // ---- state -----------------------------------------------------------
    double halfWidth, halfHeight;
    double minX = 0, minY = 0, mapWidth = 0, mapHeight = 0;
    double zoom = 1, zoomX = 0, zoomY = 0;
    TargetKind targetKind = TargetKind::None;
    std::weak_ptr<Followable> target;
    double targetX = 0, targetY = 0;
    std::function<void()> onTarget;
    std::optional<double> speed;
    platform::TransitionHandle moveTransition;
    std::optional<double> lastCameraX, lastCameraY;
    // Where the field's children are drawn off the camera's place to keep the hero in sight.
    double sightX = 0, sightY = 0;

    std::map<const platform::DisplayObject*, platform::TransitionHandle> fadeTrans;
    platform::TimerHandle vibrateTimer;
    std::shared_ptr<platform::Group> zoomLayer;
    std::shared_ptr<platform::Image> summonLayer;
    platform::TransitionHandle summonTrans;
    std::optional<std::string> currentWeather;
    // The weather's skeletal layers, main layer first.
    std::vector<std::unique_ptr<Tools::BonefxWrapper>> weatherLayers;

    const Host& host() const { return host_; }
    // What the view follows now, if anything.
    std::shared_ptr<Followable> followed() const;

private:
    mutable std::vector<ScreenBox> panels_; // the HUD's panels asked each frame, in kept room
    mutable std::vector<ScreenBox> controls_; // and its controls
    mutable std::vector<ScreenBox> needs_; // and what the hero needs to see
    mutable std::vector<std::pair<double, double>> unfit_; // the shifts found not to fit, this ask
    // The shift that takes the box (on the screen) clear of the panels above or below it and
    // the controls it meets, out of each the shorter way or the one asked; `onScreen` keeps it
    // inside the screen's edges too.
    enum class Way { Shorter, Side, Up };
    std::pair<double, double> clearing(ScreenBox b, bool onScreen, Way way) const;
    void buildOverlays();
    void moveStep(std::optional<double> speed);
    void cancelMove();
    void applyZoom(double value);
    void zoomPulse(double peak, double duration, bool withOverlay);
    void startFade(const platform::DisplayPtr& cover, double to, double ms, const char* signal);
    void waitIfInTask(const std::string& signal);
    platform::DisplayPtr coverOr(platform::DisplayPtr cover) const;
    void snapToFollowed();
    void stepSight(bool snap);
    void placeSight(double x, double y);
    SceneKind sceneType() const { return host_.sceneType ? host_.sceneType() : SceneKind::None; }
    platform::Group* fieldGroup() const { return host_.field.lock().get(); }
    double fieldX() const { auto* f = fieldGroup(); return f ? f->x : 0; }
    double fieldY() const { auto* f = fieldGroup(); return f ? f->y : 0; }
    void placeField(double x, double y);
    void weatherStep();

    Host host_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
    std::shared_ptr<platform::Rect> zoomProxy_ = std::make_shared<platform::Rect>();
    int zoomTweens_ = 0;
    bool paused_ = false;
    std::map<const platform::DisplayObject*, std::pair<std::weak_ptr<platform::DisplayObject>, ParallaxInfo>>
        parallax_;
    // A pan that a shake interrupted: given back when the shake ends.
    struct InterruptedPan {
        double x = 0, y = 0;
        std::function<void()> onTarget;
    };
    std::optional<InterruptedPan> interruptedPan_;
    int weatherFrame_ = 0;
    std::vector<int> listeners_;
};

} // namespace Script::Game::Fields
