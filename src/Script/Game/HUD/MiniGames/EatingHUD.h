#pragma once
// The screen of one eating contest: the champion on the left, Zared on the
// right, each with a plate of spicy food, the piles of finished plates with
// their scores, the three dishes that come next and the seconds left. Taps
// feed Zared; the champion eats on a timer. It runs on timers and sprite
// events only, and ends the contest itself: a win closes it, a loss asks to
// play again.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Script/Game/HUD/MiniGames/EatingRules.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "platform/Display.h"
#include "platform/Timers.h"

namespace Script::Game::HUDParts::MiniGames {

class EatingContest;

class EatingHUD {
public:
    using json = nlohmann::json;
    using Atlas = std::shared_ptr<const UIAtlas>;

    // A plate on the table, in a pile or in the queue: four pictures, one shown.
    struct Plate {
        std::shared_ptr<platform::Group> group;
        std::vector<std::shared_ptr<platform::Image>> frames;
        Eating::PlateCount count;
        bool isChampion = false;
    };

    // A body and a head playing sequences of one suffix together.
    struct Eater {
        std::string prefix; // "zared" or "champion"
        std::shared_ptr<platform::Group> group;
        std::shared_ptr<platform::Sprite> body, head, smoke;
        std::string suffix = "idle";
        void playSequence(const std::string& s);
        void setSmokeAlpha(double a);
        void setHeat(double d); // the head reddens from white (0) to red (1)
    };

    EatingHUD(EatingContest& contest, platform::Group& host);
    ~EatingHUD();
    EatingHUD(const EatingHUD&) = delete;
    EatingHUD& operator=(const EatingHUD&) = delete;

    void clearEatingContest();
    void resumeEatingContest();
    void removeAll();
    void pause();
    void resume();
    json probe() const;

    std::shared_ptr<platform::Group> group;
    struct {
        std::shared_ptr<platform::Sprite> man1, man2, jameel, girl2;
    } spectator;
    Plate zaredPlate, opponentPlate;
    Eating::Stomach stomachBar;
    Eating::DishQueue next;
    double metabolism = Eating::FIRST_METABOLISM;
    int zaredScore = 0, opponentScore = 0;
    int secondsLeft = Eating::EATING_DURATION;
    bool isFinish = false;
    std::string phase = "countdown"; // countdown, round, result, finished (the probe shows it)
    std::string result;             // "win" or "lose" once the time is up
    double heatTarget = 0, heatShown = 0;

private:
    void build();
    void removeListeners();
    void buildSpectators();
    void buildNextArea();
    void buildTable();
    void buildScoreBoard();
    void buildTimePanel();
    void buildEaters();
    void buildOverlay();
    Plate makePlate(platform::Group* parent, int level, bool isChampion);
    void newFood(Plate& plate, int level);
    void showNextArea();
    void pushPile(bool champion, int level);
    void slideDish(const Plate& to, int level, bool champion);
    void updateScores();

    void startOpeningCountDown();
    void startGame();
    void decreaseTime();
    void decreaseFullness();
    void opponentEat();
    void onTouch(platform::TouchEvent& e);
    void eatOrExchange();
    void choke();
    void timesUp();
    void showResult(bool won);
    void finish();
    void restart();
    void reset();
    void heatTo(double target, double ms);
    void showStomach();
    void doneRest();
    void vibrate(double ms);
    void onZaredSprite(const platform::SpriteEvent& e);
    void onChampionSprite(const platform::SpriteEvent& e);
    void playFire();

    platform::TimerHandle& timer(const std::string& name) { return timers_[name]; }
    platform::TimerHandle after(const std::string& name, double ms, std::function<void()> fn, int iterations = 1);
    void cancel(const std::string& name);
    void sound(const std::string& name) const;
    Eater& zared() { return eaters_[0]; }
    Eater& champion() { return eaters_[1]; }
    Eating::Draw draw() const;
    std::weak_ptr<int> life() const { return life_; }

    EatingContest& contest_;
    platform::Group& host_;
    Atlas asset_, food_, effect_, chowdown_, digits_, fire_;
    std::shared_ptr<platform::Group> nextAreaGroup_, tableGroup_, stackOfPlates_, scoreBoardGroup_, zaredPile_, championPile_;
    std::shared_ptr<platform::Group> blackScreen_;
    std::vector<Plate> nextPlates_;
    std::vector<std::vector<std::shared_ptr<platform::Image>>> chillies_;
    std::vector<Plate> piles_[2]; // the champion's, Zared's
    std::shared_ptr<platform::Image> zaredScoreImg_, championScoreImg_;
    std::shared_ptr<platform::Group> zaredDigits_, championDigits_;
    std::shared_ptr<platform::Text> timeText_;
    std::shared_ptr<platform::Rect> touchArea_, backdrop_;
    // Each picture with its words on it, in the player's language.
    std::map<std::string, std::shared_ptr<platform::Group>> countdown_;
    std::shared_ptr<platform::Group> youWin_, youLose_;
    std::shared_ptr<platform::Text> rules_; // how to play, under the opening countdown
    std::shared_ptr<platform::Sprite> explosion_, fire_sprite_;
    Eater eaters_[2];
    std::map<std::string, platform::TimerHandle> timers_;
    std::vector<platform::Sprite*> pausedSprites_;
    std::string countdownShown_;
    bool paused_ = false;
    int resumeListener_ = 0, clearListener_ = 0;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

} // namespace Script::Game::HUDParts::MiniGames
