#include "Runner.h"

#include <cctype>
#include <chrono>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <fcntl.h>
#include <signal.h>
#include <tuple>
#include <unistd.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include "Entry.h"
#include "Script/Game/Creatures/NPC.h"
#include "Script/Game/Field.h"
#include "Script/Game/TitleScreen.h"
#include "Script/Scene.h"
#include "Setting/NetworkSetting.h"
#include "Text/NewGameState.h"
#include "config.h"
#include "platform/Audio.h"
#include "platform/BuildPaths.h"
#include "platform/Clock.h"
#include "platform/Composer.h"
#include "platform/DataModules.h"
#include "platform/Device.h"
#include "platform/FileWork.h"
#include "platform/Files.h"
#include "platform/Fonts.h"
#include "platform/FrameCost.h"
#include "platform/Alert.h"
#include "platform/Http.h"
#include "platform/InputTimeline.h"
#include "platform/KeyTouches.h"
#include "platform/Log.h"
#include "platform/Memory.h"
#include "platform/JsonText.h"
#include "platform/Probe.h"
#include "platform/Renderer.h"
#include "platform/Runtime.h"
#include "platform/StandInCount.h"
#include "platform/TextField.h"
#include "platform/Timers.h"
#include "platform/Transitions.h"

namespace runner {

namespace fs = std::filesystem;

std::string usage() {
    return "usage: mirage [options]\n"
           "  --headless               no window and no audio device; run as fast as possible\n"
           "  --frames N               stop after N frames\n"
           "  --fps 30|60              frame rate (default: the saved setting, else 60)\n"
           "  --seed N                 seed of the random generator\n"
           "  --screen WxH             the device's pixel size (default 1136x640)\n"
           "  --documents DIR          the documents folder\n"
           "  --resources DIR          the resource folder (assets)\n"
           "  --art DIR|none           the art and sound the build made (default: this build's)\n"
           "  --set KEY=VALUE          override a build setting (repeatable)\n"
           "  --input FILE             scripted input timeline (steps the clock by frames)\n"
           "  --screenshot FRAME:FILE  save the frame as PNG (repeatable)\n"
           "  --dump FRAME:FILE[:PARTS] write a probe of the game as JSON (repeatable); PARTS, comma-separated\n"
           "                           dotted paths (scene.field.player,scene.HUD), keep only those\n"
           "  --args FILE              further options, one to a line (for lists too long for a command line)\n"
           "  --log-stdout             echo the game log on standard output\n"
           "  --unpaced                with --input in a window: frames back to back, not at the frame rate\n";
}

namespace {
// Frames between two looks for stand-ins on screen.
constexpr long kStandInLookEvery = 600;

bool parseLong(const std::string& s, long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(s.c_str(), &end, 10);
    if (errno || *end || v < 0) return false;
    out = v;
    return true;
}

bool parseFrameFile(const std::string& s, std::pair<long, std::string>& out) {
    auto colon = s.find(':');
    if (colon == std::string::npos || colon + 1 >= s.size()) return false;
    long f;
    if (!parseLong(s.substr(0, colon), f)) return false;
    out = {f, s.substr(colon + 1)};
    return true;
}

bool writableTarget(const std::string& file, std::string& why) {
    fs::path p = fs::absolute(file);
    fs::path dir = p.parent_path();
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) { why = "folder " + dir.string() + " does not exist"; return false; }
    if (access(dir.c_str(), W_OK) != 0) { why = "folder " + dir.string() + " is not writable"; return false; }
    return true;
}

// The part of the probe that looks at the frame's pixels, left out of a whole dump: it costs a draw.
constexpr const char* kPicturePart = "picture";

// The probe's top-level parts, in the order a full dump writes them.
const std::vector<std::pair<std::string, std::function<nlohmann::json()>>>& probeParts() {
    using namespace platform;
    static const std::vector<std::pair<std::string, std::function<nlohmann::json()>>> parts{
        {"frame", [] { return nlohmann::json(frameClock().frame()); }},
        {"timeMs", [] { return nlohmann::json(frameClock().nowMs()); }},
        {"content", [] { return nlohmann::json{{"width", renderer().contentWidth()}, {"height", renderer().contentHeight()}}; }},
        {"currentScene", [] { return nlohmann::json(composer().currentSceneName()); }},
        {"display", [] { return probeDisplay(composer().stage()); }},
        {"audio", [] { return audio().probe(); }},
        {"cost", [] {
             auto cost = frameCost().probe(frameClock().frameStepMs());
             cost["fileWork"] = fileWork().probe();
             return cost;
         }},
        {"render", [] { return nlohmann::json{{"window", renderer().isWindow()}, {"labels", renderer().standInLabels()}, {"standIns", renderer().standInsDrawn()}, {"standInImages", renderer().standInImages()}, {"pictures", renderer().picturesRead()}, {"textureBytes", renderer().textureBytes()}, {"textBytes", renderer().textBytes()}, {"held", [] { const auto h = renderer().held(); return nlohmann::json{{"pictures", h.pictures}, {"sheets", h.sheets}, {"sheetBytes", h.sheetBytes}, {"frames", h.frames}, {"texts", h.texts}}; }()}, {"standInsSeen", standInTally().probe()}}; }},
        // The frame as drawn (a watcher's look at its pixels): only when named, which draws it.
        {"picture", [] { return probe(renderer().lookAtFrame()); }},
        {"scene", [] { return Script::scene.probe(); }},
        {"log", [] { return probeLog(); }},
    };
    return parts;
}

std::vector<std::string> split(const std::string& s, char by) {
    std::vector<std::string> out;
    size_t from = 0;
    for (size_t at; (at = s.find(by, from)) != std::string::npos; from = at + 1) out.push_back(s.substr(from, at - from));
    out.push_back(s.substr(from));
    return out;
}

// "" when every dotted path starts at a part of the probe.
std::string badDumpPart(const std::vector<std::string>& parts) {
    for (auto& p : parts) {
        auto steps = split(p, '.');
        bool known = false;
        for (auto& [name, fn] : probeParts()) known = known || name == steps[0];
        bool empty = false;
        for (auto& s : steps) empty = empty || s.empty();
        if (!known || empty) {
            std::string names;
            for (auto& [name, fn] : probeParts()) names += (names.empty() ? "" : ", ") + name;
            return "\"" + p + "\" is not a part of the probe (" + names + ", followed by dotted keys)";
        }
    }
    return "";
}

fs::path defaultDocuments() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    fs::path base = xdg && *xdg ? fs::path(xdg) : home ? fs::path(home) / ".local" / "share" : fs::temp_directory_path();
    return base / "mirage" / "Documents";
}

} // namespace

bool parseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) { error = a + " needs a value"; return false; }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--log-stdout") o.logStdout = true;
        else if (a == "--unpaced") o.unpaced = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--frames") {
            long n;
            if (!value(v)) return false;
            if (!parseLong(v, n)) { error = "--frames needs a whole number, got \"" + v + "\""; return false; }
            o.frames = n;
        } else if (a == "--fps") {
            if (!value(v)) return false;
            if (v != "30" && v != "60") { error = "--fps must be 30 or 60, got \"" + v + "\""; return false; }
            o.fps = std::stoi(v);
        } else if (a == "--seed") {
            long n;
            if (!value(v)) return false;
            if (!parseLong(v, n)) { error = "--seed needs a whole number, got \"" + v + "\""; return false; }
            o.seed = static_cast<uint64_t>(n);
        } else if (a == "--screen") {
            if (!value(v)) return false;
            auto x = v.find('x');
            long w, h;
            if (x == std::string::npos || !parseLong(v.substr(0, x), w) || !parseLong(v.substr(x + 1), h) || w < 16 ||
                h < 16 || w > 16384 || h > 16384) {
                error = "--screen needs WIDTHxHEIGHT in pixels, got \"" + v + "\"";
                return false;
            }
            o.screenWidth = static_cast<int>(w);
            o.screenHeight = static_cast<int>(h);
        } else if (a == "--documents") {
            if (!value(o.documents)) return false;
        } else if (a == "--resources") {
            if (!value(o.resources)) return false;
        } else if (a == "--art") {
            std::string dir;
            if (!value(dir)) return false;
            o.art = dir;
        } else if (a == "--set") {
            if (!value(v)) return false;
            auto eq = v.find('=');
            if (eq == std::string::npos || eq == 0) { error = "--set needs KEY=VALUE, got \"" + v + "\""; return false; }
            o.settings.emplace_back(v.substr(0, eq), v.substr(eq + 1));
        } else if (a == "--args") {
            if (!value(v)) return false;
            auto text = platform::readFile(v);
            if (!text) { error = "--args " + v + ": cannot read the file"; return false; }
            std::vector<std::string> more;
            for (auto line : split(*text, '\n')) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                if (line == "--args") { error = "--args " + v + ": names --args again"; return false; }
                if (!line.empty()) more.push_back(line);
            }
            if (!parseOptions(more, o, error)) { error = "--args " + v + ": " + error; return false; }
        } else if (a == "--input") {
            if (!value(o.inputFile)) return false;
            std::error_code ec;
            if (fs::is_directory(o.inputFile, ec)) {
                error = "--input " + o.inputFile + " is a folder, not a timeline file";
                return false;
            }
        } else if (a == "--screenshot" || a == "--dump") {
            std::pair<long, std::string> ff;
            if (!value(v)) return false;
            if (!parseFrameFile(v, ff)) { error = a + " needs FRAME:FILE, got \"" + v + "\""; return false; }
            std::string why;
            std::vector<std::string> parts;
            if (auto colon = ff.second.find(':'); a == "--dump" && colon != std::string::npos) {
                parts = split(ff.second.substr(colon + 1), ',');
                ff.second.resize(colon);
                if (auto bad = badDumpPart(parts); !bad.empty()) { error = a + " " + v + ": " + bad; return false; }
            }
            if (!writableTarget(ff.second, why)) { error = a + " " + v + ": " + why; return false; }
            if (a == "--dump") o.dumps.push_back({ff.first, ff.second, std::move(parts)});
            else o.screenshots.push_back(ff);
        } else {
            error = "unknown option \"" + a + "\"";
            return false;
        }
    }
    // A picture or probe of a frame that never runs would be missing without a word.
    if (o.frames) {
        std::vector<std::tuple<const char*, long, std::string>> asked;
        for (auto& [f, file] : o.screenshots) asked.emplace_back("--screenshot", f, file);
        for (auto& d : o.dumps) asked.emplace_back("--dump", d.frame, d.file);
        for (auto& [name, f, file] : asked)
            if (f >= *o.frames) {
                error = std::string(name) + " " + std::to_string(f) + ":" + file + " is past the last frame (--frames " +
                        std::to_string(*o.frames) + " runs frames 0 to " + std::to_string(*o.frames - 1) + ")";
                return false;
            }
    }
    return true;
}

std::string unknownSetting(const std::string& key, const nlohmann::ordered_json& settings) {
    if (!settings.is_object() || settings.empty() || settings.contains(key)) return ""; // without the file nothing can be told
    // The nearest name by edits, for a typo.
    auto distance = [](const std::string& a, const std::string& b) {
        std::vector<size_t> row(b.size() + 1);
        for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
        for (size_t i = 1; i <= a.size(); ++i) {
            size_t diag = row[0];
            row[0] = i;
            for (size_t j = 1; j <= b.size(); ++j) {
                size_t up = row[j];
                row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (a[i - 1] == b[j - 1] ? 0 : 1)});
                diag = up;
            }
        }
        return row[b.size()];
    };
    std::string best;
    size_t bestDistance = 3;
    for (auto& [name, v] : settings.items())
        if (size_t d = distance(key, name); d < bestDistance) {
            best = name;
            bestDistance = d;
        }
    std::string why = "--set " + platform::clipped(key, 60) + ": there is no build setting of that name";
    return why + (best.empty() ? " (the README lists them)" : "; did you mean \"" + best + "\"?");
}

namespace {

// The last frame whose dump reads the stand-in tally (the whole probe, "render" or a path
// under its "standInsSeen"); -1 where none does.
long lastTallyRead(const std::vector<Options::Dump>& dumps) {
    long last = -1;
    for (const auto& d : dumps) {
        bool reads = d.parts.empty();
        for (const auto& p : d.parts) reads = reads || p == "render" || p.rfind("render.standInsSeen", 0) == 0;
        if (reads) last = std::max(last, d.frame);
    }
    return last;
}

// The timeline's "key backspace" (any case), which keyName folds into the back key.
bool isBackspace(std::string key) {
    for (auto& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key == "backspace";
}

// The whole probe, or only the paths named (with the frame and its time, which
// say what was dumped): a part is built only when a path asks for it, and
// under "scene" only the subsystem named. A path the game does not have is left out.
nlohmann::json dumpJson(const std::vector<std::string>& paths) {
    nlohmann::json j = nlohmann::json::object();
    for (auto& [name, fn] : probeParts())
        if ((paths.empty() && name != kPicturePart) || name == "frame" || name == "timeMs") j[name] = fn();
    // Each subsystem once a dump, however many of its paths are asked for, and only
    // the keys they name where it can leave the rest out (none named: all of it).
    std::vector<std::string> underScene;
    for (auto& path : paths)
        if (path.rfind("scene.", 0) == 0) underScene.push_back(path.substr(6));
    const platform::ProbeKeys sceneKeys(std::move(underScene));
    // A path copies only what it names, not the subsystem it reads it from.
    std::map<std::string, std::optional<nlohmann::json>> subsystems;
    for (auto& path : paths) {
        auto steps = split(path, '.');
        nlohmann::json part;
        const nlohmann::json* v = nullptr;
        size_t used = 1;
        if (steps[0] == "scene" && steps.size() > 1) {
            auto made = subsystems.find(steps[1]);
            if (made == subsystems.end())
                made = subsystems.emplace(steps[1], Script::scene.probe(steps[1], sceneKeys.under(steps[1]))).first;
            if (made->second) v = &*made->second;
            used = 2;
        } else {
            for (auto& [name, fn] : probeParts())
                if (name == steps[0]) part = fn(), v = &part;
        }
        for (size_t i = used; i < steps.size() && v; ++i) {
            const auto inner = v->is_object() ? v->find(steps[i]) : v->end();
            v = inner == v->end() ? nullptr : &*inner;
        }
        if (!v) continue;
        nlohmann::json* at = &j;
        for (size_t i = 0; i + 1 < steps.size(); ++i) {
            if (!at->is_object()) *at = nlohmann::json::object();
            at = &(*at)[steps[i]];
        }
        if (v == &part) (*at)[steps.back()] = std::move(part);
        else (*at)[steps.back()] = *v;
    }
    return j;
}

// Set once the game has been told the app exits.
// Where the hero and the creatures stand every few frames, appended to the file that
// MIRAGE_TRAIL names (a dev tool: the map furnisher keeps its walls clear of every
// step the tests take). One line a creature: map, section, scene type, who, x, y; a scene's
// actors too.
void appendTrail(long frame) {
    static const char* path = std::getenv("MIRAGE_TRAIL");
    if (!path || !*path || frame % 6 != 0) return;
    const auto& sc = Script::scene;
    const auto field = sc.Field;
    if (!field || sc.current.empty() || sc.type == Script::Game::Fields::SceneKind::Places || sc.type == Script::Game::Fields::SceneKind::None)
        return;
    const std::string head = sc.current + " " + sc.section + " " + Script::Game::Fields::sceneKindName(sc.type) + " ";
    std::string text;
    auto add = [&](const Script::Game::Creature* c, const char* who) {
        if (c && c->group)
            text += head + who + " " + std::to_string(std::lround(c->getX())) + " " + std::to_string(std::lround(c->getY())) + "\n";
    };
    add(field->Player.get(), "hero");
    if (field->EnemyManager)
        for (const auto* e : field->EnemyManager->enemies) add(e, "other");
    if (field->AllyManager)
        for (const auto& a : field->AllyManager->allies) add(a.get(), "other");
    // A scene's actors walk where the story sends them: a wall there would stop them.
    if (field->NPCManager && sc.type == Script::Game::Fields::SceneKind::Event)
        for (const auto& n : field->NPCManager->npcs) add(n.get(), "npc");
    if (text.empty()) return;
    const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT, 0644);
    if (fd < 0) return;
    if (::write(fd, text.data(), text.size()) < 0) std::fprintf(stderr, "mirage: cannot append to %s\n", path);
    ::close(fd);
}

bool exitEventSent = false;

// SIGTERM and SIGINT end the game as its own exit does, at the end of the
// frame that is running: the exit event saves what an exit saves, through
// the atomic writes. SDL's own handlers only queue a quit event, which a
// headless game never polls. A second signal ends the process at once.
volatile sig_atomic_t terminateAsked = 0;

void onTerminate(int sig) {
    if (terminateAsked) {
        ::signal(sig, SIG_DFL);
        ::raise(sig);
        return;
    }
    terminateAsked = 1;
}

void catchTermination() {
    terminateAsked = 0;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction sa {};
    sa.sa_handler = onTerminate;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGTERM, SIGINT}) ::sigaction(sig, &sa, nullptr);
}

// The run's own temporary folder goes with the run, however it ends.
struct TemporaryFolder {
    explicit TemporaryFolder(const fs::path& path) : path(path) { platform::files().setFolder(platform::Folder::Temporary, path); }
    ~TemporaryFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

void deliver(const platform::InputEvent& ev, bool& exitNow) {
    using namespace platform;
    auto& stage = composer().stage();
    static std::map<int, Point> starts; // where each finger came down
    if (ev.type == "touch-began" || ev.type == "touch-moved" || ev.type == "touch-ended") {
        TouchEvent t;
        t.phase = ev.type.substr(6);
        t.x = ev.x;
        t.y = ev.y;
        if (t.phase == "began" || !starts.count(ev.touchId)) starts[ev.touchId] = {ev.x, ev.y};
        t.xStart = starts[ev.touchId].x;
        t.yStart = starts[ev.touchId].y;
        t.id = ev.touchId;
        t.time = frameClock().nowMs();
        if (t.phase == "ended") starts.erase(ev.touchId);
        runtime().touch(stage, t);
    } else if (ev.type == "tap") {
        runtime().tapAt(stage, ev.x, ev.y, frameClock().nowMs());
    } else if (ev.type == "text") {
        keyboard().type(ev.payload);
    } else if (ev.type == "key" && keyboard().focus() && keyName(ev.key) == "return") {
        keyboard().submit();
    } else if (ev.type == "key" && keyboard().focus() && isBackspace(ev.key)) {
        keyboard().erase(); // a key that is the back key elsewhere edits the entry that has the keyboard
    } else if (ev.type == "key") {
        inputKey({keyName(ev.key), "down"});
        inputKey({keyName(ev.key), "up"});
    } else if (ev.type == "key-down" || ev.type == "key-up") {
        inputKey({keyName(ev.key), ev.type == "key-down" ? "down" : "up"});
    } else if (ev.type == "suspend") {
        runtime().systemEvent({"applicationSuspend"});
    } else if (ev.type == "resume") {
        runtime().systemEvent({"applicationResume"});
    } else if (ev.type == "exit") {
        runtime().systemEvent({"applicationExit"});
        exitEventSent = true;
        exitNow = true;
    } else if (ev.type == "event") {
        Script::scene.dispatchEvent(ev.key, nlohmann::json::parse(ev.payload.empty() ? "{}" : ev.payload));
    }
}

std::string keyNameOf(SDL_Keycode k) {
    if (k == SDLK_AC_BACK) return "back";
    return platform::keyName(SDL_GetKeyName(k));
}

// The first game controller plugged in, opened when it appears.
SDL_GameController* controller = nullptr;

void pollWindowEvents(bool& exitNow) {
    using namespace platform;
    static bool down = false;
    static double sx = 0, sy = 0;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            runtime().systemEvent({"applicationExit"});
            exitEventSent = true;
            exitNow = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: {
            if (e.type == SDL_MOUSEMOTION && !down) break;
            if (e.type != SDL_MOUSEMOTION && e.button.button != SDL_BUTTON_LEFT) break;
            int px = e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x;
            int py = e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y;
            // Mouse coordinates are in window points; scale them to output pixels.
            int ww, wh, ow, oh;
            SDL_Window* win = SDL_GetMouseFocus();
            double kx = 1, ky = 1;
            if (win) {
                SDL_GetWindowSize(win, &ww, &wh);
                if (SDL_GetRendererOutputSize(SDL_GetRenderer(win), &ow, &oh) == 0 && ww > 0 && wh > 0) {
                    kx = static_cast<double>(ow) / ww;
                    ky = static_cast<double>(oh) / wh;
                }
            }
            Point c = renderer().toContent(px * kx, py * ky);
            TouchEvent t;
            t.x = c.x;
            t.y = c.y;
            t.id = 1;
            t.time = frameClock().nowMs();
            if (e.type == SDL_MOUSEBUTTONDOWN) { down = true; sx = c.x; sy = c.y; t.phase = "began"; }
            else if (e.type == SDL_MOUSEBUTTONUP) { down = false; t.phase = "ended"; }
            else t.phase = "moved";
            t.xStart = sx;
            t.yStart = sy;
            runtime().touch(composer().stage(), t);
            if (t.phase == "ended" && std::abs(c.x - sx) < 10 && std::abs(c.y - sy) < 10) {
                TapEvent tap;
                tap.x = c.x;
                tap.y = c.y;
                tap.numTaps = runtime().countTap(c.x, c.y, frameClock().nowMs());
                runtime().tap(composer().stage(), tap);
            }
            break;
        }
        case SDL_TEXTINPUT:
            keyboard().type(e.text.text);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // While a text field has the keyboard, keys edit it instead of playing.
            if (keyboard().focus() && e.key.keysym.sym != SDLK_AC_BACK) {
                if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_BACKSPACE) keyboard().erase();
                if (e.type == SDL_KEYDOWN && !e.key.repeat &&
                    (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER))
                    keyboard().submit();
                break;
            }
            if (e.key.repeat) break;
            inputKey({keyNameOf(e.key.keysym.sym), e.type == SDL_KEYDOWN ? "down" : "up"});
            break;
        case SDL_CONTROLLERDEVICEADDED:
            if (!controller) controller = SDL_GameControllerOpen(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (controller && e.cdevice.which == SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller))) {
                SDL_GameControllerClose(controller);
                controller = nullptr;
                keyTouches().releaseAll();
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (controller && (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY))
                keyTouches().axis(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX) / 32767.0,
                                  SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY) / 32767.0);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const char* n = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button)))
                keyTouches().controllerButton(n, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_RENDER_TARGETS_RESET: // the canvas's pixels are gone: drawn whole again
            renderer().redrawWhole();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) runtime().resize();
            else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) renderer().redrawWhole(); // uncovered: shown again whole
            else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) runtime().systemEvent({"applicationSuspend"});
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) keyTouches().releaseAll();
            else if (e.window.event == SDL_WINDOWEVENT_RESTORED) runtime().systemEvent({"applicationResume"});
            break;
        default:
            break;
        }
    }
}

} // namespace

int run(const Options& opt) {
    using namespace platform;
    log().setEchoStdout(opt.logStdout);
    log().setClock([] { return frameClock().nowMs(); });

    files().setFolder(Folder::Documents, opt.documents.empty() ? defaultDocuments() : fs::path(opt.documents));
    if (!files().documentsWritable())
        std::fprintf(stderr, "mirage: the documents folder %s cannot be written (%s): progress cannot be saved\n",
                     files().folder(Folder::Documents).c_str(), files().documentsProblem().c_str());
    files().setFolder(Folder::Resources, opt.resources.empty() ? fs::path(platform::builtAssetsDir()) : fs::path(opt.resources));
    files().setResourceOverlay(opt.art == "none" ? fs::path() : fs::path(opt.art.value_or(platform::builtArtDir())));
    TemporaryFolder temporary(fs::temp_directory_path() / ("mirage-" + std::to_string(getpid())));

    // Tests point the data modules elsewhere to feed broken files.
    if (const char* dataDir = std::getenv("MIRAGE_DATA_DIR"); dataDir && *dataDir) data().setRoot(dataDir);

    for (auto& [k, v] : opt.settings)
        if (auto why = Setting::NetworkSetting::has(k) ? "" : unknownSetting(k, ::Text::NewGameState::fileRecord()); !why.empty()) {
            std::fprintf(stderr, "mirage: %s\n", why.c_str());
            return 2;
        }

    InputTimeline timeline;
    if (!opt.inputFile.empty()) {
        auto text = readFile(opt.inputFile);
        if (!text) {
            std::fprintf(stderr, "mirage: cannot read input file %s\n", opt.inputFile.c_str());
            return 2;
        }
        std::string err;
        if (!timeline.parse(*text, opt.inputFile, err)) {
            std::fprintf(stderr, "mirage: %s\n", err.c_str());
            return 2;
        }
    }

    if (opt.headless) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    } else {
        useSmallPages(); // a player's window keeps its memory; the frame is the GL driver's anyway
    }
    catchTermination();
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER | (opt.headless ? 0 : SDL_INIT_GAMECONTROLLER)) != 0) {
        std::fprintf(stderr, "mirage: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    TTF_Init();
    fonts().start();

    for (auto& [k, v] : opt.settings) {
        if (Setting::NetworkSetting::has(k)) Setting::NetworkSetting::set(k, ::Text::parseSettingValue(v));
        else ::Text::NewGameState::set(k, ::Text::parseSettingValue(v));
    }
    http().setWaitForCompletion(opt.headless);
    alerts().setHeadless(opt.headless);
    device().opensExternally = !opt.headless;
    config::BuildConfig cfg = config::evaluate(opt.screenWidth, opt.screenHeight, device().info.targetAppStore);
    if (opt.fps) cfg.fps = *opt.fps;
    frameClock().setFps(cfg.fps);
    frameClock().setFrame(0);

    renderer().setImageSuffix(cfg.imageSuffix);
    // The title's backdrop and its second sheet take longer to decode than the window takes to
    // open: begun now, beside the start, they are ready for the first title frame (a window
    // draws every frame).
    if (!opt.headless)
        for (const std::string& picture : {Script::Game::TitleScreen::sheetPicture(), std::string(Script::Game::TitleScreen::kSheet1Picture)})
            renderer().decodeAhead(picture);
    bool ok = opt.headless ? renderer().openHeadless(opt.screenWidth, opt.screenHeight)
                           : renderer().openWindow("Mirage", opt.screenWidth, opt.screenHeight);
    if (!ok) {
        std::fprintf(stderr, "mirage: cannot open the %s; try --headless\n", opt.headless ? "renderer" : "window");
        return 1;
    }
    renderer().setContent(cfg.content.width, cfg.content.height);
    frameCost().reset();
    // Headless draws only the frames it shoots: a run that shoots none reads no picture.
    renderer().setPrepareAhead(!opt.headless || !opt.screenshots.empty());
    renderer().setStandInLabels(::Text::NewGameState::flag("showDebugMenu"));
    audio().open(cfg.audioRate, !opt.headless);

    if (!opt.headless) keyboard().onActive = [](bool on) { on ? SDL_StartTextInput() : SDL_StopTextInput(); };
    else keyboard().onActive = nullptr;
    // Saves are written beside the game; their outcomes arrive at the next frame's start.
    fileWork().setBeside(true);
    entry::run(opt.seed);

    int exitCode = 0;
    bool exitNow = false;
    const uint64_t startTicks = SDL_GetTicks64();
    const bool scripted = !opt.inputFile.empty();
    const long tallyReadBy = lastTallyRead(opt.dumps);
    for (long frame = 0; !exitNow; ++frame) {
        if (opt.frames && frame >= *opt.frames) break;
        if (terminateAsked) break;
        if (opt.headless) {
            frameClock().setFrame(frame);
        } else {
            // Real time in a window, paced to the frame rate; a timeline's
            // frames are its clock, so a test may run them without the wait.
            double target = frame * frameClock().frameStepMs();
            double now = static_cast<double>(SDL_GetTicks64() - startTicks);
            if (now < target && !(opt.unpaced && scripted)) SDL_Delay(static_cast<Uint32>(target - now));
            // A timeline counts frames: a window it drives steps its clock by frames too, or a
            // stall under load, and the frames run back to back to catch up after it, would
            // move the game's scenes against the timeline's input.
            if (scripted) frameClock().setFrame(frame);
            else frameClock().setNow(static_cast<double>(SDL_GetTicks64() - startTicks), frame);
            pollWindowEvents(exitNow);
        }
        const auto workFrom = std::chrono::steady_clock::now();
        // The pictures the last step named and its draw did not read: read at the start of the
        // next frame, so a frame shows what it draws without waiting for what it hides (the
        // title's first frame, over the game's HUD, reads only the title's).
        renderer().readPrepared();
        const auto postedBefore = fileWork().posted();
        double now = frameClock().nowMs();
        try {
            // A run that must repeat frame for frame takes every save asked last frame now;
            // a window free of a timeline takes those written so far and never waits.
            fileWork().deliver(opt.headless || scripted);
            for (auto& ev : timeline.due(frame)) deliver(ev, exitNow);
            keyTouches().enterFrame();
            http().poll();
            adviseHeap();
            timers().update(now);
            transitions().update(now);
            advanceSprites(now);
            FrameEvent fe{now, frame, 0};
            runtime().enterFrame(fe);
        } catch (const std::exception& e) {
            // The rest of this frame's callbacks are skipped; the game's handler logs it.
            if (!runtime().unhandledError(e.what())) throw;
        }
        audio().update(now);
        if (runtime().exitRequested()) exitNow = true;

        // Every ten seconds of play, the stand-ins on screen join the run's tally (headless too),
        // while a dump to come reads it: a look walks the whole display tree (6 ms on a crowd
        // of a thousand), which a run that never reads the tally does not pay.
        if (frame <= tallyReadBy && frame % kStandInLookEvery == 0) standInTally().take(composer().stage());
        bool shoot = false;
        for (auto& s : opt.screenshots) shoot = shoot || s.first == frame;
        for (auto& d : opt.dumps)
            shoot = shoot || (d.frame == frame && std::find(d.parts.begin(), d.parts.end(), kPicturePart) != d.parts.end());
        if (!opt.headless || shoot) renderer().draw(composer().stage());
        // The frame's work, without the screenshots and dumps that tests ask for.
        double workMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - workFrom).count();
        // A wait for the worker is the frame's too: the game stood still for it.
        frameCost().addFileWait(fileWork().waitedMs());
        for (auto& [f, file] : opt.screenshots)
            if (f == frame && !renderer().savePNG(file)) {
                std::fprintf(stderr, "mirage: cannot write screenshot %s\n", file.c_str());
                exitCode = 1;
            }
        for (auto& d : opt.dumps)
            if (d.frame == frame &&
                !writeFileAtomic(d.file, jsonText(dumpJson(d.parts), 1))) {
                std::fprintf(stderr, "mirage: cannot write dump %s\n", d.file.c_str());
                exitCode = 1;
            }
        appendTrail(frame);
        if (!opt.headless) {
            const auto presentFrom = std::chrono::steady_clock::now();
            renderer().present();
            workMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - presentFrom).count();
        }
        frameCost().add(workMs, frame, fileWork().waitedMs());
        if (fileWork().posted() != postedBefore) frameCost().addFileFrame(workMs);
    }

    // Leaving the loop for any reason is the app's exit: the game keeps what it saves on exit.
    if (!exitEventSent) runtime().systemEvent({"applicationExit"});
    exitEventSent = false;
    fileWork().setBeside(false); // every save asked is on disk before the game goes

    keyTouches().releaseAll();
    keyTouches().clear();
    keyboard().reset();
    if (controller) SDL_GameControllerClose(controller);
    controller = nullptr;
    composer().reset();
    Script::scene.reset();
    http().reset();
    audio().close();
    renderer().close();
    fonts().shutdown();
    TTF_Quit();
    SDL_Quit();
    return exitCode;
}

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    Options opt;
    std::string error;
    if (!parseOptions(args, opt, error)) {
        std::fprintf(stderr, "mirage: %s\n%s", error.c_str(), usage().c_str());
        return 2;
    }
    if (opt.help) {
        std::printf("%s", usage().c_str());
        return 0;
    }
    return run(opt);
}

} // namespace runner
