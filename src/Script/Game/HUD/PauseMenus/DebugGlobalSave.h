#pragma once
// The developers' global-save download: the app-wide save, the local asset
// state and every save slot fetched from the folder `globalSaveURL` names.
// A file replaces the local one only once it has come whole and reads as a
// JSON object; a failed, partial or broken download leaves the local file as
// it was and does not count.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Script::Game::HUDParts::PauseMenus {

class GlobalSaveDownload {
public:
    ~GlobalSaveDownload();
    // Starts one set; `onSlotsDone(successes)` runs once every slot download
    // has ended. False (nothing started) while a set still runs, so two sets
    // never write the same file.
    bool start(std::function<void(int successes)> onSlotsDone);
    bool running() const { return running_; }
    // The address of a file of the set, or empty (with the reason) when the setting cannot be used.
    static std::string urlFor(const std::string& fileName, std::string* problem = nullptr);
    // Puts a downloaded body in place of the documents file; false (logged) when it is refused.
    static bool replaceLocal(const std::string& fileName, const std::string& body);

private:
    void fetch(const std::string& fileName, std::function<void(bool ok)> after);
    std::vector<int> requests_;
    int finished_ = 0, successes_ = 0;
    bool running_ = false;
    std::function<void(int)> onSlotsDone_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

} // namespace Script::Game::HUDParts::PauseMenus
