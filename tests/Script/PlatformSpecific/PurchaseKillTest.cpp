// The game is killed again and again while it buys gold packs with rubies and
// saves each purchase into a slot. After every kill a restart must find the
// rubies paid exactly for the goods that the slot holds: never goods without
// their rubies, never rubies gone without their goods. A basket of the special
// shop is one purchase: after a kill it is bought whole or not at all.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <random>

#include "Script/Game/Field.h"
#include "Script/Game/HUD/PauseMenus/PauseMenuFixture.h"
#include "Script/Game/HUD/PauseMenus/SpecialShop.h"
#include "Script/Game/Fields/ItemManager.h"
#include "Script/PlatformSpecific/IAPPManager.h"
#include "Script/PlatformSpecific/IndependentSave.h"
#include "Script/Scene.h"
#include "WorldReset.h"
#include "platform/Display.h"
#include "platform/FileWork.h"
#include "platform/FileWriteWatch.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace {

using namespace Script::PlatformSpecific;
using Script::scene;
using json = nlohmann::ordered_json;
namespace fs = std::filesystem;

constexpr double kStartRubies = 100000, kPrice = 10, kPack = 1000;
constexpr int kKills = 200;

// A start of the game: the app-wide save read (settling an open purchase), then
// the slot as a load takes it, handed to the owners that a purchase touches.
Script::Game::Fields::SaveSlot::Read startAgain(int slotNumber, Script::Game::Fields::ItemManager& items) {
    scene.usedRuby = 0;
    scene.IndependentSave.reset(); // a new process: nothing read before
    scene.IAPPManager = std::make_shared<IAPPManager>();
    scene.IAPPManager->init();
    IndependentSave::get()->init();
    scene.IndependentSave->load();
    auto slot = Script::Game::Fields::SaveSlot::read(slotNumber);
    if (slot.record) {
        items.load(*slot.record);
        scene.IAPPManager->loadDependent(*slot.record);
    }
    return slot;
}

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
        platform::setFileWriteWatch(nullptr);
        field.reset();
        testsupport::resetWorld();
        fs::remove_all(docs);
    }
    void restart() {
        auto slot = startAgain(1, *field->ItemManager);
        if (slot.record) {
            ASSERT_EQ(slot.from, "saveSlot1") << "the settling made the newest copy the slot";
        }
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

// Where a child is ended: at a step of the kill-safe writes, counted from the
// start of its purchases, or mid-file, after `byte` bytes of the write that
// begins at that step. Between two steps a process changes nothing on disk,
// so these points are every state a kill at any moment can leave.
struct KillPoint {
    int step = 0;
    long byte = -1; // below 0: at the step itself
};

[[noreturn]] void buyUntilKilled(const KillPoint& at, const std::function<void()>& buy, int purchases = 3) {
    int n = 0;
    platform::setFileWriteWatch([&n, at](const fs::path&, std::size_t) {
        if (n++ != at.step) return;
        if (at.byte < 0) ::kill(::getpid(), SIGKILL);
        // The size limit lets `byte` bytes land, then its signal ends the process.
        rlimit lim{};
        ::getrlimit(RLIMIT_FSIZE, &lim);
        lim.rlim_cur = static_cast<rlim_t>(at.byte);
        ::setrlimit(RLIMIT_FSIZE, &lim);
    });
    ::signal(SIGXFSZ, [](int) { ::kill(::getpid(), SIGKILL); });
    for (int i = 0; i < purchases; ++i) buy(); // killed before the end
    ::_exit(3);
}

TEST_F(PurchaseKill, AKillAtAnyMomentOfAPurchaseNeverSplitsTheRubiesFromTheGoods) {
    restart();
    scene.IAPPManager->ruby = kStartRubies;
    ASSERT_TRUE(scene.IndependentSave->save());
    const double startGold = static_cast<double>(field->ItemManager->gold);
    buy(); // the slot and its backup exist from here on
    buy();
    // One purchase's steps, and the bytes each one writes.
    std::vector<std::size_t> steps;
    platform::setFileWriteWatch([&steps](const fs::path&, std::size_t bytes) { steps.push_back(bytes); });
    buy();
    platform::setFileWriteWatch(nullptr);
    ASSERT_GT(steps.size(), 8u) << "a purchase writes the app-wide save twice and the slot once";
    const int perPurchase = static_cast<int>(steps.size());

    // Every step of two purchases in a row, and inside each file a seeded byte, until kKills.
    std::vector<KillPoint> points;
    std::mt19937 seeded(41);
    while (points.size() < static_cast<std::size_t>(kKills))
        for (int n = 0; n < 2 * perPurchase; ++n) {
            points.push_back({n, -1});
            if (const auto bytes = steps[static_cast<std::size_t>(n % perPurchase)]; bytes > 0)
                points.push_back({n, std::uniform_int_distribution<long>(0, static_cast<long>(bytes) - 1)(seeded)});
        }

    int paidOnRestart = 0, givenBackOnRestart = 0;
    for (std::size_t k = 0; k < points.size(); ++k) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) buyUntilKilled(points[k], [this] { buy(); });
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "kill " << k << " at step " << points[k].step << " came after the purchases";
        platform::log().clear();
        restart();
        paidOnRestart += logged("is paid now");
        givenBackOnRestart += logged("never reached it");
        const double paid = kStartRubies - scene.IAPPManager->ruby;
        const double gold = static_cast<double>(field->ItemManager->gold) - startGold;
        ASSERT_DOUBLE_EQ(paid / kPrice, gold / kPack) << "kill " << k << " at step " << points[k].step << " byte "
                                                      << points[k].byte << ": " << paid << " rubies paid for " << gold
                                                      << " gold";
        ASSERT_DOUBLE_EQ(scene.IAPPManager->shownRuby(), scene.IAPPManager->ruby) << "nothing left pending";
    }
    // Kills fell inside purchases' saves, on both sides of the slot's write.
    EXPECT_GT(paidOnRestart, 0);
    EXPECT_GT(givenBackOnRestart, 0);
}

// Beside the game a save may begin before the one before it is written. The
// documents as they stand at each file step of two such saves are the states a
// kill can leave: from each, a start finds the rubies paid for what the slot holds.
TEST_F(PurchaseKill, TwoSavesUnderWayAtOnceNeverSplitTheRubiesFromTheGoods) {
    restart();
    scene.IAPPManager->ruby = kStartRubies;
    ASSERT_TRUE(scene.IndependentSave->save());
    buy();
    restart();
    const double startGold = static_cast<double>(field->ItemManager->gold), startRuby = scene.IAPPManager->ruby;
    using Documents = std::map<fs::path, std::string>;
    auto documents = [this] {
        Documents d;
        for (auto& e : fs::directory_iterator(docs)) {
            std::ifstream in(e.path(), std::ios::binary);
            d[e.path().filename()] = {std::istreambuf_iterator<char>(in), {}};
        }
        return d;
    };
    std::mutex guard;
    std::vector<Documents> states;
    platform::fileWork().setBeside(true);
    platform::setFileWriteWatch([&](const fs::path&, std::size_t) {
        std::lock_guard lock(guard);
        states.push_back(documents());
    });
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(field->ItemManager->acquireRuby(-kPrice));
        field->ItemManager->acquireGold(kPack);
        ASSERT_TRUE(field->SaveSlot->save(1).ok);
    }
    platform::fileWork().deliver();
    platform::setFileWriteWatch(nullptr);
    platform::fileWork().setBeside(false);
    states.push_back(documents());
    ASSERT_GT(states.size(), 10u);

    int paidOnRestart = 0;
    for (std::size_t k = 0; k < states.size(); ++k) {
        for (auto& e : fs::directory_iterator(docs)) fs::remove_all(e.path());
        for (auto& [name, bytes] : states[k]) std::ofstream(docs / name, std::ios::binary) << bytes;
        platform::log().clear();
        restart();
        paidOnRestart += logged("is paid now");
        const double paid = startRuby - scene.IAPPManager->ruby;
        const double gold = static_cast<double>(field->ItemManager->gold) - startGold;
        EXPECT_DOUBLE_EQ(paid / kPrice, gold / kPack) << "state " << k << ": " << paid << " rubies paid for " << gold << " gold";
    }
    EXPECT_GT(paidOnRestart, 0);
}

// The special shop on a town map: a basket of gold1 (10 rubies, 1,000 gold)
// and gold2 (50 rubies, 10,000 gold) bought into slot 2 from a wallet of 100.
class BasketKill : public pausetest::PauseMenuTest {
protected:
    void SetUp() override {
        PauseMenuTest::SetUp();
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        docs = base / ("mirage-basket-kill-" + std::to_string(::getpid()));
        fs::remove_all(docs);
        fs::create_directories(docs);
        platform::files().setFolder(platform::Folder::Documents, docs);
        ASSERT_TRUE(enter("Test-Town", "City")); // a purchase on a battle map saves nothing
        restart();
        scene.IAPPManager->ruby = 100;
        ASSERT_TRUE(scene.IndependentSave->save());
        items->gold = 0;
        ASSERT_TRUE(field->SaveSlot->save(2).ok); // the slot held the game before
        for (auto& e : fs::directory_iterator(docs)) {
            std::ifstream in(e.path(), std::ios::binary);
            before[e.path().filename()] = {std::istreambuf_iterator<char>(in), {}};
        }
        open("SpecialShop");
        shop = menu->pageAs<pausetest::PM::SpecialShop>("SpecialShop");
        ASSERT_TRUE(shop);
    }
    void TearDown() override {
        platform::setFileWriteWatch(nullptr);
        PauseMenuTest::TearDown();
        fs::remove_all(docs);
    }
    void restart() { startAgain(2, *items); }
    // The documents as they were before the basket, read back in.
    void rewind() {
        for (auto& e : fs::directory_iterator(docs)) fs::remove_all(e.path());
        for (auto& [name, bytes] : before) std::ofstream(docs / name, std::ios::binary) << bytes;
        restart();
        shop->resetBuy();
        for (const char* name : {"gold1", "gold2"}) {
            shop->openOn("Dima", name);
            ASSERT_EQ(shop->queryBuy(), "success") << name;
        }
    }
    // The picker's "yes" on slot 2.
    void checkout() {
        shop->futureSlot = 2;
        shop->buyAll();
    }
    fs::path docs;
    std::map<fs::path, std::string> before;
    pausetest::PM::SpecialShop* shop = nullptr;
};

TEST_F(BasketKill, ABasketKilledAtAnyFileCallIsBoughtWholeOrNotAtAll) {
    rewind();
    // The checkout's file calls, and how often it writes the slot.
    std::vector<std::size_t> steps;
    int slotWrites = 0;
    platform::setFileWriteWatch([&](const fs::path& file, std::size_t bytes) {
        steps.push_back(bytes);
        slotWrites += file.filename() == "saveSlot2.new.tmp" && bytes > 0;
    });
    checkout();
    platform::setFileWriteWatch(nullptr);
    restart();
    ASSERT_DOUBLE_EQ(scene.IAPPManager->ruby, 40);
    ASSERT_DOUBLE_EQ(static_cast<double>(items->gold), 11000);
    EXPECT_EQ(slotWrites, 1) << "the slot is written once per basket";

    std::vector<KillPoint> points;
    std::mt19937 seeded(7);
    for (int n = 0; n < static_cast<int>(steps.size()); ++n) {
        points.push_back({n, -1});
        if (const auto bytes = steps[static_cast<std::size_t>(n)]; bytes > 0)
            points.push_back({n, std::uniform_int_distribution<long>(0, static_cast<long>(bytes) - 1)(seeded)});
    }
    int whole = 0, none = 0;
    for (const auto& at : points) {
        rewind();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) buyUntilKilled(at, [this] { checkout(); }, 1);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "step " << at.step << " came after the checkout";
        platform::log().clear();
        restart();
        const double ruby = scene.IAPPManager->ruby, gold = static_cast<double>(items->gold);
        const bool bought = ruby == 40 && gold == 11000, unbought = ruby == 100 && gold == 0;
        EXPECT_TRUE(bought || unbought) << "killed at file call " << at.step << " byte " << at.byte << ": " << ruby
                                        << " rubies in the wallet, " << gold << " gold in the slot";
        whole += bought;
        none += unbought;
        EXPECT_DOUBLE_EQ(scene.IAPPManager->shownRuby(), ruby) << "nothing left pending";
    }
    EXPECT_GT(whole, 0);
    EXPECT_GT(none, 0);
}

} // namespace
