// Laying out one 2,000-character dialog page in the rich-text box. A page
// must lay out in well under a millisecond; the second run of each text is
// what a player sees again and again (the word widths are known by then).
#include <benchmark/benchmark.h>

#include "Font/FontNames.h"
#include "Script/Globals.h"
#include "Script/Tools/TextArea.h"
#include "Text/Localized.h"
#include "platform/Fonts.h"

namespace {

using Script::Tools::TextArea;
using Script::Tools::TextAreaConfig;

std::string englishPage() {
    const std::string sentence =
        "The caravan left /c[1]Tariq/c[0] at dawn,/, and the dunes glowed like embers under the rising sun./. "
        "Pay /s[$] /c[6]300/c[0] to the guard/n and keep your blade close. ";
    std::string page;
    while (page.size() < 2000) page += sentence;
    return page.substr(0, 2000);
}

std::string japanesePage() {
    const std::string sentence = "隊商は夜明けに/c[1]タリク/c[0]を発った。/,砂丘は昇る朝日に燃えるように輝いていた。/n";
    std::string page;
    while (platform::decodeUtf8(page).size() < 2000) page += sentence;
    return page;
}

void layOut(benchmark::State& state, const std::string& lang, const std::string& text) {
    Script::lang = lang;
    Text::resetTextSelectors();
    Font::FontNames::reset();
    TextAreaConfig cfg;
    cfg.width = 400;
    cfg.color = platform::Color{1, 1, 1, 1};
    cfg.font = Font::FontNames::instance().getFontName("Humanist521BT-Roman");
    auto box = TextArea::displayNewText(cfg);
    for (auto _ : state) {
        box->clear();
        benchmark::DoNotOptimize(box->appendWords(text));
    }
    state.counters["lines"] = static_cast<double>(box->lines().size());
    state.counters["chars"] = static_cast<double>(platform::decodeUtf8(text).size());
    Script::lang = std::string("1"); // assigning the literal trips a false -Wrestrict in GCC 12
}

void BM_EnglishDialogPage(benchmark::State& state) { layOut(state, "1", englishPage()); }
void BM_JapaneseDialogPage(benchmark::State& state) { layOut(state, "2", japanesePage()); }

BENCHMARK(BM_EnglishDialogPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JapaneseDialogPage)->Unit(benchmark::kMicrosecond);

} // namespace
