/*
 * Gives sprite descriptors that list sequences but no frames a grid of equal cells, spliced into
 * the JSON text so that its layout survives. fillFrameTables walks the Image folder, asks
 * lastFrame how many cells the sequences need and cellFor how large a cell is, then writes the
 * table and doubles the sheet's height until the rows fit. isLaidGrid recognises such a grid from
 * an earlier run, so one that has become too short is laid again while other filled tables stay as
 * they are.
 */
#include "FrameTables.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

namespace artgen {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

namespace {
// The scale at which the game draws creatures: a frameless creature's cell is its hit box at that scale.
constexpr double kSpriteScale = 0.67;

// A file that cannot be opened gives an empty string, which the callers' non-throwing parse turns
// into a discarded value.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// True only when both sides are above zero. w and h are overwritten even when a zero side makes it
// return false.
bool hitBox(const json& j, double& w, double& h) {
    auto hb = j.find("hitBoundary");
    if (hb == j.end() || !hb->is_object()) return false;
    w = hb->value("width", 0.0);
    h = hb->value("height", 0.0);
    return w > 0 && h > 0;
}

// The highest frame number in use, counted from 1 and at least 1. A sequence with start 5 and
// count 4 reaches frame 5 + 4 - 1 = 8; an explicit frames list or a frameIndex entry can raise
// that further.
int lastFrame(const json& j) {
    int n = 1;
    for (auto& s : j.value("sequenceData", json::array())) {
        if (!s.is_object()) continue;
        if (s.contains("frames") && s["frames"].is_array()) {
            for (auto& f : s["frames"])
                if (f.is_number_integer()) n = std::max(n, f.get<int>());
        } else {
            n = std::max(n, s.value("start", 1) + s.value("count", 1) - 1);
        }
    }
    if (auto fi = j.find("frameIndex"); fi != j.end() && fi->is_object())
        for (auto& [k, v] : fi->items())
            if (v.is_number_integer()) n = std::max(n, v.get<int>());
    return n;
}
// Frames of one size laid from the top left, row by row, as this step lays them.
bool isLaidGrid(const json& frames) {
    if (!frames.is_array() || frames.empty() || !frames[0].is_object()) return false;
    const double w = frames[0].value("width", 0.0), h = frames[0].value("height", 0.0);
    if (w <= 0 || h <= 0) return false;
    // The leading frames at y 0 give the column count. With 2 columns of 90 by 120, the frame at
    // index 3 must then lie at x 90, y 120.
    size_t cols = 0;
    while (cols < frames.size() && frames[cols].is_object() && frames[cols].value("y", -1.0) == 0) ++cols;
    if (cols == 0) return false;
    auto near = [](double a, double b) { return std::abs(a - b) < 1e-6; };
    for (size_t i = 0; i < frames.size(); ++i) {
        const json& f = frames[i];
        if (!f.is_object() || !near(f.value("width", 0.0), w) || !near(f.value("height", 0.0), h) ||
            !near(f.value("x", -1.0), static_cast<double>(i % cols) * w) || !near(f.value("y", -1.0), static_cast<double>(i / cols) * h))
            return false;
    }
    return true;
}
} // namespace

// The first rule that applies wins: fixed sizes by folder, the descriptor's own hit box, the idle
// frame for poses.json, the player set's hit box, then 90 by 120. A hit box 67 wide gives a cell
// about 100 wide.
Cell cellFor(const fs::path& dataDir, const std::string& rel) {
    auto starts = [&](const char* p) { return rel.rfind(p, 0) == 0; };
    if (starts("Image/DisplayEffect/")) return {64, 64};
    if (starts("Image/Djinn/summon-effect/")) return {120, 120};
    if (starts("Image/Enemy/arxa/properties")) return {60, 70}; // the boss's shield, at the size it is drawn
    json j = json::parse(slurp(dataDir / rel), nullptr, false);
    double w = 0, h = 0;
    if (!j.is_discarded() && hitBox(j, w, h)) return {w / kSpriteScale, h / kSpriteScale};
    // A kind's sheet of scene poses is drawn in place of its idle: it takes the idle's cell.
    if (fs::path(rel).filename() == "poses.json") {
        json own = json::parse(slurp(dataDir / fs::path(rel).parent_path() / "sprite.json"), nullptr, false);
        if (!own.is_discarded() && own.contains("sheet") && own["sheet"].is_object()) {
            // Frame numbers count from 1, hence the at - 1 below. Without an idle sequence the
            // first frame's size is taken.
            size_t at = 1;
            for (auto& s : own.value("sequenceData", json::array()))
                if (s.is_object() && s.value("name", "") == "idle") {
                    if (s.contains("frames") && s["frames"].is_array() && !s["frames"].empty() && s["frames"][0].is_number_integer())
                        at = s["frames"][0].get<size_t>();
                    else
                        at = static_cast<size_t>(std::max(1, s.value("start", 1)));
                    break;
                }
            const json& frames = own["sheet"].value("frames", json::array());
            // A number outside the table or a frame without a size falls through to the rules
            // below.
            if (at >= 1 && at <= frames.size() && frames[at - 1].is_object() && frames[at - 1].value("width", 0.0) > 0 &&
                frames[at - 1].value("height", 0.0) > 0)
                return {frames[at - 1].value("width", 0.0), frames[at - 1].value("height", 0.0)};
        }
    }
    // A player's further sheets take the size of the first sheet of their set.
    if (starts("Image/Player/")) {
        json first = json::parse(slurp(dataDir / fs::path(rel).parent_path() / "sprite.json"), nullptr, false);
        if (!first.is_discarded() && hitBox(first, w, h)) return {w / kSpriteScale, h / kSpriteScale};
        return {48, 96};
    }
    return {90, 120};
}

int fillFrameTables(const fs::path& dataDir) {
    int filled = 0;
    std::vector<fs::path> files;
    for (auto& e : fs::recursive_directory_iterator(dataDir / "Image"))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    // Directory iteration has no set order; sorting fixes the order of the work and its messages.
    std::sort(files.begin(), files.end());
    for (auto& p : files) {
        std::string text = slurp(p);
        json j = json::parse(text, nullptr, false);
        if (j.is_discarded() || !j.is_object() || !j.contains("sequenceData") || !j.contains("sheet")) continue;
        auto& sheet = j["sheet"];
        if (!sheet.is_object()) continue;
        // A laid grid of 8 frames whose sequences now reach 12 goes on to be laid again; a grid of
        // 12 is left alone.
        if (sheet.contains("frames") && !sheet["frames"].empty()) {
            // A table this step laid (one cell size, row by row) that its sequences outgrew is laid again.
            if (!isLaidGrid(sheet["frames"]) || static_cast<int>(sheet["frames"].size()) >= lastFrame(j)) continue;
            // The match ends at the first closing bracket, which suits a table of flat objects
            // with no arrays inside.
            std::regex table(R"re("frames"\s*:\s*\[[^\]]*\])re");
            text = std::regex_replace(text, table, "\"frames\": []", std::regex_constants::format_first_only);
        }
        std::string rel = fs::relative(p, dataDir).generic_string();
        Cell cell = cellFor(dataDir, rel);
        const int n = lastFrame(j);
        double sheetW = sheet.value("sheetContentWidth", 1024.0), sheetH = sheet.value("sheetContentHeight", 1024.0);
        // A 1024 wide sheet holds 11 cells of 90, so 25 frames need (25 + 10) / 11 = 3 rows. A
        // cell wider than the sheet still gets one column.
        int cols = std::max(1, static_cast<int>(std::floor(sheetW / cell.width)));
        int rows = (n + cols - 1) / cols;
        double needH = rows * cell.height;
        double newH = sheetH;
        while (newH < needH) newH *= 2;
        // The table, a frame a line, indented one step past its line.
        std::smatch m;
        std::regex emptyFrames(R"re("frames"\s*:\s*\[\s*\])re");
        // The positions in m index into text, so text must stay unchanged until result is put
        // together.
        if (!std::regex_search(text, m, emptyFrames)) {
            std::cerr << "artgen: " << rel << ": no empty frame table to fill\n";
            continue;
        }
        size_t lineStart = text.rfind('\n', static_cast<size_t>(m.position(0)));
        lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
        std::string lead;
        for (size_t i = lineStart; i < text.size() && (text[i] == ' ' || text[i] == '\t'); ++i) lead += text[i];
        std::string indent = lead + "  ";
        std::ostringstream out;
        out << "\"frames\": [";
        for (int i = 0; i < n; ++i) {
            // With 11 columns, i = 13 lands in column 2 of row 1: x 180, y 120 for a 90 by 120
            // cell. The ordered JSON type keeps the keys in this order.
            json f{{"x", (i % cols) * cell.width}, {"y", (i / cols) * cell.height}, {"width", cell.width}, {"height", cell.height}};
            out << (i ? "," : "") << "\n" << indent << f.dump();
        }
        out << "\n" << lead << "]";
        std::string result = text.substr(0, static_cast<size_t>(m.position(0))) + out.str() +
                             text.substr(static_cast<size_t>(m.position(0) + m.length(0)));
        // Twenty rows of 120 need 2400, so a height of 1024 has become 4096 by now. An unchanged
        // height leaves its text untouched.
        if (newH != sheetH) {
            std::regex height(R"re("sheetContentHeight"\s*:\s*[0-9.]+)re");
            result = std::regex_replace(result, height, "\"sheetContentHeight\": " + json(newH).dump(),
                                        std::regex_constants::format_first_only);
        }
        // Binary mode here and in slurp leaves the line endings of the untouched text as they
        // were.
        std::ofstream(p, std::ios::binary) << result;
        ++filled;
    }
    return filled;
}

} // namespace artgen
