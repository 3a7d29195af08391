#pragma once
// The native alert: a title, a message and buttons, answered once with the
// button's number (1 for the first). In a window it is SDL's message box;
// headless it stays up until a test presses a button, so a run can see it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct AlertRecord {
    int id = 0;
    std::string title, message;
    std::vector<std::string> buttons;
};

class Alerts {
public:
    using Answer = std::function<void(int button)>;
    static Alerts& instance();

    int show(const std::string& title, const std::string& message, std::vector<std::string> buttons, Answer onButton);
    // The alert still up, if any (only one at a time; a new one replaces it).
    const std::optional<AlertRecord>& current() const { return current_; }
    // Presses a button of the alert up (headless runs, tests).
    void press(int button);
    // Closes it without an answer.
    void dismiss() { current_.reset(); answer_ = nullptr; }
    void setHeadless(bool headless) { headless_ = headless; }

private:
    std::optional<AlertRecord> current_;
    Answer answer_;
    bool headless_ = true;
    int next_ = 1;
};

inline Alerts& alerts() { return Alerts::instance(); }

} // namespace platform
