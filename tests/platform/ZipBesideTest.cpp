/*
 * Runs zip extractions through ZipBeside with the file worker on and off, and checks what the
 * game's side sees of them. With the worker on, a poll asks for a step and its outcome shows only
 * after fileWork().deliver(), so the tests alternate the two. With it off, a poll must match a
 * direct ZipExtraction step for step. The worker switch belongs to the shared fileWork(), so the
 * fixture turns it off again after each test.
 */
#include "platform/ZipBeside.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>
#include <thread>

#include "ZipMaker.h"
#include "platform/FileWork.h"

namespace {

namespace fs = std::filesystem;
using testsupport::makeZip;

class ZipBesideTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        root = fs::temp_directory_path() / ("mirage-zip-beside-" + std::to_string(::getpid()));
        fs::remove_all(root);
        target = root / "docs";
        fs::create_directories(target);
        // Larger than the step budget: 300000 bytes at 65536 a step need 5 steps, the last one
        // partly filled.
        big = std::string(300000, 'b');
        ASSERT_TRUE(makeZip(root / "p.zip", {{"Image/a.png", "png"}, {"Audio/big.ogg", big}, {"Video/c.mp4", "mp4"}}));
        budget.bytes = 64 * 1024;
    }
    void TearDown() override {
        platform::fileWork().setBeside(false);
        fs::remove_all(root);
    }
    fs::path root, target;
    std::string big;
    platform::ZipStep budget;
};

TEST_F(ZipBesideTest, BesideTheGameEachStepRunsOnTheWorkerAndIsSeenAtTheNextDelivery) {
    platform::fileWork().setBeside(true);
    const auto game = std::this_thread::get_id();
    std::set<std::thread::id> checkedOn;
    platform::ZipBeside x(root / "p.zip", target, {}, [&](const std::string&) {
        checkedOn.insert(std::this_thread::get_id());
        return true;
    });
    int frames = 0;
    double last = 0;
    for (;;) {
        platform::fileWork().deliver(); // as a headless frame begins
        EXPECT_GE(x.progress(), last);
        last = x.progress();
        if (!x.poll(budget)) break;
        ++frames;
        // Ends the test if the extraction never finishes.
        ASSERT_LT(frames, 100);
        // The step asked is not the game's: until it is delivered, the game sees the last one.
        platform::fileWork().wait();
        EXPECT_EQ(x.progress(), last);
    }
    ASSERT_TRUE(x.result().ok) << x.result().error;
    EXPECT_EQ(x.result().files, (std::vector<std::string>{"Image/a.png", "Audio/big.ogg", "Video/c.mp4"}));
    EXPECT_EQ(fs::file_size(target / "Audio/big.ogg"), big.size());
    EXPECT_EQ(x.progress(), 1);
    // Open, check, the big entry in several steps, each a frame of its own.
    EXPECT_GE(frames, 2 + static_cast<int>(big.size() / budget.bytes));
    // Read only after the last poll, when no more names are checked. One id, different from the
    // game's, means that all name checks ran on the same other thread.
    ASSERT_EQ(checkedOn.size(), 1u);
    EXPECT_NE(*checkedOn.begin(), game);
}

TEST_F(ZipBesideTest, WithTheWorkerOffAPollStepsAtOnceAsTheExtractionDoes) {
    // Each extraction gets a folder of its own, so neither meets files the other has written.
    platform::ZipBeside beside(root / "p.zip", target / "beside", {});
    platform::ZipExtraction direct(root / "p.zip", target / "direct", {});
    for (int i = 0; i < 100; ++i) {
        const bool more = beside.poll(budget);
        ASSERT_EQ(more, direct.step(budget)) << "step " << i;
        EXPECT_EQ(beside.progress(), direct.progress()) << "step " << i;
        if (!more) break;
    }
    EXPECT_TRUE(beside.result().ok);
    EXPECT_EQ(beside.result().files, direct.result().files);
}

TEST_F(ZipBesideTest, ARefusedPackageEndsNotOkAndAStepOnItsWayOutlivesItsOwner) {
    ASSERT_TRUE(makeZip(root / "bad.zip", {{"Image/a.png", "png"}, {"../outside.png", "x"}}));
    platform::fileWork().setBeside(true);
    platform::ZipBeside refused(root / "bad.zip", target, {});
    while (refused.poll(budget)) platform::fileWork().deliver();
    EXPECT_FALSE(refused.result().ok);
    EXPECT_NE(refused.result().error.find("leaves the folder"), std::string::npos) << refused.result().error;
    // From root/docs the entry's parent step would lead to exactly this path.
    EXPECT_FALSE(fs::exists(root / "outside.png"));

    // The game lets go of an extraction whose step is on the worker: the step and its delivery still run whole.
    auto dropped = std::make_unique<platform::ZipBeside>(root / "p.zip", target, platform::ZipLimits{});
    // True means a step has been asked for and not yet delivered, which is the state the owner has
    // to be destroyed in.
    ASSERT_TRUE(dropped->poll(budget));
    dropped.reset();
    platform::fileWork().deliver();
    EXPECT_TRUE(platform::fileWork().idle());
}

} // namespace
