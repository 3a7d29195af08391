#pragma once
// The game's diagnostic log: entries appended to four rolling text files in
// the documents folder, the number of the current file kept in the SQL
// table `log_params`; and the support mail with the logs and saves attached.
#include <cstdint>
#include <filesystem>
#include <optional>
#include "platform/SourceLocation.h"
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

struct sqlite3;

namespace Script::Tools {

// How one logged value is written: nothing as "nil", booleans as words,
// numbers with up to 14 significant digits and no trailing zeros.
std::string logNumber(double v);
inline std::string logText(const std::string& s) { return s; }
inline std::string logText(std::string_view s) { return std::string(s); }
inline std::string logText(const char* s) { return s ? std::string(s) : "nil"; }
inline std::string logText(std::nullptr_t) { return "nil"; }
inline std::string logText(std::nullopt_t) { return "nil"; }
inline std::string logText(bool b) { return b ? "true" : "false"; }
template <class T>
    requires std::is_arithmetic_v<T>
std::string logText(T v) { return logNumber(static_cast<double>(v)); }
std::string logText(const nlohmann::json& j);
std::string logText(const nlohmann::ordered_json& j);
template <class T>
std::string logText(const std::optional<T>& v) { return v ? logText(*v) : "nil"; }

// The first value of a logging call, which also notes where the call was made.
struct LogFirst {
    std::string text;
    platform::SourceLocation where;
    template <class T>
    LogFirst(const T& value, platform::SourceLocation w = platform::SourceLocation::current()) : text(logText(value)), where(w) {}
};

// "log <- log <- <caller> (line <n>)": the logger's entry, the scene's
// forwarding call and the code that logged, cut to `depth` frames.
std::string callerChain(const platform::SourceLocation& where, int depth);

std::string joinLogParts(const std::vector<std::string>& parts, const std::string& separator = ", ");

// An open SQLite connection, closed when the last owner lets go.
struct LogDatabase {
    sqlite3* db = nullptr;
    std::string path;
    ~LogDatabase();
    // Opens (creating) the file; nullptr with the reason in `error` when it cannot.
    static std::shared_ptr<LogDatabase> open(const std::filesystem::path& file, std::string& error);
    static std::shared_ptr<LogDatabase> openInMemory();
};

class Log {
public:
    // Settings (the game scene passes only the first two).
    std::shared_ptr<LogDatabase> db;
    std::string alertEmail;
    bool alertErrors = true;
    std::string fileNamePrefix = "log";
    std::filesystem::path directory; // empty: the documents folder
    int numberOfRollingFiles = 4;
    bool debugCalls = true;
    int debugCallDepth = 3;
    std::uintmax_t maxFileSizeInBytes = 102400;
    bool logInfoInFiles = true;
    bool logInfoInConsole = true;
    std::string tableName = "log_params";
    std::string separator = ", ";
    std::optional<int> currentFileIndex; // empty until the first write of a run

    void set(std::shared_ptr<LogDatabase> db, std::string alertEmail = "", bool alertErrors = true,
             std::string fileNamePrefix = "log", std::filesystem::path directory = {}, int numberOfRollingFiles = 4,
             bool debugCalls = true, int debugCallDepth = 3, std::uintmax_t maxFileSizeInBytes = 102400);

    // One INFO entry of the joined values; a call without values writes nothing.
    // `where` is the caller that the entry's second line names (when debugCalls is on).
    void log(const std::vector<std::string>& values, const std::optional<platform::SourceLocation>& where = std::nullopt);
    // An unhandled run-time error: an ERROR entry, the stack text right after the message.
    void logError(const std::string& message, const std::string& stackTrace = "");
    // The unhandled-error hook: the ERROR entry, then (with alertErrors) the
    // error alert 1 ms later. Always reports the error as handled.
    bool onUnhandledError(const std::string& message, const std::string& stackTrace = "");

    // Opens the support mail form (the desktop form writes the mail into a
    // folder of the documents folder and logs where).
    void sendEmail(bool isError, bool forTavi, bool withAttachments = false);

    // Forwards the engine's own log lines into the files; returns the sink id.
    int attachToPlatformLog();
    void detachFromPlatformLog();

    std::filesystem::path fileOf(int index) const;
    std::filesystem::path folder() const;
    // The entry's first line (date, timer, level, message) for the given time.
    static std::string formatEntry(const std::string& date, double timerMs, const std::string& level,
                                   const std::string& message);
    static std::string localDate();

    ~Log();

private:
    void writeEntry(const std::string& level, const std::string& message, const std::string& chain,
                    const std::string& stack);
    // The file of that index, made again only when the folder or the index changes.
    const std::filesystem::path& keptFileOf(int index);
    static void appendEntry(std::string& into, const char* date, double timerMs, const std::string& level,
                            const std::string& message);
    static void writeLocalDate(char (&buf)[32]);
    bool ensureIndex();
    bool storeIndex(int index);
    void console(const std::string& message);
    int sink_ = 0;
    bool echoing_ = false;
    bool writeFailed_ = false;
    // Kept between entries, so writing one takes nothing from the heap.
    std::filesystem::path keptFile_, keptFolder_;
    int keptIndex_ = 0;
    std::string entry_;
};

} // namespace Script::Tools
