/*
 * Builds the title's backdrop, menu and pages once and moves the player between them and into the
 * game. A menu choice slides the backdrop aside and opens its page 1000 ms later; going back
 * slides it in again and shows the menu. Controls answer only while ready is set, which happens
 * shortly after the first showing. Delayed steps between screens are kept in timers_ and test
 * alive_ before touching the screen. Starting or loading a game ends in clearTitleScreen, which
 * drops the pages, sheets and pending timers.
 */
#include "Script/Game/TitleScreen.h"

#include <cmath>

#include "Script/Downloader/EulaManager.h"
#include "Script/Game/EndingCredit.h"
#include "Script/Game/Fields/SaveSlot.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/PopUp.h"
#include "Script/Game/LoadingScreen.h"
#include "Script/GameScene.h"
#include "Script/Globals.h"
#include "Script/PlatformSpecific/IAPPManager.h"
#include "Script/PlatformSpecific/IndependentSave.h"
#include "Script/SplashScreen.h"
#include "Script/Scene.h"
#include "Script/Tools/PressControl.h"
#include "Script/Tools/Utils.h"
#include "Setting/NetworkSetting.h"
#include "Text/Dictionary.h"
#include "Text/NewGameState.h"
#include "platform/Composer.h"
#include "platform/Device.h"
#include "platform/Renderer.h"
#include "platform/Transitions.h"

namespace Script::Game {

using namespace platform;

namespace {

constexpr Color kRedBrown{0.36, 0.12, 0.08, 1};
constexpr double kBg1Width = 1002;
constexpr long kPremiumGiveAway = 150; // rubies of the premium edition's one-time gift

std::string font() { return Tools::Utils::getFontName("HermeneusOne-Regular"); }
double W() { return renderer().contentWidth(); }
double H() { return renderer().contentHeight(); }
bool japanese() { return lang == "2"; }

} // namespace

// A second call returns the screen already registered in scene. Nothing is drawn yet: the pictures
// wait for initialize, while the two volume scales are read here because showTitleMenu applies
// them when the music starts.
std::shared_ptr<TitleScreen> TitleScreen::load() {
    if (scene.TitleScreen) return scene.TitleScreen;
    auto t = std::make_shared<TitleScreen>();
    t->name = kName;
    if (scene.view) scene.view->insert(t);
    scene.TitleScreen = t;
    auto [music, sound] = PlatformSpecific::IndependentSave::loadScaleOnly();
    t->musicScale = music;
    t->soundScale = sound;
    EndingCredit::load();
    return t;
}

TitleScreen::~TitleScreen() {
    // These groups were put on the composer's stage, not into this object, so they would not leave
    // the screen together with it.
    for (auto* g : {&backgroundGroup, &groupTitle, &load_, &groupContact})
        if (*g) (*g)->removeSelf();
}

// An unknown name, or a sound that gave no handle, plays nothing. Effects go to channel 2, apart
// from the music on channel 1, so each keeps its own volume.
void TitleScreen::playSound(const std::string& name) {
    auto it = sfxs.find(name);
    if (it != sfxs.end() && it->second) audio().play(it->second, onChannel(2));
}

std::string TitleScreen::sheetPicture() { return japanese() ? "Title/titlejap.png" : "Title/title.png"; }

// Builds everything on the first call and returns at once on later ones. The sheets come first
// because the backdrop, menu and load page take their images from them, and the sounds before any
// control that plays them.
void TitleScreen::initialize() {
    if (hasInit_) return;
    hasInit_ = true;
    // 1. the sheets
    sheet.emplace("Title.title", sheetPicture());
    sheet1.emplace("Title.title1", kSheet1Picture);
    sheet2.emplace("Title.title2", "Title/title2.png");
    sheet3.emplace("Title.HUD", "Title/HUD.png");
    sheet4.emplace("Title.djinn", "Title/djinn.png");
    // 2. the sounds
    sfxs["cancel"] = audio().loadSound("Title/hud-button-click.mp3");
    sfxs["click"] = audio().loadSound("Title/hud-item.mp3");
    // 3. the backdrop
    buildBackground();
    // 4. the own group shows nothing
    x = W() / 2;
    y = H() / 2;
    isVisible = false;
    // 5. the menu (with the help page and the title's copy of the EULA pages)
    loadTitleMenu();
    // 6. the load page
    loadPage();
    // The load page is hidden here because hideTitleMenu, called next, covers the menu and
    // backdrop but not the pages. The contact page and the EULA were already hidden inside
    // loadTitleMenu.
    if (load_) load_->isVisible = false;
    // 7.
    hideTitleMenu(true);
}

void TitleScreen::buildBackground() {
    backgroundGroup = newGroup(&composer().stage());
    backgroundGroup->name = "backgroundGroup";
    // With the group at the screen's centre, its children's positions count from there: -W/2 is
    // the left edge and W/2 the right.
    backgroundGroup->x = W() / 2;
    backgroundGroup->y = H() / 2;
    bg2 = sheet->image(backgroundGroup.get(), "bg2", 0.5, "background");
    coverScreen();
    // The panel at the right; the page transitions slide its mask away and back.
    bg1Mask = newGroup(backgroundGroup.get());
    bg1Mask->name = "bg1Mask";
    bg1 = sheet->image(bg1Mask.get(), "bg1", 0.5, "building");
    bg1->anchorX = 1;
    bg1->x = W() / 2 - renderer().offset().x / renderer().scale() * (immersiveMode ? 1 : 0);
    bg1Mask->clips = true;
    // Two opposite corners of the clip: the left edge stays at the screen's edge, while the right
    // one lies at 6 * W from the centre, leaving room for the panel to slide out to the right. For
    // a width of 480 it runs from -240 to 2880.
    bg1Mask->clipRect.add(Point{-W() / 2, -H() / 2});
    bg1Mask->clipRect.add(Point{W() / 2 * 12, H() / 2});
    handGroup = newGroup(backgroundGroup.get());
    handGroup->name = "handGroup";
    auto handGlow = sheet1->image(handGroup.get(), "hand-glow", 0.5, "effect");
    handGlow->blendMode = BlendMode::Add;
    handGlow->anchorX = 0;
    handGlow->x = -0.55 * W() + 16;
    auto hand = sheet->image(handGroup.get(), "hand-hud", 0.5, "npc");
    hand->anchorX = 0;
    hand->x = -0.55 * W();
    auto dagger = sheet1->image(handGroup.get(), "glow1", 0.5, "effect");
    dagger->blendMode = BlendMode::Add;
    dagger->x = -0.3275 * W();
    dagger->alpha = 0.5;
    pulseGlow(dagger, true);
    title = sheet->image(backgroundGroup.get(), "Zaferun-logo", 0.5, "hud");
    title->anchorX = 1;
    title->x = 0.45 * W();
    title->y = -0.15 * H() - (japanese() ? 20 : 0);
    auto p = std::make_shared<Sprite>();
    p->name = "particle";
    p->path = sheet2->imagePath();
    p->hasFrame = true;
    p->setSheet(sheet2->frames(), sheet2->getSequenceData());
    p->standInKind = "effect";
    p->label = "particle";
    // The first frame gives the sprite a size before any sequence has started; without frames it
    // keeps its default one.
    if (!p->sheetFrames().empty()) p->frame = p->sheetFrames().front();
    p->setSize(p->frame.width, p->frame.height);
    p->xScale = p->yScale = 2;
    p->blendMode = BlendMode::Add;
    p->alpha = 0.2;
    backgroundGroup->insert(p);
    if (p->setSequence("particle")) p->play();
    particle = p;
}

// A screen wider or taller than the backdrop (a tall phone) would show its
// edges bare: the picture grows, from its centre, until it covers them all.
void TitleScreen::coverScreen() {
    // Also keeps the divisions below from a zero size, and lets resize call this before the
    // backdrop exists.
    if (!bg2 || bg2->width() <= 0 || bg2->height() <= 0) return;
    // The offset is brought into content units by the scale and counted twice, once for each side
    // of the screen.
    const double screenW = W() + 2 * std::abs(renderer().offset().x / renderer().scale());
    const double screenH = H() + 2 * std::abs(renderer().offset().y / renderer().scale());
    // The picture is drawn at half its size, so the factor 2 compares the screen with what is
    // really covered. A picture 1000 wide covers 500: a screen of 600 gives 1.2 and scale 0.6,
    // while one of 400 gives 0.8, where the 1.0 wins and the scale stays 0.5. The larger factor of
    // the two axes is used for both, so the picture is not distorted.
    bg2->xScale = bg2->yScale = 0.5 * std::max({1.0, 2 * screenW / bg2->width(), 2 * screenH / bg2->height()});
}

// Scale 0.5 -> 0.75 and alpha 0.5 -> 1 and back, every 5000 ms, for ever, in steps
// of kGlowStepMs: a title left alone is shown again only when something on it moved,
// and its glow moving at every frame kept a window's GL driver busy half a core.
void TitleScreen::pulseGlow(const std::shared_ptr<DisplayObject>& glow, bool) {
    // A weak reference, so the endless timer does not keep the glow alive after the backdrop is
    // dropped; its ticks then do nothing.
    std::weak_ptr<DisplayObject> weak = glow;
    glowPhaseMs_ = 0;
    glowTimer_ = timers().performWithDelay(
        kGlowStepMs,
        [this, weak](const TimerEvent&) {
            auto g = weak.lock();
            if (!g) return;
            // The phase runs through two legs and wraps. On the first leg t climbs from 0 to 1, on
            // the second it falls back: a quarter into the first t is 0.25, giving scale 0.5625
            // and alpha 0.625; halfway through the second t is 0.5, giving 0.625 and 0.75.
            glowPhaseMs_ = std::fmod(glowPhaseMs_ + kGlowStepMs, 2 * kGlowLegMs);
            const double t = glowPhaseMs_ < kGlowLegMs ? glowPhaseMs_ / kGlowLegMs : 2 - glowPhaseMs_ / kGlowLegMs;
            g->xScale = g->yScale = 0.5 + 0.25 * t;
            g->alpha = 0.5 + 0.5 * t;
        },
        0, alive_);
}

// What the backdrop animates stands still while it is hidden behind the game.
void TitleScreen::animateBackdrop(bool on) {
    if (on) {
        timers().resume(glowTimer_);
        // particlePaused_ records that the pause came from this method, so a particle that was not
        // playing when the backdrop was hidden is not started here.
        if (particle && particlePaused_) particle->play();
        particlePaused_ = false;
    } else {
        timers().pause(glowTimer_);
        if (particle && particle->isPlaying()) {
            particle->pause();
            particlePaused_ = true;
        }
    }
}

void TitleScreen::makePressable(const std::shared_ptr<DisplayObject>& face, const std::shared_ptr<Group>& control,
                                const std::shared_ptr<Image>& glow, std::function<void()> action) {
    // The handlers hold weak references so that they do not keep the control and its glow alive
    // once the menu's groups are dropped.
    std::weak_ptr<Group> wc = control;
    std::weak_ptr<Image> wg = glow;
    Tools::PressControl::attach(face, Tools::PressControl::Options().press([wc, wg] {
            if (auto g = wg.lock()) g->isVisible = true;
            if (auto c = wc.lock()) c->xScale = c->yScale = 1.5;
        }).restore([wc, wg] {
            if (auto g = wg.lock()) g->isVisible = false;
            if (auto c = wc.lock()) c->xScale = c->yScale = 1;
        }).release([this, action = std::move(action)] {
            // The click comes before the action, since an action may hide or replace the menu.
            playSound("click");
            action();
        }).enabledWhen([this] { return ready; }));
}

// A control takes touches on what it shows: its hidden pressed look and its
// invisible size box are larger than its row, so counting them would let a
// control take the touches of its neighbour (rows are closer in Japanese).
std::shared_ptr<Group> TitleScreen::textButton(const std::string& labelText, const std::string& glowFrame, double,
                                               std::function<void()> action) {
    auto b = newGroup(groupTitle.get());
    auto pressed = sheet1->image(b.get(), "panel-selected", 0.5, "effect");
    pressed->blendMode = BlendMode::Add;
    pressed->isVisible = false;
    pressed->name = "pressed";
    // Its height, 26 in Japanese and 30 otherwise, is the row height that layoutMenu spaces the
    // buttons by; the two must change together.
    auto box = newRect(b.get(), 0, 0, 160, japanese() ? 26 : 30);
    box->isVisible = false;
    box->name = "size";
    auto face = newGroup(b.get());
    face->name = "face";
    double glowWidth = 0;
    // The same glow is laid twice, and with additive blending the two faint copies add up to a
    // brighter one. Both have the same width, so either serves for the label.
    for (int i = 0; i < 2; ++i) {
        auto g = sheet1->image(face.get(), glowFrame, 0.5, "effect");
        g->blendMode = BlendMode::Add;
        g->alpha = 0.4;
        glowWidth = g->width() * g->xScale;
    }
    auto label = newText(face.get(), labelText, 0, 0, font(), japanese() ? 18 : 20);
    label->name = "label";
    label->anchorX = 1;
    // The label lies on its glow: a few units in from its right end where the
    // word leaves room, and a word too long for it is made smaller, not let run past.
    Tools::Utils::fitTextWidth(*label, glowWidth, label->fontSize, 12);
    // The label is anchored at its right end, so x is where the word stops. On a glow 100 wide, a
    // word of 90 leaves 10 and is set in by 5, ending at 45; a word of 70 leaves 30, but the inset
    // is held at 6, ending at 44. A word that fills the glow ends at its edge.
    const double spare = glowWidth - label->width() * label->xScale;
    label->x = glowWidth / 2 - std::clamp(spare / 2, 0.0, 6.0);
    label->fill = kRedBrown;
    makePressable(face, b, pressed, std::move(action));
    return b;
}

std::shared_ptr<Group> TitleScreen::icon(const std::string& frame, double iy, std::function<void()> action) {
    auto g = newGroup(groupTitle.get());
    g->name = frame;
    g->x = 40;
    g->y = iy;
    auto pressed = sheet1->image(g.get(), "icon-selected", 0.5, "effect");
    pressed->blendMode = BlendMode::Add;
    pressed->isVisible = false;
    auto face = sheet->image(g.get(), frame, 0.5, "hud");
    // The picture itself takes the touches, so the larger selected look behind it does not widen
    // the touch area.
    makePressable(face, g, pressed, std::move(action));
    icons.push_back(g);
    return g;
}

void TitleScreen::loadTitleMenu() {
    groupTitle = newGroup(&composer().stage());
    groupTitle->name = "groupTitle";
    if (immersiveMode) groupTitle->y = -renderer().offset().y / renderer().scale();
    newGame = textButton(::Text::D().words("new-game"), "panel-new", 3.5, [this] { onNewGamePressed(); });
    newGame->name = "new-game";
    continueButton = textButton(::Text::D().words("continue"), "panel-continue", 2.5, [this] { menuTransition("continue"); });
    continueButton->name = "continue";
    contact = textButton(::Text::D().words("help") + " / " + ::Text::D().words("contact"), "panel-help", 1.5,
                         [this] { menuTransition("contact"); });
    contact->name = "contact";
    credit = textButton(::Text::D().words("credit"), "panel-credit", 0.5, [this] {
        // The same test as in menuTransition: while a slide runs or a page is open the title or
        // menu is hidden, and the credits must not start over it.
        if (!title || !title->isVisible || !groupTitle->isVisible) return;
        hideTitleMenu(true);
        EndingCredit::load()->loadCredit();
    });
    credit->name = "credit";
    // Found out before layoutMenu, which uses it to decide whether the continue row exists and
    // where the rows below it go.
    hasContinue_ = Tools::Utils::checkLoad();
    layoutMenu();
    // Icons at the lower left, bottom to top.
    icon("fb-icon", H() - 30, [this] { openSocialPage(); });
    icon("rate-icon", H() - 75, [this] { rate(); });
    icon("eula-icon", H() - 120, [this] { menuTransition("eula"); });
    // The notice line.
    auto notice = newGroup(groupTitle.get());
    notice->name = "notice";
    notice->x = W() / 2;
    notice->y = 0.95 * H();
    double panelWidth = 0;
    // Two glows of different width overlap, which softens the panel's ends. The wider drawn width
    // is kept as the limit for the text.
    for (double sx : {0.85, 1.0}) {
        auto g = sheet1->image(notice.get(), "panel-help", 0.5, "effect");
        g->blendMode = BlendMode::Add;
        g->xScale = sx;
        g->yScale = 0.3;
        g->alpha = 0.5;
        panelWidth = std::max(panelWidth, sx * g->width());
    }
    auto line = newText(notice.get(), ::Text::D().longText("TitleScreen6"), 0, 0, font(), 12);
    line->fill = kRedBrown;
    // The line and the mark before it keep on the panel in every language.
    constexpr double MARK = 14;
    // Room for the mark and a margin of 4 is taken off on both sides, 36 in all, because the line
    // stays centred although the mark stands only at its left.
    Tools::Utils::fitTextWidth(*line, panelWidth - 2 * (MARK + 4), 12, 8);
    auto mark = newImage(notice.get(), "Title/copyright.png", MARK, MARK);
    // The mark's centre lies half its width plus a gap of 2 beyond the line's left end: a line
    // drawn 200 wide puts it at -100 - 2 - 7 = -109. The scale counts, as fitting may have shrunk
    // the line.
    mark->x = -line->width() * line->xScale / 2 - 2 - MARK / 2;
    mark->standInKind = "hud";
    mark->label = "c";
    // The help page and the title's own copy of the EULA pages.
    loadContact();
    if (groupContact) groupContact->isVisible = false;
    if (scene.EulaManager) {
        // Cleared before it is built, so pages made earlier are replaced, then hidden until
        // menuTransition opens them.
        auto& e = *scene.EulaManager;
        e.clearEula();
        e.init();
        e.loadEula();
        e.hideEula();
    }
}

void TitleScreen::layoutMenu() {
    const double h = japanese() ? 26 : 30;
    const double lift = japanese() ? 20 : 0;
    // k counts rows up from the bottom, the half putting y at a row's middle. With a height of 320
    // and rows of 30, k 3.5 gives 195 and k 2.5 gives 225.
    auto place = [&](const std::shared_ptr<Group>& b, double k) {
        b->x = W() - 120;
        b->y = H() - k * h - 20 - lift;
    };
    place(newGame, 3.5);
    continueButton->isVisible = hasContinue_;
    place(continueButton, 2.5);
    // Without a save to continue, contact and credit each move up one row, so contact takes the
    // hidden button's place and no gap is left.
    place(contact, hasContinue_ ? 1.5 : 2.5);
    place(credit, hasContinue_ ? 0.5 : 1.5);
}

// Serves both the first showing and the return from a page. The music and the start of input
// belong to the first: once titleScreenBGM is set, later calls stop before the fade.
void TitleScreen::showTitleMenu() {
    initialize();
    // 1.-3.
    backgroundGroup->isVisible = true;
    animateBackdrop(true);
    // The credits are offered only after the game has been finished; without an EulaManager the
    // row stays hidden.
    credit->isVisible = scene.EulaManager && scene.EulaManager->finishedGame;
    groupTitle->isVisible = true;
    // 4.
    scene.mainScene = "title";
    scene.subScene.clear();
    pushBack();
    // 5.
    if (titleScreenBGM) return;
    audio().fade(1, 200, 0);
    std::weak_ptr<int> alive = alive_;
    timers_.push_back(timers().performWithDelay(500, [this, alive](const TimerEvent&) {
        // The music is tested again because two calls within the 500 ms would both have passed the
        // first test and set a timer.
        if (!alive.lock() || titleScreenBGM) return;
        ready = true;
        // The splash music shares channel 1, so it is stopped before the title's stream is played
        // there; stopping it afterwards would silence the new music.
        stopSplashScreenBGM();
        titleScreenBGM = audio().loadStream("Title/hud_title_screen.mp3");
        // The fade above took channel 1 down to zero, so its volume has to be set again before
        // playing.
        audio().setVolume(musicScale, 1);
        audio().setVolume(soundScale, 2);
        audio().play(titleScreenBGM, onChannel(1, -1, 1000));
        addTitleMenuListener();
    }, 1, alive_));
}

void TitleScreen::addTitleMenuListener() {
    // The controls' listeners are attached once when built; this is the point
    // where the menu starts to answer (ready).
    scene.log("TitleScreen: the menu answers");
}

// With all false the backdrop stays up behind a page or message; with true it goes too and its
// animation is paused.
void TitleScreen::hideTitleMenu(bool all) {
    if (groupTitle) groupTitle->isVisible = false;
    if (all && backgroundGroup) {
        backgroundGroup->isVisible = false;
        animateBackdrop(false);
    }
}

void TitleScreen::hide() {
    isVisible = false;
    back_.pop();
}

// Marks the title as the current scene and registers the back key, but leaves the menu's
// visibility, the music and ready as they are.
void TitleScreen::showWithoutLoadGameScene() {
    initialize();
    isVisible = true;
    scene.mainScene = "title";
    pushBack();
}

void TitleScreen::pushBack() {
    // The handle guards against a second registration, since showTitleMenu comes here again after
    // every return from a page.
    if (!back_) back_ = PlatformSpecific::BackButton::get()->push("title", [this] { return onBackButton(); });
}

std::string TitleScreen::onBackButton() {
    // The bare menu has no back action; the key never closes the app here.
    if (scene.mainScene != "title" || scene.subScene.empty()) return "";
    // The new-game question made the groups transparent when it opened, so leaving it by the back
    // key must bring them back.
    if (scene.subScene == "newgame") setGroupsOpaque(true);
    scene.subScene.clear();
    return "title";
}

// Works through alpha and leaves isVisible alone, so after a question is answered with no,
// whichever page was showing comes back and the hidden ones stay hidden. The contact page is not
// included, as the questions open from the menu and the load page.
void TitleScreen::setGroupsOpaque(bool opaque) {
    for (auto* g : {&groupTitle, &backgroundGroup, &load_})
        if (*g) (*g)->alpha = opaque ? 1 : 0;
}

void TitleScreen::menuTransition(const std::string& name, int loadIndex) {
    // 1. a transition is running or a page is open
    if (name != "load" && (!title->isVisible || !groupTitle->isVisible)) return;
    // 2.
    TransitionParams slide;
    slide.time = 1000;
    slide.easing = "inOutCubic";
    // The targets are distances to add to the present x: the panel moves right by 0.75 * 1002 *
    // 0.5 = 375.75 and the hand by 0.3 * 1002 = 300.6.
    slide.delta = true;
    slide.to = {{"x", 0.75 * kBg1Width * 0.5}};
    transitions().to(bg1, slide);
    slide.to = {{"x", 0.3 * kBg1Width}};
    transitions().to(handGroup, slide);
    // Hidden at once rather than after the slide: this is what makes a second press return early
    // during the 1000 ms. The load step is exempt from that test because it starts from the load
    // page, where both are already hidden.
    title->isVisible = false;
    groupTitle->isVisible = false;
    // 3.
    std::weak_ptr<int> alive = alive_;
    timers_.push_back(timers().performWithDelay(1000, [this, alive, name, loadIndex](const TimerEvent&) {
        if (!alive.lock()) return;
        if (name == "contact") showContact();
        else if (name == "continue") {
            // The slots are read each time the page opens, so the cards show the files as they are
            // now.
            showLoad();
            refreshSaveSlotData();
        } else if (name == "eula") {
            if (scene.EulaManager) scene.EulaManager->showEula();
        } else if (name == "load") {
            loadHandOver(loadIndex);
        }
    }, 1, alive_));
}

void TitleScreen::menuReturnTransition() {
    TransitionParams slide;
    slide.time = 1000;
    slide.easing = "inOutCubic";
    // The panel returns to a fixed x, but the hand moves back by a distance, the reverse of the
    // 300.6 it was moved. Each outward slide therefore needs exactly one return; a second one
    // would leave the hand too far left.
    slide.to = {{"x", W() / 2}};
    transitions().to(bg1, slide);
    slide.delta = true;
    slide.to = {{"x", -0.3 * kBg1Width}};
    transitions().to(handGroup, slide);
    std::weak_ptr<int> alive = alive_;
    timers_.push_back(timers().performWithDelay(1000, [this, alive](const TimerEvent&) {
        if (!alive.lock()) return;
        // Restored after the slide, together with the menu, since menuTransition refuses a choice
        // until both are visible.
        title->isVisible = true;
        showTitleMenu();
    }, 1, alive_));
}

// Unlike a page's slide, this one pushes the panel and hand right off the screen, by two and a
// half widths. The music fades over 2000 ms, the time startNewGame waits before it loads.
void TitleScreen::hideTitleComponent() {
    TransitionParams slide;
    slide.time = 500;
    slide.easing = "inQuad";
    slide.delta = true;
    slide.to = {{"x", 2.5 * W()}};
    transitions().to(bg1, slide);
    transitions().to(handGroup, slide);
    title->isVisible = false;
    groupTitle->isVisible = false;
    audio().fade(1, 2000, 0);
}

void TitleScreen::onNewGamePressed() {
    // The groups turn transparent before the question is shown; every path through the answer
    // makes them opaque again.
    setGroupsOpaque(false);
    scene.subScene = "newgame";
    if (!scene.HUD || !scene.HUD->PopUp) return;
    scene.HUD->PopUp->showConfirmation(::Text::D().longText("SystemNewTitle"), [this](const std::string& answer) {
        Tools::Utils::checkSignal(HUDParts::PopUp::CONFIRMATION);
        if (answer != "yes") {
            setGroupsOpaque(true);
            return;
        }
        auto* wallet = scene.IAPPManager.get();
        // The gift needs a wallet, its flag still set and the paid edition; failing any of these,
        // the game starts straight away.
        bool giftDue = wallet && wallet->premiumGiveAway && ::Text::NewGameState::flag("isPaidVersion");
        if (!giftDue) {
            setGroupsOpaque(true);
            startNewGame();
            return;
        }
        // The premium edition's one-time gift, told before the game starts.
        hideTitleMenu(false);
        scene.HUD->PopUp->showInfo(::Text::D().longOf("TitleScreen5", kPremiumGiveAway), [this](const std::string&) {
            Tools::Utils::checkSignal(HUDParts::PopUp::INFO);
            // The backdrop shows again, but the menu does not: hideTitleMenu(false) switched off
            // its visibility, which alpha does not change.
            setGroupsOpaque(true);
            // Cleared before the rubies are handed over by either path, so another new game does
            // not find the gift due again.
            scene.IAPPManager->premiumGiveAway = false;
            if (scene.hasListener("acquireRuby")) {
                scene.dispatchEvent("acquireRuby", {{"quantity", kPremiumGiveAway}});
            } else {
                // Until the item manager takes rubies in, they go to the wallet here.
                scene.IAPPManager->ruby += kPremiumGiveAway;
                if (scene.IndependentSave) scene.IndependentSave->save();
            }
            startNewGame();
        });
    }, 0, "new-game");
}

void TitleScreen::startNewGame() {
    hideTitleComponent();
    std::weak_ptr<int> alive = alive_;
    timers_.push_back(timers().performWithDelay(2000, [this, alive](const TimerEvent&) {
        if (!alive.lock()) return;
        Tools::Utils::runCoroutine([this] {
            stopTitleScreenBGM();
            scene.dispatchEvent("logScreenName", {{"screenName", "New Game"}});
            // Put up before gameLoad, so it is on screen while the game is being loaded.
            if (scene.LoadingScreen) scene.LoadingScreen->show("Tutorial", Fields::SceneKind::Event);
            GameScene::gameLoad("new-game");
            hideTitleMenu(true);
            // Comes after hideTitleMenu, which still needs the groups and pauses the glow's timer;
            // that timer is not in timers_ and so is not cancelled by the clearing.
            clearTitleScreen();
            scene.mainScene = "main";
            scene.subScene.clear();
        });
    }, 1, alive_));
}

void TitleScreen::stopTitleScreenBGM() {
    if (!titleScreenBGM) return;
    audio().stop(1);
    // The empty handle lets a later showTitleMenu start the music again.
    titleScreenBGM.reset();
}

void TitleScreen::stopSplashScreenBGM() {
    // Without splash music nothing is stopped, so whatever else plays on channel 1 goes on.
    if (!splashScreenBGM) return;
    audio().stop(1);
    splashScreenBGM.reset();
}

void TitleScreen::showContact() {
    hideTitleMenu(false);
    if (groupContact) {
        groupContact->isVisible = true;
        groupContact->toFront();
    }
    scene.subScene = "contact";
    // The back key does the same three steps as the page's own back footer; a change to one
    // belongs in the other.
    contactBack_ = PlatformSpecific::BackButton::get()->push("contact", [this] {
        menuReturnTransition();
        hideContact();
        scene.subScene.clear();
        return std::string("title");
    });
}

void TitleScreen::hideContact() {
    if (groupContact) groupContact->isVisible = false;
    // Taken off with the page, so the back key does not go on answering for a page that is closed.
    contactBack_.pop();
}

void TitleScreen::showLoad() {
    if (load_) {
        load_->isVisible = true;
        load_->toFront();
    }
    // The sub-scene is named after the menu entry, continue, not after the load page it opens.
    scene.subScene = "continue";
    loadBack_ = PlatformSpecific::BackButton::get()->push("continue", [this] {
        menuReturnTransition();
        hideLoad();
        scene.subScene.clear();
        return std::string("title");
    });
}

void TitleScreen::hideLoad() {
    if (load_) load_->isVisible = false;
    loadBack_.pop();
}

void TitleScreen::clearTitleScreen() {
    sheet.reset();
    sheet1.reset();
    sheet2.reset();
    sheet3.reset();
    sheet4.reset();
    for (auto* g : {&load_, &backgroundGroup, &groupContact, &groupTitle}) {
        if (*g) (*g)->removeSelf();
        // Emptying the pointers as well lets the later tests in the hide methods and the
        // destructor skip these groups.
        g->reset();
    }
    loadList.reset();
    if (scene.EulaManager) scene.EulaManager->clearEula();
    sfxs.clear();
    // A step still waiting, such as a page about to open, would otherwise run against groups that
    // are gone.
    for (auto& t : timers_) timers().cancel(t);
    timers_.clear();
    mailLink_.reset();
    back_.pop();
    contactBack_.pop();
    loadBack_.pop();
}

void TitleScreen::resize() {
    const double ox = renderer().offset().x / renderer().scale(), oy = renderer().offset().y / renderer().scale();
    if (bg1) bg1->x = W() / 2 - ox;
    coverScreen();
    if (groupTitle) groupTitle->y = -oy;
    if (scene.EndingCredit) scene.EndingCredit->resize();
    if (scene.EulaManager) scene.EulaManager->resize();
    // Computed afresh from the place given when the page was built, plus the offset, so repeated
    // resizes do not add up.
    if (headerContact) headerContact->y = headerContact->height() / 2 + 20 + oy;
    if (headerLoad) headerLoad->y = headerLoad->height() / 2 + 20 + oy;
}

void TitleScreen::openSocialPage() {
    std::string key = japanese() ? "socialPageJapanese" : "socialPageGlobal";
    device().openURL(Setting::NetworkSetting::text(key));
}

void TitleScreen::rate() {
    using Setting::NetworkSetting;
    std::string store = NetworkSetting::text("targetAppStore");
    bool paid = ::Text::NewGameState::flag("isPaidVersion");
    if (store == "apple") {
        // Edition and language combine into one of four settings: the paid edition in Japanese
        // reads storeAppIdPremiumJapanese, the free one elsewhere storeAppIdFree.
        std::string key = std::string(paid ? "storeAppIdPremium" : "storeAppIdFree") + (japanese() ? "Japanese" : "");
        std::string country = "us";
        device().openURL(NetworkSetting::text("storeHost") + "/" + country + "/app/itunes-u/id" +
                         NetworkSetting::text(key) + "?mt=8&action=write-review");
    } else if (store == "google") {
        scene.log("TitleScreen: rate the app", paid ? "dravo.tavisorne.zaferunpremium" : "dravo.tavisorne.zaferun");
    }
}

nlohmann::json TitleScreen::probe() const {
    nlohmann::json cards = loadList ? loadList->probe() : nlohmann::json::array();
    // Alpha counts too, because a question hides the groups by transparency while isVisible stays
    // true. The continue and credit entries below report the button's own flag, even when the
    // whole menu is hidden.
    auto shown = [](const std::shared_ptr<Group>& g) { return g && g->isVisible && g->alpha > 0; };
    return {{"ready", ready},
            {"menuShown", shown(groupTitle)},
            {"backgroundShown", shown(backgroundGroup)},
            {"continueShown", continueButton && continueButton->isVisible},
            {"creditShown", credit && credit->isVisible},
            {"loadShown", shown(load_)},
            {"contactShown", shown(groupContact)},
            {"music", titleScreenBGM != nullptr},
            {"cards", cards},
            {"slotReads", Fields::SaveSlot::reads()}};
}

} // namespace Script::Game#include <algorithm>

