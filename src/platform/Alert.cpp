/*
 * Keeps one current alert with its answer callback and shows it in an SDL message box, or leaves
 * it waiting for press() when headless.
 */
#include "platform/Alert.h"

#include <SDL.h>

#include "platform/Log.h"

namespace platform {

Alerts& Alerts::instance() {
    static Alerts a;
    return a;
}

int Alerts::show(const std::string& title, const std::string& message, std::vector<std::string> buttons,
                 Answer onButton) {
    int id = next_++;
    log().info("Alert: " + title + ": " + message);
    current_ = AlertRecord{id, title, message, buttons};
    answer_ = std::move(onButton);
    if (headless_) return id;
    std::vector<SDL_MessageBoxButtonData> data;
    // Button ids start at 1, so the 0 that `pressed` starts with, or a negative id, means that no
    // button was chosen.
    for (std::size_t i = 0; i < buttons.size(); ++i)
        data.push_back({0, static_cast<int>(i + 1), current_->buttons[i].c_str()});
    SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, nullptr, current_->title.c_str(), current_->message.c_str(),
                           static_cast<int>(data.size()), data.data(), nullptr};
    int pressed = 0;
    if (SDL_ShowMessageBox(&box, &pressed) != 0 || pressed <= 0) {
        dismiss();
        return id;
    }
    press(pressed);
    return id;
}

void Alerts::press(int button) {
    if (!current_) return;
    // The callback is taken out and the alert cleared before it runs, so an alert shown from
    // inside the callback is not wiped afterwards.
    auto answer = std::move(answer_);
    current_.reset();
    answer_ = nullptr;
    if (answer) answer(button);
}

} // namespace platform
