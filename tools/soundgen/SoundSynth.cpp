/*
 * Turns one manifest entry into mono samples between -1 and 1. Synthesise sizes a zeroed buffer,
 * picks a seed, lets the generator for the entry's kind fill the buffer, and then scales the
 * result to the wanted volume. The generators share the oscillator, the decay envelope and the
 * filtered noise, and have no state that outlives a call, so the same entry gives the same sound
 * again. Because of the final scaling, levels inside a generator matter only relative to each
 * other.
 */
#include "tools/soundgen/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

namespace soundgen {

namespace {

constexpr double kTau = 6.283185307179586;

// Depends only on the bytes of the string and wraps at 32 bits, so a path keeps its seed from run
// to run, which std::hash does not promise. The unsigned char keeps bytes above 127 the same
// whether or not char is signed.
uint32_t hashOf(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

enum class Wave { Sine, Square, Saw, Triangle };

// An unknown wave name is found only here, during synthesis, so the message has the line but not
// the file.
Wave waveOf(const SoundEntry& s, const char* fallback) {
    std::string w = s.Text("wave", fallback);
    if (w == "sine") return Wave::Sine;
    if (w == "square") return Wave::Square;
    if (w == "saw") return Wave::Saw;
    if (w == "triangle") return Wave::Triangle;
    throw ManifestError("line " + std::to_string(s.line) + ": unknown wave '" + w +
                        "' (sine, square, saw, triangle)");
}

/// One cycle of a waveform at phase 0..1.
double osc(Wave w, double phase) {
    // Keeps the fraction only, so callers may pass a phase that grows without limit, such as f *
    // t.
    phase -= std::floor(phase);
    switch (w) {
        case Wave::Sine:
            return std::sin(kTau * phase);
        case Wave::Square:
            return phase < 0.5 ? 0.6 : -0.6;
        case Wave::Saw:
            return 0.7 * (2 * phase - 1);
        case Wave::Triangle:
            return phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
    }
    return 0;
}

/// Short attack, then an exponential fall to about -50 dB at the end.
double envelope(double t, double length) {
    // The attack is 5 ms, or a tenth of the length for sounds under 50 ms. After it the level
    // falls to exp(-6), about 0.0025, at length and goes on falling beyond. The 1e-3 floor keeps
    // the divisor from reaching zero.
    double attack = std::min(0.005, length * 0.1);
    if (t < attack) return t / attack;
    return std::exp(-6 * (t - attack) / std::max(1e-3, length - attack));
}

// Note 69 is 440 Hz and 12 steps double it, so 57 gives 220 Hz; fractions of a step work too.
double midiToHz(double note) { return 440 * std::pow(2.0, (note - 69) / 12); }

// Each call to Next draws one random value and moves the filter on, so the samples depend on the
// number and order of calls. The generator is fixed by the standard but the distribution is not,
// so another standard library may give other samples.
struct Noise {
    std::mt19937 rng;
    std::uniform_real_distribution<double> dist{-1, 1};
    double low = 0;
    explicit Noise(uint32_t seed) : rng(seed) {}
    /// White noise through a one-pole low-pass at cutoff Hz.
    double Next(double cutoff) {
        double a = 1 - std::exp(-kTau * cutoff / kSampleRate);
        low += a * (dist(rng) - low);
        return low;
    }
};

void tone(const SoundEntry& s, std::vector<float>& out, bool sweep) {
    Wave w = waveOf(s, "sine");
    // A sweep without "to" falls one octave; a plain tone ends where it starts, which makes the
    // ratio below 1.
    double f0 = s.Number("freq", 660), f1 = sweep ? s.Number("to", f0 / 2) : f0;
    if (f0 <= 0 || f1 <= 0)
        throw ManifestError("line " + std::to_string(s.line) + ": frequencies must be positive");
    double phase = 0, length = s.seconds;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        // Glides by equal ratios, not equal steps in Hz: from 660 to 330 the middle is about 467.
        // The phase is summed sample by sample because f * t would jump in pitch while f changes.
        double f = f0 * std::pow(f1 / f0, t / length);
        phase += f / kSampleRate;
        out[i] = static_cast<float>(osc(w, phase) * envelope(t, length));
    }
}

void noise(const SoundEntry& s, std::vector<float>& out, uint32_t seed) {
    Noise n(seed);
    double cutoff = s.Number("freq", 2500);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        out[i] = static_cast<float>(2.5 * n.Next(cutoff) * envelope(t, s.seconds));
    }
}

/// A knock: a falling low thump under a burst of noise.
void hit(const SoundEntry& s, std::vector<float>& out, uint32_t seed) {
    Noise n(seed);
    // The thump drops linearly to half its frequency, 150 to 75 Hz by default. The burst decays
    // over 40% of the length, and mix runs from thump alone at 0 to noise alone at 1.
    double f0 = s.Number("freq", 150), phase = 0, mix = s.Number("noise", 0.5);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        phase += f0 * (1 - 0.5 * t / s.seconds) / kSampleRate;
        double thump = std::sin(kTau * phase) * envelope(t, s.seconds);
        double burst = 2.5 * n.Next(4000) * envelope(t, s.seconds * 0.4);
        out[i] = static_cast<float>((1 - mix) * thump + mix * burst);
    }
}

/// A rising arpeggio of a major chord on freq, each note ringing on.
void chime(const SoundEntry& s, std::vector<float>& out) {
    Wave w = waveOf(s, "triangle");
    double base = s.Number("freq", 523.25);
    const double steps[] = {0, 4, 7, 12};
    // The notes start at 0, 1/5, 2/5 and 3/5 of the length, leaving the last one two fifths to
    // ring. They overlap and are added up, so the buffer must come in zeroed.
    double noteGap = s.seconds / 5;
    for (int k = 0; k < 4; ++k) {
        double f = base * std::pow(2.0, steps[k] / 12), start = k * noteGap;
        for (size_t i = static_cast<size_t>(start * kSampleRate); i < out.size(); ++i) {
            double t = static_cast<double>(i) / kSampleRate - start;
            out[i] += static_cast<float>(0.35 * osc(w, f * t) * envelope(t, s.seconds - start));
        }
    }
}

/// A seamless loop: a held tone (whole cycles in the length) with a tremolo, and noise whose
/// continuation past the end is cross-faded into the start.
void loop(const SoundEntry& s, std::vector<float>& out, uint32_t seed) {
    Wave w = waveOf(s, "saw");
    double length = s.seconds;
    // Rounds to whole cycles so that the end meets the start: 110 Hz over 1.25 s is 137.5 cycles,
    // which becomes 138 and so 110.4 Hz. At least one cycle is kept; the tremolo near 8 Hz is
    // treated alike.
    double f = std::max(1.0, std::round(s.Number("freq", 110) * length)) / length;
    double wobble = std::max(1.0, std::round(8 * length)) / length;
    double mix = s.Number("noise", 0.3);
    size_t n = out.size();
    size_t fade = std::min(n / 4, static_cast<size_t>(0.05 * kSampleRate));
    // The extra fade samples are the noise that would follow the end. Sample 0 is wholly grain[n],
    // the natural successor of grain[n - 1] at the end of the clip, and the blend reaches the
    // clip's own noise after at most 50 ms.
    std::vector<double> grain(n + fade);
    Noise noiseGen(seed);
    for (auto& g : grain) g = 2.5 * noiseGen.Next(3000);
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double g = grain[i];
        if (i < fade) {
            double a = static_cast<double>(i) / fade;
            g = a * g + (1 - a) * grain[n + i];
        }
        double body = osc(w, f * t) * (0.75 + 0.25 * std::sin(kTau * wobble * t));
        out[i] = static_cast<float>((1 - mix) * body + mix * g);
    }
}

/// A few bars of music: bass, chords and a melody over I-V-vi-IV, picked by the seed.
void music(const SoundEntry& s, std::vector<float>& out, uint32_t seed) {
    std::mt19937 rng(seed);
    // The random default is drawn even when the option is given, so fixing the tempo or root does
    // not shift the draws that follow. The defaults are 100 to 159 beats a minute and notes 57 to
    // 63.
    double tempo = std::clamp(s.Number("tempo", 100 + static_cast<double>(rng() % 60)), 40.0, 240.0);
    double root = s.Number("root", 57 + static_cast<double>(rng() % 7));
    double beat = 60 / tempo;
    const int chords[4][3] = {{0, 4, 7}, {7, 11, 14}, {9, 12, 16}, {5, 9, 12}};
    const int scale[] = {0, 2, 4, 7, 9, 12, 14, 16};
    // The melody: one note (or a rest) per half beat.
    size_t halfBeats = static_cast<size_t>(s.seconds / (beat / 2)) + 1;
    std::vector<int> melody(halfBeats);
    // A random walk over the indexes of scale, moving at most two places at a time; the clamp to
    // 0..7 must match its eight entries. About one in six becomes a rest (-1), but the walk moves
    // on underneath.
    int at = 2;
    for (auto& m : melody) {
        at = std::clamp(at + static_cast<int>(rng() % 5) - 2, 0, 7);
        m = rng() % 6 == 0 ? -1 : scale[at];
    }
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        // A bar is four beats, and the four chords repeat after the fourth bar.
        int bar = static_cast<int>(t / (4 * beat)) % 4;
        double inBeat = std::fmod(t, beat), inHalf = std::fmod(t, beat / 2);
        double v = 0;
        // Bass on every beat.
        v += 0.30 * osc(Wave::Square, midiToHz(root - 12 + chords[bar][0]) * t) * envelope(inBeat, beat);
        for (int k = 0; k < 3; ++k) v += 0.10 * osc(Wave::Triangle, midiToHz(root + chords[bar][k]) * t);
        // The min guards the lookup against rounding at the very end of the clip.
        int note = melody[std::min(melody.size() - 1, static_cast<size_t>(t / (beat / 2)))];
        if (note >= 0)
            v += 0.28 * osc(Wave::Sine, midiToHz(root + 12 + note) * t) * envelope(inHalf, beat / 2);
        // Fade in and out over a tenth of a second so the track starts and ends clean.
        double edge = std::min({1.0, t / 0.1, (s.seconds - t) / 0.1});
        out[i] = static_cast<float>(v * std::max(0.0, edge));
    }
}

}  // namespace

std::vector<float> Synthesise(const SoundEntry& s) {
    std::vector<float> out(static_cast<size_t>(s.seconds * kSampleRate), 0.0f);
    // Without a seed option the path decides, so renaming a sound changes its noise or its tune.
    uint32_t seed = s.options.count("seed") ? static_cast<uint32_t>(s.Number("seed", 0)) : hashOf(s.path);
    if (s.kind == "tone")
        tone(s, out, false);
    else if (s.kind == "sweep")
        tone(s, out, true);
    else if (s.kind == "noise")
        noise(s, out, seed);
    else if (s.kind == "hit")
        hit(s, out, seed);
    else if (s.kind == "chime")
        chime(s, out);
    else if (s.kind == "loop")
        loop(s, out, seed);
    else if (s.kind == "music")
        music(s, out, seed);
    double volume = std::clamp(s.Number("volume", 0.8), 0.0, 1.0);
    // The small floor avoids dividing by zero when the buffer is silent.
    float peak = 1e-6f;
    for (float v : out) peak = std::max(peak, std::fabs(v));
    // Makes the loudest sample equal to volume: with a peak of 0.5 and a volume of 0.8, a sample
    // of 0.25 becomes 0.4.
    for (float& v : out) v = static_cast<float>(v / peak * volume);
    return out;
}

}  // namespace soundgen
