#pragma once
// The engine's log: the latest lines are kept in memory (the probe dumps
// them), echoed to stderr for warnings and errors, and handed to extra sinks
// (the game's rolling log file plugs in here, and keeps every line).
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class LogLevel { Debug, Info, Warning, Error };

const char* logLevelName(LogLevel level);

// A value as a log line shows it: whole when short, else its first `keep`
// characters, "…" and its length ("… (100000 characters)").
std::string clipped(const std::string& value, size_t keep = 120);
// The longest line the log keeps whole; a longer one is clipped.
constexpr size_t kLogLineMax = 1000;
// The lines kept in memory, the latest: a long run's log goes on in the file alone.
constexpr size_t kLogLinesKept = 10000;

struct LogLine {
    double timeMs;
    LogLevel level;
    std::string message;
};

class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    static Log& instance();

    void write(LogLevel level, const std::string& message);
    void debug(const std::string& m) { write(LogLevel::Debug, m); }
    void info(const std::string& m) { write(LogLevel::Info, m); }
    void warning(const std::string& m) { write(LogLevel::Warning, m); }
    void error(const std::string& m) { write(LogLevel::Error, m); }

    // Logs a message only the first time its key is seen (missing files etc).
    void once(LogLevel level, const std::string& key, const std::string& message);

    int addSink(Sink sink);
    void removeSink(int id);

    void setEchoStdout(bool on) { echoStdout_ = on; }
    void setClock(std::function<double()> clock) { clock_ = std::move(clock); }

    // The latest lines, at most kLogLinesKept, oldest first.
    const std::deque<LogLine>& lines() const { return lines_; }
    // Every line written since the last clear, those no longer kept included.
    size_t written() const { return written_; }

    // Work beside the game holds its lines instead of writing them: the
    // game's thread writes them, in order, when it takes that work's result.
    struct Held {
        LogLevel level;
        std::string onceKey; // empty: an ordinary line
        std::string message;
    };
    // Lines written on the calling thread go into `into` from now on; nullptr ends it.
    static void holdOnThisThread(std::vector<Held>* into);
    void writeHeld(const std::vector<Held>& held);
    size_t errorCount() const { return errors_; }
    void clear();

private:
    std::deque<LogLine> lines_;
    size_t written_ = 0;
    std::vector<std::pair<int, Sink>> sinks_;
    std::vector<std::string> onceKeys_;
    std::function<double()> clock_;
    int nextSink_ = 1;
    size_t errors_ = 0;
    bool echoStdout_ = false;
    bool inSink_ = false;
};

inline Log& log() { return Log::instance(); }

} // namespace platform
