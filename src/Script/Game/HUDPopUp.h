#pragma once
// The HUD's modal pop-ups, least form: a confirmation with a cancel and a
// method button, and an information with one OK button. The back key answers
// "no" and "ok". Each answer closes the pop-up before the handler runs.
#include <functional>
#include <string>

namespace Script::Game::HUDPopUp {

// method: the dictionary word of the confirming button ("new-game", "load").
void showConfirmation(const std::string& text, const std::string& method,
                      std::function<void(const std::string& answer)> onAnswer);
void showInfo(const std::string& text, std::function<void()> onOk);
bool isOpen();
void close();

} // namespace Script::Game::HUDPopUp
