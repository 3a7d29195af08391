// The contest screen's pieces and their places; the round itself is in EatingRound.cpp.
#include "Script/Game/HUD/MiniGames/EatingHUD.h"

#include "Script/Game/Field.h"
#include "Script/Game/Fields/MediaManager.h"
#include "Script/Game/HUD/MiniGames/EatingContest.h"
#include "Script/Game/HUD/Screen.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"
#include "Text/Dictionary.h"
#include "platform/Random.h"
#include "platform/Transitions.h"

namespace Script::Game::HUDParts::MiniGames {

using json = nlohmann::json;

namespace {

EatingHUD::Atlas sheet(const std::string& name) {
    return UIAtlas::load("Image.MiniGame.EatingContest." + name, "Image/MiniGame/EatingContest/" + name + ".png");
}

const char* const STAGES = "abcd";

// Level 2 at stage 1 gives "pedes-tingkat-02-b". The stage indexes STAGES, so it has to be 0 to 3.
std::string foodFrame(int level, int stage) {
    return "pedes-tingkat-0" + std::to_string(level) + "-" + std::string(1, STAGES[stage]);
}

} // namespace

// ---- the eaters

void EatingHUD::Eater::playSequence(const std::string& s) {
    // The suffix is stored even when a sprite lacks the sequence, since probe() reports it as the
    // eater's state. For Zared "idle" becomes "zared-idle" on the body and "zared-head-idle" on
    // the head.
    suffix = s;
    for (auto& [sprite, name] : {std::pair{body, prefix + "-" + s}, std::pair{head, prefix + "-head-" + s}}) {
        if (!sprite) continue;
        sprite->isVisible = true;
        if (sprite->setSequence(name)) sprite->play();
    }
}

void EatingHUD::Eater::setSmokeAlpha(double a) {
    if (!smoke) return;
    smoke->alpha = a;
    // At zero the sprite is hidden as well, and a later positive alpha brings it back.
    smoke->isVisible = a > 0;
}

void EatingHUD::Eater::setHeat(double d) {
    // Red stays full while green and blue fall: 0.25 gives 1, 0.75, 0.75. The value is not
    // clamped, so callers keep it within 0 and 1.
    if (head) head->fill = platform::Color::rgb(1, 1 - d, 1 - d, 1);
}

// ---- building

EatingHUD::EatingHUD(EatingContest& contest, platform::Group& host) : contest_(contest), host_(host) {
    // The pieces have to exist before the listeners can reach them and before the countdown
    // starts, so the order here matters.
    build();
    resumeListener_ = scene.addEventListener("resumeEatingContest", [this](json&) { resumeEatingContest(); });
    clearListener_ = scene.addEventListener("clearEatingContest", [this](json&) { clearEatingContest(); });
    startOpeningCountDown();
}

EatingHUD::~EatingHUD() {
    // Timers are cancelled first, then removeAll() takes off the scene listeners, whose callbacks
    // hold a bare this and must not outlive the screen.
    for (auto& [name, t] : timers_) platform::timers().cancel(t);
    removeAll();
}

Eating::Draw EatingHUD::draw() const {
    // The function captures nothing of the screen, so it may be kept and called independently of
    // it.
    return [](long m, long n) { return platform::rng().random(m, n); };
}

// Puts the screen together from back to front, as later children lie above earlier ones. Some
// steps lean on others: the queue is filled before buildNextArea() reads its levels, and the stack
// of plates is placed before buildScoreBoard() copies its position. The finished group goes into
// the host last.
void EatingHUD::build() {
    group = platform::newGroup(nullptr);
    group->name = "EatingHUD";
    asset_ = sheet("asset");
    food_ = sheet("food");
    effect_ = sheet("effect");
    chowdown_ = sheet("chowdown");
    digits_ = sheet("minigame-score-num");
    fire_ = sheet("fire");
    // The rate depends on whether the "Restaurant-Flashback" event has started; with no field or
    // event manager the first rate holds.
    metabolism = scene.Field && scene.Field->EventManager && scene.Field->EventManager->hasStarted("Restaurant-Flashback")
                     ? Eating::METABOLISM
                     : Eating::FIRST_METABOLISM;
    const double W = Screen::width(), H = Screen::height();
    auto bg = asset_->newImage(group.get(), "background-eating-contest");
    bg->x = W / 2;
    bg->y = H / 2;
    bg->xScale = bg->yScale = 1.1;
    buildSpectators();
    next.fill(draw());
    buildTable();
    buildEaters();
    stackOfPlates_ = platform::newGroup(group.get());
    stackOfPlates_->x = 70;
    stackOfPlates_->y = H * 0.62;
    championPile_ = platform::newGroup(stackOfPlates_.get());
    // The two piles stand 40 to either side of the stack's middle, and the score plates use the
    // same offsets.
    championPile_->x = -40;
    zaredPile_ = platform::newGroup(stackOfPlates_.get());
    zaredPile_->x = 40;
    buildScoreBoard();
    buildNextArea();
    buildTimePanel();
    // A square of 600 around the middle, almost transparent at alpha 0.01. It is added before the
    // overlay, which therefore lies above it.
    touchArea_ = platform::newRect(group.get(), W / 2, H / 2, 600, 600);
    touchArea_->name = "eatingTouchArea";
    touchArea_->fill = platform::Color::rgb(0, 0, 0, 1);
    touchArea_->alpha = 0.01;
    buildOverlay();
    host_.insert(group);
}

void EatingHUD::buildSpectators() {
    const double W = Screen::width();
    auto make = [&](const char* seq, double x) {
        auto s = asset_->newSprite(group.get(), seq);
        s->name = seq;
        s->x = x;
        s->y = 90;
        return s;
    };
    spectator.man1 = make("man1", W * 0.12);
    spectator.man2 = make("man2", W * 0.3);
    spectator.jameel = make("man3", W * 0.7);
    spectator.girl2 = make("girl2", W * 0.88);
}

EatingHUD::Plate EatingHUD::makePlate(platform::Group* parent, int level, bool isChampion) {
    Plate p;
    p.group = platform::newGroup(parent);
    // Must be set before newFood(), which picks the pictures by it.
    p.isChampion = isChampion;
    newFood(p, level);
    return p;
}

// Replaces a plate's food: the old pictures go, the count starts over for the level, and all four
// stages are made at once with the first one showing. Moving to another stage is then a matter of
// visibility alone.
void EatingHUD::newFood(Plate& plate, int level) {
    for (auto& f : plate.frames) f->removeSelf();
    plate.frames.clear();
    plate.count.newFood(level);
    for (int stage = 0; stage < 4; ++stage) {
        // The champion has pictures of her own from level 2 up; at level 1 both eaters share the
        // food sheet. Her level 2 starts with "pedes tingkat 2 versi champion/pedes-tingkat-02-a".
        const bool own = plate.isChampion && level > 1;
        auto img = own ? asset_->newImage(plate.group.get(), "pedes tingkat " + std::to_string(level) + " versi champion/" + foodFrame(level, stage))
                       : food_->newImage(plate.group.get(), foodFrame(level, stage));
        img->isVisible = stage == 0;
        plate.frames.push_back(img);
    }
}

void EatingHUD::buildTable() {
    const double W = Screen::width(), H = Screen::height();
    tableGroup_ = platform::newGroup(group.get());
    auto rak = asset_->newImage(tableGroup_.get(), "rak");
    rak->x = W / 2;
    rak->y = H * 0.8;
    auto shelf = asset_->newImage(tableGroup_.get(), "meja score");
    shelf->x = 70;
    shelf->y = H * 0.66;
    opponentPlate = makePlate(tableGroup_.get(), 1, true);
    opponentPlate.group->x = W * 0.37;
    opponentPlate.group->y = H * 0.74;
    zaredPlate = makePlate(tableGroup_.get(), 1, false);
    zaredPlate.group->x = W * 0.63;
    zaredPlate.group->y = H * 0.74;
}

void EatingHUD::buildEaters() {
    const double W = Screen::width(), H = Screen::height();
    // The champion under Zared, as the layers go.
    for (int i : {1, 0}) {
        Eater& e = eaters_[i];
        e.prefix = i == 0 ? "zared" : "champion";
        e.group = platform::newGroup(group.get());
        e.group->name = e.prefix;
        e.group->x = i == 0 ? W * 0.66 : W * 0.34;
        e.group->y = H * 0.5;
        e.body = asset_->newSprite(e.group.get(), e.prefix + "-idle");
        e.head = asset_->newSprite(e.group.get(), e.prefix + "-head-idle");
        e.head->y = -70;
        e.smoke = effect_->newSprite(e.group.get(), "smoke");
        e.smoke->y = -130;
        // The smoke plays from the start but is hidden by the zero alpha below, so showing it
        // later takes just setSmokeAlpha().
        e.smoke->play();
        e.setSmokeAlpha(0);
        e.playSequence("idle");
    }
    // The sprite callbacks hold a bare this. The token tells them whether the screen still exists,
    // should an event arrive after its end.
    std::weak_ptr<int> alive = life();
    zared().body->onSprite = [this, alive](const platform::SpriteEvent& e) {
        if (alive.lock()) onZaredSprite(e);
    };
    champion().head->onSprite = [this, alive](const platform::SpriteEvent& e) {
        if (alive.lock()) onChampionSprite(e);
    };
    // Explosion and fire are children of Zared's group, so they share his place and layer, and
    // their coordinates count from his middle.
    explosion_ = effect_->newSprite(zared().group.get(), "explosion");
    explosion_->y = -70;
    explosion_->isVisible = false;
    fire_sprite_ = fire_->newSprite(zared().group.get(), "fire");
    fire_sprite_->isVisible = false;
    fire_sprite_->onSprite = [this, alive](const platform::SpriteEvent& e) {
        if (!alive.lock()) return;
        if (e.phase == "began") sound("burned");
        // Phases other than the first and last are ignored. The last one gives the bang, the
        // vibration and hides the sprite, so the fire clears itself away after a run.
        if (e.phase != "ended") return;
        sound("bam");
        vibrate(200);
        fire_sprite_->isVisible = false;
    };
}

void EatingHUD::buildScoreBoard() {
    scoreBoardGroup_ = platform::newGroup(group.get());
    // Taking over the stack's origin lets the plates and digits use the same offsets as the piles
    // they stand on.
    scoreBoardGroup_->x = stackOfPlates_->x;
    scoreBoardGroup_->y = stackOfPlates_->y;
    championScoreImg_ = asset_->newImage(scoreBoardGroup_.get(), "champion-score");
    championScoreImg_->x = -40;
    zaredScoreImg_ = asset_->newImage(scoreBoardGroup_.get(), "zared-score");
    zaredScoreImg_->x = 40;
    championDigits_ = platform::newGroup(scoreBoardGroup_.get());
    championDigits_->x = -40;
    zaredDigits_ = platform::newGroup(scoreBoardGroup_.get());
    zaredDigits_->x = 40;
    updateScores();
}

void EatingHUD::updateScores() {
    const bool championLeads = opponentScore >= zaredScore; // a tie is hers
    for (bool champ : {true, false}) {
        const int score = champ ? opponentScore : zaredScore;
        // The comparison gives the leader "menang" and the other "kalah". At 3 to 3 the champion
        // leads; at 2 for her and 4 for Zared both sides of the test are false for him, so he gets
        // "menang".
        const std::string style = champ == championLeads ? "menang" : "kalah";
        auto& digits = champ ? championDigits_ : zaredDigits_;
        auto& plate = champ ? championScoreImg_ : zaredScoreImg_;
        // Rises 5 for each point, the same step as a plate in pushPile(), to keep the score on top
        // of the pile: a score of 4 gives -30.
        const double y = -5.0 * score - 10;
        plate->y = y;
        digits->y = y;
        digits->removeAll();
        const std::string text = Eating::scoreDigits(score);
        // Centres the row on its group: two characters stand at -8 and 8, a single one at 0. The
        // size becomes a double before 1 is taken off, so an empty text cannot wrap around.
        const double step = 16, left = -step * (static_cast<double>(text.size()) - 1) / 2;
        for (size_t i = 0; i < text.size(); ++i) {
            auto d = digits_->newSprite(digits.get(), style + text[i]);
            d->x = left + step * static_cast<double>(i);
        }
    }
}

void EatingHUD::buildNextArea() {
    const double W = Screen::width(), H = Screen::height();
    nextAreaGroup_ = platform::newGroup(group.get());
    nextAreaGroup_->x = W - 220;
    nextAreaGroup_->y = H - 70;
    nextPlates_.clear();
    // One list for each dish in the queue, needed before showNextArea() indexes them.
    chillies_.assign(3, {});
    for (int i = 0; i < 3; ++i) {
        nextPlates_.push_back(makePlate(nextAreaGroup_.get(), next.levels[static_cast<size_t>(i)], false));
        auto& p = nextPlates_.back();
        p.group->x = 80.0 * i;
        p.group->xScale = p.group->yScale = 0.8;
    }
    showNextArea();
}

void EatingHUD::showNextArea() {
    for (size_t i = 0; i < 3 && i < nextPlates_.size(); ++i) {
        const int level = next.levels[i];
        // The pictures are rebuilt just when the level at this place has changed or there are none
        // yet; the chillies below are redone on each call.
        if (nextPlates_[i].count.foodType != level || nextPlates_[i].frames.empty()) newFood(nextPlates_[i], level);
        for (auto& c : chillies_[i]) c->removeSelf();
        chillies_[i].clear();
        for (int k = 0; k < level; ++k) {
            auto c = asset_->newImage(nextAreaGroup_.get(), "cabe");
            c->xScale = c->yScale = 0.7;
            // One chilli for each level, 14 apart and centred over the dish. For the middle dish
            // at level 3 they stand at 66, 80 and 94.
            c->x = 80.0 * static_cast<double>(i) - 14 * (level - 1) / 2.0 + 14 * k;
            c->y = -48;
            chillies_[i].push_back(c);
        }
    }
}

void EatingHUD::pushPile(bool champion, int level) {
    // Index 0 is the champion here, while in eaters_ index 0 is Zared; mixing the two up would
    // swap the piles.
    auto& pile = piles_[champion ? 0 : 1];
    Plate p = makePlate((champion ? championPile_ : zaredPile_).get(), level, champion);
    // A finished plate shows its last stage, the fourth picture.
    for (size_t i = 0; i < p.frames.size(); ++i) p.frames[i]->isVisible = i == 3;
    p.group->x = static_cast<double>(platform::rng().random(-2, 2));
    // The size is read before the plate is added, so the first lies at 0 and the third at -10,
    // each shifted by up to 2 to look stacked by hand.
    p.group->y = -5.0 * static_cast<double>(pile.size()) + static_cast<double>(platform::rng().random(-2, 2));
    p.group->xScale = p.group->yScale = 0.5;
    pile.push_back(std::move(p));
}

// Sends a throwaway dish from the head of the queue to a plate in a tenth of a second, then
// removes it. The real plates stay where they are.
void EatingHUD::slideDish(const Plate& to, int level, bool champion) {
    Plate dish = makePlate(group.get(), level, champion);
    // The queue and the table are nested groups with their own origins, so both ends are turned
    // into content coordinates. Using those inside the screen's group relies on that group
    // standing at the origin, unscaled.
    const auto from = nextPlates_.empty() ? platform::Point{0, 0} : nextPlates_[0].group->localToContent(0, 0);
    const auto at = to.group->localToContent(0, 0);
    dish.group->x = from.x;
    dish.group->y = from.y;
    platform::TransitionParams p;
    p.to = {{"x", at.x}, {"y", at.y}};
    p.time = 100;
    // Captures nothing, so it does not depend on the screen still being there when the slide ends.
    p.onComplete = [](platform::DisplayObject* o) {
        if (o) o->removeSelf();
    };
    platform::transitions().to(dish.group, p);
}

void EatingHUD::buildTimePanel() {
    const double W = Screen::width();
    auto panel = asset_->newImage(group.get(), "panel-jam");
    panel->x = W / 2;
    panel->y = 44;
    timeText_ = platform::newText(group.get(), std::to_string(secondsLeft), W / 2, 44, Tools::Utils::getFontName("Humanist521BT-Bold"), 28);
    timeText_->name = "eatingSeconds";
}

void EatingHUD::buildOverlay() {
    const double W = Screen::width(), H = Screen::height();
    blackScreen_ = platform::newGroup(group.get());
    backdrop_ = platform::newRect(blackScreen_.get(), W / 2, H / 2, W * 1.2, H * 1.2);
    backdrop_->fill = platform::Color::rgb(0, 0, 0, 0.5);
    const std::string font = Tools::Utils::getFontName("Humanist521BT-Bold");
    // Builds one hidden card in the middle of the screen: the picture first, then the words above
    // it if there are any. The caller keeps the group and shows the card by making it visible.
    auto worded = [&](const UIAtlas& sheet, const std::string& frame, const std::string& words, double size) {
        auto g = platform::newGroup(blackScreen_.get());
        g->x = W / 2;
        g->y = H / 2;
        g->isVisible = false;
        sheet.newImage(g.get(), frame);
        if (words.empty()) return g;
        auto t = platform::newText(g.get(), words, 0, 0, font, size);
        t->name = "eatingWords";
        t->fill = platform::Color{1, 0.93, 0.72, 1};
        return g;
    };
    // The numbers are drawn on their pictures; the words are the language's.
    for (const char* n : {"3", "2", "1"}) countdown_[n] = worded(*chowdown_, n, "", 72);
    // The key equals the frame's name, as with the numbers above, so one string finds the card.
    countdown_["CHOW-DOWN"] = worded(*chowdown_, "CHOW-DOWN", Text::D().words("eat-chow-down"), 48);
    youWin_ = worded(*asset_, "YOU-WIN", Text::D().words("eat-you-win"), 56);
    youLose_ = worded(*asset_, "YOU-LOSE", Text::D().words("eat-you-lose"), 56);
    rules_ = platform::newText(blackScreen_.get(), Text::D().longText("EatingContestRules"), W / 2, H * 0.86, font, 16);
    rules_->name = "eatingRules";
    rules_->wrapWidth = W * 0.8;
    rules_->align = "center";
    rules_->fill = platform::Color{1, 0.93, 0.72, 1};
    rules_->isVisible = false;
}

// Can run twice for one screen: prepareScene() calls it, and the destructor does so again.
void EatingHUD::removeAll() {
    removeListeners();
    if (group) group->removeSelf();
}

void EatingHUD::removeListeners() {
    if (resumeListener_) scene.removeEventListener("resumeEatingContest", resumeListener_);
    if (clearListener_) scene.removeEventListener("clearEatingContest", clearListener_);
    // Zeroed ids mark the listeners as gone, so a second call skips both removals.
    resumeListener_ = clearListener_ = 0;
}

// ---- small services

platform::TimerHandle EatingHUD::after(const std::string& name, double ms, std::function<void()> fn, int iterations) {
    // A name stands for at most one timer: starting it again cancels the earlier one instead of
    // letting both fire.
    cancel(name);
    auto& t = timer(name);
    t = platform::timers().performWithDelay(ms, [fn = std::move(fn)](const platform::TimerEvent&) { fn(); }, iterations, life_);
    // A timer made during a pause is held at once and set going by resume() with the rest;
    // otherwise it would run on while the screen is paused.
    if (paused_) platform::timers().pause(t);
    return t;
}

void EatingHUD::cancel(const std::string& name) {
    auto it = timers_.find(name);
    // A name that has no timer is simply ignored, so after() can call this without checking.
    if (it == timers_.end()) return;
    platform::timers().cancel(it->second);
    timers_.erase(it);
}

void EatingHUD::sound(const std::string& name) const {
    if (scene.Field && scene.Field->MediaManager) scene.Field->MediaManager->playSound(name);
}

void EatingHUD::pause() {
    // A second pause would clear the list of stopped sprites and find none playing, and resume()
    // would then leave them standing.
    if (paused_) return;
    paused_ = true;
    for (auto& [name, t] : timers_)
        if (t && !t->done()) platform::timers().pause(t);
    pausedSprites_.clear();
    // Just the sprites playing now are noted, so resume() does not start one that had already come
    // to rest.
    for (auto* s : {zared().body.get(), zared().head.get(), champion().body.get(), champion().head.get(), fire_sprite_.get()})
        if (s && s->isPlaying()) {
            s->pause();
            pausedSprites_.push_back(s);
        }
}

void EatingHUD::resume() {
    if (!paused_) return;
    paused_ = false;
    for (auto& [name, t] : timers_)
        if (t && !t->done()) platform::timers().resume(t);
    // These are bare pointers; the sprites belong to eaters_ and fire_sprite_, which must not be
    // replaced between pause() and resume().
    for (auto* s : pausedSprites_) s->play();
    pausedSprites_.clear();
}

json EatingHUD::probe() const {
    auto plate = [](const Plate& p) { return json{{"foodType", p.count.foodType}, {"counter", p.count.counter}}; };
    json j{{"visible", group && group->isVisible},
           {"phase", phase},
           {"countdown", countdownShown_},
           {"secondsLeft", secondsLeft},
           {"zaredScore", zaredScore},
           {"opponentScore", opponentScore},
           {"isFinish", isFinish},
           {"fullness", stomachBar.counter},
           {"isChoke", stomachBar.isChoke},
           {"isDrinking", stomachBar.isDrinking},
           {"isResting", stomachBar.isResting},
           {"metabolism", metabolism},
           {"heat", heatTarget},
           {"plates", {{"zared", plate(zaredPlate)}, {"opponent", plate(opponentPlate)}}},
           {"next", next.levels},
           {"piles", {{"zared", piles_[1].size()}, {"opponent", piles_[0].size()}}},
           {"zared", eaters_[0].suffix},
           {"champion", eaters_[1].suffix},
           {"jameel", spectator.jameel && spectator.jameel->isVisible},
           {"isPaused", paused_}};
    // Left out until the round is decided, so the key's presence itself tells that there is a
    // result.
    if (!result.empty()) j["result"] = result;
    return j;
}

} // namespace Script::Game::HUDParts::MiniGames
