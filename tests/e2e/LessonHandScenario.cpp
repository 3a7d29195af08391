// The tutorial's hand stands over the menu it points into: at each step of the djinn
// lesson on the djinn page, the hand is drawn after every shown part of the pause menu
// under it. Played as the playthrough plays it, from the quake cave's slot.
#include "SlotPlay.h"

#include <functional>

namespace {

using Json = nlohmann::json;

struct Drawn {
    std::string path;
    long order;
};

// The shown leaves of the display tree under the point (x, y), in drawing order.
std::vector<Drawn> drawnAt(const Json& dump, double x, double y) {
    std::vector<Drawn> out;
    long order = 0;
    std::function<void(const Json&, const std::string&, bool)> walk = [&](const Json& n, const std::string& path, bool shown) {
        ++order;
        shown = shown && n.value("visible", true) && n.value("alpha", 1.0) > 0;
        if (!shown) return;
        const std::string here = path + "/" + n.value("name", n.value("image", n.value("kind", std::string())));
        const bool leaf = !n.contains("children") || n["children"].empty();
        if (leaf && n.contains("bounds")) {
            const auto& b = n["bounds"];
            if (b["xMin"] <= x && x <= b["xMax"] && b["yMin"] <= y && y <= b["yMax"]) out.push_back({here, order});
        }
        if (n.contains("children"))
            for (const auto& c : n["children"]) walk(c, here, shown);
    };
    walk(dump["display"], "", true);
    return out;
}

class LessonHand : public e2e::SlotPlay {};

TEST_F(LessonHand, OnTheDjinnPageTheHandIsDrawnOverTheMenuItPointsInto) {
    const std::string lang = "2";
    // The lesson's steps on the djinn page: her card's title strip, then her skill's radio.
    const std::vector<long> frames{2425, 2480};
    playFrom("Quake-Cave", {}, lang);
    if (HasFatalFailure()) return;
    const auto dumps = dumpsOf("Misha-Clue", frames, lang, "log,display,scene.isGameLoaded,scene.HUD.Tutorial");
    int steps = 0;
    for (const auto& [frame, d] : dumps) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        ASSERT_TRUE(e2e::gameLoaded(d));
        const Json& hand = d["scene"]["HUD"]["Tutorial"]["hand"];
        ASSERT_TRUE(hand.is_object() && hand.value("visible", false)) << "the lesson shows no hand: " << d["scene"]["HUD"]["Tutorial"].dump();
        const auto under = drawnAt(d, hand["x"], hand["y"]);
        long handAt = -1, menuLast = -1;
        std::string menuPart;
        for (const auto& o : under) {
            if (o.path.find("/Tutorial/hand/") != std::string::npos) handAt = std::max(handAt, o.order);
            if (o.path.find("/PauseMenu/") != std::string::npos && o.order > menuLast) {
                menuLast = o.order;
                menuPart = o.path;
            }
        }
        ASSERT_GE(menuLast, 0) << "no part of the pause menu is drawn where the hand points";
        ASSERT_GE(handAt, 0) << "the hand is not drawn where it stands";
        EXPECT_GT(handAt, menuLast) << "the hand is drawn under " << menuPart;
        ++steps;
    }
    EXPECT_EQ(steps, 2);
}

} // namespace
