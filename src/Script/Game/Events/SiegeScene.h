#pragma once
// The siege of Shammas is told in short scenes on the rooms of its maps; they
// share one frame: the siege's lines, the period kept as it is, the hero's soul
// put away, and the fight handed back on a room with the hero and Jameel
// placed where the scene left them.
#include <string>
#include <utility>
#include <vector>

#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Event.h"

namespace Script::Game::Events {

class SiegeScene : public Event {
public:
    using Event::Event;

protected:
    // The scene opens on a room of a siege map, at the period the fight is in.
    void stageSiege(const std::string& map, const std::string& section,
                    Fields::SceneKind type = Fields::SceneKind::Battle) {
        setCurrentEvent("Shammas-Invasion", 3);
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        setBackground(map, type, section);
        stage.setAvatarVisible(false);
    }
    // Where a scene opens: the hero's look, heading and spot, and where the camera looks.
    struct Opening {
        std::string sprite, heading;
        double x, y, cameraX, cameraY;
    };
    // The scene opens on a battle room with the hero placed and the camera set, and fades in.
    void openSiege(const std::string& map, const std::string& section, const Opening& o) {
        stageSiege(map, section);
        heroAt(o.sprite, o.heading, o.x, o.y);
        stage.cameraSetPosition(o.cameraX, o.cameraY);
        Event::initializeEvent();
    }
    // Play goes on from a later room; the rooms passed stay empty, so their
    // triggers do not fire again. Jameel stands by the hero when he fights along.
    void resumeOn(const std::string& map, const std::string& section, double x, double y, double jameelX,
                  double jameelY) {
        rebuildAt(map, Fields::SceneKind::Battle, section, x, y, "exclude-prior");
        if (Creature* j = joinedAlly("jameel")) setPosition(j, jameelX, jameelY);
    }
    // The ally of that name who has joined the hero on this map, or nothing.
    static Creature* joinedAlly(const std::string& name);
    // A cut-away to a town map between fades, the hero at its start.
    void cutAwayTo(const std::string& map) {
        stage.fadeOutToBlack(1000, true);
        setBackground(map, Fields::SceneKind::City, "1");
    }

    // Balir's stand on the bridge: its picture, Balir ready to fight at (balirX, 270)
    // among his rebels, the palace's swordmen where they stand; the hero off the picture.
    struct Bridge {
        CreatureHandle balir;
        std::vector<CreatureHandle> rebels, swordmen;
    };
    using Spots = std::vector<std::pair<double, double>>;
    Bridge stageTheBridge(double balirX, const Spots& rebels, const Spots& swordmen) {
        setBackground("bridge-balir", Fields::SceneKind::City, "1");
        setPosition(player(), 1950, 2185);
        stage.cameraSetPosition(400, 270);
        Bridge b;
        b.balir = getNPC("balir-sword", cast("Balir", "return", balirX, 270));
        loop(b.balir, "fight-idle");
        for (const auto& [x, y] : rebels) b.rebels.push_back(getNPC("rebel-army", cast("Rebel", "return", x, y)));
        for (const auto& [x, y] : swordmen) b.swordmen.push_back(addEnemy("1", "swordman", x, y, 10, 10));
        return b;
    }

    void heroAt(const std::string& sprite, const std::string& heading, double x, double y) {
        changeSprite(player(), sprite);
        setHeading(player(), heading);
        setPosition(player(), x, y);
    }
    Creature* jameelAt(double x, double y, const std::string& heading = "right") {
        CreatureHandle j = getNPC("jameel", cast("Jameel", "return", x, y));
        setHeading(j, heading);
        return j;
    }
    void loop(Creature* c, const std::string& state) { startAnimation(c, state, true, false); }
    void guard(const std::string& key) { named("guard", key); }
    void rebel(const std::string& key) { named("rebel", key); }
    void balir(const std::string& key, const std::string& side = "left") {
        named("balir", key, portrait("balir", "serious"), side);
    }
    void lila(const std::string& key, const std::string& expression = "happy", const std::string& side = "left") {
        showDialog(portrait("lila", expression), "/a[lila]", line(key), side, true);
    }
    void jameel(const std::string& key, const std::string& expression = "serious", const std::string& side = "left") {
        ally("jameel", key, expression, side);
    }
};

} // namespace Script::Game::Events
