// The dialog table's Tariq, Zuhal and New Rabab namespaces and the chapter-1 main quests' dialog
// entries, in each language: every id the maps and the story name is there,
// built in its own namespace, and every line, option and answer has its
// words (no missing-text marker, no bare key, no unresolved speaker name).
#include <gtest/gtest.h>

#include "DialogsInLanguage.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Script/Globals.h"
#include "Text/Dialogs.h"
#include "Text/Localized.h"
#include "Text/Quests.h"
#include "platform/DataModules.h"

namespace {

using Json = nlohmann::json;
using OJson = nlohmann::ordered_json;

// One namespace of the dialog table and the ids expected in it. The tests use it in two ways: as
// an exact set to hold against the table, and as a list of dialogs to look up one by one.
struct Group {
    std::string ns;
    std::vector<std::string> ids;
};

// The namespaces in the table's order, each with its ids as the story and the maps name them.
const std::vector<Group>& tariqGroups() {
    // Built on the first call and shared by the tests afterwards. An id added to one of these
    // namespaces in the data has to be added here as well, because the sets are compared for
    // equality. An id listed twice, as "hidden-door3-restaurant" is, does no harm: the set keeps
    // one and the loops check it twice.
    static const std::vector<Group> groups = {
    {"Zared-Wakeup",
     {"hidden-room-tariq", "hidden-roadsign-tariq", "hidden-well-tariq", "hidden-house1-tariq", "hidden-house2-tariq",
      "hidden-house3-tariq", "hidden-house4-tariq", "hidden-house5-tariq", "hidden-house6-tariq",
      "hidden-house10-tariq", "hidden-mayor-tariq", "hidden-inventor-lock", "Maleed", "father-tariq-1", "Akeem",
      "Hanif", "Hanif-Night", "informant", "informant-noon", "GuardA", "GuardB", "gate-keeper", "BeggarA",
      "Beggar-F1", "Beggar-F2", "BeggarB", "Aqil", "Small Boy", "Small Boy Cat", "NPC-EWU-1", "NPC-EWU-2", "NPC-EWU-3"}},
    {"Jameel-Nightjar",
     {"hidden-tariq-map-gate", "hidden-tariq-map-night", "hidden-tariq-market-gate", "hidden-tariq-market-night",
      "Jameel", "NPC-JNJ-1", "NPC-JNJ-2", "NPC-JNJ-3", "NPC-JNJ-4", "NPC-JNJ-5", "NPC-JNJ-6", "NPC-JNJ-7", "NPC-JNJ-8"}},
    {"Dunia-Shaman",
     {"hidden-shelf-shaman", "hidden-skull-shaman", "hidden-stair-shaman", "Dunia", "Sanaz1", "Sanaz-Night",
      "NPC-DS-1", "NPC-DS-2", "NPC-DS-3", "NPC-DS-4", "NPC-DS-5", "NPC-DS-6", "NPC-DS-7", "NPC-DS-8", "NPC-DS-9",
      "NPC-DS-10"}},
    {"Kareem-Quest",
     {"hidden-chest-market", "Observer", "Dastan", "Lailah", "Kareem1", "Kareem-Night", "Alzeem", "Airin", "Dokin",
      "Sanaz2", "Goltas", "tariq-rare", "NPC-KQ-Kareem", "NPC-KQ-11"}},
    {"Tutorial-Djinn-End",
     {"NPC-TDE-1", "NPC-TDE-2", "NPC-TDE-3", "NPC-TDE-5", "NPC-TDE-6", "NPC-TDE-7", "NPC-KQ-2"}},
    {"Kareem-Quest-End",
     {"Kareem2", "NPC-KQE-Dunia", "NPC-KQE-8", "NPC-KQE-9"}},
    {"Armadillo-Quest",
     {"Yafah", "Yaqin-pre"}},
    {"Armadillo-Meeting-End-2",
     {"Dunia-busy", "Dunia-busy-b", "Dunia-busy-c", "Yaqin", "Kareem3", "NPC-AME2-1", "NPC-AME2-2", "NPC-AME2-3",
      "NPC-AME2-Jameel", "NPC-AME2-5", "NPC-AME2-6", "NPC-AME2-7", "NPC-AME2-8", "NPC-AME2-9", "NPC-AME2-Dunia"}},
    {"Meet-In-House",
     {"NPC-MIH-1", "NPC-MIH-2", "NPC-MIH-3", "NPC-MIH-4", "NPC-MIH-5", "NPC-MIH-6", "NPC-MIH-7", "NPC-MIH-Kareem",
      "NPC-MIH-9", "NPC-MIH-10"}},
    {"Ghost-Quest",
     {"NPC-GQ-1", "NPC-GQ-Dunia", "NPC-GQ-Jameel", "NPC-GQ-2"}},
    {"Ghost-End",
     {"NPC-GE-Kareem", "NPC-GE-Dunia", "NPC-GE-3", "NPC-GE-4", "NPC-GE-5", "NPC-GE-6", "NPC-GE-7", "NPC-GE-8",
      "NPC-GE-9", "NPC-GE-10"}},
    {"Masha-Kick",
     {"masha-wait", "vabette-1", "vabette-2", "NPC-MK-1", "NPC-MK-Dunia", "NPC-MK-3", "NPC-MK-4", "NPC-MK-6",
      "NPC-MK-7", "NPC-MK-8", "NPC-MK-9", "NPC-MK-10"}},
    {"Brother-Scarf",
     {"father-tariq-2", "masha-wait-2", "NPC-BS-1", "NPC-BS-2", "Achmed", "Achmed-a", "Achmed-b", "NPC-BS-4"}},
    {"Dunia-Request",
     {"Dunia-req", "NPC-DR-1", "NPC-DR-2", "NPC-DR-3", "NPC-DR-Kareem", "NPC-DR-5", "NPC-DR-6"}},
    {"EvilShaman-Clue",
     {"father-tariq-3", "NPC-ESC-1", "NPC-ESC-2"}},
    {"EvilShaman-End",
     {"father-tariq-4"}},
    {"Misha-Clue",
     {"child-event2", "child-event3", "child-event4", "child-event5", "child-event6", "child-event7", "child-event8",
      "child-event9", "child-event10", "NPC-MC-1", "NPC-MC-2", "NPC-MC-3", "NPC-MC-Dunia", "NPC-MC-5",
      "NPC-MC-Kareem", "NPC-MC-Jameel", "NPC-MC-10"}},
    {"Misha-Found",
     {"hidden-encampment-battle", "hidden-camp-gate-1", "hidden-camp-gate-2", "NPC-MF-1", "NPC-MF-2", "NPC-MF-3"}},
    {"Azalea-Meet",
     {"hidden-camp-chest", "gossip-girlA", "gossip-girlB", "gate-keep-camp", "camp-girl1", "camp-girl2",
      "camp-girl2-2", "camp-boy1", "camp-boy2", "camp-boy3", "cloth-1", "cloth-2", "cloth-3", "Porrah",
      "fisherman-camp", "hardworker-camp", "misha-sleep", "red", "green", "blue", "hidden-camp-sleep", "Elder"}},
    {"Azalea-Wakeup",
     {"NPC-AWU-Kareem", "NPC-AWU-Jameel", "NPC-AWU-3", "NPC-AWU-4", "NPC-AWU-5", "NPC-AWU-6", "NPC-AWU-7",
      "NPC-AWU-8", "NPC-AWU-9", "NPC-AWU-10"}},
    {"Coop-Quest",
     {"hidden-tariq-market-ziv", "Jameel-Coop"}},
    {"Quake-Clue",
     {"NPC-QC-1", "NPC-QC-2", "NPC-QC-3", "NPC-QC-4", "NPC-QC-5", "NPC-QC-6", "NPC-QC-Dunia", "NPC-QC-Kareem",
      "NPC-QC-9", "NPC-QC-10"}},
    {"BM-Quest",
     {"Jameel-BM1"}},
    {"BM-Fight",
     {"auction-guard1", "auction-guard2", "auction-guard3", "NPC-BMF-1", "NPC-BMF-2", "NPC-BMF-3", "NPC-BMF-4"}},
    {"BM-Tutorial",
     {"hidden-bm-0", "Ankaa", "man1-BM0", "man2-BM0", "man3-BM0", "man4-BM0", "man5-BM0", "Jameel-BM0", "bm-1",
      "bm-2", "bm-4", "bm-5"}},
    {"Eggs-Clue",
     {"hidden-thief-gate-tariq", "Jameel-BM2", "guard-mayor-thief", "NPC-EC-1", "NPC-EC-2", "NPC-EC-3", "NPC-EC-4",
      "NPC-EC-5"}},
    {"Eggs-Room",
     {"hidden-tariq-market-thief", "NPC-ER-1"}},
    {"Eggs-Auction",
     {"NPC-EA-Dunia", "NPC-EA-Kareem", "NPC-EA-3", "NPC-EA-4", "NPC-EA-5", "NPC-EA-6", "NPC-EA-7", "NPC-EA-8",
      "NPC-EA-9", "NPC-EA-Dunia1"}},
    {"Eggs-Exotic",
     {"NPC-EE-Dunia", "NPC-EE-Sanaz", "NPC-EE-3"}},
    {"Scorpion-Clue",
     {"NPC-SC-1", "NPC-SC-2"}},
    {"Scorpion-Shaman",
     {"Dunia-scorpion", "NPC-SS-1", "NPC-SS-2", "NPC-SS-Kareem", "NPC-SS-4", "NPC-SS-5", "NPC-SS-6", "NPC-SS-7",
      "NPC-SS-8", "NPC-SS-9"}},
    {"Mayor-Clue",
     {"hidden-tariq-shaman-close", "hidden-tariq-res-mayor"}},
    {"Mayor-Rescue",
     {"hidden-MR-1", "hidden-MR-2", "hidden-MR-3", "hidden-MR-4", "hidden-MR-5", "hidden-MR-6", "hidden-MR-7",
      "sanaz-open"}},
    {"Mayor-End",
     {"hidden-house7-tariq", "Hanif-Night2", "Akeem2", "Hanif2", "Masha-end", "Misha", "NPC-ME-1"}},
    {"Zuhal-Start",
     {"hidden-resto-sleep", "hidden-road-1-zuhal", "hidden-cow-zuhal", "hidden-sign-zuhal", "hidden-sign-zuhal-res",
      "hidden-store-zuhal-res", "hidden-storage-resto", "hidden-storage2-resto", "hidden-road-zuhal-o",
      "hidden-zuhal-inn-close", "hidden-zuhal-resto-close", "hidden-stair-zuhal-h", "hidden-door-1-zuhal-h",
      "hidden-door-2-zuhal-h", "hidden-chest-zuhal-m", "hidden-door1-restaurant", "hidden-door2-restaurant",
      "hidden-door3-restaurant", "hidden-door3-restaurant", "hidden-zuhal-close", "hidden-restaurant-close",
      "Champion", "Lax Kid", "Norman", "Adam", "inn-keeper", "chef", "guard-eat", "vocalist", "rebabist", "guitarist",
      "sulingist", "gendangist", "rebanist", "guard-hotel", "zuhal-rare", "Crying Kid", "zuhal-1", "zuhal-2",
      "zuhal-3", "jameel-zuhal-1", "jameel-zuhal-2", "jameel-zuhal-3", "Parisa"}},
    {"Restaurant-Flashback",
     {"NPC-RF1", "NPC-RF2", "NPC-RF3", "NPC-RF4", "NPC-RF5", "NPC-RF6", "NPC-RF7", "NPC-RF8", "NPC-RF9", "NPC-RF10",
      "NPC-RF11", "NPC-RF12", "NPC-RF13", "NPC-RF14", "NPC-RF15", "NPC-RF16", "NPC-RF17", "NPC-RF18", "NPC-RF19"}},
    {"Hamid-Search",
     {"NPC-HS1", "NPC-HS2", "NPC-HS3", "NPC-HS4", "NPC-HS5", "NPC-HS6", "NPC-HS7", "NPC-HS8", "NPC-HS9", "NPC-HS10",
      "NPC-HS11", "NPC-HS12", "NPC-HS13", "NPC-HS14", "NPC-HS15", "NPC-HS16", "NPC-HS17", "NPC-HS18", "NPC-HS19"}},
    {"Inn-Back",
     {"Hethie-2", "Hethie-5"}},
    {"Highland-Fight",
     {"Sanaz-mayor", "NPC-HF1", "NPC-HF2", "NPC-HF3", "NPC-HF4", "NPC-HF5", "NPC-HF6", "NPC-HF7", "NPC-HF8",
      "NPC-HF9", "NPC-HF10", "NPC-HF11", "NPC-HF12", "NPC-HF13", "NPC-HF14", "NPC-HF15", "NPC-HF16", "NPC-HF17",
      "NPC-HF18", "NPC-HF19"}},
    {"Kareem-Anger",
     {"hidden-house8-tariq", "hidden-house9-tariq", "Akeem3", "Hanif3", "Maleed2", "NPC-KA1", "NPC-KA2", "NPC-KA3",
      "NPC-KA4", "NPC-KA5", "NPC-KA6", "NPC-KA7", "NPC-KA8", "NPC-KA9", "NPC-KA10", "NPC-KA11", "NPC-KA12",
      "NPC-KA13", "NPC-KA14", "NPC-KA15", "NPC-KA16", "NPC-KA17", "NPC-KA18", "NPC-KA19"}},
    {"Ziv-Stolen",
     {"hidden-locked-hideout", "hidden-ziv-stolen", "hidden-storage-hideout", "hidden-bookshelf-hideout",
      "hidden-bookshelf2-hideout", "hidden-cabinet-hideout", "hidden-drawer-hideout", "hidden-box-hideout",
      "hidden-book-hideout", "Rebel-Zuhal1", "Rebel-Zuhal2", "Rebel-Zuhal3", "Rebel-Zuhal4", "Rebel-Zuhal5",
      "Rebel-Zuhal6", "Rebel-Zuhal7", "Rebel-Zuhal8", "Rebel-Zuhal9", "Rebel-Zuhal10", "NPC-ZS1", "NPC-ZS2",
      "NPC-ZS3", "NPC-ZS4", "NPC-ZS5", "NPC-ZS6"}},
    {"Ziv-End",
     {"Rebel-Zuhal11", "Rebel-Zuhal12", "Payam", "Vashti", "Vashti-2", "Vashti-3", "NPC-ZE1", "NPC-ZE2", "NPC-ZE3",
      "NPC-ZE4", "NPC-ZE5", "NPC-ZE6", "NPC-ZE7", "NPC-ZE8", "NPC-ZE9", "NPC-ZE10", "NPC-ZE11", "NPC-ZE12",
      "NPC-ZE13", "NPC-ZE14", "NPC-ZE15", "NPC-ZE16", "NPC-ZE17", "NPC-ZE18", "NPC-ZE19"}},
    {"Aslan-Meet",
     {"hidden-oasis-zuhal"}},
    {"Aslan-Action",
     {"NPC-AA1", "NPC-AA2", "NPC-AA3", "NPC-AA4", "NPC-AA5", "NPC-AA6", "NPC-AA7", "NPC-AA8", "NPC-AA9", "NPC-AA10",
      "NPC-AA11", "NPC-AA12", "NPC-AA13", "NPC-AA14", "NPC-AA15", "NPC-AA16", "NPC-AA17", "NPC-AA18", "NPC-AA19"}},
    {"GreatSandman-End-2",
     {"NPC-GSE1", "NPC-GSE2", "NPC-GSE3", "NPC-GSE4", "NPC-GSE5", "NPC-GSE6", "NPC-GSE7", "NPC-GSE8", "NPC-GSE9",
      "NPC-GSE10", "NPC-GSE11", "NPC-GSE12", "NPC-GSE13", "NPC-GSE14", "NPC-GSE15", "NPC-GSE16", "NPC-GSE17",
      "NPC-GSE18", "NPC-GSE19", "NPC-GSE20", "NPC-GSE21", "NPC-GSE22", "NPC-GSE23", "NPC-GSE24", "NPC-GSE25",
      "NPC-GSE26", "NPC-GSE27", "NPC-GSE28", "NPC-GSE29", "NPC-GSE30", "NPC-GSE31", "NPC-GSE32", "NPC-GSE33",
      "NPC-GSE34", "NPC-GSE35", "NPC-GSE36", "NPC-GSE37", "NPC-GSE38", "NPC-GSE39", "NPC-GSE40", "NPC-GSE41",
      "NPC-GSE42", "NPC-GSE43", "NPC-GSE44", "NPC-GSE45", "NPC-GSE46", "NPC-GSE47", "NPC-GSE48", "NPC-GSE49",
      "NPC-GSE50", "NPC-GSE51", "NPC-GSE52", "NPC-GSE53", "NPC-GSE54", "NPC-GSE55", "NPC-GSE56", "NPC-GSE57",
      "NPC-GSE58", "NPC-GSE59", "NPC-GSE60", "NPC-GSE61", "NPC-GSE62", "NPC-GSE63", "NPC-GSE64", "NPC-GSE65",
      "NPC-GSE66", "NPC-GSE67", "NPC-GSE68", "NPC-GSE69", "NPC-GSE70", "NPC-GSE71", "NPC-GSE72", "NPC-GSE73",
      "NPC-GSE74", "NPC-GSE75", "NPC-GSE76", "NPC-GSE77", "NPC-GSE78", "NPC-GSE79", "NPC-GSE80", "NPC-GSE81",
      "NPC-GSE82", "NPC-GSE83", "NPC-GSE84", "NPC-GSE85", "NPC-GSE86", "NPC-GSE87", "NPC-GSE88", "NPC-GSE89",
      "NPC-GSE90", "NPC-GSE91", "NPC-GSE92", "NPC-GSE93", "NPC-GSE94", "NPC-GSE95", "NPC-GSE96", "NPC-GSE97",
      "NPC-GSE98", "NPC-GSE99", "NPC-GSE100"}},
    {"Get-Camel",
     {"hidden-camp-camel-get", "NPC-CAM-1", "NPC-CAM-2", "NPC-CAM-3", "NPC-CAM-4", "NPC-CAM-5", "NPC-CAM-6",
      "NPC-CAM-7", "NPC-CAM-8", "Lila-downleft-CAM", "Camel-Zared"}},
    {"Circus-Start",
     {"NPC-BLOCKCS-NOON", "NPC-BLOCKCS-NIGHT"}},
    {"Circus-Lady-First",
     {"NPC-BLOCKCLF-NIGHT"}},
    };
    // Returned by reference to the static list, which lives until the program ends, so the callers
    // can loop over it without a copy.
    return groups;
}

// Pieces of text that must not appear anywhere in a built line, not only at its start. They are
// compared as plain substrings, case included.
const char* const markers[] = {"$DIALOGS:", "#WORDS:", "#NAME:", "localized nil", "$QUESTS$"};

// A built text beside the key it was built from.
void expectWords(const Json& built, const OJson& key, const std::string& where) {
    // The assertion leaves only this helper, not the test that called it, so the caller goes on to
    // its next line. Assertions of this kind need a function that returns void, which is why the
    // helpers here return nothing and report through where.
    ASSERT_TRUE(built.is_string()) << where;
    const auto text = built.get<std::string>();
    EXPECT_FALSE(text.empty()) << where;
    // A text equal to its key means that nothing was looked up. When the raw value is not a string
    // it is compared with the empty string, which asks no more than the expectation before it.
    EXPECT_NE(text, key.is_string() ? key.get<std::string>() : std::string()) << where << ": the bare key";
    for (const char* m : markers) EXPECT_EQ(text.find(m), std::string::npos) << where << ": " << text;
}

// Declared ahead because the two helpers call each other: a line has answers, and an answer can be
// a list of further lines.
void expectLine(const Json& built, const OJson& raw, const std::string& where);

// An answer comes in three shapes, told apart by the raw data and not by the built value: words, a
// list of lines, or an object with a function call. The built value must then have the matching
// shape, so a list that was built into something else is caught.
void expectAnswer(const Json& built, const OJson& raw, const std::string& where) {
    if (raw.is_string()) return expectWords(built, raw, where);
    if (raw.is_array()) { // a callback may be empty: the box then closes
        // The sizes are compared before the loop indexes both lists. An empty list equals an empty
        // list and the loop does not run, unlike in expectLines, where an empty list fails.
        ASSERT_TRUE(built.is_array() && built.size() == raw.size()) << where;
        for (size_t i = 0; i < raw.size(); ++i) expectLine(built[i], raw[i], where + " line " + std::to_string(i + 1));
        return;
    }
    // What is neither a string nor a list must be a function call. Any other shape in the data
    // fails here, which is the sign that a new kind of answer needs its own branch.
    ASSERT_TRUE(raw.is_object() && raw.contains("functionCall")) << where;
    // Either callback may be left out, and only those written in the data are followed. Each goes
    // back through this same function, so a callback can itself be words, lines or another call.
    for (const char* cb : {"successCallback", "failedCallback"})
        if (raw.contains(cb)) expectAnswer(built[cb], raw[cb], where + " " + cb);
}

// Checks one line of a dialog: its words, the speaker if there is one, and the choice if it offers
// one. Built and raw are read side by side, so raw says what has to be there.
void expectLine(const Json& built, const OJson& raw, const std::string& where) {
    ASSERT_TRUE(built.is_object()) << where;
    expectWords(built["text"], raw["text"], where);
    // The speaker is optional, so a line without a name is accepted. A name that is present has to
    // be filled in.
    if (built.contains("name")) {
        ASSERT_TRUE(built["name"].is_string()) << where;
        const auto name = built["name"].get<std::string>();
        EXPECT_FALSE(name.empty()) << where;
        // rfind with position 0 looks at the start of the string only, so it gives 0 exactly when
        // the name begins with "#NAME:" and npos otherwise. That prefix left in place means the
        // speaker was not resolved.
        EXPECT_NE(name.rfind("#NAME:", 0), 0u) << where << ": " << name;
    }
    // Whether a line offers a choice is decided by the raw data, so options lost in building show
    // up as a wrong size here.
    if (raw.contains("options")) {
        // A choice has exactly two options, and answer k belongs to option k. Both sizes are
        // asserted first because the loop below indexes the lists without looking again.
        ASSERT_EQ(built["options"].size(), 2u) << where;
        ASSERT_EQ(built["answers"].size(), 2u) << where;
        for (size_t k = 0; k < 2; ++k) {
            expectWords(built["options"][k], raw["options"][k], where + " option " + std::to_string(k + 1));
            expectAnswer(built["answers"][k], raw["answers"][k], where + " answer " + std::to_string(k + 1));
        }
    }
}

// The entry point for a whole dialog. It must have at least one line and as many as the data,
// since lines are paired by position: with one dropped, the rest would be compared with the wrong
// keys.
void expectLines(const Json& built, const OJson& raw, const std::string& where) {
    ASSERT_TRUE(built.is_array() && !built.empty()) << where;
    ASSERT_EQ(built.size(), raw.size()) << where;
    for (size_t i = 0; i < raw.size(); ++i) expectLine(built[i], raw[i], where + " line " + std::to_string(i + 1));
}

// The tests below are parameterized by language through the instantiation at the end, so each of
// them runs once per language against the same raw data.
class TariqTexts : public DialogsInLanguage {
protected:
    // The raw entries of the table by id, the last written kept, as the table keeps it.
    static std::map<std::string, OJson> rawEntries() {
        // A map filled by assignment, so an id that occurs twice ends with its later script. The
        // raw side has to follow this rule, or a built dialog would be compared with a script that
        // was overwritten.
        std::map<std::string, OJson> out;
        // The list mixes two kinds of entries, and the ones without an id, which switch the
        // namespace, carry no script to keep.
        for (const auto& e : (*platform::data().get("Text.Dialogs"))["entries"])
            if (e.contains("id")) out[e["id"].get<std::string>()] = e["script"];
        return out;
    }
};

// Reads the namespaces from the data itself and compares them with the expected groups, then asks
// the built table where it put each id. The first half catches ids added or lost in the data, the
// second an id that was not built or landed elsewhere.
TEST_P(TariqTexts, EveryIdIsBuiltInItsNamespaceAndNoNamespaceHoldsMore) {
    const auto& table = Text::Dialogs::instance();
    std::map<std::string, std::set<std::string>> written; // namespace -> ids the data writes in it
    // An entry with a namespace sets this for the entries after it, up to the next switch. So
    // "Coop-Quest" followed by "hidden-tariq-market-ziv" and "Jameel-Coop" gives a set of those
    // two. The order of the entries therefore matters, and a namespace opened a second time adds
    // to the same set.
    std::string current;
    for (const auto& e : (*platform::data().get("Text.Dialogs"))["entries"]) {
        if (e.contains("namespace")) current = e["namespace"].get<std::string>();
        else written[current].insert(e["id"].get<std::string>());
    }
    for (const auto& g : tariqGroups()) {
        SCOPED_TRACE(g.ns);
        // Compared as sets, so order and repeats do not matter, but an id missing on either side
        // fails. Namespaces that the data has and the groups do not list are left alone.
        EXPECT_EQ(written[g.ns], std::set<std::string>(g.ids.begin(), g.ids.end()));
        for (const auto& id : g.ids) {
            // Asserted before the namespace is asked for, because at throws on an id it does not
            // hold and the message would then not say which one.
            ASSERT_NE(table.script(id), nullptr) << id;
            EXPECT_EQ(table.namespaces().at(id), g.ns) << id;
        }
    }
}

// Compares each listed dialog with its raw script down to the last answer. The raw side holds the
// keys and the shape, the built side the words in the language under test.
TEST_P(TariqTexts, EveryLineOptionAndAnswerHasItsWords) {
    const auto& table = Text::Dialogs::instance();
    const auto raw = rawEntries();
    for (const auto& g : tariqGroups())
        for (const auto& id : g.ids) {
            // script gives a pointer that is null for an id the table lacks, so it is asserted
            // before it is dereferenced.
            const Json* built = table.script(id);
            ASSERT_NE(built, nullptr) << id;
            // The namespace and the id start the label, to which the helpers add the line, option
            // and answer.
            expectLines(*built, raw.at(id), g.ns + " " + id);
        }
}

// New Rabab's townsfolk, rebels and corners as the hero joins the rebels share their namespace
// with ids that other stories add to: each of them is there, built in it, with its words.
TEST_P(TariqTexts, TheRebelsTownsfolkAreBuiltInTheirNamespaceWithTheirWords) {
    const auto& table = Text::Dialogs::instance();
    const auto raw = rawEntries();
    // Only these ids are asked for, with no comparison of the whole set as for the groups above,
    // so other stories can add to "Rebel-Join" without a change here.
    std::vector<std::string> ids{"hidden-board-riverside", "hidden-house1-riverside", "hidden-room-HQ-1", "hidden-room-HQ-2",
                                 "hidden-room-HQ-3", "hidden-house2-riverside", "hidden-house3-riverside",
                                 "hidden-house1-NRgate", "hidden-house2-NRgate", "hidden-well-NRgate", "Behran-Tariq1",
                                 "lila-upleft-1", "lila-upleft-2", "lila-upleft-3", "NPC-CAR1", "Letter-Friend1",
                                 "Rebel-Husband2", "Rebel-Wife", "Letter-Boy", "darkNR1", "darkNR2", "NPC-LetterEnd",
                                 "side-quest-27-1", "side-quest-19-1", "sidequest-21-1hp", "sidequest-21-2hp"};
    // Numbered ids are generated instead of written out: six rounds of two add "Rebel-Tariq1" and
    // "Rebel-NR1" up to 6, and the next loop adds "NPC-RJ1" to "NPC-RJ100". With the 26 named
    // above that makes 138 dialogs.
    for (int n = 1; n <= 6; ++n) ids.insert(ids.end(), {"Rebel-Tariq" + std::to_string(n), "Rebel-NR" + std::to_string(n)});
    for (int n = 1; n <= 100; ++n) ids.push_back("NPC-RJ" + std::to_string(n));
    for (const auto& id : ids) {
        const Json* built = table.script(id);
        // The id is printed with the failure because most of these names are made in the loops and
        // cannot be searched for in this source.
        ASSERT_NE(built, nullptr) << id;
        EXPECT_EQ(table.namespaces().at(id), "Rebel-Join") << id;
        expectLines(*built, raw.at(id), "Rebel-Join " + id);
    }
}

// The dialog entries of the chapter-1 main quests that have lines of their own.
TEST_P(TariqTexts, MainQuestDialogEntriesHaveTheirWords) {
    // rows are the quests as built for the game, data the same table as it is written. The test
    // pairs them by quest, dialog entry and list name.
    const auto& rows = Text::Quests::rows();
    const auto& data = *platform::data().get("Text.Quests");
    // Names the lists to compare in one quest: entry is the position in the quest's dialogs array,
    // and lists are the keys under that entry. Only the lists named here are checked.
    struct Want {
        std::string quest;
        size_t entry;
        std::vector<std::string> lists;
    };
    // A list named here must have at least one spoken line, because expectLines refuses an empty
    // one. Name only the lists that have words of their own.
    const Want wants[] = {{"find-toad-tongue", 0, {"active"}},
                          {"armadillo", 0, {"start", "accepted", "rejected", "active", "finished"}},
                          {"ghost-at-tariq", 0, {"start", "accepted", "rejected", "active", "finished"}},
                          {"coop-jameel", 0, {"rejected"}}};
    for (const auto& w : wants)
        for (const auto& list : w.lists) {
            const std::string where = w.quest + " " + list;
            const auto& built = rows[w.quest]["dialogs"][w.entry][list];
            // Entries without a text are left out of the raw list so that its length and positions
            // agree with the built one. A raw list of one switch and two lines is compared as two
            // lines.
            OJson raw = OJson::array(); // the lines, without the section switch
            for (const auto& l : data[w.quest]["dialogs"][w.entry][list])
                if (l.contains("text")) raw.push_back(l);
            // Written out and parsed again to get the Json type that the helpers take, since they
            // expect the built side and the raw side as two different types.
            expectLines(Json::parse(built.dump()), raw, where);
        }
}

// Declining the scorpion bet is answered: Jameel's reply, not his invitation again.
TEST_P(TariqTexts, DecliningTheScorpionBetIsAnsweredNotAskedAgain) {
    // The checks are joined in this order so that the first entry is looked at only when there is
    // an array with something in it.
    const auto& dialogs = Text::Quests::rows()["coop-jameel"]["dialogs"];
    ASSERT_TRUE(dialogs.is_array() && !dialogs.empty() && dialogs[0].contains("rejected"))
        << "a refusal brings the invitation back at once";
    const auto& reply = dialogs[0]["rejected"];
    ASSERT_TRUE(reply.is_array() && !reply.empty());
    // The invitation comes from the dialog table, while the refusal comes from the quest's own
    // dialogs, so the two texts are kept in different places and have to be compared across them.
    const Json* invitation = Text::Dialogs::instance().script("Jameel-Coop");
    ASSERT_NE(invitation, nullptr);
    // Each line of the reply is held against the invitation's first line only, which is the one
    // the player would see again.
    for (const auto& line : reply) EXPECT_NE(line.value("text", ""), invitation->at(0).value("text", "")) << line.dump();
}

// What the box does with these rows beyond their words: the sleep offers end
// in their hook with nothing after it, and rows that share a line show it alike.
TEST_P(TariqTexts, SleepOffersEndInTheirHookAndSharedLinesMatch) {
    // Looks at the structure of a few rows by name, where the other tests look at words. The
    // values expected here are ids of maps and events, so they are the same in each language.
    const auto& table = Text::Dialogs::instance();
    // hook is the name of the function the row must call, and it also decides which argument
    // goesTo is compared with.
    struct Offer {
        std::string id, hook, goesTo; // goesTo: the map slept to, or the event asked for
    };
    // The four offers use two hooks. "sleepTutorial" goes with an event, such as "Azalea-Quest",
    // and "sleep" with a map, such as "zuhal-oasis".
    const Offer offers[] = {{"hidden-camp-sleep", "sleepTutorial", "Azalea-Quest"},
                            {"hidden-tariq-market-thief", "sleepTutorial", "Eggs-Thief"},
                            {"hidden-resto-sleep", "sleep", "restaurant"},
                            {"inn-keeper", "sleep", "zuhal-oasis"}};
    for (const auto& o : offers) {
        SCOPED_TRACE(o.id);
        const Json& line = table.script(o.id)->at(0);
        // The offer is a single line, so no further line can follow the choice it gives.
        EXPECT_EQ(table.script(o.id)->size(), 1u);
        ASSERT_TRUE(line["answers"][0].is_string()) << "option 1 declines in words";
        // The second option accepts. Its answer is an object with a function call and not a
        // string, and the checks below read it as such.
        const Json& hook = line["answers"][1];
        EXPECT_EQ(hook["functionCall"]["name"], o.hook);
        // The argument's key depends on the hook: for "inn-keeper" it is target and must be
        // "zuhal-oasis", for "hidden-camp-sleep" it is eventTrigger and must be "Azalea-Quest". A
        // missing argument reads as the empty string and fails against any of the four.
        EXPECT_EQ(hook["functionCall"].value(o.hook == "sleep" ? "target" : "eventTrigger", ""), o.goesTo);
        // The callback has to be present as an empty list. A line in it would be more dialog after
        // the sleep has been called.
        EXPECT_EQ(hook["successCallback"], Json::array()) << "the box closes as the hook runs";
    }
    // The line is shared at different positions: it is the first of "Misha" and the second of
    // "Masha-end". A line put in front of either one shifts the position and this has to follow.
    EXPECT_EQ(table.script("Misha")->at(0)["text"], table.script("Masha-end")->at(1)["text"]);
    // Two different places show the same text, so rewording it for one of them alone fails here.
    EXPECT_EQ(table.script("hidden-inventor-lock")->at(0)["text"], table.script("hidden-mayor-tariq")->at(0)["text"]);
    EXPECT_EQ(table.script("hidden-door3-restaurant")->size(), 1u);
}

// Runs each test three times and turns the parameter into a readable suffix, such as "English" for
// "1". The numbers are passed as strings, and the suffixes must differ from each other and hold
// only letters, digits or underscores, as GoogleTest requires for test names.
INSTANTIATE_TEST_SUITE_P(EachLanguage, TariqTexts, ::testing::Values("0", "1", "2"),
                         [](const auto& info) { return std::string(info.param == "0" ? "Indonesian" : info.param == "1" ? "English" : "Japanese"); });

} // namespace
