#pragma once
// Runs the mirage binary for scenario tests and reads what it wrote.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace e2e {

namespace fs = std::filesystem;

// True in the sanitizer build, whose allocator hands out other addresses.
inline constexpr bool kSanitizerBuild =
#if defined(__SANITIZE_ADDRESS__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    true;
#else
    false;
#endif
#else
    false;
#endif

struct RunResult {
    int exitCode = -1;
    std::string out, err;
};

inline std::string shellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

inline std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Every ERROR line of a dump's log, for the assertion message.
inline std::vector<std::string> errorLines(const nlohmann::json& dump) {
    std::vector<std::string> out;
    for (auto& l : dump["log"])
        if (l["level"] == "ERROR") out.push_back(l["message"]);
    return out;
}

// A fresh folder per test, removed afterwards.
class Scenario : public ::testing::Test {
protected:
    void SetUp() override {
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              ("mirage-e2e-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "docs");
        // An agreement in "appSave" counts only for a stored EULA version, so
        // every scenario starts with the preset's version stored; scenarios of
        // a first start remove it.
        std::ofstream(dir / "docs" / "EulaVersion.txt", std::ios::binary) << kStoredEulaVersion;
    }
    static constexpr const char* kStoredEulaVersion = "20260101";
    static constexpr size_t kLongestCommand = 32 * 1024;
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir);
    }

    fs::path docs() const { return dir / "docs"; }
    fs::path file(const std::string& name) const { return dir / name; }

    // Runs mirage with a documents folder of this test; `prefix` may set the environment.
    RunResult run(const std::vector<std::string>& args, const std::string& prefix = "") {
        // MIRAGE_TEST_BINARY runs a scenario against another build (an older one, to see it fail before a mend).
        const char* other = std::getenv("MIRAGE_TEST_BINARY");
        const std::string binary = other && *other ? other : MIRAGE_BINARY;
        std::string cmd = prefix + " " + shellQuote(binary) + " --documents " + shellQuote(docs().string());
        size_t length = 0;
        for (auto& a : args) length += a.size() + 3;
        if (length > kLongestCommand) {
            // A long list of dumps goes by a file: the shell takes no more than 128 KiB.
            std::ofstream list(file("args.txt"), std::ios::binary);
            for (auto& a : args) list << a << '\n';
            cmd += " --args " + shellQuote(file("args.txt").string());
        } else {
            for (auto& a : args) cmd += " " + shellQuote(a);
        }
        cmd += " >" + shellQuote(file("stdout.txt").string()) + " 2>" + shellQuote(file("stderr.txt").string());
        int status = std::system(cmd.c_str());
        RunResult r;
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = slurp(file("stdout.txt"));
        r.err = slurp(file("stderr.txt"));
        return r;
    }

    nlohmann::json json(const std::string& name) const {
        auto text = slurp(file(name));
        auto j = nlohmann::json::parse(text, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << name << " is not JSON";
        return j;
    }

    void writeFile(const fs::path& p, const std::string& text) const {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    // A kept record put back as the slot, the copies beside it gone with it: a
    // later save's copy counts more saves and would be loaded instead.
    void putSlot(const std::string& slot, const std::string& text) const {
        for (const char* beside : {".new", ".bak"}) fs::remove(docs() / (slot + beside));
        writeFile(docs() / slot, text);
    }

    // A copy of the game's data in this test's folder, for a scenario that
    // edits a map or a table; run the game on it with dataPrefix().
    fs::path copyData() {
        const fs::path data = dir / "data";
        fs::remove_all(data);
        fs::copy(fs::path(MIRAGE_SOURCE_DIR) / "data", data, fs::copy_options::recursive);
        return data;
    }
    std::string dataPrefix() const { return "MIRAGE_DATA_DIR=" + shellQuote((dir / "data").string()); }
    void editJson(const fs::path& p, const std::function<void(nlohmann::json&)>& fn) const {
        nlohmann::json j = nlohmann::json::parse(std::ifstream(p));
        fn(j);
        writeFile(p, j.dump(1));
    }

    std::string dumpArg(long frame, const std::string& name) const { return std::to_string(frame) + ":" + file(name).string(); }
    // A dump of only the parts of the probe a scenario reads ("log,scene.field.player").
    std::string dumpArg(long frame, const std::string& name, const std::string& parts) const {
        return dumpArg(frame, name) + ":" + parts;
    }

    // Runs `args` with `timeline` as its input and a dump at each frame of `at`
    // (of `parts`, or the whole probe), read back by frame; the run must end
    // well and its last dump hold no ERROR line.
    template <class Frame>
    std::map<Frame, nlohmann::json> playDumping(const std::string& timeline, const std::vector<Frame>& at,
                                                std::vector<std::string> args, const std::string& parts = "",
                                                const std::string& prefix = "") {
        writeFile(file("input.txt"), timeline);
        args.insert(args.end(), {"--input", file("input.txt").string()});
        for (Frame f : at) {
            const std::string name = "d" + std::to_string(f) + ".json";
            args.insert(args.end(), {"--dump", parts.empty() ? dumpArg(f, name) : dumpArg(f, name, parts)});
        }
        auto r = run(args, prefix);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::map<Frame, nlohmann::json> out;
        for (Frame f : at) out[f] = json("d" + std::to_string(f) + ".json");
        if (!at.empty()) {
            EXPECT_TRUE(errorLines(out[at.back()]).empty()) << out[at.back()]["log"].dump(1);
        }
        return out;
    }

    fs::path dir;
};

// A scenario checks first that the game it tests started: a probe of a game
// that never loaded (the title, the licence page) passes any assertion about
// what did not happen in it. `map`, when given, is the map it must be on.
inline ::testing::AssertionResult gameLoaded(const nlohmann::json& dump, const std::string& map = "") {
    const nlohmann::json* s = dump.is_object() && dump.contains("scene") ? &dump["scene"] : nullptr;
    if (!s || !s->is_object() || !s->contains("isGameLoaded") || (*s)["isGameLoaded"] != true)
        return ::testing::AssertionFailure() << "the game is not loaded at frame " << dump.value("frame", -1) << " ("
                                             << dump.value("currentScene", "no scene") << ")";
    if (!map.empty()) {
        const nlohmann::json* f = s->contains("field") ? &(*s)["field"] : nullptr;
        const std::string on = f && f->is_object() && f->contains("current") && (*f)["current"].is_string() ? (*f)["current"].get<std::string>() : "";
        if (on != map) return ::testing::AssertionFailure() << "the game is on \"" << on << "\", not on \"" << map << "\"";
    }
    return ::testing::AssertionSuccess();
}

// Depth-first search of the display tree.
template <class Pred>
const nlohmann::json* findNode(const nlohmann::json& node, Pred pred) {
    if (pred(node)) return &node;
    if (node.contains("children"))
        for (auto& c : node["children"])
            if (auto* hit = findNode(c, pred)) return hit;
    return nullptr;
}

inline const nlohmann::json* findByName(const nlohmann::json& dump, const std::string& name) {
    return findNode(dump["display"], [&](const nlohmann::json& n) { return n.value("name", "") == name; });
}

} // namespace e2e
