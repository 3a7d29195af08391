#pragma once
// One named tint entry of a creature's colour stack, and the stack itself:
// the entry of the highest priority shows; among equals the latest set.
// An entry with a duration removes itself from its stack when it runs out.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Display.h"
#include "platform/Timers.h"

namespace Script::Game::Creatures::Component {

class ColorStack;

class ColorModifier : public std::enable_shared_from_this<ColorModifier> {
public:
    struct Params {
        std::string name = "Field";
        std::string type = "Field";
        platform::Color rgba{1, 1, 1, 1};
        bool hasAlpha = true; // without alpha the creature keeps its own
        std::optional<double> duration;
    };
    ColorModifier() = default;
    explicit ColorModifier(Params p);

    std::string name = "Field";
    std::string type = "Field";
    platform::Color rgba{1, 1, 1, 1}; // may be changed in place while in use
    bool hasAlpha = true;
    std::optional<double> duration;
    platform::TimerHandle timer;

    // "Field" 0, "Status" 1, "SummonButton" 2, "Action" 3, "Enemy-Die" 4; others -1.
    static int priority(const std::string& type);
    int compareTo(const ColorModifier& other) const { return priority(type) - priority(other.type); }

    // With a duration: (re)starts the timer that removes this entry from `stack`.
    void startTimer(ColorStack& stack);
    void stopTimer();
    void pause();
    void resume();

    // The white "Field" entry under every stack; never stored in one.
    static const std::shared_ptr<const ColorModifier>& DEFAULT();
};

class ColorStack {
public:
    // Paints the creature: the entry's colour, alpha kept when it gives none.
    using Apply = std::function<void(const ColorModifier&)>;
    explicit ColorStack(Apply apply = nullptr);
    ~ColorStack();
    ColorStack(const ColorStack&) = delete;
    ColorStack& operator=(const ColorStack&) = delete;
    void setApply(Apply apply) { apply_ = std::move(apply); }

    const ColorModifier& getColorStackTop() const;
    // Replaces the entry of the same name, starts its timer, applies the top.
    void setColorModifier(const std::shared_ptr<ColorModifier>& modifier);
    // Re-applies only when the removed entry was the top.
    void removeColorModifier(const std::string& name);
    std::shared_ptr<ColorModifier> find(const std::string& name) const;
    void applyTop() const;
    size_t size() const { return entries_.size(); }

    void pause();
    void resume();
    // Stops every timer and forgets the entries (creature removal).
    void clear();

    // Timers of entries are tied to this token: none fires once the stack is gone.
    std::weak_ptr<void> token() const { return token_; }

private:
    std::vector<std::shared_ptr<ColorModifier>> entries_; // oldest first
    Apply apply_;
    std::shared_ptr<int> token_ = std::make_shared<int>(0);
};

} // namespace Script::Game::Creatures::Component
