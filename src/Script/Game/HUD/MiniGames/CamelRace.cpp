// The race's start and end, its controls and its frame step; the track is in CamelTrack.cpp.
#include "Script/Game/HUD/MiniGames/CamelRace.h"

#include "Script/Game/HUD/MiniGame.h"
#include "Script/Game/HUD/Screen.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"
#include "platform/KeyTouches.h"
#include "platform/Random.h"
#include "platform/Timers.h"

namespace Script::Game::HUDParts::MiniGames {

using json = nlohmann::json;
using platform::Color;

namespace {

// A row's place in the table is its lane. The enemies trade acceleration against top speed: lane 3
// has their lowest acceleration, 150, and highest limit, 350, while lane 4 has 1000 and 280.
struct RacerRow {
    const char* side;
    double acceleration, maxSpeed;
};
// Lane 1 at the top; the player runs in lane 2.
constexpr RacerRow RACERS[] = {{Racer::SIDE_ENEMY, 600, 290},
                               {Racer::SIDE_PLAYER, CamelRace::PLAYER_ACCELERATE, CamelRace::PLAYER_MAX_SPEED},
                               {Racer::SIDE_ENEMY, 150, 350},
                               {Racer::SIDE_ENEMY, 1000, 280}};

const Color BUTTON{0, 0, 1, 1}, BUTTON_PRESSED{0.2, 0.2, 1, 1}, EXIT{1, 0, 0, 1}, EXIT_PRESSED{1, 0.2, 0.2, 1};

} // namespace

CamelRace::~CamelRace() = default;

// Keeps the host by address, so the host must outlive its use here. Nothing is built yet; that
// waits for startCamelRace.
void CamelRace::initialize(HUDParts::MiniGame& host) {
    MiniGame = &host;
    name = "CamelRace";
    racers.clear();
    obstacles.clear();
    pickups.clear();
    markers.clear();
    player = nullptr;
    action.clear();
}

long CamelRace::draw(long m, long n) const { return platform::rng().random(m, n); }

// Two 1 ms deferrals: the sender's own work ends first, then the build runs outside the task.
void CamelRace::startCamelRace() {
    state = "building";
    // The callbacks hold a raw this, so each layer carries this token and build runs only if it
    // still locks.
    std::weak_ptr<int> alive = life();
    platform::timers().performWithDelay(1, [this, alive](const platform::TimerEvent&) {
        if (alive.lock()) Tools::Utils::runCoroutine([this, alive] {
            Tools::Utils::runInMainThread([this, alive] {
                if (alive.lock()) build();
            }, true);
        });
    });
}

// build calls this first, so a repeated start begins with no racers, counters or pending action.
// Sprites go before racers.clear(), which drops the handles to them. player points into racers and
// must be nulled with it; with player and background empty, enterFrame and probe return early.
void CamelRace::removeRace() {
    for (auto* o : std::initializer_list<platform::DisplayObject*>{backdrop.get(), background.get(), buttonJump.get(),
                                                                     buttonTurbo.get(), buttonExit.get(), barTurbo.get()})
        if (o) o->removeSelf();
    for (auto& r : racers)
        if (r.sprite) r.sprite->removeSelf();
    racers.clear();
    obstacles.clear();
    pickups.clear();
    markers.clear();
    player = nullptr;
    background.reset();
    action.clear();
    pickupsCaught = 0;
    decisions.clear();
    hits.clear();
}

void CamelRace::build() {
    removeRace();
    const double W = Screen::width(), H = Screen::height();
    scene.dispatchEvent("displayHUD", {{"mode", "hide"}});
    backdrop = platform::newRect(nullptr, W / 2, H / 2, W, H);
    backdrop->fill = Color::rgb(0.95, 0.95, 0.95);
    const double baseY = H / 2 - 10; // the player's baseline
    for (size_t i = 0; i < std::size(RACERS); ++i) {
        racers.emplace_back();
        // With a height of 320 baseY is 150, so the four baselines are 100, 150, 200 and 250; the
        // second, the player's, falls exactly on baseY.
        racers.back().initialize((W - Racer::WIDTH) / 2, baseY - 100 + 50 * static_cast<double>(i + 1), RACERS[i].acceleration,
                                 RACERS[i].maxSpeed, RACERS[i].side);
    }
    // Taken after the last emplace_back, so no growth of racers can move the element player points
    // at.
    for (auto& r : racers)
        if (r.side == Racer::SIDE_PLAYER) player = &r;
    background = platform::newGroup(nullptr);
    background->name = "camelTrack";
    background->x = W / 2;
    updateBackground();
    updateObstacle();
    updatePickup();
    auto button = [](double x, double y, double size, Color c) {
        auto b = platform::newRect(nullptr, x, y, size, size);
        b->fill = c;
        return b;
    };
    buttonJump = button(W - 16 - 32, H - 16 - 32, 64, BUTTON);
    buttonJump->name = "camelJump";
    buttonTurbo = button(16 + 32, H - 16 - 32, 64, BUTTON);
    buttonTurbo->name = "camelTurbo";
    buttonExit = button(W - 16 - 20, 16 + 20, 40, EXIT);
    buttonExit->name = "camelExit";
    // Anchored at its foot, so a change of height moves only the top edge. The foot sits 16 above
    // the turbo button, whose top is at H - 80.
    barTurbo = platform::newRect(nullptr, 16, H - 96, 24, H / 2);
    barTurbo->anchorX = 0;
    barTurbo->anchorY = 1;
    barTurbo->fill = Color::rgb(0.3, 0.9, 0.3);
    insert(backdrop);
    insert(background);
    for (auto& r : racers) r.attach(*this);
    for (auto& o : {buttonTurbo, buttonJump, buttonExit, barTurbo}) insert(o);
    // The handlers for jump and turbo only record an action for the next enterFrame. Jump acts on
    // the press; turbo lasts while held, so lifting inside, sliding off or a cancelled touch all
    // switch it off. Exit acts on a release inside, which lets a finger slide away without leaving
    // the race.
    createTouchHandler(buttonJump, BUTTON, BUTTON_PRESSED, [this] { action = ACTION_JUMP; }, nullptr, nullptr);
    createTouchHandler(buttonTurbo, BUTTON, BUTTON_PRESSED, [this] { action = ACTION_TURBO_ON; },
                       [this] { action = ACTION_TURBO_OFF; }, [this] { action = ACTION_TURBO_OFF; });
    createTouchHandler(buttonExit, EXIT, EXIT_PRESSED, nullptr, [] { scene.dispatchEvent("exitCamelRace"); }, nullptr);
    bindKeys();
    state = "running";
    if (MiniGame) MiniGame->show();
}

void CamelRace::createTouchHandler(const std::shared_ptr<platform::Rect>& button, Color normal, Color pressed,
                                   std::function<void()> press, std::function<void()> release, std::function<void()> cancel) {
    // Id of the touch that pressed the button, so another finger's end doesn't release it. It is
    // shared because it must outlive this call and be changed from a lambda that isn't mutable.
    auto held = std::make_shared<std::optional<int>>();
    // A raw pointer, because a shared one stored in the button's own handler would keep the button
    // alive in a cycle.
    platform::Rect* self = button.get();
    button->onTouch = [self, held, normal, pressed, press, release, cancel](platform::TouchEvent& e) {
        auto& rt = platform::runtime();
        if (e.phase == "began") {
            rt.setFocus(self->shared_from_this(), e.id);
            self->fill = pressed;
            *held = e.id;
            if (press) press();
        } else if ((e.phase == "ended" || e.phase == "cancelled") && *held == e.id) {
            rt.setFocus(nullptr, e.id);
            self->fill = normal;
            held->reset();
            // An end outside the button counts as a cancel, just like the cancelled phase.
            const bool inside = e.phase == "ended" && self->contentBounds().contains({e.x, e.y});
            if (inside && release) release();
            else if (!inside && cancel) cancel();
        }
        return true;
    };
}

// Space jumps, T holds the turbo, Q leaves: each presses its button as a finger would.
void CamelRace::bindKeys() {
    std::weak_ptr<int> alive = life();
    // Takes the address of the member, not a copy of the pointer, so the keys find the new buttons
    // after a rebuild. An empty result means there is no place to press: the race isn't running,
    // or the button is missing, hidden or without a handler.
    auto at = [this, alive](const std::shared_ptr<platform::Rect>* button) {
        return [this, alive, button]() -> std::optional<platform::Point> {
            if (!alive.lock() || state != "running" || !*button || !(*button)->onTouch || !(*button)->visibleInTree())
                return std::nullopt;
            return (*button)->localToContent(0, 0);
        };
    };
    auto& keys = platform::keyTouches();
    keys.bindButton("space", at(&buttonJump));
    keys.bindButton("t", at(&buttonTurbo));
    keys.bindButton("q", at(&buttonExit));
}

void CamelRace::exitCamelRace() {
    std::weak_ptr<int> alive = life();
    Tools::Utils::runCoroutine([this, alive] {
        if (alive.lock()) exitCoroutine();
    });
}

void CamelRace::exitCoroutine() {
    // Handlers go before hide() while state is still "running"; the key bindings test onTouch, so
    // this silences the keys as well as the fingers.
    for (auto& b : {buttonJump, buttonTurbo, buttonExit})
        if (b) b->onTouch = nullptr;
    if (MiniGame) MiniGame->hide();
    state = "left";
    scene.dispatchEvent("displayHUD", {{"mode", scene.type == Fields::SceneKind::Places ? "places" : "default"}});
}

void CamelRace::enterFrame(const platform::FrameEvent& event) {
    if (!MiniGame || !MiniGame->isVisible || !background || !player) return;
    if (action == ACTION_JUMP) player->startJump();
    else if (action == ACTION_TURBO_ON) player->activateTurbo();
    else if (action == ACTION_TURBO_OFF) player->deactivateTurbo();
    // One slot holds the latest button action; clearing it makes a press count for one frame only.
    action.clear();
    // The player moves first, since each rival is then placed relative to the player's new
    // position.
    player->update(event.deltaTime);
    for (size_t i = 0; i < racers.size(); ++i) {
        Racer& r = racers[i];
        if (&r == player) continue;
        r.update(event.deltaTime);
        r.updateRelativeX(*player);
        // A rival decides once per obstacle: 0 is undecided, 1 jumps, -1 runs on. A draw of 70
        // jumps and 71 doesn't. Without the stored result the draw would be repeated every frame
        // the obstacle stays close.
        if (TrackObject* o = findNextCloseObstacle(i); o && o->jumped == 0) {
            o->jumped = draw(1, 100) <= 70 ? 1 : -1;
            decisions.resize(racers.size());
            decisions[i] += o->jumped == 1 ? "J" : "N";
            if (o->jumped == 1) r.startJump();
        }
    }
    // The track slides left under the player: at a width of 480 and a travel of 120, x is 120.
    // Collisions are looked up after this and the track updates, so they see this frame's
    // positions.
    background->x = Screen::width() / 2 - player->travel;
    updateBackground();
    updateObstacle();
    updatePickup();
    for (size_t i = 0; i < racers.size(); ++i)
        if (TrackObject* o = findCollidedObstacle(i)) {
            racers[i].onCollide();
            o->collided = true;
            hits.resize(racers.size());
            ++hits[i];
        }
    // A caught pickup is hidden and flagged but not erased here, so it still counts in the probe's
    // "pickups".
    if (TrackObject* p = findCollidedPickup()) {
        player->changeTurboEnergy(PICKUP_ENERGY);
        p->collided = true;
        p->rect->isVisible = false;
        ++pickupsCaught;
    }
    // Full energy gives the height set in build, half the screen; at a height of 320, half energy
    // gives 80.
    barTurbo->setHeight(player->turboEnergy / Racer::MAX_TURBO * Screen::height() / 2);
}

// Without a built track only state and action are reported. decisions and hits grow on first use,
// so racers beyond their end read as "" and 0.
json CamelRace::probe() const {
    json j{{"state", state}, {"action", action}};
    if (!background || !player) return j;
    json rs = json::array();
    for (size_t i = 0; i < racers.size(); ++i) {
        const Racer& r = racers[i];
        rs.push_back({{"side", r.side}, {"travel", r.travel}, {"speed", r.speed}, {"bottom", r.getSpriteBottom()},
                      {"baseline", r.bottom}, {"jumping", r.jumping}, {"turbo", r.turbo}, {"turboEnergy", r.turboEnergy},
                      {"collideTime", r.collideTime}, {"alpha", r.sprite ? r.sprite->alpha : 1.0}, {"x", r.getSpriteLeft()},
                      {"decisions", i < decisions.size() ? decisions[i] : ""}, {"hits", i < hits.size() ? hits[i] : 0}});
    }
    j.update({{"racers", rs}, {"trackX", background->x}, {"gauge", barTurbo ? barTurbo->height() : 0.0},
              {"obstacles", obstacles.empty() ? 0 : obstacles[0].size()}, {"pickups", pickups.size()},
              {"pickupsCaught", pickupsCaught}, {"markers", markers.size()}});
    return j;
}

} // namespace Script::Game::HUDParts::MiniGames
