#include "platform/Log.h"

#include "platform/Utf8.h"

#include <algorithm>
#include <cstdio>

namespace platform {

const char* logLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return "DEBUG";
    case LogLevel::Info: return "INFO";
    case LogLevel::Warning: return "WARNING";
    case LogLevel::Error: return "ERROR";
    }
    return "INFO";
}

std::string clipped(const std::string& value, size_t keep) {
    // Characters are counted as UTF-8 code points; a cut never splits one.
    size_t chars = 0, cut = value.size();
    for (size_t i = 0; i < value.size(); ++i) {
        if ((static_cast<unsigned char>(value[i]) & 0xC0) == 0x80) continue;
        if (chars == keep) cut = i;
        ++chars;
    }
    if (chars <= keep) return value;
    return value.substr(0, cut) + "\u2026 (" + std::to_string(chars) + " characters)";
}

namespace {
thread_local std::vector<Log::Held>* heldLines = nullptr;
} // namespace

void Log::holdOnThisThread(std::vector<Held>* into) { heldLines = into; }

void Log::writeHeld(const std::vector<Held>& held) {
    for (const auto& h : held) h.onceKey.empty() ? write(h.level, h.message) : once(h.level, h.onceKey, h.message);
}

Log& Log::instance() {
    static Log log;
    return log;
}

void Log::write(LogLevel level, const std::string& text) {
    if (heldLines) {
        heldLines->push_back({level, "", text});
        return;
    }
    // A huge value repeated whole would bury the log; a line shows its start and length.
    std::string message = text.size() > kLogLineMax ? clipped(text, kLogLineMax) : text;
    // Lines end up in JSON probes and files: bad UTF-8 bytes are replaced here, once.
    LogLine line{clock_ ? clock_() : 0.0, level, isValidUtf8(message) ? message : validUtf8(message)};
    if (lines_.size() == kLogLinesKept) lines_.pop_front();
    lines_.push_back(line);
    ++written_;
    if (level == LogLevel::Error) ++errors_;
    if (echoStdout_) {
        std::printf("%s - %s\n", logLevelName(level), line.message.c_str());
        std::fflush(stdout);
    } else if (level >= LogLevel::Warning) {
        std::fprintf(stderr, "%s - %s\n", logLevelName(level), line.message.c_str());
    }
    // A sink that logs must not recurse into itself.
    if (inSink_) return;
    inSink_ = true;
    for (auto& [id, sink] : sinks_) sink(line);
    inSink_ = false;
}

void Log::once(LogLevel level, const std::string& key, const std::string& message) {
    if (heldLines) {
        heldLines->push_back({level, key, message});
        return;
    }
    if (std::find(onceKeys_.begin(), onceKeys_.end(), key) != onceKeys_.end()) return;
    onceKeys_.push_back(key);
    write(level, message);
}

int Log::addSink(Sink sink) {
    sinks_.emplace_back(nextSink_, std::move(sink));
    return nextSink_++;
}

void Log::removeSink(int id) {
    sinks_.erase(std::remove_if(sinks_.begin(), sinks_.end(), [id](auto& s) { return s.first == id; }),
                 sinks_.end());
}

void Log::clear() {
    lines_.clear();
    written_ = 0;
    onceKeys_.clear();
    errors_ = 0;
}

} // namespace platform
