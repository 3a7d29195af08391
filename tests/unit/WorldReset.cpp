/*
 * Puts the process-wide script and engine state back to its starting values, so that tests sharing
 * one process do not see each other's leftovers. rememberStartOfWorld copies the starting folders,
 * device and globals into one static snapshot; resetWorld tears down running script objects, then
 * the engine services, then writes the snapshot back and drops what was read from data. The
 * snapshot has to be taken before the first reset, or the struct's defaults are written back, such
 * as empty folders and a walk speed of 0.
 */
#include "WorldReset.h"

#include <unistd.h>

#include <filesystem>
#include <string>

#include "Font/FontNames.h"
#include "Script/Boid/Boid.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Component/Projectile.h"
#include "Script/Game/Creatures/Component/Stats.h"
#include "Script/Game/Field.h"
#include "Script/Game/Fields/MapTable.h"
#include "Script/Globals.h"
#include "Script/Scene.h"
#include "Script/Tools/BonefxWrapper.h"
#include "Script/Tools/TextArea.h"
#include "Script/Tools/Utils.h"
#include "Setting/NetworkSetting.h"
#include "Text/Localized.h"
#include "Text/NewGameState.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Composer.h"
#include "platform/DataModules.h"
#include "platform/Device.h"
#include "platform/Files.h"
#include "platform/Alert.h"
#include "platform/Analytics.h"
#include "platform/Http.h"
#include "platform/KeyTouches.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Renderer.h"
#include "platform/Runtime.h"
#include "platform/Timers.h"
#include "platform/Transitions.h"

namespace testsupport {

namespace {

struct StartOfWorld {
    std::filesystem::path documents, resources, temporary, dataRoot;
    platform::SystemInfo device;
    double contentWidth = 480, contentHeight = 320;
    std::string lang, loadFolder;
    bool immersive = false;
    double walkSpeed = 0;
};

// The process id keeps two test programs running at once out of each other's files. It stays the
// same for the whole run, so removeOwnFolder finds the path that rememberStartOfWorld chose.
std::filesystem::path ownFolder() {
    return std::filesystem::temp_directory_path() / ("mirage-tests-" + std::to_string(::getpid()));
}

// A function-local static is built on the first call, so the snapshot does not depend on the order
// in which other files' statics are set up.
StartOfWorld& start() {
    static StartOfWorld s;
    return s;
}

} // namespace

void rememberStartOfWorld() {
    using platform::Folder;
    auto& s = start();
    s.documents = platform::files().folder(Folder::Documents);
    s.resources = platform::files().folder(Folder::Resources);
    s.temporary = platform::files().folder(Folder::Temporary);
    // A test that names no folder saves under the system's temporary folder, never into the
    // working folder (a clone's root when run from there).
    const auto own = ownFolder();
    // Only the snapshot gets the fallback here; platform::files() receives it when resetWorld next
    // runs. Resources has no fallback and may stay empty.
    if (s.documents.empty()) s.documents = own / "Documents";
    if (s.temporary.empty()) s.temporary = own / "Temporary";
    s.dataRoot = platform::data().root();
    s.device = platform::device().info;
    s.contentWidth = platform::renderer().contentWidth();
    s.contentHeight = platform::renderer().contentHeight();
    s.lang = Script::lang;
    s.loadFolder = Script::LOAD_FOLDER;
    s.immersive = Script::immersiveMode;
    s.walkSpeed = Script::PLAYER_WALK_SPEED;
}

void removeOwnFolder() {
    // With an error_code, remove_all reports a file system failure there instead of throwing. The
    // code is ignored, so a failed removal does not fail the run.
    std::error_code ec;
    std::filesystem::remove_all(ownFolder(), ec);
}

void resetWorld() {
    using platform::Folder;
    namespace Component = Script::Game::Creatures::Component;
    // What runs first: waiting tasks, then the scenes and the field that own timers and bodies.
    Script::Tools::Utils::destroyAllTasks();
    platform::composer().reset();
    // The field is reached through the scene, so it has to be emptied before the scene itself is
    // reset. It is null when no field was built.
    if (Script::scene.Field) Script::scene.Field->removeAll();
    Script::scene.reset();
    Component::Projectile::removeAll();
    Component::DisplayEffect::removeAll();
    Script::Tools::BonefxWrapper::clearPreloadBonefxStatus();
    Script::Boid::Boid::database().reset();
    Script::Game::Field::frameCounter = 0;

    // The engine.
    platform::timers().cancelAll();
    platform::transitions().cancelAll();
    platform::physics().removeAll();
    platform::physics().resume();
    platform::runtime().reset();
    platform::keyTouches().releaseAll();
    platform::keyTouches().clear();
    platform::http().reset();
    platform::alerts().dismiss();
    platform::analytics().reset();
    platform::audio().reset();
    platform::frameClock().reset();
    platform::frameClock().setFps(60);
    // A test's own sequence goes first, then the fixed seed makes every test start from the same
    // point of the generator.
    platform::rng().clearSequence();
    platform::rng().seed(0);

    // The folders, the device and the globals as the program started.
    const auto& s = start();
    platform::files().setFolder(Folder::Documents, s.documents);
    platform::files().setFolder(Folder::Resources, s.resources);
    platform::files().setFolder(Folder::Temporary, s.temporary);
    platform::files().setResourceOverlay({}); // unit tests draw stand-ins unless they bring art
    platform::files().setAssetFolder({});
    platform::renderer().setStandInLabels(true);
    platform::device().info = s.device;
    platform::renderer().setContent(s.contentWidth, s.contentHeight);
    Script::lang = s.lang;
    Script::LOAD_FOLDER = s.loadFolder;
    Script::immersiveMode = s.immersive;
    Script::PLAYER_WALK_SPEED = s.walkSpeed;

    // Data and what is read from it.
    platform::data().setRoot(s.dataRoot);
    // The root is put back before the cache is emptied, so that modules loaded from here on come
    // from the starting folder. The resets below follow for the same reason.
    platform::data().clearCache();
    Script::Game::Fields::MapTables::instance().clear();
    Text::NewGameState::reset();
    Text::resetTextSelectors();
    Script::Tools::resetTextSources();
    Font::FontNames::reset();
    Setting::NetworkSetting::resetOverrides();

    // Clearing the log last also removes what the steps above may have written to it.
    platform::log().clear();
}

} // namespace testsupport
