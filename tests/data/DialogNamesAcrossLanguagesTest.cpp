// The three languages of a line say the same thing: a line that names a person,
// a djinn or a place in one language names the same ones in the other two.
#include "GlossaryTexts.h"

namespace {

using namespace glossary_tests;

TEST(DialogNamesAcrossLanguages, TheFinderTakesTheLongestNameAndWholeWords) {
    const auto en = comparedForms("en"), jp = comparedForms("jp");
    const std::vector<std::tuple<std::string, const std::vector<Form>*, std::set<std::string>>> cases = {
        {"Ziv's dagger, in New Rabab.", &en, {"ziv", "new-rabab"}},
        {"A living desert is no Tariqan legend.", &en, {}},
        {"ニューラバブでジヴと会った。", &jp, {"ziv", "new-rabab"}},
        {"リラックスしろ。", &jp, {}},
        {"Toad Marsh, north of Tariq.", &en, {"toad-marsh", "tariq"}},
        {"Deep inside it, /d[hashiba] sleeps.", &en, {"hashiba"}},
    };
    for (auto& [line, forms, expected] : cases) EXPECT_EQ(namesIn(line, *forms), expected) << line;
}

// Every dialog id of the dialog table, and every line of the chapters and
// side quests, compared across the three languages.
TEST(DialogNamesAcrossLanguages, EveryLineNamesTheSameNamesInEachLanguage) {
    std::map<std::string, std::map<std::string, std::set<std::string>>> named; // line -> language -> names
    for (auto& l : kLanguages) {
        const auto forms = comparedForms(l.code);
        forEachText({"Dialogs-Localized", "Chapter1", "Chapter2", "Chapter3", "SideQuest", "Quests-Localized"}, l, [&](const TextAt& t) {
            if (!t.path.empty() && t.path[0] == "credit") return;
            named[t.where()][l.code] = namesIn(t.text, forms);
        });
    }
    size_t compared = 0, findings = 0;
    for (auto& [where, byLanguage] : named) {
        if (!byLanguage.count("en")) continue;
        for (auto& l : kLanguages) {
            auto other = byLanguage.find(l.code);
            if (other == byLanguage.end()) continue; // a section one language leaves to English
            ++compared;
            if (other->second != byLanguage["en"]) {
                ++findings;
                ADD_FAILURE() << where << ": en names " << joined(byLanguage["en"]) << ", " << l.code << " names " << joined(other->second);
            }
        }
    }
    EXPECT_GT(compared, 9000u);
    EXPECT_EQ(findings, 0u);
}

} // namespace
