/*
 * Builds the summon button with its glows, animations and six small marks, and keeps the marks and
 * cost labels in step with the hero's active djinns and soul. A release on the button goes to
 * fadeIn() or fadeOut(), depending on isSummonning, and then to toggleSummonButtonState(), which
 * picks the animation to show. updateSummonText() works out minimumCost, against which enoughSoul
 * is measured, so it should run whenever the set of djinns changes. reset() is the way back to the
 * normal controls: it stops fades and glows, restores what was faded and leaves summon mode.
 */
#include "Script/Game/HUD/Actions/SummonButton.h"

#include "Script/Game/HUD.h"
#include "Script/Game/HUD/AllyHUD.h"
#include "Script/Game/HUD/Actions.h"
#include "Script/Game/HUD/HeroLink.h"
#include "Script/Game/HUD/Screen.h"
#include "Script/Game/HUD/Stick.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"

namespace Script::Game::HUDParts {

const std::array<const char*, 9>& SummonButton::OFFENSE_DJINNS() {
    static const std::array<const char*, 9> names{"ziv", "aslan", "ayn", "usta", "siraj", "zima", "vazdiin", "estel", "hashiba"};
    return names;
}

// Offsets from the centre, the left three from top to bottom and then the right three. The labels
// in updateSummonText() follow the same order, so a djinn keeps its place in both.
const std::array<platform::Point, 6>& SummonButton::SLOT_POSITIONS() {
    static const std::array<platform::Point, 6> at{{{-60, -60}, {-84, 0}, {-60, 60}, {60, -60}, {84, 0}, {60, 60}}};
    return at;
}

SummonButton::SummonButton(HUD& root) : root_(root) {
    name = "summonBtn";
    button = std::make_shared<Button>(*this);
    insert(button);
}

// Cancelled timers cannot fire into an object that is gone. The wheel's group is taken off the
// display here as well.
SummonButton::~SummonButton() {
    for (auto* t : {&fadeOutTimer, &timerSummon, &slideTimer}) platform::timers().cancel(*t);
    if (summonHUD) summonHUD->removeSelf();
}

void SummonButton::initialize(double width, double height) {
    djinnSheet = UIAtlas::load("Image.HUD.djinn.djinn", "Image/HUD/djinn/djinn.png");
    // Has to come before the text group, which is created inside summonHUD.
    buildWheel();
    summonTextGroup = platform::newGroup(summonHUD.get());
    summonTextGroup->name = "summonTextGroup";
    summonTextGroup->alpha = 0;
    auto& b = *button;
    b.idle = root_.sheet->newImage(&b, "Improved HUD/dagger-active");
    b.pressed = root_.sheet->newImage(&b, "Improved HUD/dagger-active-selected");
    b.inactive = root_.sheet->newImage(&b, "Improved HUD/dagger-inactive");
    b.glow = root_.sheet->newImage(&b, "Improved HUD/glow");
    b.horiGlow = root_.sheet->newImage(&b, "Improved HUD/glow");
    b.horiGlow->name = "horiGlow";
    for (auto* g : {b.glow.get(), b.horiGlow.get()}) {
        g->xScale = g->yScale = 3;
        g->blendMode = platform::BlendMode::Add;
        g->alpha = 0;
    }
    auto ready = UIAtlas::load("Image.HUD.effect.djinn-button-active.sprite", "Image/HUD/effect/djinn-button-active/sprite.png");
    b.readyAnim = ready->newSprite(&b, "djinn-button-active");
    b.readyAnim->xScale = b.readyAnim->yScale = 1.2;
    b.readyAnim->x = 3;
    b.readyAnim->y = -2;
    b.readyAnim->alpha = 0.75;
    b.readyAnim->blendMode = platform::BlendMode::Add;
    b.readyAnim->play();
    auto absorb = UIAtlas::load("Image.DisplayEffect.absorb-cast.sprite", "Image/DisplayEffect/absorb-cast/sprite.png");
    b.summoningAnim = absorb->newSprite(&b, "hud");
    b.summoningAnim->xScale = b.summoningAnim->yScale = 1.5;
    b.summoningAnim->y = -2;
    b.summoningAnim->blendMode = platform::BlendMode::Add;
    b.summoningAnim->isVisible = false;
    for (size_t i = 0; i < 6; ++i) {
        auto& m = cooldownIndicator[i];
        m.group = platform::newGroup(&b);
        m.group->name = "mark" + std::to_string(i + 1);
        m.group->xScale = m.group->yScale = 0.7;
        // The marks are the wheel in miniature: a fifth of its offsets, so (-60, -60) becomes
        // (-12, -12).
        m.group->x = SLOT_POSITIONS()[i].x / 5;
        m.group->y = SLOT_POSITIONS()[i].y / 5;
        m.slot = root_.sheet->newImage(m.group.get(), "Improved HUD/slot");
        m.active = root_.sheet->newImage(m.group.get(), "zg. indikator soul/soul-ready");
        m.active->fill = platform::Color::rgb(0.2, 1, 0.2);
        m.cooldown = root_.sheet->newImage(m.group.get(), "zg. indikator soul/soul-no-charge");
        m.cooldown->fill = platform::Color::rgb(1, 1, 0.2);
        m.noSoul = root_.sheet->newImage(m.group.get(), "zg. indikator soul/soul-ready");
        m.noSoul->fill = platform::Color::rgb(1, 0.2, 0.2);
        m.empty = root_.sheet->newImage(m.group.get(), "soul");
        m.empty->fill = platform::Color::rgb(0.2, 0.2, 0.2);
    }
    // The marks were added after this animation and would otherwise be drawn over it.
    b.summoningAnim->toFront();
    (void)width;
    (void)height;
    resize();
    // The labels come first because they set minimumCost, which update() compares with the soul.
    // The marks need their own call, since update(false) outside the tutorial skips
    // updateCooldownIndicator(). setClicked() comes last, as it depends on whether update() has
    // shown the inactive image.
    updateSummonText();
    updateCooldownIndicator();
    b.update(false);
    b.setClicked(false);
}

// In summon mode the button sits 30 from the right edge, otherwise 3.7 of its widths: 185 for an
// image 50 wide. Without an image the size counts as 0.
void SummonButton::resize() {
    double w = button->idle ? button->idle->width() : 0, h = button->idle ? button->idle->height() : 0;
    button->y = Screen::height() - 0.55 * h - Screen::originY();
    button->x = isSummonning ? Screen::width() - 30 - Screen::originX() : Screen::width() - 3.7 * w - Screen::originX();
    if (summonHUD) {
        summonHUD->x = Screen::width() / 2;
        summonHUD->y = Screen::height() / 2;
    }
}

// ---- looks

std::string SummonButton::Button::look() const {
    // Tested first because the summoning animation can be visible together with the inactive
    // image.
    if (summoningAnim && summoningAnim->isVisible) return "summoning";
    if (inactive && inactive->isVisible) return "inactive";
    return "ready";
}

// While the inactive image shows, a press changes nothing, so the two active images never appear
// with it.
void SummonButton::Button::setClicked(bool on) {
    if (inactive->isVisible) {
        idle->isVisible = pressed->isVisible = false;
        return;
    }
    idle->isVisible = !on;
    pressed->isVisible = on;
}

void SummonButton::Button::update(std::optional<bool> active, std::optional<bool> get) {
    auto& o = owner_;
    auto& root = o.root();
    o.enoughSoul = root.hero().soul() >= o.minimumCost;
    (void)get; // the soul-gained sparkle comes with the display effects of the soul orbs
    // Being asked to be active is not enough: at least one mark must be active too. The marks are
    // refreshed only when the left side holds, because the right side is skipped otherwise.
    bool ready = (active.value_or(false) || root.isTutorialState("ontutorial-orb")) && o.updateCooldownIndicator();
    pressed->isVisible = false;
    if (ready) {
        inactive->isVisible = false;
        idle->isVisible = true;
        glow->isVisible = horiGlow->isVisible = readyAnim->isVisible = true;
        o.restartGlow();
    } else {
        inactive->isVisible = true;
        idle->isVisible = false;
        glow->isVisible = horiGlow->isVisible = readyAnim->isVisible = false;
    }
}

// Reads isSummonning as it stands, so callers must change that flag first. A paralyzed hero
// outside summon mode leaves everything as it is, and Actions is not reset either.
void SummonButton::Button::toggleSummonButtonState() {
    auto& o = owner_;
    auto& root = o.root();
    if (o.isSummonning) {
        readyAnim->isVisible = false;
        summoningAnim->isVisible = true;
        summoningAnim->setSequence("hud");
        summoningAnim->play();
        o.restartGlow();
        return;
    }
    if (root.hero().isParalyzed()) return;
    summoningAnim->isVisible = false;
    bool ready = (o.enoughSoul && scene.type == Fields::SceneKind::Battle && o.updateCooldownIndicator()) ||
                 root.isTutorialState("ontutorial-summon-button");
    readyAnim->isVisible = ready;
    if (ready) o.restartGlow();
    if (root.Actions) root.Actions->reset();
}

// Emptying the map matters as much as cancelling, since pause() and resume() go through whatever
// handles it holds.
void SummonButton::cancelGlow() {
    for (auto& [n, t] : transitions) platform::transitions().cancel(t);
    transitions.clear();
}

// Starts from nothing each time: the wide glow grows from 1 by 0.5 to 5 by 1 in 600 ms, then fades
// over another 600 while the round glow begins to rise. Each stage stores its handle under its own
// key, which is how cancelGlow() and pause() reach it.
void SummonButton::restartGlow() {
    cancelGlow();
    auto& b = *button;
    b.glow->alpha = 0;
    b.horiGlow->alpha = 0;
    b.horiGlow->xScale = 1;
    b.horiGlow->yScale = 0.5;
    platform::TransitionParams start;
    start.to = {{"xScale", 5}, {"yScale", 1}, {"alpha", 1}};
    start.time = 600;
    start.onComplete = [this](platform::DisplayObject*) {
        platform::TransitionParams fade;
        fade.to = {{"alpha", 0}};
        fade.time = 600;
        transitions["hori-glow-oncomplete"] = platform::transitions().to(button->horiGlow, fade);
        // The pulse: up to 0.8, down to 0.5, for as long as it is not cancelled.
        std::function<void(bool)> pulse = [this](bool up) {
            platform::TransitionParams p;
            p.to = {{"alpha", up ? 0.8 : 0.5}};
            p.time = 1000;
            p.onComplete = [this, up](platform::DisplayObject*) {
                platform::TransitionParams q;
                q.to = {{"alpha", up ? 0.5 : 0.8}};
                q.time = 1000;
                q.iterations = 1;
                transitions[up ? "higher-glow" : "lower-glow"] = platform::transitions().to(button->glow, q);
            };
            transitions[up ? "lower-glow" : "higher-glow"] = platform::transitions().to(button->glow, p);
        };
        pulse(true);
    };
    transitions["hori-glow-start"] = platform::transitions().to(b.horiGlow, start);
}

// ---- touches

void SummonButton::Button::touch(const std::string& phase, const platform::TouchEvent&) {
    auto& o = owner_;
    auto& root = o.root();
    // These tests drop every phase, including the release, so a press begun before a transition is
    // not finished by a release during it.
    if (o.isInTransition || !o.isVisible || root.hero().isOnSkill()) return;
    if (scene.type != Fields::SceneKind::Battle && scene.type != Fields::SceneKind::Event) return;
    if (phase == "began") {
        // Soul may have changed since the last update(), and the cancelled phase below relies on
        // this value.
        o.enoughSoul = root.hero().soul() >= o.minimumCost;
        setClicked(true);
    } else if (phase == "ended") {
        setClicked(false);
        if (o.isSummonning) o.fadeIn();
        else if (!root.hero().isParalyzed()) o.fadeOut(o.tutorialRelease);
        toggleSummonButtonState();
    } else if (phase == "cancelled") {
        if (o.enoughSoul) setClicked(false);
    }
}

// ---- marks and labels

bool SummonButton::updateCooldownIndicator() {
    // The first matching state wins, in the order empty, noSoul, cooldown, active. With a cost of
    // 30 and 20 soul, a djinn that is also cooling down shows noSoul. The result tells whether at
    // least one djinn could be summoned now. Before the images exist, just the state names are
    // set.
    auto& hero = root_.hero();
    auto djinns = hero.activeDjinns();
    bool any = false;
    for (size_t i = 0; i < 6; ++i) {
        auto& m = cooldownIndicator[i];
        std::string n = i < djinns.size() ? djinns[i] : "";
        if (n.empty()) m.shown = "empty";
        else if (hero.summonCost(n) > hero.soul()) m.shown = "noSoul";
        else if (hero.cooldownLeft(n)) m.shown = "cooldown";
        else {
            m.shown = "active";
            any = true;
        }
        if (!m.group) continue;
        m.active->isVisible = m.shown == "active";
        m.cooldown->isVisible = m.shown == "cooldown";
        m.noSoul->isVisible = m.shown == "noSoul";
        m.empty->isVisible = m.shown == "empty";
    }
    return any;
}

// Rebuilds the labels from scratch but carries the old group's alpha over, so a refresh neither
// reveals hidden labels nor hides visible ones.
void SummonButton::updateSummonText() {
    if (!summonHUD) return;
    double a = summonTextGroup ? summonTextGroup->alpha : 0;
    if (summonTextGroup) summonTextGroup->removeSelf();
    summonTextGroup = platform::newGroup(summonHUD.get());
    summonTextGroup->name = "summonTextGroup";
    summonTextGroup->alpha = a;
    // Start value and upper limit of the search: costs of 40 and 25 give 25, while no djinns, or
    // only costs above 100, leave 100.
    minimumCost = 100;
    auto& hero = root_.hero();
    auto djinns = hero.activeDjinns();
    static const double LABEL_X[6] = {-90, -115, -90, 90, 115, 90};
    static const double LABEL_Y[6] = {-75, -15, 50, -75, -15, 50};
    auto font = Tools::Utils::getFontName("Humanist521BT-Bold");
    for (size_t i = 0; i < 6 && i < djinns.size(); ++i) {
        if (djinns[i].empty()) continue;
        double cost = hero.summonCost(djinns[i]);
        minimumCost = std::min(minimumCost, cost);
        auto label = platform::newGroup(summonTextGroup.get());
        label->name = "label" + std::to_string(i + 1);
        auto nameText = platform::newText(label.get(), hero.djinnDisplayName(djinns[i]), 0, 0, font, 12);
        nameText->align = "left";
        double w = nameText->width();
        bool leftSide = i < 3;
        // A longer name moves its label outwards by half its width: at 40 wide, the first label
        // goes to -110 and the fourth to 110.
        label->x = LABEL_X[i] + (leftSide ? -w / 2 : w / 2);
        label->y = LABEL_Y[i];
        auto glow = root_.sheet->newImage(label.get(), "Improved HUD/glow");
        auto soul = root_.sheet->newImage(label.get(), "soul");
        soul->blendMode = platform::BlendMode::Add;
        auto costText = platform::newText(label.get(), std::to_string(static_cast<long>(cost)), 0, 0, font, 12);
        costText->align = "left";
        // The half width cancels the shift of the label, so the cost stays put whatever the name's
        // length: at -105 for the first label and 95 for the fourth.
        costText->x = leftSide ? -15 + w / 2 : 5 - w / 2;
        costText->y = 1.2 * costText->height();
        glow->x = soul->x = costText->x + 0.8 * soul->width();
        glow->y = soul->y = costText->y;
    }
}

void SummonButton::hideSummonText() {
    if (summonTextGroup) summonTextGroup->alpha = 0;
}

// ---- visibility, pause

void SummonButton::setVisibility(bool visible) {
    auto& hero = root_.hero();
    // A summon under way keeps its present visibility, since showing the button would call reset()
    // and end summon mode.
    if (isSummonning && hero.isOnSummon()) return;
    // These conditions hide the button whatever the caller asks. Past them, "ziv" must also be
    // available for the request to count.
    if (root_.isTutorialState("ontutorial-orb") || shouldHidden || !hero.isDjinnActive("ziv")) {
        isVisible = false;
        return;
    }
    if (hero.isDjinnAvailable("ziv")) {
        isVisible = visible;
        if (visible) reset();
        return;
    }
    isVisible = false;
}

// Fades are cancelled first, or they would go on changing the alphas restored here. isSummonning
// is cleared before the toggle, which would otherwise start the summoning animation again.
void SummonButton::reset() {
    cancelTransition();
    for (auto* o : fadedControls()) o->alpha = 1;
    if (root_.AllyHUD) root_.AllyHUD->alpha = 1;
    if (summonTextGroup) summonTextGroup->alpha = 0;
    if (root_.Stick) {
        if (root_.Stick->border) root_.Stick->border->isVisible = true;
        if (root_.Stick->thumb) root_.Stick->thumb->isVisible = true;
    }
    isSummonning = false;
    button->toggleSummonButtonState();
}

// An "attackBtn" entry stands for a fade that has been started. Only then is the timer stopped and
// lastPeriod handed back to the hero, so calling this with no such entry leaves the hero's period
// alone. The glow is cancelled in both cases.
void SummonButton::cancelTransition() {
    if (fadeTransitions.count("attackBtn")) {
        for (const char* n : {"attackBtn", "pickupBtn", "slotBtns", "ringBtn", "stick-border", "stick-thumb"}) {
            if (auto it = fadeTransitions.find(n); it != fadeTransitions.end()) {
                platform::transitions().cancel(it->second);
                fadeTransitions.erase(it);
            }
        }
        cancelFadeOutTimer();
        root_.hero().changePeriod(lastPeriod, true, 0);
    }
    cancelGlow();
}

// Clearing the handle also makes probe() report autoEndPending as false.
void SummonButton::cancelFadeOutTimer() {
    platform::timers().cancel(fadeOutTimer);
    fadeOutTimer.reset();
}

// Holds the fade together with its timer, so that they stay in step, and stops the hero's
// cooldowns. resume() undoes these steps one for one, so the two must be changed together.
void SummonButton::pause() {
    button->setClicked(false);
    if (fadeTransitions.count("attackBtn")) {
        for (auto& [n, t] : fadeTransitions) platform::transitions().pause(t);
        platform::timers().pause(fadeOutTimer);
    }
    for (auto& [n, t] : transitions) platform::transitions().pause(t);
    root_.hero().pauseCooldowns();
}

void SummonButton::resume() {
    button->setClicked(false);
    if (fadeTransitions.count("attackBtn")) {
        for (auto& [n, t] : fadeTransitions) platform::transitions().resume(t);
        platform::timers().resume(fadeOutTimer);
    }
    for (auto& [n, t] : transitions) platform::transitions().resume(t);
    root_.hero().resumeCooldowns();
}

// Takes a snapshot of the state without changing it. The timers count as pending only if they
// exist and are not done.
nlohmann::json SummonButton::probe() const {
    nlohmann::json marks = nlohmann::json::array();
    for (auto& m : cooldownIndicator) marks.push_back(m.shown);
    nlohmann::json wheel = nlohmann::json::array();
    for (auto& p : portraits) {
        // A portrait without a colour image is reported at (0, 0).
        double px = p.colour ? p.colour->x : 0, py = p.colour ? p.colour->y : 0;
        wheel.push_back({{"slot", p.slot}, {"djinn", p.djinn}, {"draggable", p.draggable}, {"x", px}, {"y", py}});
    }
    return {{"visible", isVisible},
            {"x", button->x},
            {"y", button->y},
            {"look", button->look()},
            {"pressed", button->pressed && button->pressed->isVisible},
            {"marks", marks},
            {"minimumCost", minimumCost},
            {"enoughSoul", enoughSoul},
            {"isSummonning", isSummonning},
            {"isInTransition", isInTransition},
            {"shouldHidden", shouldHidden},
            {"autoEndPending", fadeOutTimer != nullptr && !fadeOutTimer->done()},
            {"summonPending", timerSummon != nullptr && !timerSummon->done()},
            {"wheelVisible", summonHUD && summonHUD->isVisible},
            {"portraits", wheel},
            {"labelsAlpha", summonTextGroup ? summonTextGroup->alpha : 0},
            {"lastSummon", lastSummon}};
}

} // namespace Script::Game::HUDParts
