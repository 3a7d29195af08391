#pragma once
// The hardware back key. Whoever opens a screen (the game, a title page, a
// pop-up, the pause menu) pushes its back handler and pops it on close; a
// press goes to the handler on top. The key is always consumed, so it never
// closes the app.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Runtime.h"

namespace Script::PlatformSpecific {

class BackButton : public std::enable_shared_from_this<BackButton> {
public:
    // One back press; returns what acted ("popup", "title", "pause", "game",
    // or "" when nothing happened).
    using Handler = std::function<std::string()>;

    // A pushed handler; it leaves the stack when popped or destroyed, so a
    // screen that goes away can never be called back.
    class Entry {
    public:
        Entry() = default;
        Entry(Entry&& other) noexcept;
        Entry& operator=(Entry&& other) noexcept;
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;
        ~Entry() { pop(); }
        void pop();
        explicit operator bool() const { return id_ != 0; }

    private:
        friend class BackButton;
        std::weak_ptr<BackButton> owner_;
        int id_ = 0;
    };

    bool active = false; // the key handler is registered
    bool flag = false;   // the in-game branch has been taken once

    static std::shared_ptr<BackButton> get();
    ~BackButton();

    void init();
    // The key handler: true for "back" (consumed), false for any other key.
    bool onKey(const platform::KeyEvent& event);
    // One back press: the handler on top answers ("" when the stack is empty).
    std::string route();

    [[nodiscard]] Entry push(std::string name, Handler handler);
    // The names of the pushed handlers, bottom first.
    std::vector<std::string> stack() const;

    // Platforms whose back key is routed: Android and the Windows and desktop
    // builds (Escape stands for it); Apple devices have no back key.
    static bool routesOn(const std::string& platform);

private:
    struct Pushed {
        int id;
        std::string name;
        Handler handler;
    };
    void remove(int id);

    int keyListener_ = 0;
    int nextId_ = 0;
    std::vector<Pushed> stack_;
};

} // namespace Script::PlatformSpecific
