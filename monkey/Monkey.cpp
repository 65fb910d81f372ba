// frosting_monkey: writes a random input script for one scene, the same script for the same seed.
//
//   frosting_monkey --scenes DIR --list                          the build list, a scene a line
//   frosting_monkey --scenes DIR --scene NAME --seed N --events K --out FILE
//
// The script mixes taps anywhere in (and a little outside) the view, taps and drags on the objects of the scene
// file that take touches, holds, quick bursts of taps, keys, focus changes and network changes, with pauses of
// every length in between. scripts/monkey plays it in the game (`--script`) under the sanitizers.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using nlohmann::json;

// touches go to objects with one of these components
constexpr std::string_view kTouchTypes[] = {"Button",     "TouchArea",  "CircleArea",     "DragAlong",
                                            "DragObject", "ScrollView", "ScratchSurface", "ScratchCard",
                                            "InputField", "Toggle",     "Slider",         "Draggable"};
// keys the game reads, and one it does not
constexpr std::string_view kKeys[] = {"escape", "return", "enter", "backspace", "space", "a", "f13"};
constexpr double kDefaultHalfHeight = 9.6; // world units, when the scene's camera gives none
constexpr double kAspect = 540.0 / 960.0;  // width over height of the default screen
constexpr double kOutside = 1.1;           // points reach this far past the view's edges

/// splitmix64: the same numbers on every machine and compiler for a seed.
class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed) {}
    uint64_t Next() {
        uint64_t z = (s_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    double Unit() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    size_t Pick(size_t n) { return size_t(Next() % n); }
    bool Chance(double p) { return Unit() < p; }

private:
    uint64_t s_;
};

uint64_t HashName(std::string_view s) {
    uint64_t h = 1469598103934665603ull; // FNV-1a
    for (char c : s)
        h = (h ^ uint8_t(c)) * 1099511628211ull;
    return h;
}

json ReadJson(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        return json();
    return json::parse(in, nullptr, false);
}

bool TakesTouches(const json& obj) {
    const json* comps = obj.contains("components") ? &obj["components"] : nullptr;
    if (!comps || !comps->is_array())
        return false;
    for (const auto& c : *comps) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            continue;
        const std::string type = c["type"];
        for (auto t : kTouchTypes)
            if (type == t)
                return true;
    }
    return false;
}

void CollectTargets(const json& objects, const std::string& prefix, std::vector<std::string>& out) {
    if (!objects.is_array())
        return;
    for (const auto& o : objects) {
        if (!o.is_object())
            continue;
        std::string name = o.contains("name") && o["name"].is_string() ? o["name"].get<std::string>() : "GameObject";
        std::string path = prefix.empty() ? name : prefix + "/" + name;
        if (TakesTouches(o))
            out.push_back(path);
        if (o.contains("children"))
            CollectTargets(o["children"], path, out);
    }
}

double HalfHeight(const json& objects) {
    if (!objects.is_array())
        return kDefaultHalfHeight;
    for (const auto& o : objects) {
        if (!o.is_object() || !o.contains("components") || !o["components"].is_array())
            continue;
        for (const auto& c : o["components"])
            if (c.is_object() && c.value("type", "") == "Camera" && c.contains("orthographicSize") &&
                c["orthographicSize"].is_number())
                return c["orthographicSize"].get<double>();
    }
    return kDefaultHalfHeight;
}

std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

struct Writer {
    Rng& rng;
    double halfW, halfH;
    const std::vector<std::string>& targets;
    std::ostringstream out;
    double t = 0.5; // a moment for the scene to settle first
    int events = 0;

    std::string Point() {
        return Num(rng.Range(-halfW, halfW) * kOutside) + " " + Num(rng.Range(-halfH, halfH) * kOutside);
    }
    void Line(const std::string& action) {
        out << "at " << Num(t) << " " << action << "\n";
        ++events;
    }
    void Pause() {
        // mostly quick, sometimes a breath, now and then long enough for a routine or a scene change to finish
        double r = rng.Unit();
        t += r < 0.75 ? rng.Range(0.03, 0.4) : r < 0.95 ? rng.Range(0.4, 2.0) : rng.Range(2.0, 8.0);
    }
    void One() {
        const bool haveTargets = !targets.empty();
        const double r = rng.Unit();
        if (r < 0.30) {
            Line("tap " + Point());
        } else if (r < 0.52 && haveTargets) {
            Line("tap @" + targets[rng.Pick(targets.size())]);
        } else if (r < 0.62) {
            Line("drag " + Point() + " to " + Point() + " over " + Num(rng.Range(0.0, 1.5)));
        } else if (r < 0.70 && haveTargets) {
            Line("drag @" + targets[rng.Pick(targets.size())] + " to " + Point() + " over " +
                 Num(rng.Range(0.05, 1.5)));
        } else if (r < 0.78) {
            // a hold: down, a few slow moves (or none), up
            Line("down " + Point());
            int moves = int(rng.Pick(5));
            for (int i = 0; i < moves; ++i) {
                t += rng.Range(0.05, 0.6);
                Line("move " + Point());
            }
            t += rng.Range(0.05, 2.5);
            Line("up");
        } else if (r < 0.84) {
            // a burst of taps, as a child hammering the screen
            int n = 2 + int(rng.Pick(6));
            for (int i = 0; i < n; ++i) {
                Line("tap " + Point());
                t += 1.0 / 60;
            }
        } else if (r < 0.89) {
            Line("key " + std::string(kKeys[rng.Pick(std::size(kKeys))]));
        } else if (r < 0.94) {
            Line("focus lost");
            t += rng.Range(0.0, 3.0);
            Line("focus gained");
        } else if (r < 0.99) {
            Line(rng.Chance(0.5) ? "network off" : "network on");
        } else {
            Line("up"); // a stray release with nothing held
        }
    }
};

int Usage() {
    std::fputs("usage: frosting_monkey --scenes DIR --list\n"
               "       frosting_monkey --scenes DIR --scene NAME --seed N --events K --out FILE\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string scenes, scene, outPath;
    uint64_t seed = 1;
    int events = 1000;
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--scenes")
            scenes = value();
        else if (a == "--scene")
            scene = value();
        else if (a == "--seed")
            seed = std::strtoull(value().c_str(), nullptr, 10);
        else if (a == "--events")
            events = std::atoi(value().c_str());
        else if (a == "--out")
            outPath = value();
        else if (a == "--list")
            list = true;
        else
            return Usage();
    }
    if (scenes.empty())
        return Usage();
    if (list) {
        json build = ReadJson(scenes + "/build.json");
        if (!build.is_object() || !build.contains("scenes") || !build["scenes"].is_array()) {
            std::fprintf(stderr, "frosting_monkey: no build list in %s/build.json\n", scenes.c_str());
            return 1;
        }
        for (const auto& s : build["scenes"])
            if (s.is_string())
                std::cout << s.get<std::string>() << "\n";
        return 0;
    }
    if (scene.empty() || outPath.empty() || events <= 0)
        return Usage();

    json doc = ReadJson(scenes + "/" + scene + ".json");
    json objects = doc.is_object() && doc.contains("objects") ? doc["objects"] : json::array();
    std::vector<std::string> targets;
    CollectTargets(objects, "", targets);
    const double halfH = HalfHeight(objects);

    Rng rng(seed ^ HashName(scene));
    Writer w{rng, halfH * kAspect, halfH, targets, {}, 0.5, 0};
    while (w.events < events) {
        w.One();
        w.Pause();
    }
    std::ofstream out(outPath);
    out << "# random play of " << scene << ", seed " << seed << ", " << w.events << " events, " << targets.size()
        << " touch targets in the scene file\n"
        << "# ends at " << Num(w.t) << " s\n"
        << "# a child presses whatever is there, covered or not\n"
        << "at 0 unchecked\n"
        << w.out.str();
    if (!out) {
        std::fprintf(stderr, "frosting_monkey: cannot write %s\n", outPath.c_str());
        return 1;
    }
    std::cout << Num(w.t + 1.0) << "\n"; // game seconds the run needs
    return 0;
}
