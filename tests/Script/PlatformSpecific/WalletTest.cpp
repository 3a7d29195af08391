// The ruby wallet's records: counts and purchase records that the game did
// not write are refused and never give rubies or goods, and an open purchase
// found at start is paid or given back by what its slot holds.
#include "Script/PlatformSpecific/IAPPManager.h"

#include "../ShellFixture.h"
#include "Script/PlatformSpecific/IndependentSave.h"

namespace {

using namespace Script::PlatformSpecific;
using Script::scene;
using json = nlohmann::ordered_json;

class Wallet : public shelltest::Shell {
protected:
    // Plays a start of the game on whatever files the test wrote before. The wallet must be in the
    // scene before the load, since the load fills it and settles an open purchase.
    void start() {
        scene.IAPPManager = std::make_shared<IAPPManager>();
        scene.IAPPManager->init();
        IndependentSave::get()->init();
        scene.IndependentSave->load();
    }
    IAPPManager& wallet() { return *scene.IAPPManager; }
    // Counts over the whole log, so the loops that expect one line for each case rely on
    // resetWorld between the cases.
    int logCount(const std::string& part) const {
        int n = 0;
        for (auto& l : platform::log().lines()) n += l.message.find(part) != std::string::npos;
        return n;
    }
    // A slot as the game writes it, with the receipt of the purchase it holds.
    void slotWithReceipt(int slot, long long receipt) {
        // The receipt here is what ties a slot to an open purchase in appSave: the purchase counts
        // as delivered only if both numbers agree.
        json record = {{"Player", {{"lastPosition", {{"map", "Tutorial"}, {"type", "Battle"}, {"section", "1"}}}}},
                       {"IAPPSpecialShopItems", {{"items", json::array()}, {"receipt", receipt}}}};
        write("saveSlot" + std::to_string(slot), record.dump());
    }
};

// The ruby-drop set: a first start (no file, or a file without the set) takes
// the installation's drops, none taken, with one line; a stored set is kept.
TEST_F(Wallet, TheRubyDropsOfAFirstStartAreTheSettingsOnesAndAStoredSetIsKept) {
    const json initial = {{"tariq-residential-cart", false}, {"rabab-center-chest", false}};
    struct Case {
        const char* name;
        const char* appSave; // nullptr: no file
        json drops;
        int created;
    };
    // The folder is not emptied between the cases, so the one without a file has to stay first;
    // the later ones overwrite appSave.
    const Case cases[] = {
        {"no file", nullptr, initial, 1},
        {"a file without the set", R"({"IAPPManager": {"ruby": 5}})", initial, 1},
        {"a set that is no record", R"({"IAPPRubyDrop": {"rubyIDs": [1, 2]}})", initial, 1},
        {"an empty stored set", R"({"IAPPRubyDrop": {"rubyIDs": {}}})", json::object(), 0},
        {"a drop taken", R"({"IAPPRubyDrop": {"rubyIDs": {"rabab-center-chest": true}}})", {{"rabab-center-chest", true}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::resetWorld();
        platform::files().setFolder(platform::Folder::Documents, docs);
        if (c.appSave) write("appSave", c.appSave);
        // Only lines written after this mark count, so the result is that of this start alone.
        const auto mark = platform::log().lines().size();
        start();
        EXPECT_EQ(wallet().rubyIDs, c.drops);
        int created = 0;
        for (auto i = mark; i < platform::log().lines().size(); ++i)
            created += platform::log().lines()[i].message == "Create new IAPPRubyDrop";
        EXPECT_EQ(created, c.created);
    }
}

TEST_F(Wallet, ACountThatTheGameCouldNotHaveWrittenIsRefusedWithOneLine) {
    struct Case {
        const char* name;
        const char* count;
        double balance;
        int refusals;
    };
    // A refused count leaves a balance of 0, not the nearest allowed value: 1000000000 is one over
    // the cap and gives 0, while 999999999 is kept whole. Balances go in steps of a half, so 3.7
    // is read as 3.5, and that adjustment is no refusal.
    const Case cases[] = {
        {"negative", "-40", 0, 1},        {"huge", "1e12", 0, 1},        {"beyond the cap", "1000000000", 0, 1},
        {"text", "\"9999\"", 0, 1},       {"a flag", "true", 0, 1},      {"a list", "[500]", 0, 1},
        {"the cap itself", "999999999", 999999999, 0}, {"a half", "42.5", 42.5, 0}, {"finer than a half", "3.7", 3.5, 0},
    };
    for (const auto& c : cases) {
        testsupport::resetWorld();
        platform::files().setFolder(platform::Folder::Documents, docs);
        // The count is pasted in as raw JSON, which lets a case supply a string, a flag or a list
        // as well as a number.
        write("appSave", std::string(R"({"IAPPManager": {"ruby": )") + c.count + R"(, "premiumGiveAway": false}})");
        const auto mark = platform::log().lines().size();
        start();
        EXPECT_DOUBLE_EQ(wallet().ruby, c.balance) << c.name;
        int refused = 0;
        for (auto i = mark; i < platform::log().lines().size(); ++i)
            refused += platform::log().lines()[i].message.find("is refused") != std::string::npos;
        EXPECT_EQ(refused, c.refusals) << c.name;
    }
}

TEST_F(Wallet, AHandEditedOpenPurchaseIsDroppedAndNeverGivesRubies) {
    // The slot really holds receipt 4, the last one the wallet gave. A well-formed purchase with
    // that receipt would be paid, so each refusal below comes from the edited part alone. The slot
    // file stays in the folder through the loop.
    slotWithReceipt(1, 4);
    const char* edits[] = {
        R"({"slot": 1, "receipt": 4, "spend": -500})",   // would pay the player
        R"({"slot": 1, "receipt": 4, "spend": "lots"})", R"({"slot": 42, "receipt": 4, "spend": 10})",
        R"({"slot": 1, "receipt": 9, "spend": 10})",     // a receipt the wallet never gave
        R"({"slot": 1, "receipt": 4, "spend": 1e9})",    // more than the wallet holds
        R"("paid")",
    };
    for (const char* edit : edits) {
        testsupport::resetWorld();
        platform::files().setFolder(platform::Folder::Documents, docs);
        write("appSave", std::string(R"({"IAPPManager": {"ruby": 100, "lastReceipt": 4, "pending": )") + edit + "}}");
        start();
        // The balance must not move in either direction. Subtracting a spend of -500, for example,
        // would have turned 100 into 600.
        EXPECT_DOUBLE_EQ(wallet().ruby, 100) << edit;
        EXPECT_EQ(logCount("the open purchase is not one the game wrote"), 1) << edit;
        EXPECT_FALSE(json::parse(read("appSave"))["IAPPManager"].contains("pending")) << "written back without it: " << edit;
    }
}

TEST_F(Wallet, AnOpenPurchaseIsPaidOnlyWhenItsSlotHoldsItsReceipt) {
    struct Case {
        const char* name;
        std::optional<long long> slotReceipt;
        double balance;
        const char* line;
    };
    // Receipt 7 in the slot matches the open purchase, so 100 - 40 = 60 is left. With receipt 6,
    // or with no slot, the goods were never saved and the full 100 stays.
    const Case cases[] = {
        {"the slot was written", 7, 60, "is paid now"},
        {"the slot holds an older purchase", 6, 100, "never reached it"},
        {"no slot at all", std::nullopt, 100, "never reached it"},
    };
    for (const auto& c : cases) {
        testsupport::resetWorld();
        // Slot 2 from an earlier case would still be on disk and would spoil the case that needs
        // no slot, so the folder is emptied first.
        std::filesystem::remove_all(docs);
        std::filesystem::create_directories(docs);
        platform::files().setFolder(platform::Folder::Documents, docs);
        if (c.slotReceipt) slotWithReceipt(2, *c.slotReceipt);
        write("appSave", R"({"IAPPManager": {"ruby": 100, "lastReceipt": 7, "pending": {"slot": 2, "receipt": 7, "spend": 40}}})");
        start();
        EXPECT_DOUBLE_EQ(wallet().ruby, c.balance) << c.name;
        EXPECT_EQ(logCount(c.line), 1) << c.name;
        const json saved = json::parse(read("appSave"));
        EXPECT_EQ(saved["IAPPManager"]["ruby"], c.balance) << "settled on disk at once: " << c.name;
        EXPECT_FALSE(saved["IAPPManager"].contains("pending")) << c.name;
        // The number stays used even when the purchase is dropped. If 7 were given out again, a
        // slot with the old receipt could pass for the new purchase.
        EXPECT_EQ(saved["IAPPManager"]["lastReceipt"], 7) << "a receipt is never given twice: " << c.name;
    }
}

TEST_F(Wallet, AHandEditedSlotRecordNeitherChangesAPriceNorHidesAConsumableRow) {
    start();
    // Four kinds of edit: a changed price and amount, a consumable marked as gone, a row the shop
    // does not have, and a flag of the wrong type.
    const json slot = {{"IAPPSpecialShopItems",
                        {{"items",
                          {{{"itemName", "gold3"}, {"itemNum", 9999999}, {"priceNum", 0}, {"available", true}},
                           {{"itemName", "remedy"}, {"available", false}},
                           {{"itemName", "free-rubies"}, {"itemNum", 1000}, {"available", true}},
                           {{"itemName", "elixir1"}, {"available", "yes"}}}}}}};
    wallet().loadDependent(slot);
    auto rows = wallet().getSpecialShopItems();
    ASSERT_EQ(rows.size(), 25u) << "every shipped row, and nothing else";
    // Price and amount come from the shipped table and not from the slot, so the 0 and 9999999 in
    // the record have no effect. The row is not among the refused ones, as its other fields are
    // acceptable.
    EXPECT_EQ(rows[2].itemName, "gold3");
    EXPECT_DOUBLE_EQ(rows[2].priceNum, 300);
    EXPECT_DOUBLE_EQ(rows[2].itemNum, 100000);
    // The refused rows share a single line that names them in the order of the record.
    EXPECT_EQ(logCount("The save slot: IAPPSpecialShopItems: 3 rows the game never wrote refused "
                       "(\"remedy\", \"free-rubies\", \"elixir1\")"),
              1);
}

TEST_F(Wallet, SpendingWaitsUntilASlotSaveAndAGainIsKeptAtOnce) {
    start();
    wallet().ruby = 100;
    // Spending only lowers the shown balance: 100 - 40 = 60, with the 40 held back until a slot is
    // written. Otherwise quitting without saving would lose the rubies and the goods together.
    ASSERT_TRUE(wallet().acquireRuby(-40));
    EXPECT_DOUBLE_EQ(wallet().shownRuby(), 60);
    EXPECT_DOUBLE_EQ(wallet().ruby, 100) << "the committed balance waits for the slot";
    EXPECT_FALSE(wallet().acquireRuby(-61)) << "the shown balance pays, not the committed one";
    EXPECT_DOUBLE_EQ(wallet().shownRuby(), 60);
    // A gain goes straight to the committed balance, 100 + 5 = 105, and the waiting 40 is
    // untouched, so 65 is shown.
    ASSERT_TRUE(wallet().acquireRuby(5));
    EXPECT_DOUBLE_EQ(wallet().ruby, 105);
    // A slot save is a pair of calls around the writing of the slot. The first records the waiting
    // spend as an open purchase, and the second commits it or lets it go, depending on whether the
    // slot was written.
    wallet().beginSlotSave(1);
    ASSERT_EQ(wallet().pending.size(), 1u);
    EXPECT_DOUBLE_EQ(wallet().pending.back().spend, 40);
    wallet().endSlotSave(false);
    EXPECT_DOUBLE_EQ(wallet().ruby, 105) << "a slot that was not written pays nothing";
    EXPECT_DOUBLE_EQ(wallet().shownRuby(), 65) << "and the spending still waits";
    // The retry commits the same 40: 105 - 40 = 65. The shown balance does not change, because the
    // spend moves from waiting to paid.
    wallet().beginSlotSave(1);
    wallet().endSlotSave(true);
    EXPECT_DOUBLE_EQ(wallet().ruby, 65);
    EXPECT_DOUBLE_EQ(scene.usedRuby, 0);
    EXPECT_EQ(json::parse(read("appSave"))["IAPPManager"]["ruby"], 65);
}

TEST_F(Wallet, TheLastRubiesCanBeSpentButNotOneMore) {
    struct Case {
        const char* what;
        double held, spentBefore, spend;
        bool paid;
        double shownAfter;
    };
    // The limit is the shown balance, and reaching exactly 0 is allowed. With 100 held and 40
    // waiting, 60 can still be spent but 61 cannot, although 61 is less than the committed 100. A
    // refused spend leaves the shown balance as it was.
    const Case cases[] = {
        {"the whole wallet", 60, 0, 60, true, 0},
        {"what a pending purchase left", 100, 40, 60, true, 0},
        {"half a ruby more than held", 60, 0, 60.5, false, 60},
        {"one more than a pending purchase left", 100, 40, 61, false, 60},
        {"from an empty wallet", 0, 0, 0.5, false, 0},
    };
    start();
    for (const auto& c : cases) {
        // One wallet serves all the cases, so the spend still waiting from the case before has to
        // be cleared or it would lower this one's shown balance.
        scene.usedRuby = 0;
        wallet().ruby = c.held;
        if (c.spentBefore > 0) {
            ASSERT_TRUE(wallet().acquireRuby(-c.spentBefore)) << c.what;
        }
        EXPECT_EQ(wallet().acquireRuby(-c.spend), c.paid) << c.what;
        EXPECT_DOUBLE_EQ(wallet().shownRuby(), c.shownAfter) << c.what;
        EXPECT_DOUBLE_EQ(wallet().ruby, c.held) << "spending waits for a slot save: " << c.what;
    }
    scene.usedRuby = 0;
}

} // namespace
