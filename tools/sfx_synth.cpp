// Makes the game's sound effects and looping tunes from small text recipes.
//
//   sfx_synth recipe.sfx|recipe.tune out.wav
//
// Output is 16-bit mono WAV at 22050 Hz. Both formats: one statement a line, `#` starts a comment.
//
// Effects (.sfx): layers placed on a timeline, in seconds.
//   peak 0.6                                  loudest sample after normalising (0..1)
//   tone START DUR WAVE FREQ [-> FREQ2] [vol V] [attack A] [decay D] [release R] [vibrato HZ SEMITONES]
//   noise START DUR [vol V] [attack A] [decay D] [release R] [lowpass HZ [-> HZ2]] [highpass HZ]
//   WAVE is sine, triangle, square, saw or bell (sine with a soft overtone); the pitch slides
//   exponentially from FREQ to FREQ2; `decay D` makes the body fall away with time constant D.
//
// Tunes (.tune): voices play note lists in beats; the loop is `beats` long and tails wrap around to the
// start, so the file loops without a click.
//   tempo 96
//   beats 16
//   peak 0.4
//   voice NAME WAVE [vol V] [attack A] [decay D] [release R] [vibrato HZ SEMITONES] [lowpass HZ]
//   notes NAME C5:1 E5:0.5 r:0.5 C4+E4+G4:2 | ...    (`r` rests, `+` makes a chord, `|` is ignored)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/WavFile.h"

namespace {

// Used for every step between seconds and samples, for the filter coefficients and for the rate
// stored with the output, so these stay in agreement when it changes.
constexpr int kRate = 22050;

// How one layer or voice sounds. Times are in seconds, and a zero in the vibrato or filter fields
// switches that stage off. RenderNoise ignores the wave.
struct Shape {
    std::string wave = "sine";
    float vol = 1.0f;
    float attack = 0.005f;
    float decay = 0.0f; // 0: no decay, hold full level until the release
    float release = 0.05f;
    float vibratoHz = 0.0f;
    float vibratoSemis = 0.0f;
    float lowpass = 0.0f;
    // 0: no sweep, the cutoff stays at lowpass.
    float lowpassEnd = 0.0f;
    float highpass = 0.0f;
};

// Settings and sound gathered from one recipe. The mix is a plain sum that may go well past 1
// until main scales it to peak.
struct Recipe {
    float peak = 0.6f;
    float tempo = 100.0f;
    float beats = 0.0f;
    std::map<std::string, Shape> voices;
    std::vector<float> mix;
    bool isTune = false;
};

[[noreturn]] void Die(const std::string& file, int line, const std::string& why) {
    std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), line, why.c_str());
    std::exit(1);
}

// The phase counts cycles, not radians, and only its fraction matters: 2.25 is a quarter of the
// way through a cycle, where the sine is at 1 and the triangle crosses 0.
float Wave(const std::string& w, double phase) {
    const double p = phase - std::floor(phase);
    constexpr double kTau = 2.0 * std::numbers::pi;
    if (w == "sine")
        return float(std::sin(kTau * p));
    if (w == "triangle")
        return float(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
    if (w == "square")
        return p < 0.5 ? 0.7f : -0.7f;
    if (w == "saw")
        return float(2 * p - 1) * 0.7f;
    if (w == "bell")
        return float(0.8 * std::sin(kTau * p) + 0.2 * std::sin(kTau * 3 * p));
    return 0.0f;
}

// Must list the same names as Wave, which gives silence for a name it does not know.
bool KnownWave(const std::string& w) {
    return w == "sine" || w == "triangle" || w == "square" || w == "saw" || w == "bell";
}

// Loudness at t seconds: a straight rise over the attack, an optional exponential fall, then a
// straight fade to 0 over the release, which comes after dur and not within it. With no decay, dur
// 1 and release 0.05, the level at 1.025 is 0.5.
float Envelope(const Shape& s, double t, double dur) {
    if (t < 0 || t > dur + s.release)
        return 0.0f;
    double level = s.attack > 0 ? std::min(1.0, t / s.attack) : 1.0;
    if (s.decay > 0 && t > s.attack)
        level *= std::exp(-(t - s.attack) / s.decay);
    if (t > dur) {
        const double held = s.decay > 0 && dur > s.attack ? std::exp(-(dur - s.attack) / s.decay) : 1.0;
        const double fall = s.release > 0 ? 1.0 - (t - dur) / s.release : 0.0;
        level = std::min(level, held) * std::max(0.0, fall);
    }
    return float(level);
}

// Adds into mix at sample `start`; with `wrap` the samples past the end go round to the beginning.
void Place(std::vector<float>& mix, const std::vector<float>& sound, long start, bool wrap) {
    for (size_t i = 0; i < sound.size(); ++i) {
        // With wrap, sample 7 of a sound started at 95 in a mix of 100 lands on 2. The mix must
        // already have its final length then; without wrap it grows as needed, and gaps are filled
        // with silence.
        long at = start + long(i);
        if (wrap) {
            at %= long(mix.size());
        } else if (at >= long(mix.size())) {
            mix.resize(size_t(at) + 1, 0.0f);
        }
        mix[size_t(at)] += sound[i];
    }
}

std::vector<float> RenderTone(const Shape& s, double dur, double f0, double f1) {
    // Room for the body and its release: 0.1 s + 0.05 s gives 3307 whole samples, plus one so that
    // even a zero length yields a sample.
    const size_t n = size_t((dur + s.release) * kRate) + 1;
    std::vector<float> out(n);
    double phase = 0.0;
    float lp = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        const double k = dur > 0 ? std::min(1.0, t / dur) : 1.0;
        // Equal times cover equal musical intervals: a slide from 400 to 1600 passes 800 halfway.
        // k stops at 1, so the release holds the final pitch.
        double f = f0 * std::pow(f1 / f0, k);
        // Swings the pitch by vibratoSemis both up and down; half a semitone takes 440 to about
        // 453 at the top.
        if (s.vibratoHz > 0)
            f *= std::pow(2.0, s.vibratoSemis / 12.0 * std::sin(2 * std::numbers::pi * s.vibratoHz * t));
        // Summing the phase sample by sample keeps the wave continuous while the frequency moves;
        // working it out as f * t would bend the pitch during slides and vibrato.
        phase += f / kRate;
        float v = Wave(s.wave, phase) * Envelope(s, t, dur) * s.vol;
        if (s.lowpass > 0) {
            // One-pole low-pass: each sample moves lp a fraction of the way to the input, about
            // 0.25 for a cutoff of 1000 Hz.
            const float a = 1.0f - std::exp(float(-2 * std::numbers::pi * s.lowpass / kRate));
            lp += a * (v - lp);
            v = lp;
        }
        out[i] = v;
    }
    return out;
}

// The seed is the caller's and is left advanced, so a second noise layer carries on the sequence
// instead of repeating the first.
std::vector<float> RenderNoise(const Shape& s, double dur, uint32_t& seed) {
    const size_t n = size_t((dur + s.release) * kRate) + 1;
    std::vector<float> out(n);
    float lp = 0.0f, hp = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        seed = seed * 1664525u + 1013904223u;
        // Keeps the upper 24 bits, as the low bits of such a generator repeat quickly and 24 bits
        // fit a float exactly. The result lies from -1 up to just below 1.
        float v = float(seed >> 8) / float(1 << 24) * 2.0f - 1.0f;
        if (s.lowpass > 0) {
            const double k = dur > 0 ? std::min(1.0, t / dur) : 1.0;
            // The cutoff slides exponentially like a tone's pitch: 4000 to 1000 is at 2000 halfway
            // through the body.
            const double cut = s.lowpassEnd > 0 ? s.lowpass * std::pow(s.lowpassEnd / s.lowpass, k) : s.lowpass;
            const float a = 1.0f - std::exp(float(-2 * std::numbers::pi * cut / kRate));
            lp += a * (v - lp);
            v = lp;
        }
        if (s.highpass > 0) {
            // High-pass by subtraction: hp follows the slow part of the signal, and taking it away
            // leaves the fast part.
            const float a = 1.0f - std::exp(float(-2 * std::numbers::pi * s.highpass / kRate));
            hp += a * (v - hp);
            v -= hp;
        }
        // The envelope comes after the filters, so what they still hold cannot sound past the
        // release.
        out[i] = v * Envelope(s, t, dur) * s.vol;
    }
    return out;
}

double NoteFrequency(const std::string& note, const std::string& file, int line) {
    static const std::map<char, int> kSteps{{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    if (note.size() < 2 || !kSteps.count(char(std::toupper(note[0]))))
        Die(file, line, "bad note " + note);
    int semis = kSteps.at(char(std::toupper(note[0])));
    size_t at = 1;
    if (note[at] == '#')
        ++semis, ++at;
    else if (note[at] == 'b')
        --semis, ++at;
    const int octave = std::atoi(note.c_str() + at);
    // Octaves start at C: A4 is 12 * 5 + 9 = 69, the 440 Hz reference, and Cb4 has -1 steps and so
    // becomes 59, the same as B3.
    const int midi = 12 * (octave + 1) + semis;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Reads `key value` options after the fixed words of a statement.
void ReadOptions(std::istringstream& in, Shape& s, const std::string& file, int line) {
    std::string key;
    while (in >> key) {
        auto number = [&]() {
            float v = 0;
            if (!(in >> v))
                Die(file, line, "a number must follow " + key);
            return v;
        };
        if (key == "vol")
            s.vol = number();
        else if (key == "attack")
            s.attack = number();
        else if (key == "decay")
            s.decay = number();
        else if (key == "release")
            s.release = number();
        else if (key == "vibrato")
            s.vibratoHz = number(), s.vibratoSemis = number();
        else if (key == "highpass")
            s.highpass = number();
        else if (key == "lowpass") {
            s.lowpass = number();
            // The sweep is optional, and finding out takes reading a word. In "lowpass 800 vol
            // 0.5" that word is vol, so the stream goes back to let the loop read it as the next
            // option.
            const auto mark = in.tellg();
            std::string arrow;
            if (in >> arrow && arrow == "->")
                s.lowpassEnd = number();
            else
                in.clear(), in.seekg(mark);
        } else
            Die(file, line, "unknown option " + key);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: sfx_synth recipe.sfx|recipe.tune out.wav\n");
        return 2;
    }
    const std::string file = argv[1];
    std::ifstream src(file);
    if (!src)
        Die(file, 0, "cannot open the recipe");
    Recipe r;
    r.isTune = file.size() > 5 && file.substr(file.size() - 5) == ".tune";
    // Set before the recipe is read, so a peak statement still overrides it.
    if (r.isTune)
        r.peak = 0.4f;
    struct Note {
        std::string voice;
        std::vector<double> freqs;
        double beat, length;
    };
    std::vector<Note> notes;
    // The beat at which each voice's next note starts. It outlives a single notes line, so a
    // second line for a voice continues where the first stopped.
    std::map<std::string, double> voiceClock;
    // A fixed start makes the same recipe give the same noise on every run.
    uint32_t seed = 12345;

    std::string text;
    int line = 0;
    // Effect layers are rendered as their lines are read; tune notes are only collected, because
    // the loop length they wrap around is known once every line is in.
    while (std::getline(src, text)) {
        ++line;
        if (const auto hash = text.find('#'); hash != std::string::npos)
            text.erase(hash);
        std::istringstream in(text);
        std::string word;
        if (!(in >> word))
            continue;
        if (word == "peak")
            in >> r.peak;
        else if (word == "tempo")
            in >> r.tempo;
        else if (word == "beats")
            in >> r.beats;
        else if (word == "tone" || word == "noise") {
            if (r.isTune)
                Die(file, line, word + " belongs in an effect recipe");
            double start = 0, dur = 0, f0 = 0, f1 = 0;
            Shape s;
            if (!(in >> start >> dur))
                Die(file, line, "start and duration expected");
            if (word == "tone") {
                if (!(in >> s.wave >> f0))
                    Die(file, line, "wave and frequency expected");
                if (!KnownWave(s.wave))
                    Die(file, line, "unknown wave " + s.wave);
                // Without an arrow both ends are equal and the pitch stays constant.
                f1 = f0;
                const auto mark = in.tellg();
                std::string arrow;
                if (in >> arrow && arrow == "->")
                    in >> f1;
                else
                    in.clear(), in.seekg(mark);
            }
            ReadOptions(in, s, file, line);
            const auto sound = word == "tone" ? RenderTone(s, dur, f0, f1) : RenderNoise(s, dur, seed);
            Place(r.mix, sound, long(start * kRate), false);
        } else if (word == "voice") {
            std::string name;
            Shape s;
            if (!(in >> name >> s.wave))
                Die(file, line, "voice name and wave expected");
            if (!KnownWave(s.wave))
                Die(file, line, "unknown wave " + s.wave);
            s.release = 0.12f;
            ReadOptions(in, s, file, line);
            // Notes look their voice up by name after the whole recipe is read, so a repeated
            // voice line also changes the notes written above it.
            r.voices[name] = s;
        } else if (word == "notes") {
            std::string name, tok;
            in >> name;
            if (!r.voices.count(name))
                Die(file, line, "no voice named " + name);
            double& clock = voiceClock[name];
            while (in >> tok) {
                if (tok == "|")
                    continue;
                const auto colon = tok.find(':');
                if (colon == std::string::npos)
                    Die(file, line, "note:beats expected, got " + tok);
                // atof gives 0 for text that is no number, so the check below catches that as well
                // as a zero or negative length.
                const double len = std::atof(tok.c_str() + colon + 1);
                if (len <= 0)
                    Die(file, line, "a note needs a length in beats: " + tok);
                Note n{name, {}, clock, len};
                std::string pitches = tok.substr(0, colon);
                // A rest stores no note but still moves the clock on. For C4+E4+G4:2 one note
                // holds three frequencies that share a start and a length.
                if (pitches != "r") {
                    std::istringstream chord(pitches);
                    std::string p;
                    while (std::getline(chord, p, '+'))
                        n.freqs.push_back(NoteFrequency(p, file, line));
                    notes.push_back(n);
                }
                clock += len;
            }
        } else {
            Die(file, line, "unknown statement " + word);
        }
    }

    if (r.isTune) {
        double beats = r.beats;
        // Notes running past the stated beats lengthen the loop: 16 beats with a voice that
        // reaches 18 makes 18.
        for (const auto& [name, clock] : voiceClock)
            beats = std::max(beats, clock);
        if (beats <= 0)
            Die(file, line, "a tune needs notes");
        const double beatSeconds = 60.0 / r.tempo;
        // At tempo 96 a beat lasts 0.625 s, so 16 beats make 10 s or 220500 samples.
        r.mix.assign(size_t(beats * beatSeconds * kRate), 0.0f);
        for (const auto& n : notes) {
            const Shape& s = r.voices.at(n.voice);
            // a small gap between notes keeps repeated notes distinct
            const double dur = n.length * beatSeconds * 0.92;
            for (double f : n.freqs)
                Place(r.mix, RenderTone(s, dur, f, f), long(n.beat * beatSeconds * kRate), true);
        }
    } else {
        // trim the silent tail
        while (!r.mix.empty() && std::fabs(r.mix.back()) < 1e-4f)
            r.mix.pop_back();
    }
    if (r.mix.empty())
        Die(file, line, "the recipe makes no sound");

    float loudest = 0.0f;
    for (float v : r.mix)
        loudest = std::max(loudest, std::fabs(v));
    engine::PcmData pcm;
    pcm.sampleRate = kRate;
    pcm.channels = 1;
    pcm.samples.reserve(r.mix.size());
    // Scaling by the loudest sample makes every vol relative to the others: a mix reaching 1.5
    // with peak 0.6 gets a gain of 0.4. A silent mix gets 0 instead of a division by zero.
    const float gain = loudest > 0 ? r.peak / loudest : 0.0f;
    for (float v : r.mix)
        pcm.samples.push_back(int16_t(std::lround(std::clamp(v * gain, -1.0f, 1.0f) * 32767.0f)));
    // Nothing is written before this point, so a recipe that fails leaves an earlier output file
    // as it was.
    if (!engine::WriteWav(argv[2], pcm))
        Die(argv[2], 0, "cannot write the sound");
    return 0;
}
