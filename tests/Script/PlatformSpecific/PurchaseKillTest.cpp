// The game is killed again and again while it buys gold packs with rubies and
// saves each purchase into a slot. After every kill a restart must find the
// rubies paid exactly for the goods that the slot holds: never goods without
// their rubies, never rubies gone without their goods.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>

#include "Script/Game/Field.h"
#include "Script/Game/Fields/ItemManager.h"
#include "Script/PlatformSpecific/IAPPManager.h"
#include "Script/PlatformSpecific/IndependentSave.h"
#include "Script/Scene.h"
#include "WorldReset.h"
#include "platform/Display.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace {

using namespace Script::PlatformSpecific;
using Script::scene;
using json = nlohmann::ordered_json;
namespace fs = std::filesystem;

constexpr double kStartRubies = 100000, kPrice = 10, kPack = 1000;
constexpr int kKills = 200;

class PurchaseKill : public ::testing::Test {
protected:
    void SetUp() override {
        // In memory where the system has it: the trial is about the order of the writes, not the disk's speed.
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        docs = base / ("mirage-purchase-kill-" + std::to_string(::getpid()));
        fs::remove_all(docs);
        fs::create_directories(docs);
        testsupport::resetWorld();
        platform::files().setFolder(platform::Folder::Documents, docs);
        scene.view = platform::newGroup();
        field = Script::Game::Field::load();
        // A map entered, so a slot holds a place a load can enter.
        Script::Game::MapEntry e;
        e.name = "Tutorial";
        e.type = Script::Game::Fields::SceneKind::Battle;
        e.isLoading = false;
        ASSERT_TRUE(field->initialize(e));
    }
    void TearDown() override {
        field.reset();
        testsupport::resetWorld();
        fs::remove_all(docs);
    }
    // A start of the game: the app-wide save read (settling an open purchase), then the slot.
    void restart() {
        scene.usedRuby = 0;
        scene.IndependentSave.reset(); // a new process: nothing read before
        scene.IAPPManager = std::make_shared<IAPPManager>();
        scene.IAPPManager->init();
        IndependentSave::get()->init();
        scene.IndependentSave->load();
        // The slot as a load takes it; only the owners that the purchase touches.
        auto slot = Script::Game::Fields::SaveSlot::read(1);
        if (!slot.record) return;
        ASSERT_EQ(slot.from, "saveSlot1") << "the settling made the newest copy the slot";
        field->ItemManager->load(*slot.record);
        scene.IAPPManager->loadDependent(*slot.record);
    }
    // One purchase of the shop's cheapest gold pack, saved into slot 1 as the shop does.
    void buy() {
        auto& items = *field->ItemManager;
        ASSERT_TRUE(items.acquireRuby(-kPrice));
        items.acquireGold(kPack);
        ASSERT_TRUE(field->SaveSlot->save(1).ok);
    }
    int logged(const std::string& part) const {
        int n = 0;
        for (auto& l : platform::log().lines()) n += l.message.find(part) != std::string::npos;
        return n;
    }

    fs::path docs;
    std::shared_ptr<Script::Game::Field> field;
};

TEST_F(PurchaseKill, AKillAtAnyMomentOfAPurchaseNeverSplitsTheRubiesFromTheGoods) {
    restart();
    scene.IAPPManager->ruby = kStartRubies;
    ASSERT_TRUE(scene.IndependentSave->save());
    const double startGold = static_cast<double>(field->ItemManager->gold);
    // A purchase's own length sets where the kills fall: anywhere in the first one or just after.
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 3; ++i) buy();
    const auto each = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0) / 3;
    std::mt19937 seeded(41);
    std::uniform_int_distribution<long> when(0, each.count() + 200);
    int settledOpen = 0;
    // At least kKills kills, and more (within a bound) until one has fallen inside a
    // purchase's save: how long a fork takes to start varies from machine to machine.
    for (int k = 0; k < kKills || (settledOpen == 0 && k < 5 * kKills); ++k) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0; i < 50; ++i) buy(); // killed long before the end
            ::_exit(3);
        }
        ::usleep(static_cast<useconds_t>(when(seeded)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "kill " << k << " came after the purchases";
        platform::log().clear();
        restart();
        settledOpen += logged("is paid now") + logged("never reached it");
        const double paid = kStartRubies - scene.IAPPManager->ruby;
        const double gold = static_cast<double>(field->ItemManager->gold) - startGold;
        ASSERT_DOUBLE_EQ(paid / kPrice, gold / kPack) << "kill " << k << ": " << paid << " rubies paid for " << gold << " gold";
        ASSERT_DOUBLE_EQ(scene.IAPPManager->shownRuby(), scene.IAPPManager->ruby) << "nothing left pending";
    }
    // Every kill above was checked; where none fell inside a save (a machine that
    // writes faster than a kill can land), the trial says so rather than pass as proof.
    if (settledOpen == 0) GTEST_SKIP() << "no kill fell inside a purchase's save on this machine";
}

} // namespace
