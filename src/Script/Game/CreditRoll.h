#pragma once
// The closing credits: seven sketches pan slowly behind a window while thirty
// rows of credit titles and names fade in and out beside them. The title's
// credits entry and the story's ending play this one sequence, each on its
// own stage (where the sketches and captions live, how music and closing go).
#include <functional>
#include <string>

namespace Script::Game {

class CreditRoll {
public:
    static constexpr int kSketches = 7;
    static constexpr double kSketchScale = 0.67;
    // The sketches' window, the mask's shape on the left of the screen (content units); the
    // captions beside it keep right of its right edge.
    static constexpr double kWindowX = 100, kWindowY = 180, kWindowWidth = 200, kWindowHeight = 360;
    static constexpr double kWindowRight = kWindowX + kWindowWidth / 2;
    static constexpr double kSketchFadeIn = 4000, kSketchFadeOut = 2000, kPanTime = 50000;
    // The last credit text is hidden this long after the roll starts.
    static constexpr double kLastTextHidden = 370881;

    // What the sequence asks of the screen it plays on.
    class Stage {
    public:
        virtual ~Stage() = default;
        // Sketch n (1-based) at x, fading in (sketch 1 fades in with its whole frame).
        virtual void placeSketch(int n, double x) = 0;
        virtual void panSketch(double toX) = 0;
        virtual void fadeSketch() = 0;
        virtual void removeSketch() = 0;
        // The title of a row, laid out above where measureKey's text will stand.
        virtual void showTitle(const std::string& titleKey, const std::string& measureKey) = 0;
        virtual void showBody(const std::string& key) = 0;
        virtual void hideTitle() = 0;
        virtual void hideBody() = 0;
    };

    // Where sketch n starts and ends its pan; the last one ends at middleX.
    static double startX(int n);
    static double endX(int n, double middleX);

    // Plays from the roll's start until its last text is hidden, waiting with
    // wait(ms) between the steps. Returns false, at once, when stopped() holds
    // after any step; nothing more of the roll happens then.
    static bool play(Stage& stage, double middleX, const std::function<void(double)>& wait,
                     const std::function<bool()>& stopped);
};

// A screen the story's ending rolls the credits on, with the two steps of its
// close; on a world without a screen every step does nothing and the roll keeps its time.
class CreditFrame : public CreditRoll::Stage {
public:
    void placeSketch(int, double) override {}
    void panSketch(double) override {}
    void fadeSketch() override {}
    void removeSketch() override {}
    void showTitle(const std::string&, const std::string&) override {}
    void showBody(const std::string&) override {}
    void hideTitle() override {}
    void hideBody() override {}
    // The window opens sideways to four times its width over ms.
    virtual void widen(double ms) { (void)ms; }
    // The whole frame fades to alpha over ms.
    virtual void fade(double alpha, double ms) { (void)alpha; (void)ms; }
    // Where the last sketch ends its pan: the middle of the visible screen.
    virtual double middleX() const { return 240; }
};

} // namespace Script::Game
