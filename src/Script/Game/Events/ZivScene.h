#pragma once
// What the scenes of Ziv's theft share: the hideout below Zuhal's restaurant
// staged at the hour of the field, its rooms read afresh by way of the black
// market, and the voices of the men in it.
#include <string>

#include "Script/Game/Creature.h"
#include "Script/Game/Event.h"
#include "Text/Dictionary.h"

namespace Script::Game::Events {

class ZivScene : public Event {
public:
    using Event::Event;

protected:
    // Into a layer of the field ("upper" above the depth-sorted actors, "sorted" back among them).
    void lift(Creature* c, const char* layer = "upper") {
        if (c) stage.moveToLayer(*c, layer);
    }
    void loop(Creature* c, const std::string& state) { startAnimation(c, state, true, false); }
    void ziv(const std::string& key, const std::string& expression = "default", const std::string& side = "left") {
        djinn("ziv", key, expression, side);
    }
    // The hideout's room in the hero's town clothes, at the hour of the field.
    void stageTheHideout(const std::string& section, double x, double y, const char* heading) {
        setBackground("hideout", Fields::SceneKind::City, section);
        changeSprite(player(), "City");
        setPosition(player(), x, y);
        setHeading(player(), heading);
        stage.setAvatarVisible(false);
        stage.changePeriod(stage.noonOrNightPeriod(), true);
    }
    // The djinn given back for the scene, then the room under the hideout's theme.
    void backInTheHideout(const std::string& section, double x, double y, const char* heading) {
        setMissing(false);
        wait(100);
        stageTheHideout(section, x, y, heading);
        stage.playMusic("emo_mysterious", 2000);
    }
    // Another room of the hideout read as a map of its own, not walked into:
    // the black market's square first, so the hideout is built afresh.
    void rereadTheHideout(const std::string& section, double pause) {
        setBackground("black-market", Fields::SceneKind::City, "1", std::nullopt, "pintu1");
        wait(pause);
        setBackground("hideout", Fields::SceneKind::City, section, std::nullopt, "pintu1");
    }
    // Ziv coming out where the scene shows him.
    Creature* zivShows(double x, double y) { return showSoul(x, y, "right"); }
    void sanazSays(const std::string& key) { showDialog(nullptr, Text::D().name("sanaz"), line(key), "left", true); }
};

} // namespace Script::Game::Events
