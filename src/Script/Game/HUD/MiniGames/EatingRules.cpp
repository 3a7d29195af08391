/*
 * Works out the contest's numbers without pictures or timers; the caller supplies the random draw
 * and the ticks. Stomach and PlateCount keep their counters in range on each change, and DishQueue
 * redraws its last dish when it would make three equal levels in a row.
 */
#include "Script/Game/HUD/MiniGames/EatingRules.h"

#include <algorithm>

namespace Script::Game::HUDParts::MiniGames::Eating {

int drawFoodType(const Draw& draw) {
    const long r = draw(1, 26);
    // 10 gives 19 / 10 = 1, 11 gives 2 and 26 gives 3, so levels 1 and 2 have ten chances in 26
    // and level 3 has six.
    return static_cast<int>(std::clamp((r + 9) / 10, 1L, 3L));
}

bool PlateCount::tap() {
    counter = std::min(counter + 1, EMPTY_PLATE);
    return isEmpty();
}

void Stomach::increase(double amount) { counter = std::clamp(counter + amount, 0.0, STOMACH_CAPACITY); }

void Stomach::decrease(double amount) { counter = std::clamp(counter - amount, 0.0, STOMACH_CAPACITY); }

bool Stomach::tick(double m) {
    if (isChoke) return false;
    if (!isDrinking) {
        decrease(m);
        return false;
    }
    decrease(5 * m);
    if (counter > 0) return false;
    isDrinking = false;
    isResting = true;
    return true;
}

int DishQueue::drawThird(const Draw& draw) const {
    int level = drawFoodType(draw);
    if (levels[0] != levels[1]) return level;
    while (level == levels[0]) level = drawFoodType(draw);
    return level;
}

void DishQueue::fill(const Draw& draw) {
    levels[0] = drawFoodType(draw);
    levels[1] = drawFoodType(draw);
    levels[2] = drawThird(draw);
}

void DishQueue::next(const Draw& draw) {
    levels[0] = levels[1];
    levels[1] = levels[2];
    // Drawn after the shift, since drawThird compares the new first two.
    levels[2] = drawThird(draw);
}

std::string countdownPicture(int c) {
    const int n = c / 2 - 3;
    if (n == 2) return "3";
    if (n == 1) return "2";
    if (n == 0) return "1";
    return "CHOW-DOWN";
}

std::string scoreDigits(int score) {
    return std::to_string(std::clamp(score, 0, 999)); // three digits at most
}

} // namespace Script::Game::HUDParts::MiniGames::Eating
