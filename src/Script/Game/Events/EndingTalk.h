#pragma once
// The ending's talks name their speaker by the key's leading word: "zared" the
// hero, "ziv" and "azalea" those djinn, any other word the character of that name.
#include <string>

#include "Script/Game/Event.h"

namespace Script::Game::Events {

class EndingTalk : public Event {
public:
    using Event::Event;

protected:
    struct Speaker {
        std::string name; // as the dialog box shows it: "/p", "/d[ziv]", "/a[lila]"
        std::string body; // the bust
        bool female = false;
    };
    static Speaker speakerOf(const std::string& who) {
        if (who == "zared") return {"/p", "zared", false};
        if (who == "ziv" || who == "azalea") return {"/d[" + who + "]", who, who == "azalea"};
        return {"/a[" + who + "]", who, who == "lila" || who == "dunia"};
    }
    static std::string leadingWord(const std::string& key) { return key.substr(0, key.find_first_of("0123456789_")); }

    // A line with its speaker's bust on the left.
    void withBust(const std::string& key, const std::string& expression = "default") {
        const Speaker s = speakerOf(leadingWord(key));
        showDialog(portrait(s.body, expression), s.name, line(key), "left", false);
    }
    // A line without a bust, said by `who` (the key's own speaker when empty).
    void withoutBust(const std::string& key, const std::string& who = "") {
        const Speaker s = speakerOf(who.empty() ? leadingWord(key) : who);
        showDialog(nullptr, s.name, line(key), "left", s.female);
    }
};

} // namespace Script::Game::Events
