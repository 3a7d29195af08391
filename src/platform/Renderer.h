#pragma once
// Draws the display list through SDL2's renderer: into a window, or headless
// into a software surface that can be saved as PNG.
#include <map>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Display.h"
#include "platform/FrameLook.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace platform {

class Renderer {
public:
    static Renderer& instance();

    bool openWindow(const std::string& title, int width, int height);
    bool openHeadless(int width, int height);
    void close();
    bool isOpen() const { return renderer_ != nullptr; }
    bool isWindow() const { return window_ != nullptr; }

    // Content area in content units; it is letter-boxed into the output.
    void setContent(double width, double height);
    double contentWidth() const { return contentW_; }
    double contentHeight() const { return contentH_; }
    // Where the content area sits on the output, in output pixels.
    double scale() const;
    Point offset() const;
    // Output pixel -> content unit.
    Point toContent(double px, double py) const;

    void draw(Group& root);
    // Shows the last frame drawn; a frame the same as the one shown is not shown again.
    void present();
    // A window draws into a kept canvas, and each frame only where it differs
    // from the frame before (the rest of the canvas holds): an idle screen with
    // a small glow costs its glow, and a still one nothing. On by itself in a
    // window whose renderer can draw into a texture; tests turn it on headless.
    void setCanvas(bool on);
    bool canvas() const;
    // The window was uncovered: the next frame is drawn whole and shown.
    void redrawWhole();
    // Output pixels the last frame drawn put down anew: all of them without the canvas.
    long long pixelsRedrawn() const { return pixelsRedrawn_; }
    bool savePNG(const std::string& path);
    // The last frame drawn as a watcher sees it (FrameLook.h).
    FrameLook lookAtFrame();
    // High-density variants ("@2x") are used in place of the named file when they exist.
    void setImageSuffix(const std::string& suffix) { imageSuffix_ = suffix; clearCache(); }
    // Forgets cached textures (after the asset folder changes).
    void clearCache();
    // A large sheet takes longer to decode than a frame has: the game names the pictures a
    // scene will show while it loads (a sheet of moves, a djinn shown later, the controls),
    // and they are decoded and uploaded then, not on the frame that first draws them. Off,
    // each is read at its first draw (a headless run that draws nothing reads none).
    void setPrepareAhead(bool on) { prepareAhead_ = on; }
    void prepare(const std::string& path);
    // Reads the pictures named since the last call: between frames, once the step that named
    // them has let go of what it built, so a loading's peak memory does not meet a decode's.
    void readPrepared();
    // Starts decoding a picture on a thread of its own, beside the program's start
    // (the window opening, the game's data read): the title's large backdrop is
    // ready by the first title frame. Its first read takes the decoded picture.
    void decodeAhead(const std::string& path);
    // The pictures read so far (those found), in name order.
    std::vector<std::string> picturesRead() const;
    // Bytes of the picture textures held (four a pixel), for the developers' overlay.
    std::size_t textureBytes() const { return textureBytes_; }
    // Bytes of the texts' textures (a line each, four a pixel). Past kTextBudget bytes or
    // kTextsHeld lines, those not drawn in the last frame are given back, the longest unseen
    // first: the lines of every place seen (and each step of a line typed out) would add up.
    std::size_t textBytes() const { return textBytes_; }
    static constexpr std::size_t kTextBudget = 2u << 20;
    static constexpr std::size_t kTextsHeld = 2000;
    // What is held, for the probe: pictures (those kept as pixels among them), cut frames, text lines.
    struct Held {
        std::size_t pictures = 0, sheets = 0, sheetBytes = 0, frames = 0, texts = 0;
    };
    Held held() const;
    // Past this many bytes of pictures, those not drawn in the last frame are
    // given back, the longest unseen first (the maps the player has left).
    void setTextureBudget(std::size_t bytes) { textureBudget_ = bytes; }
    // (96 MiB until a window through forty places passed 250 MB resident: the GL
    // driver holds a copy of each.)
    static constexpr std::size_t kTextureBudget = 64u << 20;
    // A place left: the pictures drawn longest ago are given back until those held fit in
    // the place's budget, and the memory they held with them, so each place starts from
    // the same level and a long session does not fill the cache towards its cap. The
    // place just left fits in it (a door back reads nothing); those named for the next
    // frame stay.
    void placeLeft();
    void setPlaceBudget(std::size_t bytes) { placeBudget_ = bytes; }
    static constexpr std::size_t kPlaceBudget = 32u << 20;

    // Stand-ins drawn in the last frame drawn for pictures that could not be
    // found, and those pictures.
    int standInsDrawn() const { return standInsDrawn_; }
    const std::vector<std::string>& standInImages() const { return standInImages_; }
    // Labels name what a stand-in stands for: for developers, not players.
    void setStandInLabels(bool on) { standInLabels_ = on; }
    bool standInLabels() const { return standInLabels_; }

    Renderer();
    ~Renderer();

private:
    struct DrawState;
    struct Canvas;
    std::unique_ptr<Canvas> canvas_; // null: drawn straight to the output
    long long pixelsRedrawn_ = 0;
    // Draws the frame just recorded into the canvas, where it differs, and the canvas to the output.
    void paintCanvas();
    // A texture is destroyed only once no recorded frame still names it.
    void destroyTexture(SDL_Texture* t);
    void drawObject(DisplayObject& o, const Affine& parent, double parentAlpha, DrawState& st);
    void outputSize(int& w, int& h) const;
    // The last frame drawn, read back (null if it cannot be); the caller frees it.
    SDL_Surface* readFrame();
    SDL_Texture* textureFor(const std::string& path, int& w, int& h);
    template <class T> static std::size_t bytesOf(const T& t) {
        return static_cast<std::size_t>(t.w) * static_cast<std::size_t>(t.h) * 4;
    }
    std::map<std::string, std::future<SDL_Surface*>> ahead_; // decodeAhead's, until read
    void dropAhead();
    // The file a picture is read from, its high-density variant if there is one.
    std::optional<std::filesystem::path> pictureFile(const std::string& path) const;
    SDL_Texture* textTexture(const std::string& file, int px, const std::string& line, int& w, int& h);
    void applyBlend(BlendMode m, SDL_Texture* tex);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    double contentW_ = 480, contentH_ = 320;
    // A picture wider or taller than kLargestTexture keeps its pixels (`sheet`)
    // instead of one texture: its frames are drawn from textures of their own.
    struct Tex {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        SDL_Surface* sheet = nullptr;
        std::uint64_t lastDrawn = 0; // the draw that used it last
    };
    void giveBackUnseenPictures();
    // Those held drawn before draw `before`, the longest unseen first, until the bytes fit in `budget`.
    void givePicturesBack(std::uint64_t before, std::size_t budget);
    void giveBackUnseenTexts();
    static constexpr int kLargestTexture = 4096;
    std::map<std::string, Tex> images_;
    std::map<std::string, Tex> frames_; // by picture and frame rectangle
    // The texture of one frame of an oversized picture; null for any other picture.
    SDL_Texture* frameTextureFor(const std::string& path, const Frame& frame);
    bool prepareAhead_ = false;
    std::vector<std::string> prepared_; // named, not read yet
    std::map<std::string, Tex> texts_;
    std::string textKey_; // the last key looked up in texts_
    std::string imageSuffix_;
    std::size_t textureBytes_ = 0, textBytes_ = 0;
    std::size_t textureBudget_ = kTextureBudget;
    std::size_t placeBudget_ = kPlaceBudget;
    std::uint64_t draws_ = 0;
    int standInsDrawn_ = 0;
    std::vector<std::string> standInImages_;
    bool standInLabels_ = true;
    bool screenWarned_ = false;
    bool screenSupported_ = false;
};

inline Renderer& renderer() { return Renderer::instance(); }

} // namespace platform
