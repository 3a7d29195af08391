#pragma once
// The eating contest's rules with numbers, apart from its pictures: a plate
// eaten bite by bite, the player's stomach that fills with every bite and
// cools on a tick, the queue of coming dishes, and the countdown's pictures.
#include <array>
#include <functional>
#include <string>

namespace Script::Game::HUDParts::MiniGames::Eating {

constexpr int EATING_DURATION = 45;       // seconds of a round
constexpr double DRINK_DURATION = 3000;   // ms from a choke until drinking starts
constexpr double FIRST_METABOLISM = 1.2;  // cooling per tick before the flashback
constexpr double METABOLISM = 1;          // cooling per tick after it
constexpr double EXPOSURE_LEVEL = 1.2;    // brightness of a flash
constexpr int MAX_DIGIT = 3;
constexpr double STOMACH_CAPACITY = 100;
constexpr double STOMACH_TICK = 50;       // ms
constexpr double CHAMPION_TURN = 500;     // ms
constexpr int FULL_PLATE = 1, EMPTY_PLATE = 8;

// A whole number uniform in [m, n]: the game's generator, or a test's.
using Draw = std::function<long(long, long)>;

// A spice level: the ceiling of r / 10 for r in 1..26, so 3 is the rarest.
int drawFoodType(const Draw& draw);

struct PlateCount {
    int foodType = 1;
    int counter = FULL_PLATE;
    void newFood(int level) {
        foodType = level;
        counter = FULL_PLATE;
    }
    // One bite; true when the plate is now empty.
    bool tap();
    bool isEmpty() const { return counter >= EMPTY_PLATE; }
    // Which of the four pictures shows (1 full .. 4 empty).
    int picture() const { return counter / 2 < 1 ? 1 : counter / 2; }
};

struct Stomach {
    double counter = 0; // fullness, 0..100
    bool isChoke = false, isDrinking = false, isResting = false;
    void increase(double amount);
    void decrease(double amount);
    bool isBlocked() const { return isChoke || isDrinking || isResting; }
    // One 50 ms tick at metabolism m; true when drinking has just emptied it.
    bool tick(double m);
    void clearFlags() { isChoke = isDrinking = isResting = false; }
};

// The three coming dishes; no three in a row share a level.
struct DishQueue {
    std::array<int, 3> levels{1, 1, 1};
    void fill(const Draw& draw);
    // The first dish was taken: the others move up and a new one joins.
    void next(const Draw& draw);
    int first() const { return levels[0]; }

private:
    int drawThird(const Draw& draw) const;
};

// The opening countdown's picture at step c (11 down to 0): "3", "2", "1" or "CHOW-DOWN".
std::string countdownPicture(int c);

// A score's digits, without leading zeros, at most MAX_DIGIT of them.
std::string scoreDigits(int score);

} // namespace Script::Game::HUDParts::MiniGames::Eating
