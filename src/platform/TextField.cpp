/*
 * Routes typing, erasing and submitting to the one focused field and reports each change through
 * its onInput. Focus is held weakly, so a field destroyed while focused simply stops receiving
 * input. Edits store the new text before sending, so the event carries the result.
 */
#include "platform/TextField.h"

#include "platform/Utf8.h"

namespace platform {

std::shared_ptr<TextField> newTextField(Group* parent, double x, double y, const std::string& font, double fontSize) {
    auto f = std::make_shared<TextField>();
    f->x = x;
    f->y = y;
    f->font = font;
    f->fontSize = fontSize;
    f->align = "center";
    if (parent) parent->insert(f);
    return f;
}

Keyboard& Keyboard::instance() {
    static Keyboard k;
    return k;
}

void Keyboard::send(TextField& f, const std::string& phase) {
    if (f.onInput) f.onInput({phase, f.text});
}

void Keyboard::setFocus(const std::shared_ptr<TextField>& field) {
    auto old = focus_.lock();
    if (old == field) return;
    // Stored before any callback runs, so an "ended" handler that asks for the focus already sees
    // the new field.
    focus_ = field;
    if (old) send(*old, "ended");
    if (onActive) onActive(field != nullptr);
    if (field) send(*field, "began");
}

void Keyboard::releaseFocus() { setFocus(nullptr); }

void Keyboard::type(const std::string& typed) {
    auto f = focus_.lock();
    if (!f || typed.empty()) return;
    const bool wasSelected = f->isSelected;
    f->isSelected = false;
    std::string entry = wasSelected ? std::string() : f->text;
    size_t count = decodeUtf8(entry).size();
    for (char32_t c : decodeUtf8(typed)) {
        // Counted in code points, not bytes: with a limit of 5, "abc" plus "defg" becomes "abcde".
        if (f->maxLength && count >= f->maxLength) break;
        entry += encodeUtf8(c);
        ++count;
    }
    if (!wasSelected && entry == f->text) return; // the field is full
    f->text = std::move(entry);
    send(*f, "editing");
}

void Keyboard::erase() {
    auto f = focus_.lock();
    if (!f || f->text.empty()) return;
    if (f->isSelected) {
        f->isSelected = false;
        f->text.clear();
    } else {
        // Steps back over UTF-8 continuation bytes to the lead byte: "aé" is 3 bytes, so n goes
        // from 2 to 1 and "a" is left.
        size_t n = f->text.size() - 1;
        while (n > 0 && (static_cast<unsigned char>(f->text[n]) & 0xC0) == 0x80) --n;
        f->text.erase(n);
    }
    send(*f, "editing");
}

void Keyboard::submit() {
    if (auto f = focus_.lock()) send(*f, "submitted");
}

void Keyboard::reset() {
    // Drops the focus without sending "ended"; onActive must be set again afterwards.
    focus_.reset();
    onActive = nullptr;
}

} // namespace platform
