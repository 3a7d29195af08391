#pragma once
// A talk played where the hero stands, read from one chapter-2 section: each
// line names its speaker ("hero", a djinn's "/d" name, or a dictionary name)
// and the portrait's expression where there is one.
#include <initializer_list>
#include <string>
#include <utility>

#include "Script/Game/Event.h"

namespace Script::Game::Events {

struct TalkLine {
    const char *key, *who, *expression = "default";
};

class InlineTalk : public Event {
public:
    InlineTalk(Fields::World& world, EventClass& cls, std::string section) : Event(world, cls), section_(std::move(section)) {}

    void initializeEvent() override {
        setCurrentEvent(section_, 2);
        Event::initializeEvent();
    }

protected:
    void say(const TalkLine& l) {
        const std::string who = l.who;
        if (who == "hero") armed(l.key, l.expression);
        else if (who.rfind("/d[", 0) == 0) djinn(who.substr(3, who.size() - 4), l.key, l.expression);
        else named(who, l.key);
    }
    void say(std::initializer_list<TalkLine> lines) {
        for (const auto& l : lines) say(l);
    }

private:
    std::string section_;
};

} // namespace Script::Game::Events
