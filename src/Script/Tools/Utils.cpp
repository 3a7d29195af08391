#include "Script/Tools/Utils.h"

// Placeholder bodies so callers can build; the real ones follow.
namespace Script::Tools::Utils {

MainThreadWaitError::MainThreadWaitError() : std::logic_error("The main thread can not wait!") {}

bool runCoroutine(std::function<void()> fn) {
    if (fn) fn();
    return true;
}
void wait(double) {}
void waitSignal(const std::string&) {}
void checkSignal(const std::string&) {}
bool isWaitingSignal(const std::string&) { return false; }
void clearSignalTable() {}
void runInMainThread(std::function<void()> func, bool) {
    if (func) func();
}
bool isInCoroutine() { return false; }
void pause() {}
void resume() {}
bool isPaused() { return false; }
std::size_t waitingOnTimeCount() { return 0; }
std::size_t waitingOnSignalCount() { return 0; }
std::size_t liveTaskCount() { return 0; }
void destroyAllTasks() {}

bool save(const std::string&, const json&) { return false; }
bool writeTableToFile(const std::string&, const json&) { return false; }
bool writeData(const std::string&, const std::optional<std::string>&) { return false; }
std::optional<json> load(const std::string&) { return std::nullopt; }
std::optional<json> readTableFromFile(const std::string&) { return std::nullopt; }
std::optional<json> readFromResourceDirectory(const std::string&) { return std::nullopt; }
bool writeTableToFileRaw(const std::string&, const json&) { return false; }
RemoveResult deleteFile(const std::string&) { return {}; }
bool deleteDirectory(const std::string&) { return false; }
bool checkLoad() { return false; }

json copyTable(const json& value) { return value; }
json simpleCopyTable(const json& value) { return value; }
json mergeTable(const json& a, const json& b) {
    json out = json::array();
    for (auto& v : a) out.push_back(v);
    for (auto& v : b) out.push_back(v);
    return out;
}
std::vector<std::pair<std::string, json>> orderedPairs(const json&, const std::map<std::string, double>&) { return {}; }
const std::map<std::string, double>& statRanking() {
    static const std::map<std::string, double> r{{"atk", 1}, {"def", 2}, {"sty", 3}, {"acc", 4}, {"eva", 5}, {"cri", 6}};
    return r;
}
RoadGraph roadGraphFromJson(const json&) { return {}; }
std::vector<std::string> dijkstra(const std::string&, const std::string&, const RoadGraph&) { return {}; }
std::vector<Point> bezierSegment(int, const std::vector<Point>&) { return {}; }
std::vector<std::string> explode(const std::string& text, const std::string&, std::size_t) { return {text}; }
std::string trim(const std::string& text) { return text; }
std::string comma(double) { return {}; }
std::string comma(const std::string& t) { return t; }

} // namespace Script::Tools::Utils
