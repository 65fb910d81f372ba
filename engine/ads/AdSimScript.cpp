#include "engine/ads/AdSimScript.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/Engine.h"
#include "engine/ads/AdSimulator.h"
#include "engine/core/SmallFile.h"

namespace engine {

namespace {
using Sim = AdSimulator;
constexpr int kScriptFinger = 91;           ///< pointer id of the script's presses
constexpr double kPressLength = 1.0 / 20.0; ///< a press is lifted this much later

std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> out;
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; };
    for (size_t i = 0; i < line.size();) {
        while (i < line.size() && space(line[i]))
            ++i;
        size_t start = i;
        while (i < line.size() && !space(line[i]))
            ++i;
        if (i > start)
            out.emplace_back(line.substr(start, i - start));
    }
    return out;
}

bool Number(const std::string& text, double& out) {
    // strtod here: the browser build's C++ library has no floating-point from_chars
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // The whole word must be used up, so "1.5s" fails, as do an empty word, "inf" and "nan". Note
    // that out has been written even when the result is false.
    return !text.empty() && end == text.c_str() + text.size() && std::isfinite(out);
}

/// Reads words from `i`: an answer and an optional "after S".
bool ParseAnswer(const std::vector<std::string>& w, size_t i, Sim::LoadAnswer& out, std::string& error,
                 bool allowHold) {
    using K = Sim::LoadAnswer::Kind;
    // From here i moves past each word it takes, so that the check for "after" knows where the
    // answer ended.
    if (i >= w.size()) {
        error = "an answer is missing (fill, nofill, error CODE, empty or hold)";
        return false;
    }
    const std::string& a = w[i++];
    if (a == "fill") {
        out.kind = K::Fill;
    } else if (a == "nofill") {
        out.kind = K::NoFill;
    } else if (a == "empty") {
        out.kind = K::Empty;
    } else if (a == "hold" && allowHold) {
        // Only "load" passes allowHold; for "always" and "release" the word falls through to the
        // unknown-answer error.
        out.kind = K::Hold;
    } else if (a == "error") {
        double code;
        // a whole number an int holds: a larger one has no int to become
        if (i >= w.size() || !Number(w[i], code) || code != std::trunc(code) || std::abs(code) > INT32_MAX) {
            error = "error needs a whole-number code";
            return false;
        }
        out.kind = K::Error;
        out.code = int(code);
        ++i;
    } else {
        error = "unknown answer '" + a + "'";
        return false;
    }
    // What is left must be exactly two words. In "load NET FORMAT error 3 after 2" there are seven
    // words and i is 5 here, so 5 + 2 matches; one more word at the end is refused. With nothing
    // left, the delay keeps its default.
    if (i < w.size()) {
        if (w[i] != "after" || i + 2 != w.size() || !Number(w[i + 1], out.delay)) {
            error = "expected 'after SECONDS' at the end";
            return false;
        }
    }
    return true;
}

/// The network and formats named at w[i], w[i + 1] ("all" is every format).
bool ParseTarget(const std::vector<std::string>& w, size_t i, Sim::Network& net, std::vector<Sim::Format>& formats,
                 std::string& error) {
    if (i + 1 >= w.size()) {
        error = "a network and a format are needed";
        return false;
    }
    auto n = Sim::ParseNetwork(w[i]);
    if (!n) {
        error = "unknown network '" + w[i] + "' (admob or unity)";
        return false;
    }
    net = *n;
    formats.clear();
    if (w[i + 1] == "all") {
        // Counts from 0 to kFormats - 1 and casts, so the Format values must stay contiguous from
        // zero.
        for (int f = 0; f < Sim::kFormats; ++f)
            formats.push_back(Sim::Format(f));
        return true;
    }
    auto f = Sim::ParseFormat(w[i + 1]);
    if (!f) {
        error = "unknown format '" + w[i + 1] + "'";
        return false;
    }
    formats.push_back(*f);
    return true;
}

// Goes down now and is lifted 1/20 second later on the ad clock, with the same pointer id so that
// the two belong together. The point is in pixels from the top left.
void Press(Engine& e, Vec2 topLeftPoint) {
    e.input.PointerDown(kScriptFinger, topLeftPoint.x, topLeftPoint.y);
    e.ads.At(e.ads.Clock() + kPressLength,
             [&e, topLeftPoint] { e.input.PointerUp(kScriptFinger, topLeftPoint.x, topLeftPoint.y); });
}

bool ApplyLine(Engine& e, const std::vector<std::string>& w, std::string& error) {
    Sim& sim = e.ads;
    const std::string& cmd = w[0];
    Sim::Network net{};
    std::vector<Sim::Format> formats;
    double value = 0;
    if (cmd == "init") {
        if (w.size() < 3 || !Sim::ParseNetwork(w[1])) {
            error = "init NET ok|fail|hang [after S]";
            return false;
        }
        Sim::InitAnswer init;
        init.kind = w[2] == "ok"     ? Sim::InitAnswer::Kind::Success
                    : w[2] == "fail" ? Sim::InitAnswer::Kind::Failure
                    : w[2] == "hang" ? Sim::InitAnswer::Kind::Hang
                                     : Sim::InitAnswer::Kind(255);
        if (int(init.kind) == 255 ||
            (w.size() != 3 && (w.size() != 5 || w[3] != "after" || !Number(w[4], init.delay)))) {
            error = "init NET ok|fail|hang [after S]";
            return false;
        }
        sim.ScriptInit(*Sim::ParseNetwork(w[1]), init);
        return true;
    }
    if (cmd == "appopen") {
        // only the mobile network serves app-open ads
        if (w.size() != 2 || Sim::ParseNetwork(w[1]) != Sim::Network::Mobile) {
            error = "appopen admob";
            return false;
        }
        sim.appOpenForQa = Sim::Network::Mobile;
        return true;
    }
    if (cmd == "load" || cmd == "always") {
        Sim::LoadAnswer answer;
        if (!ParseTarget(w, 1, net, formats, error) || !ParseAnswer(w, 3, answer, error, cmd == "load"))
            return false;
        for (auto f : formats)
            cmd == "load" ? sim.ScriptLoad(net, f, answer) : sim.ScriptAlways(net, f, answer);
        return true;
    }
    if (cmd == "show") {
        if (!ParseTarget(w, 1, net, formats, error))
            return false;
        if (w.size() != 4 || (w[3] != "ok" && w[3] != "fail" && w[3] != "throw")) {
            error = "show NET FORMAT ok|fail|throw";
            return false;
        }
        auto answer = w[3] == "ok"     ? Sim::ShowAnswer::Success
                      : w[3] == "fail" ? Sim::ShowAnswer::PresentFail
                                       : Sim::ShowAnswer::Throw;
        for (auto f : formats)
            sim.ScriptShow(net, f, answer);
        return true;
    }
    if (cmd == "earlyclose") {
        if (w.size() != 2 || !Sim::ParseNetwork(w[1])) {
            error = "earlyclose NET";
            return false;
        }
        sim.earlyRewardedClose[size_t(*Sim::ParseNetwork(w[1]))] = true;
        return true;
    }
    if (cmd == "ttl") {
        if (!ParseTarget(w, 1, net, formats, error) || w.size() != 4 || !Number(w[3], value)) {
            error = error.empty() ? "ttl NET FORMAT SECONDS" : error;
            return false;
        }
        for (auto f : formats)
            sim.SetTimeToLive(net, f, value);
        return true;
    }
    if (cmd == "closedelay" || cmd == "video" || cmd == "fill") {
        if (w.size() != 2 || !Number(w[1], value)) {
            error = cmd + " needs a number";
            return false;
        }
        if (cmd == "closedelay")
            sim.closeDelay = value;
        else if (cmd == "video")
            sim.videoLength = value;
        else
            sim.freePlayFill = float(value);
        return true;
    }
    if (cmd == "at") {
        double at;
        if (w.size() < 3 || !Number(w[1], at)) {
            error = "at T ACTION";
            return false;
        }
        const std::string& action = w[2];
        if (action == "close" || action == "stay" || action == "leave") {
            if (w.size() != 3) {
                error = "at T " + action;
                return false;
            }
            auto button = action == "close"  ? &Sim::CloseButtonRect
                          : action == "stay" ? &Sim::StayButtonRect
                                             : &Sim::LeaveButtonRect;
            sim.At(at, [&e, button] {
                auto r = button(e.ScreenWidth(), e.ScreenHeight());
                Press(e, {r.x + r.w * 0.5f, float(e.ScreenHeight()) - (r.y + r.h * 0.5f)});
            });
            return true;
        }
        if (action == "screenshot") {
            if (w.size() != 4) {
                error = "at T screenshot FILE";
                return false;
            }
            std::string file = w[3];
            sim.At(at, [&e, file] {
                if (e.input.onScreenshot)
                    e.input.onScreenshot(file);
            });
            return true;
        }
        if (action == "press") {
            double x, y;
            if (w.size() != 5 || !Number(w[3], x) || !Number(w[4], y)) {
                error = "at T press X Y";
                return false;
            }
            sim.At(at, [&e, x, y] { Press(e, {float(x), float(y)}); });
            return true;
        }
        if (action == "expire") {
            if (!ParseTarget(w, 3, net, formats, error) || w.size() != 5)
                return false;
            sim.At(at, [&sim, net, formats] {
                for (auto f : formats)
                    sim.ExpireNow(net, f);
            });
            return true;
        }
        if (action == "release") {
            if (!ParseTarget(w, 3, net, formats, error) || formats.size() != 1)
                return error.empty() ? (error = "release takes one format", false) : false;
            Sim::LoadAnswer answer;
            if (w.size() > 5 && !ParseAnswer(w, 5, answer, error, false))
                return false;
            Sim::Format f = formats[0];
            sim.At(at, [&sim, net, f, answer] { sim.Release(net, f, answer); });
            return true;
        }
        error = "unknown timed action '" + action + "'";
        return false;
    }
    error = "unknown command '" + cmd + "'";
    return false;
}
} // namespace

bool ApplyAdSimScript(Engine& engine, std::string_view text, std::string& error) {
    int lineNo = 0;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string line(text.substr(at, end - at));
        at = end + 1;
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        auto w = Words(line);
        if (w.empty())
            continue;
        std::string why;
        if (!ApplyLine(engine, w, why)) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        }
    }
    return true;
}

bool StartAdSimScript(Engine& engine, const std::string& path, std::string& error) {
    std::string text;
    if (!ReadSmallFile(path, kMostScriptBytes, text, error)) {
        error = "--ad-sim " + path + " " + error + "; an ad simulation is a text file";
        return false;
    }
    std::string why;
    if (!ApplyAdSimScript(engine, text, why)) {
        error = path + ": " + why;
        return false;
    }
    return true;
}

} // namespace engine
