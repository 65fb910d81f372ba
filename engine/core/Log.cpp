/*
 * Stamps each line with the game time and hands it to the open file, if there is one, then to the
 * installed sink, or to stderr when none is set. One shared state holds sink, file and clock; its
 * mutex serialises writers, while the clock pointer is atomic and is set without the lock.
 * LogCapture builds on the sink swap, recording lines until it ends.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {
struct LogState {
    Log::Sink sink;
    std::atomic<const std::atomic<double>*> clock{nullptr};
    FILE* file = nullptr;
    bool fileFailed = false;
    std::mutex mutex; // the analytics check may finish on a worker thread
    ~LogState() {
        if (file)
            std::fclose(file);
    }
};
LogState& State() {
    static LogState s;
    return s;
}
void DefaultSink(LogLevel level, double t, std::string_view text) {
    static const char* names[] = {"debug", "info", "warning", "error"};
    std::fprintf(stderr, "%.3f [%s] %.*s\n", t, names[int(level)], int(text.size()), text.data());
}
} // namespace

// The sink runs with the mutex held, and that mutex is not recursive, so a sink must not call back
// into Log.
void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    const std::atomic<double>* clock = s.clock.load();
    double t = clock ? clock->load(std::memory_order_relaxed) : 0.0;
    if (s.file) {
        // Flushing every line makes a failed write show here; the flag then stays set until the
        // next OpenFile.
        if (std::fprintf(s.file, "%.3f %.*s\n", t, int(text.size()), text.data()) < 0 || std::fflush(s.file) != 0)
            s.fileFailed = true;
    }
    if (s.sink)
        s.sink(level, t, text);
    else
        DefaultSink(level, t, text);
}

Log::Sink Log::SetSink(Sink sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    auto old = std::move(s.sink);
    s.sink = std::move(sink);
    return old;
}

void Log::SetClock(const std::atomic<double>* gameTime) {
    State().clock.store(gameTime);
}

bool Log::FileWritten() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return !s.fileFailed;
}

bool Log::OpenFile(const std::string& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file)
        std::fclose(s.file);
    s.file = nullptr;
    s.fileFailed = false;
    if (path.empty())
        return true;
    s.file = std::fopen(path.c_str(), "w");
    return s.file != nullptr;
}

LogCapture::LogCapture() {
    previous_ = Log::SetSink([this](LogLevel, double t, std::string_view text) {
        lines_.emplace_back(text);
        times_.push_back(t);
    });
}

// Nested captures must end in reverse order, since each puts back the sink it found.
LogCapture::~LogCapture() {
    Log::SetSink(std::move(previous_));
}

bool LogCapture::Contains(std::string_view text) const {
    return IndexOf(text) >= 0;
}

int LogCapture::IndexOf(std::string_view text, int from) const {
    for (int i = from < 0 ? 0 : from; i < int(lines_.size()); ++i)
        if (lines_[i] == text)
            return i;
    return -1;
}

} // namespace engine
