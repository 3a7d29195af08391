// What the game writes it reads back unchanged: every story slot the
// playthrough saved loads through the field's owners without a line about its
// own values.
#include <filesystem>
#include <regex>

#include <unistd.h>

#include "Script/Game/FieldFixture.h"
#include "Script/Game/Fields/SaveSlot.h"
#include "platform/Files.h"

namespace {

namespace fs = std::filesystem;

class StorySlotsLoad : public fieldtest::FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        // The process id in the name keeps test processes running side by side out of each other's
        // folders.
        docs = fs::temp_directory_path() / ("mirage-story-slots-" + std::to_string(::getpid()));
        // A folder left by an earlier process with the same id would otherwise bring its slots
        // along.
        fs::remove_all(docs);
        fs::create_directories(docs);
        platform::files().setFolder(platform::Folder::Documents, docs);
    }
    void TearDown() override {
        FieldTest::TearDown();
        fs::remove_all(docs);
    }
    fs::path docs;
};

TEST_F(StorySlotsLoad, EveryCommittedStorySlotLoadsWithoutALineAboutItsValues) {
    const std::regex slotName("saveSlot([0-9]+)");
    std::vector<std::string> told;
    int slots = 0;
    // The tree has three levels: chain, language, then the slot files.
    for (auto& chain : fs::directory_iterator(fs::path(MIRAGE_SOURCE_DIR) / "tests/e2e/story-slots"))
        for (auto& language : fs::directory_iterator(chain.path()))
            for (auto& file : fs::directory_iterator(language.path())) {
                std::smatch m;
                const std::string name = file.path().filename().string();
                // The whole name must match: saveSlot12 gives slot 12, while saveSlot12.bak is
                // skipped.
                if (!std::regex_match(name, m, slotName)) continue;
                ++slots;
                const int slot = std::stoi(m[1]);
                // load takes only a number, so the file has to lie in the documents folder under
                // its own name.
                fs::copy_file(file.path(), docs / name, fs::copy_options::overwrite_existing);
                // Lines logged from here on belong to this slot alone.
                platform::log().clear();
                field->SaveSlot->hooks.enterPosition = nullptr; // the record, not the map it enters
                const auto r = field->SaveSlot->load(slot);
                const std::string where = chain.path().filename().string() + "/" + language.path().filename().string() + "/" + name;
                // Failures are gathered instead of asserted, so one run names every slot that has
                // trouble.
                if (!r.ok) told.push_back(where + ": " + r.message);
                // rfind at position 0 means "starts with": such lines count even below Warning
                // level.
                for (auto& l : platform::log().lines())
                    if (l.level >= platform::LogLevel::Warning || l.message.rfind("The save slot", 0) == 0)
                        told.push_back(where + ": " + l.message);
                fs::remove(docs / name);
            }
    // Without this, a folder with no matching files would pass with nothing loaded.
    EXPECT_GT(slots, 30) << "the committed story slots";
    std::string all;
    for (auto& t : told) all += "\n  " + t;
    EXPECT_TRUE(told.empty()) << told.size() << " lines:" << all;
}

} // namespace
