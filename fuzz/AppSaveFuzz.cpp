// The app-wide save as the file the player has: the load never throws, an
// unreadable file is kept aside, and what loads saves, loads again and saves
// the very same record.
#include <cstdint>

#include "FuzzSupport.h"
#include "Script/Downloader/EulaManager.h"
#include "Script/Globals.h"
#include "Script/PlatformSpecific/GoogleAnalytic.h"
#include "Script/PlatformSpecific/IAPPManager.h"
#include "Script/PlatformSpecific/IndependentSave.h"
#include "Script/PlatformSpecific/SearchableAdManager.h"
#include "Script/PlatformSpecific/SettingManager.h"
#include "Script/Scene.h"
#include "Setting/AppSetting.h"

using namespace Script::PlatformSpecific;
using Script::scene;

namespace {

// Every owner of a key, fresh, as the game scene makes them.
void owners() {
    SettingManager::get()->init();
    scene.IAPPManager = std::make_shared<IAPPManager>();
    scene.IAPPManager->init();
    scene.SearchableAdManager = std::make_shared<SearchableAdManager>();
    scene.GoogleAnalytic = std::make_shared<GoogleAnalytic>();
    scene.GoogleAnalytic->init();
    IndependentSave::get()->init();
    scene.EulaManager = std::make_shared<Script::Downloader::EulaManager>();
}

std::string loadAndSave(const std::string& name) {
    owners();
    IndependentSave::get()->load();
    if (!IndependentSave::get()->save()) fuzz::fail("the app-wide save could not be written");
    return fuzz::read(name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string name = Setting::AppSetting::APP_SAVE_FILE_NAME();
    fuzz::emptyDocuments();
    std::string input(reinterpret_cast<const char*>(data), size);
    fuzz::put(name, input);
    std::string once = loadAndSave(name);
    std::string twice = loadAndSave(name);
    if (once != twice) fuzz::fail("save, load, save is not stable", once, twice);
    fuzz::quietLog();
    return 0;
}
