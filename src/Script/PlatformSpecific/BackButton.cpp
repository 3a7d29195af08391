/*
 * Key events enter through the listener that init registers, pass onKey's filter and end in route,
 * which runs the newest handler. push gives its caller an Entry made of a weak owner and an id,
 * and popping or destroying that Entry takes the handler off the stack. Ids start at 1, so 0 marks
 * an Entry that holds nothing.
 */
#include "Script/PlatformSpecific/BackButton.h"

#include <algorithm>

#include "Script/Scene.h"
#include "platform/Device.h"

namespace Script::PlatformSpecific {

// The source's id goes to 0 so that its destructor's pop removes nothing.
BackButton::Entry::Entry(Entry&& other) noexcept : owner_(std::move(other.owner_)), id_(other.id_) { other.id_ = 0; }

BackButton::Entry& BackButton::Entry::operator=(Entry&& other) noexcept {
    if (this != &other) {
        // The handler still held here leaves the stack first; overwriting its id would strand it
        // there.
        pop();
        owner_ = std::move(other.owner_);
        id_ = other.id_;
        other.id_ = 0;
    }
    return *this;
}

void BackButton::Entry::pop() {
    if (auto owner = owner_.lock(); owner && id_) owner->remove(id_);
    owner_.reset();
    id_ = 0;
}

std::shared_ptr<BackButton> BackButton::get() {
    if (!scene.BackButton) scene.BackButton = std::make_shared<BackButton>();
    return scene.BackButton;
}

BackButton::~BackButton() {
    // The listener captures a raw this, so it must not outlast the object.
    if (keyListener_) platform::runtime().removeKeyListener(keyListener_);
}

void BackButton::init() {
    scene.BackButton = get();
    if (active) return;
    active = true;
    keyListener_ = platform::runtime().addKeyListener([this](const platform::KeyEvent& e) { return onKey(e); });
}

bool BackButton::routesOn(const std::string& platform) {
    return platform == "android" || platform == "winphone" || platform == "win32" || platform == "linux";
}

bool BackButton::onKey(const platform::KeyEvent& event) {
    if (event.keyName != "back") return false;
    if (event.phase == "down" && routesOn(platform::device().info.platform)) route();
    return true;
}

std::string BackButton::route() {
    if (stack_.empty()) return "";
    // A copy: the handler may pop itself or push the next screen's.
    Handler top = stack_.back().handler;
    return top ? top() : "";
}

BackButton::Entry BackButton::push(std::string name, Handler handler) {
    Entry e;
    e.owner_ = weak_from_this();
    e.id_ = ++nextId_;
    stack_.push_back({e.id_, std::move(name), std::move(handler)});
    return e;
}

std::vector<std::string> BackButton::stack() const {
    std::vector<std::string> names;
    for (auto& p : stack_) names.push_back(p.name);
    return names;
}

void BackButton::remove(int id) {
    // Matching by id lets screens close in any order, not just top first.
    std::erase_if(stack_, [id](const Pushed& p) { return p.id == id; });
}

} // namespace Script::PlatformSpecific
