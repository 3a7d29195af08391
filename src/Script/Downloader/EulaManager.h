#pragma once
// The EULA manager. Least form: the agreement lives in the app-wide save;
// without an agreement a plain page waits for one tap; the download ends at
// once with a network error (there is no endpoint to ask yet).
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Display.h"

namespace Script::Downloader {

class EulaManager {
public:
    bool Agree = false;
    bool finishedGame = false;

    ~EulaManager();
    // Registers in the scene.
    void init();
    // Calls onFinish exactly once when the download has ended (here: at once,
    // with a network error), with or without an error.
    void downloadEula(const std::function<void()>& onFinish);
    // Shows the agreement page; onAgree runs once the user agreed (after the
    // agreement has been stored).
    void loadEula(std::function<void()> onAgree);
    void showEula();
    void hideEula();
    void hideWebEula() {}
    void agree();

    void saveIndependent(nlohmann::ordered_json& record) const;
    void loadIndependent(const nlohmann::ordered_json& record);

    std::shared_ptr<platform::Group> page; // the agreement page while shown

private:
    std::function<void()> onAgree_;
};

} // namespace Script::Downloader
