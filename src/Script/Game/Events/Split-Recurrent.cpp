// A portal's teleport: the screen goes black, the map is left behind, and the
// hero arrives on the battle map, room and spot the portal's record names.
#include "Script/Game/Events/EventList.h"
#include "platform/Log.h"

namespace Script::Game::Events {

namespace {

class SplitEvent final : public Event {
public:
    using Event::Event;

    void onEvent() override {
        stage.fadeInFromBlack(1000, false); // over the emptied field, then black again
        wait(600);
        Event::onEvent();
    }

    void finishEvent() override {
        const nlohmann::json& to = cls.splitTele;
        if (to.is_object() && to.contains("mapName") && to["mapName"].is_string()) {
            const auto text = [&](const char* k) {
                return to.contains(k) && to[k].is_string() ? to[k].get<std::string>() : std::string();
            };
            const auto number = [&](const char* k) { return to.contains(k) && to[k].is_number() ? to[k].get<double>() : 0.0; };
            // Without a room the map is entered at its start room.
            const std::string section = text("section");
            reset();
            stage.rebuildField({text("mapName"), Fields::SceneKind::Battle,
                                section.empty() ? std::nullopt : std::optional<std::string>(section), text("option")});
            setPosition(player(), number("x"), number("y"));
        } else {
            platform::log().warning("Split-Recurrent: the portal named no destination map; the hero stays where he was");
        }
        Event::finishEvent();
    }
};

} // namespace

const EventModule SplitRecurrent{"Split-Recurrent", true, nullptr, &makeEvent<SplitEvent>};

} // namespace Script::Game::Events
