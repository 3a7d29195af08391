// No data file writes a key twice in one record: the reader keeps only the
// last, so a section or text merged in twice would silently lose the first.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Collects the keys met twice in one object, with the path to them.
class KeysOnce : public nlohmann::json_sax<Json> {
public:
    std::vector<std::string> twice;

    bool start_object(std::size_t) override {
        open_.push_back({});
        return true;
    }
    bool key(string_t& k) override {
        if (!open_.back().keys.insert(k).second) twice.push_back(path() + "/" + k);
        open_.back().last = k;
        return true;
    }
    bool end_object() override {
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        open_.push_back({{}, "[]"});
        return true;
    }
    bool end_array() override {
        open_.pop_back();
        return true;
    }
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    struct Level {
        std::set<std::string> keys;
        std::string last;
    };
    std::string path() const {
        std::string p;
        for (size_t i = 0; i + 1 < open_.size(); ++i) p += "/" + open_[i].last;
        return p;
    }
    std::vector<Level> open_;
};

TEST(DataKeysOnce, NoRecordOfAnyDataFileWritesAKeyTwice) {
    size_t files = 0;
    for (const auto& e : fs::recursive_directory_iterator(MIRAGE_DATA_DIR)) {
        if (e.path().extension() != ".json") continue;
        std::ifstream in(e.path(), std::ios::binary);
        KeysOnce sax;
        ASSERT_TRUE(Json::sax_parse(in, &sax)) << e.path() << " does not parse";
        EXPECT_TRUE(sax.twice.empty()) << e.path() << ": " << sax.twice.front();
        ++files;
    }
    EXPECT_GT(files, 100u);
}

TEST(DataKeysOnce, AKeyWrittenTwiceIsFoundWithItsPath) {
    KeysOnce sax;
    ASSERT_TRUE(Json::sax_parse(R"({"Get-Tongue": {"kareem1": "a"}, "list": [{"x": 1, "x": 2}], "Get-Tongue": {}})", &sax));
    EXPECT_EQ(sax.twice, (std::vector<std::string>{"/list/[]/x", "/Get-Tongue"}));
}

} // namespace
