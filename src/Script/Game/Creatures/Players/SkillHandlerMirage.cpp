// "mirage": copies of the hero slide out of him and each becomes a mirage
// ally when its slide ends. The slides are the skill's own transitions, so a
// pause freezes the copies and the skill's end takes the unfinished ones away.
#include "Script/Game/Creatures/Player.h"
#include "Script/Game/Creatures/Players/SkillHandler.h"
#include "Script/Game/Creatures/Players/Stats.h"

namespace Script::Game::Creatures::Players {

namespace {
// Shows the sliding images first and creates the real allies afterwards. mirageMove builds the
// images on the third entry of the sequence and gives each its own tween; when a tween ends, its
// callback removes the image and calls makeMirage with the same index. makeMirage works out the
// place again from the hero and the index, so both methods must agree on directions and distance.
constexpr const char* kCopyFrame = "04 mirrage/mirrage-skill0003";
constexpr double kSlide = 25;
} // namespace

void SkillHandler::mirageMove(const platform::SpriteEvent& event) {
    Player& p = player_;
    if (event.phase == "began") {
        p.world.playSound("mirage");
    } else if (atEntry(event, 3)) {
        // Clears images left from an earlier use before new ones are recorded.
        removeCopies();
        const int n = static_cast<int>(rowValue("mirage", "number").value_or(1));
        const bool right = p.isHeadingLeft;
        for (int i = 1; i <= n; ++i) {
            // The fixed size stands if the named frame is not found. Frame indexes count from 1,
            // hence the range test and the subtraction.
            platform::Frame f;
            f.width = 40;
            f.height = 64;
            if (auto index = sheet->getFrameIndex(kCopyFrame);
                index && *index >= 1 && static_cast<size_t>(*index) <= sheet->getSheet().frames.size())
                f = sheet->getSheet().frames[static_cast<size_t>(*index - 1)];
            auto img = platform::newImageRect(p.group.get(), SkillDescriptor::IMAGE, f);
            img->label = "mirage copy";
            img->standInKind = "player";
            img->x = right ? 5.5 : -5.5;
            img->y = -31;
            img->xScale = right ? Creature::SPRITE_SCALE : -Creature::SPRITE_SCALE;
            img->yScale = Creature::SPRITE_SCALE;
            img->fill = p.overlay;
            copy.push_back(img);
            // Copy 1 slides towards larger y, copy 2 towards smaller y, and the third goes
            // sideways along the hero's facing. A fourth or later copy would take the same path as
            // the third.
            platform::PropertyTargets to;
            if (i == 1) to = {{"y", img->y + kSlide}};
            else if (i == 2) to = {{"y", img->y - kSlide}};
            else to = {{"x", img->x + (right ? kSlide : -kSlide)}, {"y", img->y - 1}};
            // The index in the name keeps the slides apart; with one shared name each new tween
            // would cancel the one before it.
            tween("copy-" + std::to_string(i), img, to, 200, 0, "linear",
                  [this, i](platform::DisplayObject* o) {
                      if (o) o->removeSelf();
                      makeMirage(i);
                  });
        }
    } else if (event.phase == "ended") {
        afterSkill(p);
    }
}

void SkillHandler::makeMirage(int i) {
    Player& p = player_;
    // The hero's position is read when the slide ends, so an ally appears relative to where he is
    // then. From (100, 50), copy 1 gives (100, 75) and copy 2 gives (100, 25).
    double x = p.getX(), y = p.getY();
    if (i == 1) y += kSlide;
    else if (i == 2) y -= kSlide;
    else x += p.isHeadingLeft ? kSlide : -kSlide;
    const double mul = rowValue("mirage", "mirageMultiplier").value_or(0.5);
    nlohmann::json stats = nlohmann::json::object();
    for (const char* s : Component::EXTENDED_STATS) {
        const std::string name = s;
        const double v = p.stats->get(name);
        // These three stats pass on in full and the others are scaled: at the default 0.5 a value
        // of 80 becomes 40, while a cri of 80 stays 80.
        stats[name] = name == "acc" || name == "eva" || name == "cri" ? v : v * mul;
    }
    p.world.battle().addMirageAlly({{"x", x},
                                    {"y", y},
                                    {"level", p.playerStats->level()},
                                    {"mirageDuration", rowValue("mirage", "mirageDuration").value_or(8000)},
                                    {"isHeadingLeft", p.isHeadingLeft},
                                    {"stats", stats}});
}

} // namespace Script::Game::Creatures::Players
