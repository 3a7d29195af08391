// A check of chapter 1's story texts: every line of every section of the
// English table, shown in the current language as the hero's line, each
// logged as checked, so a missing or broken text shows where it is.
#include "Script/Game/Events/EventList.h"
#include "Script/Scene.h"
#include "Text/Localized.h"

namespace Script::Game::Events {

namespace {

class EventLoopEvent final : public Event {
public:
    using Event::Event;

    void onEvent() override {
        wait(800);
        const auto& english = Text::Chapter1::instance().modules().byCode("1");
        if (english.is_object())
            for (const auto& [section, keys] : english.items()) {
                if (!keys.is_object() || keys.empty()) continue;
                setCurrentEvent(section);
                for (const auto& [key, text] : keys.items()) {
                    (void)text;
                    armed(key, "shock");
                    scene.log("checked", section, key);
                    wait(10);
                }
            }
        wait(800);
        Event::onEvent();
    }
};

} // namespace

const EventModule EventLoop{"Event-Loop", false, nullptr, &makeEvent<EventLoopEvent>};

} // namespace Script::Game::Events
