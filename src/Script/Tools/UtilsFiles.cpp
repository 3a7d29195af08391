// Utils: JSON files, the readable dump and removals, on the documents folder.
#include <fstream>
#include <sstream>

#include "Script/Tools/Utils.h"
#include "platform/FileWork.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace Script::Tools::Utils {

namespace fs = std::filesystem;
using platform::Folder;

namespace {

// A name inside the given folder, or nullopt (logged) for one that would leave it.
std::optional<fs::path> pathInside(const std::string& name, Folder folder = Folder::Documents) {
    auto path = platform::files().pathFor(name, folder);
    if (!path) platform::log().warning("Refusing file name outside the game's folder: \"" + name + "\"");
    return path;
}

// Gives nullopt for an empty name, a refused name, a missing file and a file that cannot be read.
// The missing case is silent, while a failed read is logged with its error, so callers that get
// nullopt cannot tell the cases apart except through the log.
std::optional<json> readJson(const std::string& fileName, Folder folder) {
    if (fileName.empty()) return std::nullopt;
    platform::fileWork().wait(); // a save on its way is read as written
    auto path = pathInside(fileName, folder);
    if (!path) return std::nullopt;
    auto result = platform::readJsonFile(*path);
    if (!result.value && !result.missing) platform::log().warning("Cannot read " + fileName + ": " + result.error);
    return result.value;
}

// Identity text of a table in the dump; only a human reads it.
const char* const kTableIdentity = "table";

// Writes one line per entry and calls itself for nested tables. The `line` lambda holds the shared
// formatting, so lists and objects differ only in where their keys come from. An empty table
// writes nothing here; the caller supplies the braces.
void dumpContent(std::ostringstream& out, const json& table, const std::string& indent) {
    auto line = [&](const std::string& key, const json& value) {
        out << indent << "[" << key << "] => ";
        // Strings go out raw between quotes, with no JSON escaping, so a line break inside one
        // also breaks the dump's line. The dump is therefore not a format that load can read back.
        if (value.is_string()) {
            out << "\"" << value.get_ref<const std::string&>() << "\"\n";
        } else if (value.is_structured()) {
            out << kTableIdentity << " {\n";
            // The text before the value, "[key] => ", is the key's length plus 6 characters. The
            // closing brace is padded by that much, so it stands under the "t" of "table", and the
            // children go two columns deeper. With key "hp" that is 8 columns for the brace and 10
            // for the children, on top of indent.
            dumpContent(out, value, indent + std::string(key.size() + 8, ' '));
            out << indent << std::string(key.size() + 6, ' ') << "}\n";
        } else {
            // The replace handler swaps invalid UTF-8 for the replacement character; the default
            // handler would throw from dump.
            out << value.dump(-1, ' ', false, json::error_handler_t::replace) << "\n";
        }
    };
    if (table.is_array()) {
        // List entries are shown counted from 1, so table[0] appears as "[1]", as in orderedPairs.
        for (std::size_t i = 0; i < table.size(); ++i) line(std::to_string(i + 1), table[i]);
    } else {
        for (auto& [key, value] : table.items()) line(key, value);
    }
}

} // namespace

// The save functions and the readable dump end here, so the name check and the folder creation are
// in one place. An empty text is valid and is written; only nullopt counts as absent.
bool writeData(const std::string& fileName, const std::optional<std::string>& text) {
    if (fileName.empty() || !text) {
        platform::log().warning("Filename or text == nil " + (fileName.empty() ? std::string("nil") : fileName) +
                                " " + (text ? *text : std::string("nil")));
        return false;
    }
    auto path = pathInside(fileName);
    if (!path) return false;
    std::error_code ec;
    // Missing parent folders are made first, so a name like "a/b" works without preparation. The
    // error code keeps create_directories from throwing and is not examined; the result reported
    // is that of the write.
    if (path->has_parent_path()) fs::create_directories(path->parent_path(), ec);
    return platform::writeFileAtomic(*path, *text);
}

bool save(const std::string& fileName, const json& table) {
    // A null table is passed on as nullopt so that writeData does the logging and returns false.
    // An empty object or list is not null and is written as "{}" or "[]".
    if (table.is_null()) return writeData(fileName, std::nullopt);
    return writeData(fileName, table.dump(-1, ' ', false, json::error_handler_t::replace));
}

bool writeTableToFile(const std::string& fileName, const json& table) { return save(fileName, table); }

std::optional<json> load(const std::string& fileName) { return readJson(fileName, Folder::Documents); }

std::optional<json> readTableFromFile(const std::string& fileName) { return load(fileName); }

std::optional<json> readFromResourceDirectory(const std::string& fileName) {
    return readJson(fileName, Folder::Resources);
}

bool writeTableToFileRaw(const std::string& fileName, const json& table) {
    // Null has to be caught before the text is made, because rawTableText would turn it into the
    // word "null" and writeData would accept that.
    if (fileName.empty() || table.is_null()) {
        platform::log().warning("Filename or table == nil " + (fileName.empty() ? std::string("nil") : fileName) +
                                " " + (table.is_null() ? std::string("nil") : std::string(kTableIdentity)));
        return false;
    }
    return writeData(fileName, rawTableText(table));
}

// For {"hp": 5} the text is "table {", "  [hp] => 5" and "}", followed by two blank lines. A value
// that is not a table becomes a single line with the same two blank lines after it.
std::string rawTableText(const json& table) {
    std::ostringstream out;
    if (table.is_structured()) {
        out << kTableIdentity << " {\n";
        dumpContent(out, table, "  ");
        out << "}\n";
    } else {
        out << table.dump(-1, ' ', false, json::error_handler_t::replace) << "\n";
    }
    out << "\n\n";
    return out.str();
}

RemoveResult deleteFile(const std::string& fileName) {
    platform::fileWork().wait(); // a write on its way never brings the file back
    auto path = pathInside(fileName);
    if (!path) return {false, fileName + ": refused"};
    std::error_code ec;
    // fs::remove returns false without setting an error when nothing was there, so the
    // missing-file message has to be supplied by hand below. A missing file thus counts as a
    // failure.
    if (fs::remove(*path, ec)) return {true, ""};
    return {false, fileName + ": " + (ec ? ec.message() : std::string("No such file or directory"))};
}

namespace {

// Empties dir but leaves dir itself to the caller. A failed removal is logged and the loop goes
// on; the leftover then makes the caller's removal of the non-empty folder fail, which is how the
// failure reaches deleteDirectory's result.
void removeTree(const fs::path& dir) {
    auto& log = platform::log();
    log.info("Start looping...");
    std::error_code ec;
    // The names are collected before anything is removed, since it is unspecified whether a
    // directory iterator notices entries deleted while it runs.
    std::vector<fs::path> entries;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        entries.push_back(it->path());
    for (const auto& entry : entries) {
        const std::string name = entry.filename().string();
        log.info("File Name: " + name);
        // A link is removed, never followed: it could point out of the folder.
        auto status = fs::symlink_status(entry, ec);
        if (!ec && fs::is_directory(status)) {
            log.info("Delete Dir: " + entry.string());
            // Depth first: fs::remove takes only an empty directory, so the contents must go
            // before the entry.
            removeTree(entry);
            std::error_code rmEc;
            if (!fs::remove(entry, rmEc) && rmEc)
                log.warning("Error removing directory: " + entry.string() + ":" + rmEc.message());
        } else {
            log.info("Delete File: " + entry.string());
            std::error_code rmEc;
            if (!fs::remove(entry, rmEc))
                log.warning("Error removing file: " + name + ":" +
                            (rmEc ? rmEc.message() : std::string("No such file or directory")));
        }
    }
}

} // namespace

bool deleteDirectory(const std::string& path) {
    auto& log = platform::log();
    // The test below covers the spellings of the folder itself: an empty name has an empty
    // relative path, and "." or "./" normalises to ".".
    auto dir = pathInside(path);
    // The documents folder itself is never a target.
    if (!dir || fs::path(path).lexically_normal().relative_path().empty() ||
        fs::path(path).lexically_normal() == ".") {
        log.warning("Error removing directory: " + path + ":refused");
        return false;
    }
    // Pending writes are finished before the walk, so that none of them puts a file into the
    // folder while it is being emptied.
    platform::fileWork().wait();
    log.info("Removing files...");
    std::error_code ec;
    // The status is that of the link itself, so when the name is a link to a folder its target is
    // not walked and only the link is removed below. A plain file also skips the walk and is
    // removed the same way.
    if (fs::is_directory(fs::symlink_status(*dir, ec))) removeTree(*dir);
    log.info("Removing directory...");
    ec.clear();
    if (!fs::remove(*dir, ec)) {
        log.warning("Error removing directory: " + path + ":" +
                    (ec ? ec.message() : std::string("No such file or directory")));
        return false;
    }
    log.info("Success deleting directory: " + path);
    return true;
}

bool checkLoad() {
    platform::fileWork().wait();
    for (int slot = 0; slot <= 5; ++slot) {
        auto path = platform::files().pathFor("saveSlot" + std::to_string(slot));
        std::error_code ec;
        // The regular-file test is needed because on some platforms a stream opens on a directory
        // too. Only opening is tried; the contents are not parsed, so a slot with damaged JSON
        // still counts as present.
        if (path && fs::is_regular_file(*path, ec) && std::ifstream(*path).is_open()) return true;
    }
    return false;
}

} // namespace Script::Tools::Utils
