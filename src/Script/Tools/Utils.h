#pragma once
// The shared tools: cooperative tasks and signals, JSON files on the
// documents folder, table helpers, routes, Bezier points and strings.
//
// Tasks are stackful coroutines: `wait` and `waitSignal` are plain calls from
// any depth of a task. Everything runs on the main thread; a task runs
// synchronously inside whatever releases it (runCoroutine, a timer,
// checkSignal) until it waits again or ends.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Affine.h"

namespace platform { class Text; }

namespace Script::Tools::Utils {

using json = nlohmann::ordered_json;

// ---- cooperative tasks and signals ------------------------------------

// Raised by wait/waitSignal outside a task: "The main thread can not wait!".
struct MainThreadWaitError : std::logic_error {
    MainThreadWaitError();
};

// Starts a task from fn and runs it at once up to its first wait (or end).
// Returns false when that first run raised; the error is logged as
// "There is error on coroutine: false <message>" and the task dropped.
bool runCoroutine(std::function<void()> fn);

// Suspend the running task for ms milliseconds (game time; stands still
// while the wake-up timers are paused). Throws MainThreadWaitError outside a task.
void wait(double ms);
// Suspend the running task until checkSignal(name). One waiter per name:
// a newer waiter replaces (and destroys) the older one.
void waitSignal(const std::string& name);
// Releases the task waiting for name, if any. A signal is not remembered.
void checkSignal(const std::string& name);
bool isWaitingSignal(const std::string& name);

// Forgets (destroys, unwinding their stacks) every task waiting on a signal
// except the one waiting for "popup-show-confirmation". Used after a map is read.
void clearSignalTable();

// Calls func at once outside a task; from inside a task, or when
// fromTask is true, defers it by a 1 ms timer so it runs outside any task.
void runInMainThread(std::function<void()> func, bool fromTask = false);

// True while code runs inside a task.
bool isInCoroutine();

// Pause and resume every pending wake-up timer (the field's pause calls
// these). A wait started after pause() runs normally, so pop-ups shown over
// a paused field can still wait.
void pause();
void resume();

// What is waiting now (probes, tests, benchmarks).
std::size_t waitingOnTimeCount();
std::size_t waitingOnSignalCount();
std::size_t liveTaskCount(); // every task not yet ended or destroyed

// Destroys every waiting task (stacks unwound) and clears the pause state.
// For tests and shutdown.
void destroyAllTasks();

// The id of the task running now; 0 outside any task.
std::uint64_t currentTaskId();
// Destroys the waiting task `id`, unwinding its stack where it waits, so it
// never resumes. False when no task of that id waits (it runs now, has ended,
// or never was).
bool destroyTask(std::uint64_t id);

// ---- files on the documents folder -------------------------------------
// Names are plain relative names; any that would leave the documents
// folder (absolute, "..") are refused. Writes are atomic.

// save and writeTableToFile are the same operation. A null table or an
// empty name is "absent": false, nothing written.
bool save(const std::string& fileName, const json& table);
bool writeTableToFile(const std::string& fileName, const json& table);
// Writes text whole. nullopt text or empty name: logs "Filename or text == nil ..." and false.
bool writeData(const std::string& fileName, const std::optional<std::string>& text);
// load and readTableFromFile are the same: nullopt when the file is missing
// or not valid JSON (the latter is logged).
std::optional<json> load(const std::string& fileName);
std::optional<json> readTableFromFile(const std::string& fileName);
// Reads a JSON file from the resource folder.
std::optional<json> readFromResourceDirectory(const std::string& fileName);
// A readable dump of a table (the debug copy of a save).
bool writeTableToFileRaw(const std::string& fileName, const json& table);
// The readable dump's text of a table, as writeTableToFileRaw writes it.
std::string rawTableText(const json& table);

struct RemoveResult {
    bool ok = false;
    std::string message; // why it failed; empty on success
};
// `delete` of the design (a C++ keyword, hence the name): removes one file.
RemoveResult deleteFile(const std::string& fileName);
// Removes a folder of the documents folder and everything under it, logging each step.
bool deleteDirectory(const std::string& path);
// True when one of "saveSlot0" ... "saveSlot5" can be opened.
bool checkLoad();

// ---- tables -------------------------------------------------------------
json copyTable(const json& value);       // deep copy
json simpleCopyTable(const json& value); // one level (JSON has no sharing; same as a copy)
json mergeTable(const json& a, const json& b); // elements of list a, then of list b

// Keys of an object in ascending order, or by rank (key -> number) when a
// ranking is given. Iterate: for (auto& [key, value] : orderedPairs(t, rank)).
std::vector<std::pair<std::string, json>> orderedPairs(const json& table,
                                                        const std::map<std::string, double>& ranking = {});
// The item descriptions' stat ranking: atk 1, def 2, sty 3, acc 4, eva 5, cri 6.
const std::map<std::string, double>& statRanking();

// ---- routes and curves ----------------------------------------------------
// Road graph: place -> (neighbour -> road points); a road's length is its point count.
using RoadGraph = std::map<std::string, std::map<std::string, json>>;
RoadGraph roadGraphFromJson(const json& roads);
// Places after start up to and including finish; empty when start == finish
// or when no route exists.
std::vector<std::string> dijkstra(const std::string& start, const std::string& finish, const RoadGraph& roads);

using Point = platform::Point;
// granularity points of the cubic curve at t = 0, 1/g, ..., (g-1)/g.
std::vector<Point> bezierSegment(int granularity, const std::vector<Point>& points);

// ---- strings -------------------------------------------------------------
std::vector<std::string> explode(const std::string& text, const std::string& delimiter,
                                 std::size_t delimiterLength = 1);
std::string trim(const std::string& text);
std::string comma(double value);
std::string comma(const std::string& numericText);

// ---- fonts ----------------------------------------------------------------
// The font to draw a logical font name with: the font table "Font.FontNames"
// with the Japanese override (src/Font/FontNames.h; defined in UtilsFonts.cpp).
std::string getFontName(const std::string& name);
// Sets a one-line text to `size`, then takes a point off at a time, down to
// `minSize`, while it is wider than `limit`; one still too wide there is
// scaled down whole, so it never runs past its place.
void fitTextWidth(platform::Text& text, double limit, double size, double minSize);

} // namespace Script::Tools::Utils
