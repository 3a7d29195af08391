/*
 * Plays the closing credits as a fixed script: a table of rows gives the texts and their timing,
 * and play() walks it from top to bottom. It draws nothing itself but calls the Stage for
 * sketches, titles and bodies, and spends time through the caller's wait(). A stop request is
 * noticed after a wait or between steps, and ends the run without tidying the stage.
 */
#include "Script/Game/CreditRoll.h"

#include <array>
#include <vector>

namespace Script::Game {

namespace {

// What follows a row: a pause of `gap`, a new sketch after a shorter or longer fade, or the end of
// the roll.
enum class Then { Gap, Change, LongChange, Last };

struct Row {
    const char* title;        // nullptr: a body alone
    std::vector<const char*> bodies; // none: a title alone, laid out against measure
    // One hold per body, so a row can have at most two bodies; a title-only row uses the first as
    // its title's time.
    std::array<double, 2> holds;
    Then then;
    double gap = 0;
    bool fadesSketch = false; // the sketch goes as the body comes, so the name stands on black
    const char* measure = nullptr;
};

// The waits add up to kLastTextHidden: 2000 before the first row plus 368881 for the rows, 370881
// in total. A change to a hold, a gap or a fixed pause in play() shifts that sum. The table also
// changes the sketch six times, which takes it from 1 to kSketches; one more change would ask the
// stage for sketch 8.
const std::vector<Row>& rows() {
    static const std::vector<Row> r = {
        {"tDirector", {"director"}, {6000}, Then::Gap, 4000},
        {"tscriptWriter", {"scriptWriter"}, {5000}, Then::Gap, 4000},
        {"tleadDesigner", {"leadDesigner"}, {6000}, Then::Gap, 4000},
        {"tgameDesigner", {"gameDesigner"}, {5000}, Then::Change},
        {"tleadArtist", {"leadArtist"}, {6000}, Then::Gap, 3250},
        {"tanimator", {"animator1", "animator2"}, {6000, 5000}, Then::Gap, 3250},
        {"tanimator2", {"animator3"}, {5000}, Then::Gap, 3250},
        {"tbackground", {"background1"}, {5000}, Then::Change},
        {"tbackground2", {"background2"}, {5000}, Then::Gap, 3400},
        {"tuiArtist", {"uiArtist"}, {5000}, Then::Gap, 3333},
        {"tvfxArtist", {"vfxArtist"}, {5000}, Then::Gap, 3333},
        {"tcostumeArtist", {"costumeArtist"}, {5000}, Then::Gap, 3333},
        {"tcolorArtist", {"colorArtist"}, {5000}, Then::LongChange},
        {"tleadProgrammer", {"leadProgrammer"}, {5000}, Then::Gap, 3666},
        {"tprogrammer", {"programmer1", "programmer2"}, {6000, 5000}, Then::Gap, 3666},
        {"tbgmAndSfx", {"bgmAndSfx1", "bgmAndSfx2"}, {6000, 5000}, Then::LongChange},
        {"ttranslator", {"translator"}, {5000}, Then::Gap, 3500},
        {"tleadTester", {"leadTester"}, {5000}, Then::Gap, 3500},
        {"ttester", {"tester"}, {5000}, Then::Gap, 3500},
        {"tspecialThanks", {"specialThanks1", "specialThanks2"}, {5000, 4000}, Then::Gap, 3500},
        {"tProducer", {"Producer"}, {4000}, Then::Gap, 2500, true},
        // The studio's own title stands alone; the faded sketch goes 1000 ms after it.
        {"dravoStart", {}, {2500}, Then::Change, 0, false, "Producer"},
        {"tdDirector", {"dDirector"}, {6000}, Then::Gap, 3600},
        {"tdLeadProofReader", {"dLeadProofReader"}, {6000}, Then::Gap, 3600},
        {"tdProofreader", {"dProofreader"}, {5000}, Then::Gap, 3600},
        {"tdJtranslator", {"dJtranslator"}, {5000}, Then::LongChange},
        {"tdTester", {"dTester", "dTester2"}, {5000, 4000}, Then::Gap, 5000},
        {"tdSpecialThanks", {"dSpecialThanks1", "dSpecialThanks2"}, {5000, 4000}, Then::Gap, 5000},
        {"tdProducer", {"dProducer"}, {5000}, Then::Gap, 5000},
        {nullptr, {"copyright"}, {16000}, Then::Last},
    };
    return r;
}

} // namespace

// Sketches 2, 4 and 7 start at -60 and the others at 284; endX() sends them to the opposite side,
// so sketch 1 runs from 284 to -60, but sketch 7 stops at middleX.
double CreditRoll::startX(int n) { return (n == 2 || n == 4 || n == 7) ? -60 : 284; }

double CreditRoll::endX(int n, double middleX) {
    if (n == kSketches) return middleX;
    return startX(n) == 284 ? -60 : 284;
}

bool CreditRoll::play(Stage& stage, double middleX, const std::function<void(double)>& wait,
                      const std::function<bool()>& stopped) {
    auto pause = [&](double ms) {
        wait(ms);
        return !stopped();
    };
    int sketch = 1;
    stage.placeSketch(sketch, startX(sketch));
    stage.panSketch(endX(sketch, middleX));
    if (!pause(2000)) return false;
    for (const Row& row : rows()) {
        // A title-only row changes the sketch with its own timing and skips the switch below, so
        // its `then` has no effect. It does not fade the old sketch, and so relies on the row
        // before it having fadesSketch set.
        if (row.bodies.empty()) {
            stage.showTitle(row.title, row.measure);
            if (!pause(row.holds[0])) return false;
            stage.hideTitle();
            if (!pause(1000)) return false;
            // The sketch faded with the row before; it goes now and the next comes in.
            stage.removeSketch();
            ++sketch;
            stage.placeSketch(sketch, startX(sketch));
            if (!pause(100)) return false;
            stage.panSketch(endX(sketch, middleX));
            if (!pause(1000)) return false;
            continue;
        }
        if (row.title) {
            // The first body is not on screen yet, so its key is passed along for the title to be
            // laid out against.
            stage.showTitle(row.title, row.bodies.front());
            if (!pause(1000)) return false;
        }
        for (size_t b = 0; b < row.bodies.size(); ++b) {
            if (b > 0) {
                stage.hideBody();
                if (!pause(2000)) return false;
            }
            stage.showBody(row.bodies[b]);
            if (row.fadesSketch && b == 0) stage.fadeSketch();
            if (!pause(row.holds[b])) return false;
        }
        // The title goes 1000 before the body. The first row thus takes 1000 + 6000 + 1000 + 4000
        // = 12000 with its gap.
        if (row.title) {
            stage.hideTitle();
            if (!pause(1000)) return false;
        }
        stage.hideBody();
        if (stopped()) return false;
        switch (row.then) {
        case Then::Last: return true;
        case Then::Gap:
            if (!pause(row.gap)) return false;
            break;
        case Then::Change:
        case Then::LongChange:
            if (!pause(1000)) return false;
            stage.fadeSketch();
            // The wait lets the fade finish before the sketch is removed: 2000 matches
            // kSketchFadeOut, and LongChange adds 2000 of empty window.
            if (!pause(row.then == Then::LongChange ? 4000 : 2000)) return false;
            stage.removeSketch();
            ++sketch;
            stage.placeSketch(sketch, startX(sketch));
            if (!pause(100)) return false;
            stage.panSketch(endX(sketch, middleX));
            if (stopped()) return false;
            break;
        }
    }
    return true;
}

} // namespace Script::Game
