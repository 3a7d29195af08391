/*
 * Appends log entries to a ring of numbered text files, keeps the current number in an SQLite
 * table, and writes support mails as folders on disk. log, logError and the sink on the platform
 * log all lead to writeEntry, which gets the number from ensureIndex, moves on when the file has
 * grown too large, and appends. Without a database from set, ensureIndex refuses and no entry
 * reaches a file. The logger also writes to the platform log it listens to, so echoing_ is raised
 * around such lines to keep the sink from taking them back.
 */
#include "Script/Tools/Log.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <sqlite3.h>
#include <unistd.h>

#include "Script/Globals.h"
#include "Setting/NetworkSetting.h"
#include "Text/Dictionary.h"
#include "Text/NewGameState.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Timers.h"

namespace Script::Tools {

namespace fs = std::filesystem;

namespace {
// Up to 14 significant digits without trailing zeros: 3.0 becomes "3" and 0.25 stays "0.25".
void writeLogNumber(char (&buf)[64], double v) { std::snprintf(buf, sizeof buf, "%.14g", v); }
} // namespace

std::string logNumber(double v) {
    char buf[64];
    writeLogNumber(buf, v);
    return buf;
}

// Strings come out without quotes and null as "nil"; everything else is its JSON text.
std::string logText(const nlohmann::json& j) { return j.is_string() ? j.get<std::string>() : j.is_null() ? "nil" : j.dump(); }
std::string logText(const nlohmann::ordered_json& j) {
    return j.is_string() ? j.get<std::string>() : j.is_null() ? "nil" : j.dump();
}

std::string joinLogParts(const std::vector<std::string>& parts, const std::string& separator) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}

// ---- the index database ------------------------------------------------------

LogDatabase::~LogDatabase() {
    if (db) sqlite3_close(db);
}

std::shared_ptr<LogDatabase> LogDatabase::open(const fs::path& file, std::string& error) {
    sqlite3* h = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        // A file that is not a database only shows itself on the first statement.
        rc = sqlite3_exec(h, "PRAGMA schema_version", nullptr, nullptr, nullptr);
    }
    // SQLite may hand back a handle even when opening failed, so it is closed here too. The
    // message belongs to the handle and has to be copied before that.
    if (rc != SQLITE_OK) {
        error = h ? sqlite3_errmsg(h) : sqlite3_errstr(rc);
        if (h) sqlite3_close(h);
        return nullptr;
    }
    auto d = std::make_shared<LogDatabase>();
    d->db = h;
    d->path = file.string();
    return d;
}

// The data lives only as long as this connection, so a logger on it starts without a stored index.
std::shared_ptr<LogDatabase> LogDatabase::openInMemory() {
    std::string err;
    return open(":memory:", err);
}

namespace {

// A prepared statement that finalises itself.
struct Statement {
    // Stays null when preparing failed; bind then returns false, and callers test it before
    // stepping.
    sqlite3_stmt* st = nullptr;
    Statement(sqlite3* db, const std::string& sql) {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) st = nullptr;
    }
    ~Statement() {
        if (st) sqlite3_finalize(st);
    }
    bool bind(int i, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, which lets storeIndex bind a temporary
        // string that is gone before the step.
        return st && sqlite3_bind_text(st, i, text.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK;
    }
};

// Table names cannot be bound; ours is a setting, still only plain identifiers pass.
bool plainIdentifier(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

// Key of the single row the logger uses: ensureIndex reads or inserts it and storeIndex updates
// it.
constexpr const char* kIndexRow = "lastFileIndex";

} // namespace

// ---- the logger ---------------------------------------------------------------

Log::~Log() { detachFromPlatformLog(); }

void Log::set(std::shared_ptr<LogDatabase> database, std::string email, bool alerts, std::string prefix,
              fs::path dir, int rolling, bool calls, int callDepth, std::uintmax_t maxBytes) {
    db = std::move(database);
    alertEmail = std::move(email);
    alertErrors = alerts;
    fileNamePrefix = std::move(prefix);
    directory = std::move(dir);
    // At least one file is needed for the ring, so zero or a negative number becomes 4.
    numberOfRollingFiles = rolling > 0 ? rolling : 4;
    debugCalls = calls;
    debugCallDepth = callDepth;
    maxFileSizeInBytes = maxBytes;
    // The number belonged to the former database; clearing it makes the next entry read the new
    // one.
    currentFileIndex.reset();
}

fs::path Log::folder() const {
    return directory.empty() ? platform::files().folder(platform::Folder::Documents) : directory;
}

fs::path Log::fileOf(int index) const { return folder() / (fileNamePrefix + "_" + std::to_string(index) + ".txt"); }

// Keeps the last path built, so that a run of entries to one file does not build it each time. The
// reference is to the kept member: a later call for another file changes what it shows.
const fs::path& Log::keptFileOf(int index) {
    const fs::path& dir = directory.empty() ? platform::files().folder(platform::Folder::Documents) : directory;
    if (index != keptIndex_ || dir != keptFolder_) {
        keptFolder_ = dir;
        keptIndex_ = index;
        keptFile_ = fileOf(index);
    }
    return keptFile_;
}

// localtime_r fills the caller's own tm instead of a buffer shared between threads. The pattern
// gives 20 characters for a four-digit year, which fits in 32.
void Log::writeLocalDate(char (&buf)[32]) {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    std::strftime(buf, sizeof buf, "%d.%m.%Y. %H:%M:%S", &tm);
}

std::string Log::localDate() {
    char buf[32];
    writeLocalDate(buf);
    return buf;
}

// Appends to a string of the caller's, so writeEntry can build entry after entry in the same room.
void Log::appendEntry(std::string& into, const char* date, double timerMs, const std::string& level,
                      const std::string& message) {
    char number[64];
    writeLogNumber(number, timerMs);
    into.append(date).append(" - ").append(number).append(" - ").append(level).append(" - ").append(message);
}

std::string Log::formatEntry(const std::string& date, double timerMs, const std::string& level,
                             const std::string& message) {
    std::string entry;
    appendEntry(entry, date.c_str(), timerMs, level, message);
    return entry;
}

void Log::console(const std::string& message) {
    // The engine log is our console; its sink must not write the line a second time.
    echoing_ = true;
    platform::log().info(message);
    echoing_ = false;
}

std::string callerChain(const platform::SourceLocation& where, int depth) {
    // The function's own name: the signature without its return type and parameters.
    std::string fn = where.function_name();
    // Cutting at the first parenthesis and then up to the last space before it turns "void
    // Game::Unit::hit(int)" into "Game::Unit::hit".
    auto paren = fn.find('(');
    if (paren != std::string::npos) fn.erase(paren);
    auto space = fn.rfind(' ');
    if (space != std::string::npos) fn.erase(0, space + 1);
    // With no name left, the file name without its folders stands in, so the line number still has
    // something to refer to.
    if (fn.empty()) {
        fn = where.file_name();
        auto slash = fn.find_last_of("/\\");
        if (slash != std::string::npos) fn.erase(0, slash + 1);
    }
    std::vector<std::string> frames{"log", "log", fn + " (line " + std::to_string(where.line()) + ")"};
    if (depth < 0) depth = 0;
    if (static_cast<size_t>(depth) < frames.size()) frames.resize(depth);
    return joinLogParts(frames, " <- ");
}

// The call chain goes to the file only; the console gets the bare message. Files and console are
// switched separately, and an empty list writes nothing.
void Log::log(const std::vector<std::string>& values, const std::optional<platform::SourceLocation>& where) {
    if (values.empty()) return;
    std::string message = joinLogParts(values, separator);
    std::string chain = debugCalls && where ? callerChain(*where, debugCallDepth) : "";
    if (logInfoInFiles) writeEntry("INFO", message, chain, "");
    if (logInfoInConsole) console(message);
}

// Does not look at logInfoInFiles, so errors are sent to the file even when info entries are
// switched off.
void Log::logError(const std::string& message, const std::string& stackTrace) {
    writeEntry("ERROR", message, "", stackTrace);
}

// The error goes to writeEntry before the alert is arranged. The alert runs later from a timer and
// captures nothing, so it does not depend on this logger still being there. The result is true
// with or without it.
bool Log::onUnhandledError(const std::string& message, const std::string& stackTrace) {
    logError(message, stackTrace);
    if (!alertErrors) return true;
    // No error pop-up in the HUD yet: the native alert, which the desktop shows in the log.
    platform::timers().performWithDelay(1, [](const platform::TimerEvent&) {
        const auto& d = Text::D();
        platform::log().warning("Native alert: " + d.longText("ErrorInfoTitle") + " - " + d.longText("ErrorInfo") +
                                " [" + d.longText("Log4") + "]");
    });
    return true;
}

// Makes sure currentFileIndex has a value and returns false only when there is no open database.
// Once it is set, later calls return at once and leave the database alone until set clears it.
bool Log::ensureIndex() {
    if (currentFileIndex) return true;
    if (!db || !db->db) {
        platform::log().once(platform::LogLevel::Warning, "log-no-db",
                             "ADVANCED LOGGING MODULE - internal error - no referece to database set");
        return false;
    }
    if (!plainIdentifier(tableName)) {
        platform::log().once(platform::LogLevel::Warning, "log-table", "Log index table name \"" + tableName +
                                                                           "\" is not a plain name; using log_params");
        tableName = "log_params";
    }
    // The table name is joined into the SQL text, which is why it had to pass the check above
    // first.
    Statement create(db->db, "CREATE TABLE IF NOT EXISTS " + tableName +
                                 " (id INTEGER PRIMARY KEY AUTOINCREMENT, name, value)");
    if (!create.st || sqlite3_step(create.st) != SQLITE_DONE) {
        platform::log().once(platform::LogLevel::Warning, "log-db-create",
                             std::string("Log index table cannot be created: ") + sqlite3_errmsg(db->db) +
                                 "; writing to log file 1");
        // Having a number in memory is enough to log, so a table that cannot be made does not stop
        // the files. It also keeps the creation from being tried again for every entry.
        currentFileIndex = 1;
        return true;
    }
    Statement read(db->db, "SELECT value FROM " + tableName + " WHERE name = ?");
    read.bind(1, kIndexRow);
    std::optional<std::string> stored;
    while (read.st && sqlite3_step(read.st) == SQLITE_ROW) {
        const unsigned char* v = sqlite3_column_text(read.st, 0);
        // A NULL value becomes an empty text, which differs from having no row: it is treated
        // below as an unreadable number instead of leading to a second insert.
        stored = v ? reinterpret_cast<const char*>(v) : "";
    }
    if (!stored) {
        Statement insert(db->db, "INSERT INTO " + tableName + " (name, value) VALUES (?, ?)");
        insert.bind(1, kIndexRow);
        insert.bind(2, "1");
        if (insert.st) sqlite3_step(insert.st);
        currentFileIndex = 1;
        return true;
    }
    int index = 0;
    try {
        size_t used = 0;
        index = std::stoi(*stored, &used);
        // stoi stops at the first character that does not fit, so "12abc" would pass as 12. Here 2
        // characters used against a size of 5 turns it into 0, which lies outside the ring, as
        // does text that makes stoi throw.
        if (used != stored->size()) index = 0;
    } catch (...) {
        index = 0;
    }
    if (index < 1 || index > numberOfRollingFiles) {
        platform::log().warning("Log index \"" + *stored + "\" is out of range; starting again at log file 1");
        index = 1;
        storeIndex(1);
    }
    currentFileIndex = index;
    return true;
}

// True means that the statement ran. writeEntry does not depend on it: the number in memory has
// already moved on, so the ring keeps turning during this run even if the stored one stays behind.
bool Log::storeIndex(int index) {
    if (!db || !db->db) return false;
    Statement update(db->db, "UPDATE " + tableName + " SET value = ? WHERE name = ?");
    update.bind(1, std::to_string(index));
    update.bind(2, kIndexRow);
    return update.st && sqlite3_step(update.st) == SQLITE_DONE;
}

void Log::writeEntry(const std::string& level, const std::string& message, const std::string& chain,
                     const std::string& stack) {
    if (!ensureIndex()) return;
    std::error_code ec;
    const fs::path* file = &keptFileOf(*currentFileIndex);
    auto size = fs::file_size(*file, ec);
    // The size is tested before writing, so the last entry may carry a file past the limit. With a
    // limit of 1000, a file of 1000 bytes still takes an entry and one of 1001 moves on. A file
    // that does not exist yet sets ec and is simply used.
    if (!ec && size > maxFileSizeInBytes) {
        int next = *currentFileIndex + 1;
        // The ring closes here: with 4 files, 4 is followed by 1.
        if (next > numberOfRollingFiles) next = 1;
        currentFileIndex = next;
        storeIndex(next);
        // This file holds the oldest entries of a full ring. Removing it lets the open below start
        // a new one instead of adding to them.
        file = &keptFileOf(next);
        // Emptied only when it is a log file of ours: what else holds the name is left alone.
        if (fs::is_regular_file(fs::symlink_status(*file, ec))) fs::remove(*file, ec);
    }
    char date[32];
    writeLocalDate(date);
    // entry_ is a member so that its room can serve the next entry.
    entry_.clear();
    appendEntry(entry_, date, platform::frameClock().nowMs(), level, message);
    entry_.append(stack);
    // The stack text joins the message directly, while the chain gets a tabbed line of its own.
    if (!chain.empty()) entry_.append("\n\t").append(chain);
    entry_.push_back('\n');
    // A plain descriptor: a stream would take its buffer from the heap for every entry.
    // Never through a link, nor into a pipe or a device planted under the name.
    int fd = ::open(file->c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
    struct stat st {};
    const char* why = "cannot be written";
    // ELOOP is what O_NOFOLLOW makes open report when the last part of the path is a link.
    if (fd < 0 && errno == ELOOP) why = "is a link, not a file of ours";
    // Asks the open descriptor, not the path, so the answer is about the very file the write would
    // reach. O_NONBLOCK matters before this point: without it, opening a pipe that has no reader
    // would wait.
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        fd = -1;
        why = "is not a regular file";
    }
    bool written = fd >= 0;
    // write may take only part of the entry: if 60 of 100 bytes went out, the next turn offers the
    // 40 from offset 60. A call broken off by a signal is repeated, and a result of 0 counts as
    // failure, so the loop cannot spin.
    for (size_t at = 0; written && at < entry_.size();) {
        const ssize_t n = ::write(fd, entry_.data() + at, entry_.size() - at);
        if (n < 0 && errno == EINTR) continue;
        written = n > 0;
        if (written) at += static_cast<size_t>(n);
    }
    // close stands first in the condition so that the descriptor is released even after a failed
    // write. Its own failure counts too, since some write errors are reported only then.
    if (fd >= 0) written = ::close(fd) == 0 && written;
    if (!written) {
        // One warning for each run of failures, until a write succeeds again. echoing_ is raised
        // because the sink would otherwise bring this warning straight back into writeEntry.
        if (!writeFailed_) {
            writeFailed_ = true;
            echoing_ = true;
            platform::log().warning("Log file " + file->string() + " " + why + "; log entries stay on the console");
            echoing_ = false;
        }
        return;
    }
    writeFailed_ = false;
}

int Log::attachToPlatformLog() {
    // A second call gives the same id, so a line is not written twice by two sinks.
    if (sink_) return sink_;
    // The sink holds this, so it must not outlive the logger; the destructor detaches it.
    sink_ = platform::log().addSink([this](const platform::LogLine& line) {
        if (echoing_) return;
        // The files know two levels; the engine's warnings and errors keep their word in the message.
        std::string msg = line.level == platform::LogLevel::Warning ? "WARNING " + line.message
                          : line.level == platform::LogLevel::Error ? "ERROR " + line.message
                                                                      : line.message;
        if (logInfoInFiles) writeEntry("INFO", msg, "", "");
    });
    return sink_;
}

void Log::detachFromPlatformLog() {
    if (sink_) platform::log().removeSink(sink_);
    // With the id at 0 a repeated detach does nothing, and a later attach registers anew.
    sink_ = 0;
}

// ---- the support mail -----------------------------------------------------------

namespace {

std::string sentence(const std::string& key, const std::vector<std::string>& args) {
    std::vector<Text::SentenceArg> values(args.begin(), args.end());
    return Text::D().longText(key, values);
}

// A mail is plain text: the dictionary's line-break marks become line ends.
std::string plainText(std::string s) {
    // The mark is the two characters slash and n. The search goes on one character further, just
    // behind the line end put in its place.
    for (size_t at = s.find("/n"); at != std::string::npos; at = s.find("/n", at + 1)) s.replace(at, 2, "\n");
    return s;
}

struct Attachment {
    fs::path file;
    std::string type;
};

} // namespace

void Log::sendEmail(bool isError, bool forTavi, bool withAttachments) {
    // Logged before the attachments are gathered. When info entries go to files, this also settles
    // currentFileIndex, and the attached log already contains the call.
    log({"SendEmail - isError?, forTavi, withAttachments", logText(isError), logText(forTavi),
         logText(withAttachments)});
    using Text::NewGameState;
    const auto& net = Setting::NetworkSetting::get();
    auto netText = [&](const char* k, const char* fallback) {
        // An entry that is absent or not a string gives the fallback, so a faulty setting does not
        // throw here.
        auto it = net.find(k);
        return it != net.end() && it->is_string() ? it->get<std::string>() : std::string(fallback);
    };

    std::vector<Attachment> files;
    if (withAttachments) {
        auto docs = platform::files().folder(platform::Folder::Documents);
        // Files that do not exist are left out without a word, since not every save or state file
        // has to be there.
        auto addIfExists = [&](const fs::path& p, const char* type) {
            std::error_code ec;
            if (fs::is_regular_file(p, ec)) files.push_back({p, type});
        };
        int index = currentFileIndex.value_or(1);
        // The file written before the current one: for 3 it is 2, and for 1 in a ring of 4 it is
        // 4. Just after a change of file the current one holds little, so both go along.
        int previous = index - 1 < 1 ? numberOfRollingFiles : index - 1;
        addIfExists(fileOf(index), "text/plain");
        addIfExists(fileOf(previous), "text/plain");
        int maxSlot = Setting::NetworkSetting::maxSaveSlotNumber();
        // Both ends count: a highest slot of 3 attaches saveSlot0 to saveSlot3.
        for (int i = 0; i <= maxSlot; ++i) addIfExists(docs / ("saveSlot" + std::to_string(i)), "text/plain");
        addIfExists(docs / "appSave", "text/plain");
        addIfExists(docs / "inventory.txt", "text/plain");
        addIfExists(docs / "local_asset_state.json", "application/json");
        addIfExists(docs / "remote_asset_state.json", "application/json");
        addIfExists(docs / "save_attempt.txt", "text/plain");
    }

    bool paid = NewGameState::flag("isPaidVersion");
    bool google = netText("targetAppStore", "apple") == "google";
    std::string recipient = google ? netText("supportEmailGoogle", "") : netText("supportEmailOther", "");
    std::string package = paid ? "dravo.tavisorne.zaferunpremium" : "dravo.tavisorne.zaferun";
    if (!google && Script::lang != "2") package += ".eng";
    std::string localAppId = NewGameState::text("businessModel") == "premium" ? netText("localAppIdPremium", "")
                                                                               : netText("localAppIdFree", "");
    const auto& dev = platform::device().info;
    // The desktop has no phone system version: the system it runs on stands in.
    const std::string systemVersion = dev.platformVersion.empty() ? platform::hostSystemVersion() : dev.platformVersion;
    std::string version = logNumber(NewGameState::number("CURRENT_VERSION", 1));
    std::string opening = isError ? sentence("Log7", {}) : " ";
    std::string body, subject;
    // Both bodies take the same six values in a different order: localAppId comes before the
    // version on Android and after the model elsewhere. A change to one list has to match its own
    // dictionary text.
    if (NewGameState::text("platform") == "android") {
        body = plainText(sentence("Log10Android", {opening, package, localAppId, version, dev.model, systemVersion}));
        subject = sentence("Log11", {dev.model, "Mirage"});
    } else {
        body = plainText(sentence("Log10", {opening, package, version, dev.model, localAppId, systemVersion}));
        subject = sentence("Log11", {dev.platform, "Mirage"});
    }

    // The desktop mail form: a folder per mail with the text and copies of the attachments.
    auto docs = platform::files().folder(platform::Folder::Documents);
    fs::path outbox = docs / "SupportMail";
    std::error_code ec;
    fs::create_directories(outbox, ec);
    // Takes the first free number: with folders 1 and 2 present it is 3, and with 1 and 3 it is 2.
    // Earlier mails are therefore kept.
    int n = 1;
    while (fs::exists(outbox / std::to_string(n), ec)) ++n;
    fs::path dir = outbox / std::to_string(n);
    fs::create_directories(dir, ec);
    std::string mail = "To: " + recipient + "\nSubject: " + subject + "\nContent-Type: text/plain\n\n" + body + "\n";
    for (auto& a : files) mail += "\nAttachment: " + a.file.filename().string() + " (" + a.type + ")";
    // ec now holds the result of creating the mail's own folder; if that failed, the text is not
    // written at all.
    bool ok = !ec && platform::writeFileAtomic(dir / "mail.txt", mail + "\n");
    for (auto& a : files) {
        fs::copy_file(a.file, dir / a.file.filename(), fs::copy_options::overwrite_existing, ec);
        // One failed copy marks the whole mail as failed, but the loop goes on, so the other
        // attachments still arrive.
        ok = ok && !ec;
    }
    // The outcome is logged after the copying, so this line is not in the attached copy of the
    // log.
    if (ok) log({"Support mail written to", dir.string()});
    else log({"Support mail could not be written", sentence("Log13", {})});
}

} // namespace Script::Tools
