#pragma once
// The native single-line text entry. On the desktop it is SDL's text input
// (an input method commits whole characters, so a Japanese entry works) typed
// into the one field that has the keyboard; headless runs type into it from
// the input timeline. The field draws its own entry, so screenshots show it.
#include <functional>
#include <memory>
#include <string>

#include "platform/Display.h"

namespace platform {

class TextField : public Text {
public:
    struct InputEvent {
        std::string phase; // "began", "editing", "ended", "submitted"
        std::string text;  // the entry after the change
    };
    std::function<void(const InputEvent&)> onInput;
    std::string inputType = "default";
    std::string returnKey = "done";
    bool hasBackground = false;
    // The whole entry is selected (an offered text): the next character typed
    // replaces it and a backspace clears it.
    bool isSelected = false;
    // Characters (code points) the entry may hold; 0 for no limit. Typing past it is dropped.
    size_t maxLength = 0;
};

std::shared_ptr<TextField> newTextField(Group* parent, double x, double y, const std::string& font, double fontSize);

// Which field the typing goes to; at most one at a time.
class Keyboard {
public:
    static Keyboard& instance();
    // Gives the keyboard to the field ("began"); the field that had it gets "ended".
    void setFocus(const std::shared_ptr<TextField>& field);
    void releaseFocus();
    TextField* focus() const { return focus_.lock().get(); }

    // Text typed (an SDL text event or a timeline line), appended to the entry
    // (replacing a selected one), up to the field's length.
    void type(const std::string& utf8);
    // Backspace: the last code point of the entry goes (a selected entry goes whole).
    void erase();
    // The return key: "submitted".
    void submit();

    // The window's text input is switched on and off with the focus.
    std::function<void(bool on)> onActive;
    void reset();

private:
    void send(TextField& f, const std::string& phase);
    std::weak_ptr<TextField> focus_;
};

inline Keyboard& keyboard() { return Keyboard::instance(); }

} // namespace platform
