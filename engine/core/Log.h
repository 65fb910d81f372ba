#pragma once
#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

/// The debug log. One sink at a time receives every line; the default writes to stderr.
class Log {
public:
    using Sink = std::function<void(LogLevel, double gameTime, std::string_view text)>;

    static void Write(LogLevel level, std::string_view text);
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    /// Replaces the sink; returns the previous one so a caller can restore it.
    static Sink SetSink(Sink sink);
    /// Game time stamped on each line (the engine's, which its frames advance); read from whichever thread
    /// writes a line, so it is an atomic value.
    static void SetClock(const std::atomic<double>* gameTime);
    /// False once a line could not be written to the file (a full disk): the run says so at its end.
    static bool FileWritten();
    /// Also writes "<game time, 3 decimals> <text>" lines to this file (empty path stops).
    static bool OpenFile(const std::string& path);
};

/// Captures log lines for a test while it lives; restores the previous sink after.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<std::string>& Lines() const { return lines_; }
    bool Contains(std::string_view text) const;
    /// Index of the first line equal to text at or after `from`, or -1.
    int IndexOf(std::string_view text, int from = 0) const;
    /// Game times of the captured lines, parallel to Lines().
    const std::vector<double>& Times() const { return times_; }
    void Clear() {
        lines_.clear();
        times_.clear();
    }

private:
    std::vector<std::string> lines_;
    std::vector<double> times_;
    Log::Sink previous_;
};

} // namespace engine
