/*
 * Turns asset names into mono sample buffers and writes them as Ogg Vorbis files. makeSounds
 * collects paths from JSON data into sorted sets, then worker threads take one piece at a time,
 * synthesize it from the last part of its path and hand the samples to writeOgg. Both synthesizers
 * pick a recipe by substrings of the name, mix tone and noise layers into a zeroed buffer, and
 * scale it to a fixed peak at the end. Randomness comes from a generator seeded by the name's
 * hash, so the same name gives the same samples whichever thread makes it.
 */
#include "Sounds.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>
#include <vorbis/vorbisenc.h>

#include "Canvas.h"

namespace artgen {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

namespace {
constexpr double kPi = 3.14159265358979323846;
// Plain case-sensitive substring test, so a short key also matches inside a longer word: "run" is
// found in "trunk".
bool has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// A linear congruential generator whose whole state is s. It is passed by reference so that
// successive layers continue one sequence; adding, removing or reordering a draw changes each
// later value for that name.
struct Rng {
    uint32_t s;
    double next() {
        s = s * 1664525u + 1013904223u;
        // The low eight bits are dropped because in this kind of generator they repeat quickly:
        // the lowest one merely alternates. The remaining 24 bits are scaled to -1..1, both ends
        // included.
        return ((s >> 8) & 0xffffff) / static_cast<double>(0xffffff) * 2 - 1;
    }
};

// Starts silent because tone and noise add into what is there. The buffer's length also sets where
// their layers are cut off.
std::vector<float> buffer(double seconds) { return std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f); }

// A tone with an attack and an exponential fall.
void tone(std::vector<float>& b, double at, double dur, double f0, double f1, double amp, double decay, int shape = 0) {
    // Phase is summed sample by sample rather than computed as frequency times t, so a glide from
    // f0 to f1 stays continuous and ends at the pitch asked for.
    double phase = 0;
    size_t s0 = static_cast<size_t>(at * kRate), n = static_cast<size_t>(dur * kRate);
    for (size_t i = 0; i < n && s0 + i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate, k = static_cast<double>(i) / std::max<size_t>(1, n);
        phase += 2 * kPi * (f0 + (f1 - f0) * k) / kRate;
        // Shape 0 is a sine, 1 a sawtooth, and other values a square wave.
        double w = shape == 0 ? std::sin(phase) : (shape == 1 ? (std::fmod(phase / (2 * kPi), 1.0) * 2 - 1) : (std::sin(phase) > 0 ? 1 : -1));
        // The 4 ms ramp starts from zero, which avoids a click on waves that begin away from zero.
        // Decay is a rate per second: at 5, the level after 0.5 s is e^-2.5, about 8 percent.
        double env = std::min(1.0, t / 0.004) * std::exp(-t * decay);
        b[s0 + i] += static_cast<float>(w * env * amp);
    }
}

// Noise through a one-pole low-pass whose cut-off moves from c0 to c1 (0..1).
void noise(std::vector<float>& b, double at, double dur, double c0, double c1, double amp, double decay, Rng& r) {
    double lp = 0;
    size_t s0 = static_cast<size_t>(at * kRate), n = static_cast<size_t>(dur * kRate);
    for (size_t i = 0; i < n && s0 + i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate, k = static_cast<double>(i) / std::max<size_t>(1, n);
        double c = c0 + (c1 - c0) * k;
        // Each step moves lp towards the new random value by the share c. At c = 1 the noise
        // passes unchanged; at 0.05 it moves a twentieth of the way, which is duller and also
        // quieter. With c in 0..1, lp stays within -1..1.
        lp += (r.next() - lp) * c;
        double env = std::min(1.0, t / 0.002) * std::exp(-t * decay);
        b[s0 + i] += static_cast<float>(lp * env * amp);
    }
}

// Scales by the largest absolute sample, so quiet mixes are raised as well as loud ones lowered.
// The layer amplitudes therefore matter only relative to each other. Silence is left as it is,
// which avoids dividing by zero.
void normalize(std::vector<float>& b, double peak) {
    float m = 0;
    for (float v : b) m = std::max(m, std::abs(v));
    if (m <= 0) return;
    for (float& v : b) v = static_cast<float>(v / m * peak);
}

// Equal temperament around note 69 at 440 Hz: twelve steps double the pitch, so 57 gives 220 Hz
// and 81 gives 880 Hz.
double midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }
} // namespace

// The first matching branch wins, so the order of the tests is part of the result: "critical-hit"
// takes the critical recipe because that test comes before "hit", and "fire-hit" sounds as a hit,
// not as fire. Put a new key above any broader one that could also match its names.
std::vector<float> synthEffect(const std::string& n) {
    // Setting the lowest bit keeps the seed odd and so never zero.
    Rng r{hashName(n) | 1u};
    std::vector<float> b;
    if (has(n, "explo") || has(n, "boom") || has(n, "burst") || has(n, "crash")) {
        b = buffer(0.9);
        noise(b, 0, 0.9, 0.5, 0.03, 1.0, 5, r);
        tone(b, 0, 0.5, 90, 40, 0.8, 6);
    } else if (has(n, "roar") || has(n, "growl") || has(n, "die") || has(n, "death")) {
        b = buffer(0.7);
        // The starting pitch falls in 90..210 Hz depending on the name, so creatures differ. This
        // draw comes before the noise takes its own from the same generator.
        tone(b, 0, 0.7, 150 + 60 * r.next(), 70, 0.7, 3, 1);
        noise(b, 0, 0.7, 0.1, 0.05, 0.4, 3, r);
    } else if (has(n, "critical")) {
        b = buffer(0.45);
        noise(b, 0, 0.12, 0.9, 0.3, 1.0, 30, r);
        tone(b, 0, 0.2, 120, 60, 0.8, 20);
        // The two ringing partials are a fifth apart (1760 * 1.5 = 2640) and enter 30 ms late,
        // after the onset of the blow. 0.03 + 0.42 fills the 0.45 s buffer exactly.
        tone(b, 0.03, 0.42, 1760, 1760, 0.35, 8);
        tone(b, 0.03, 0.42, 2640, 2640, 0.2, 9);
    } else if (has(n, "slash") || has(n, "sword") || has(n, "blade") || has(n, "dagger") || has(n, "melee") || has(n, "swing")) {
        b = buffer(0.25);
        noise(b, 0, 0.25, 0.95, 0.2, 1.0, 14, r);
        tone(b, 0.01, 0.12, 3200, 1800, 0.15, 30);
    } else if (has(n, "miss") || has(n, "dodge") || has(n, "whoosh") || has(n, "dash")) {
        b = buffer(0.3);
        noise(b, 0, 0.3, 0.05, 0.4, 0.8, 9, r);
    } else if (has(n, "hit") || has(n, "punch") || has(n, "impact") || has(n, "damage") || has(n, "break")) {
        b = buffer(0.22);
        noise(b, 0, 0.1, 0.7, 0.2, 1.0, 35, r);
        tone(b, 0, 0.2, 180 + 40 * r.next(), 60, 0.9, 18);
    } else if (has(n, "coin") || has(n, "gold") || has(n, "buy") || has(n, "sell") || has(n, "money")) {
        b = buffer(0.4);
        tone(b, 0, 0.4, 1975, 1975, 0.5, 9);
        tone(b, 0.07, 0.33, 2637, 2637, 0.5, 9);
    } else if (has(n, "level") || has(n, "upgrade") || has(n, "reward") || has(n, "quest") || has(n, "complete")) {
        b = buffer(0.8);
        int notes[] = {72, 76, 79, 84};
        // A rising major arpeggio, one note each 0.1 s. The first three are square waves and the
        // last a sine; it starts at 0.3 and ends at 0.8, the buffer's end.
        for (int i = 0; i < 4; ++i) tone(b, i * 0.1, 0.5, midi(notes[i]), midi(notes[i]), 0.45, 5, i == 3 ? 0 : 2);
    } else if (has(n, "pick") || has(n, "item") || has(n, "get") || has(n, "equip") || has(n, "soul")) {
        b = buffer(0.3);
        tone(b, 0, 0.15, midi(79), midi(79), 0.5, 14);
        tone(b, 0.08, 0.2, midi(84), midi(84), 0.5, 12);
    } else if (has(n, "open") || has(n, "door") || has(n, "chest")) {
        b = buffer(0.3);
        tone(b, 0, 0.3, 300, 700, 0.5, 8, 1);
        noise(b, 0, 0.1, 0.3, 0.1, 0.3, 30, r);
    } else if (has(n, "close") || has(n, "cancel") || has(n, "back")) {
        b = buffer(0.25);
        tone(b, 0, 0.25, 700, 300, 0.5, 10, 1);
    } else if (has(n, "step") || has(n, "foot") || has(n, "walk") || has(n, "run")) {
        b = buffer(0.12);
        noise(b, 0, 0.12, 0.25, 0.08, 0.8, 40, r);
    } else if (has(n, "fire") || has(n, "flame") || has(n, "burn") || has(n, "alev") || has(n, "siraj")) {
        b = buffer(0.8);
        noise(b, 0, 0.8, 0.2, 0.4, 0.8, 2.5, r);
        // Twelve 20 ms crackles over the steady hiss, from 0.05 s to a last one at 0.71 s.
        for (int i = 0; i < 12; ++i) noise(b, 0.05 + 0.06 * i, 0.02, 0.9, 0.9, 0.5, 50, r);
    } else if (has(n, "ice") || has(n, "zima") || has(n, "frost") || has(n, "crystal")) {
        b = buffer(0.7);
        // Six chimes climbing from 2000 to 3500 Hz. The last starts at 0.25 s and would run to
        // 0.75, so tone cuts it at the buffer's 0.7 s.
        for (int i = 0; i < 6; ++i) tone(b, i * 0.05, 0.5, 2000 + 300 * i, 2100 + 300 * i, 0.25, 7);
    } else if (has(n, "thunder") || has(n, "estel") || has(n, "lightning") || has(n, "spark")) {
        b = buffer(0.6);
        noise(b, 0, 0.6, 1.0, 0.1, 1.0, 6, r);
        tone(b, 0, 0.6, 60, 45, 0.6, 4, 2);
    } else if (has(n, "wind") || has(n, "cyclone") || has(n, "vazdiin") || has(n, "levant")) {
        b = buffer(0.9);
        noise(b, 0, 0.9, 0.03, 0.2, 1.0, 2, r);
    } else if (has(n, "tap") || has(n, "click") || has(n, "hud") || has(n, "button") || has(n, "select") || has(n, "menu")) {
        b = buffer(0.08);
        tone(b, 0, 0.08, 1400, 1200, 0.6, 60, 2);
    } else {
        // Magic of no named element, summons, statuses: a shimmer.
        b = buffer(0.6);
        // The draw is shifted to 0..2, which puts the base between 500 and 1300 Hz. The partials
        // start at 1, 1.5, 2 and 2.5 times it, and each slides up by a tenth of the base.
        double base = 500 + 400 * (r.next() + 1);
        for (int i = 0; i < 4; ++i) tone(b, i * 0.04, 0.5, base * (1 + i * 0.5), base * (1.1 + i * 0.5), 0.3, 6);
    }
    // Levels that leave the mix headroom: a few blows over the music stay under full scale.
    normalize(b, 0.5);
    return b;
}

// Composes first (mood, key, tempo, phrases, chords), then renders bar by bar. The percussion
// draws from the generator only after the phrases are fixed, so changing the drums leaves the tune
// alone.
std::vector<float> synthMusic(const std::string& n) {
    // Mood: scale, tempo, and whether a drum drives it.
    bool minor = true, drums = false, hand = false;
    double bpm = 90;
    int root = 57;
    // Unlike the effects, these tests are not exclusive: each match overwrites what it names and
    // leaves the rest, so later lines win. "city-night" takes root 60 from the city line, then
    // minor, 70 bpm and no hand drum from the night line.
    if (has(n, "title") || has(n, "theme") || has(n, "credit")) { minor = false; bpm = 76; root = 55; }
    if (has(n, "city") || has(n, "town") || has(n, "peaceful") || has(n, "fun") || has(n, "light")) { minor = false; bpm = 100; root = 60; hand = true; }
    if (has(n, "night")) { minor = true; bpm = 70; hand = false; }
    if (has(n, "battle") || has(n, "attack") || has(n, "tutorial") || has(n, "fight")) { minor = true; bpm = 140; drums = true; root = 57; }
    if (has(n, "boss") || has(n, "tense")) { minor = true; bpm = 150; drums = true; root = 52; }
    if (has(n, "sandstorm")) { bpm = 132; root = 50; }
    if (has(n, "dungeon") || has(n, "cave")) { minor = true; bpm = 72; root = 48; }
    if (has(n, "sorrow") || has(n, "sad") || has(n, "emo_")) { minor = !has(n, "light"); bpm = 64; }
    if (has(n, "world")) { minor = false; bpm = 88; root = 53; hand = true; }
    Rng r{hashName(n) | 1u};
    // Each track in a key and pace of its own, so no two places sound alike.
    root += static_cast<int>(std::lround(r.next() * 2));
    // The draw moves the tempo by up to 6 percent either way, so 140 bpm lands between 131.6 and
    // 148.4.
    bpm *= 1 + 0.06 * r.next();
    // The desert's scale: a raised third over a minor base gives the Hijaz colour.
    int hijaz[] = {0, 1, 4, 5, 7, 8, 10}, major[] = {0, 2, 4, 5, 7, 9, 11};
    int* scale = minor ? hijaz : major;
    // Worked at 90 bpm: a beat is 0.667 s, a bar 2.667 s and a section 10.67 s. 62 / 10.67 is 5.8,
    // rounded up to 6 sections, or 64 s.
    const double beat = 60.0 / bpm, bar = 4 * beat;
    // At least a minute before the loop comes round: sections of four bars, a whole number of them.
    const int sections = static_cast<int>(std::ceil(62.0 / (bar * 4)));
    std::vector<float> b = buffer(bar * 4 * sections);
    // Four phrases (A, B, C, D) of a bar each, each eight eighth-notes of scale degrees or rests.
    constexpr int kRest = 100;
    // Each phrase is a random walk in steps of at most two degrees, held within -3..9, which keeps
    // the melody singable and clear of kRest. About 15 percent of the slots become rests; the walk
    // moves on beneath them.
    std::vector<std::vector<int>> phrases(4);
    for (auto& ph : phrases) {
        int degree = static_cast<int>(std::lround(r.next() * 3));
        for (int i = 0; i < 8; ++i) {
            degree = std::clamp(degree + static_cast<int>(std::lround(r.next() * 2)), -3, 9);
            ph.push_back(r.next() > 0.7 ? kRest : degree);
        }
    }
    // The chords under each bar of a section: degrees of the scale.
    const int progressions[4][4] = {{0, 3, 4, 0}, {0, 5, 3, 4}, {0, 4, 5, 3}, {5, 3, 0, 4}};
    // The progression is taken straight from the hash rather than from the generator, so it uses
    // up no draw.
    const int* chords = progressions[hashName(n) % 4];
    // The form: A A B A, then C D C A, ... one section after another, moving up a step in the middle.
    const int form[8][4] = {{0, 0, 1, 0}, {2, 3, 2, 0}, {1, 1, 3, 0}, {2, 0, 3, 1}, {0, 2, 1, 3}, {3, 3, 2, 0}, {1, 2, 0, 1}, {2, 1, 3, 0}};
    auto note = [&](int degree, int octave) {
        // Floors the division so that degrees below the root work: -1 gives d = 6 and oct = -1,
        // the seventh degree an octave down. Plain % would give a negative index into the scale.
        // Degree 9 gives d = 2, oct = 1.
        int d = ((degree % 7) + 7) % 7, oct = (degree - d) / 7;
        return midi(root + scale[d] + 12 * (oct + octave));
    };
    for (int sct = 0; sct < sections; ++sct) {
        // The lift is one scale degree, not a semitone, so the raised section stays in the scale.
        // It lasts for that single section; with six sections it is the fourth.
        const int lift = sct == sections / 2 && sections > 2 ? 1 : 0;
        for (int br = 0; br < 4; ++br) {
            const double t0 = (sct * 4 + br) * bar;
            const int chord = chords[br];
            // A soft pad on the chord, the bass on its root.
            for (int k : {0, 2, 4}) tone(b, t0, bar, note(chord + k + lift, 0), note(chord + k + lift, 0), 0.05, 0.4 / bar);
            // Decay is divided by the bar so that a note fades by the same share at any tempo: the
            // bass ends its 0.9 bar at e^-0.72, about half its level.
            tone(b, t0, bar * 0.9, note(chord + lift, -1), note(chord + lift, -1), 0.22, 0.8 / bar);
            tone(b, t0 + 2 * beat, bar * 0.45, note(chord + 4 + lift, -1), note(chord + 4 + lift, -1), 0.12, 1.6 / bar);
            // Fast pieces have more than eight sections, so the form wraps round to its first row.
            const auto& ph = phrases[form[sct % 8][br]];
            for (int i = 0; i < 8; ++i) {
                // A bar never opens on a rest: it lands on its chord.
                if (ph[i] == kRest && i != 0) continue;
                const double f = note((ph[i] == kRest ? chord : ph[i]) + lift, 1);
                // The final eighth of a section is held for a full beat and so rings half a beat
                // into the next one. In the last section tone cuts it at the end of the buffer.
                const bool last = br == 3 && i == 7;
                // The lead is a sawtooth in minor and a softer sine in major.
                tone(b, t0 + i * beat / 2, last ? beat : beat * 0.5, f, f, 0.22, (last ? 2.0 : 5.0) / beat, minor ? 1 : 0);
            }
            for (int i = 0; i < 4 && (drums || hand); ++i) {
                const double at = t0 + i * beat;
                // Drums take precedence when a name has set both flags, as one with both "battle"
                // and "world" does.
                if (drums) {
                    tone(b, at, 0.18, 110, 45, i % 2 ? 0.15 : 0.45, 22);
                    // Kick, a dull snare and a soft shaker: the fight's blows stay the brightest sounds.
                    if (i % 2) noise(b, at, 0.12, 0.3, 0.1, 0.25, 28, r);
                    noise(b, at + beat / 2, 0.04, 0.35, 0.35, 0.04, 70, r);
                } else {
                    // A hand drum's "dum" and "tek".
                    if (i == 0 || i == 2) tone(b, at, 0.2, 140, 90, 0.2, 14);
                    noise(b, at + beat / 2, 0.05, 0.35, 0.3, 0.06, 55, r);
                }
            }
        }
    }
    // A lower peak than the effects' 0.5: at equal gain, one effect over the music reaches at most
    // 0.82.
    normalize(b, 0.32);
    return b;
}

// Encodes the whole stream in memory and opens the file last, so a refused encoder setup leaves
// nothing on disk. Samples are expected within -1..1 at kRate.
bool writeOgg(const fs::path& path, const std::vector<float>& mono, unsigned serial) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, kRate, 0.2f) != 0) {
        vorbis_info_clear(&vi);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "artgen");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // The mask keeps the serial number non-negative when it becomes an int.
    ogg_stream_init(&os, static_cast<int>(serial & 0x7fffffff));
    std::string bytes;
    ogg_page og;
    ogg_packet op, oc, ocode;
    vorbis_analysis_headerout(&vd, &vc, &op, &oc, &ocode);
    ogg_stream_packetin(&os, &op);
    ogg_stream_packetin(&os, &oc);
    ogg_stream_packetin(&os, &ocode);
    // Vorbis needs its three headers first, in this order, and the audio to begin on a fresh page.
    // Flushing forces the headers out even though their last page is not full.
    while (ogg_stream_flush(&os, &og)) {
        bytes.append(reinterpret_cast<char*>(og.header), static_cast<size_t>(og.header_len));
        bytes.append(reinterpret_cast<char*>(og.body), static_cast<size_t>(og.body_len));
    }
    size_t pos = 0;
    bool eos = false;
    while (!eos) {
        // Feeds blocks of up to 1024 samples until none remain: 2500 samples go in as 1024, 1024,
        // 452 and then 0. An empty buffer goes straight to the 0 round.
        size_t n = std::min<size_t>(1024, mono.size() - pos);
        float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
        for (size_t i = 0; i < n; ++i) buf[0][i] = mono[pos + i];
        pos += n;
        vorbis_analysis_wrote(&vd, static_cast<int>(n)); // 0 at the end closes the stream
        // The encoder looks ahead, so one write may yield no block or several; each must be
        // drained before the next write.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) {
                    bytes.append(reinterpret_cast<char*>(og.header), static_cast<size_t>(og.header_len));
                    bytes.append(reinterpret_cast<char*>(og.body), static_cast<size_t>(og.body_len));
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
        if (n == 0) {
            // Flush what the stream holds after the end.
            while (ogg_stream_flush(&os, &og)) {
                bytes.append(reinterpret_cast<char*>(og.header), static_cast<size_t>(og.header_len));
                bytes.append(reinterpret_cast<char*>(og.body), static_cast<size_t>(og.body_len));
            }
            eos = true;
        }
    }
    // Torn down from the dependents up: the block before the encoder state it belongs to, and
    // vorbis_info last because that state refers to it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out);
}

std::vector<std::string> makeSounds(const fs::path& data, const fs::path& tables, const fs::path& out, int jobs) {
    // Parsing with exceptions off turns a missing or malformed file into a discarded value. That
    // fails the is_object tests below, so such a source adds nothing and the others still count.
    auto read = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return json::parse(s.str(), nullptr, false);
    };
    // Sets merge names mentioned by several sources, so each is made once, and give a sorted order
    // that does not depend on the sources.
    std::set<std::string> effects, music; // paths without extension
    json fx = read(data / "Setting" / "SoundEffects.json");
    if (fx.is_object()) {
        const json groups = fx.value("groups", json::array());
        for (auto& g : groups) {
            std::string folder = g.value("folder", ""), prefix = g.value("prefix", "");
            json files = g.value("files", json::object());
            const json names = g.value("names", json::array());
            for (auto& nm : names) {
                if (!nm.is_string()) continue;
                // An entry in "files" replaces the prefixed name entirely. With folder "ui/",
                // prefix "p-" and name "tap" the path ends in ui/p-tap; if "files" maps tap to
                // "click", it ends in ui/click. The folder is joined as is, so it must bring its
                // own slash.
                std::string stem = files.contains(nm.get<std::string>()) && files[nm.get<std::string>()].is_string()
                                       ? files[nm.get<std::string>()].get<std::string>() : prefix + nm.get<std::string>();
                effects.insert("Audio/sfx/" + folder + stem);
            }
        }
        json hd = fx.value("hitDie", json::object());
        const json families = hd.value("families", json::object());
        // Counts expand to numbered files from 1: a family "wolf" with die 2 and hit 1 gives
        // wolf-die1, wolf-die2 and wolf-hit1. A missing count means none.
        for (auto& [family, counts] : families.items())
            for (const char* kind : {"die", "hit"})
                for (int i = 1; i <= (counts.is_object() ? counts.value(kind, 0) : 0); ++i)
                    effects.insert("Audio/sfx/" + hd.value("folder", std::string("hit-die/")) + family + "-" + kind + std::to_string(i));
    }
    json towns = read(data / "Text" / "TownList.json");
    if (towns.is_object())
        for (auto& [k, row] : towns.items())
            if (row.is_object() && row.contains("bgm") && row["bgm"].is_string()) music.insert("Audio/bgm/" + row["bgm"].get<std::string>());
    // The maps' battles name their own music ("bgm" of a map or of an enemy trigger).
    std::function<void(const json&)> bgmIn = [&](const json& node) {
        if (node.is_array())
            for (auto& v : node) bgmIn(v);
        if (!node.is_object()) return;
        // Walks the whole tree, since a bgm may sit at any depth. An empty value or one containing
        // ".." takes the else branch, where a plain string is neither array nor object and adds
        // nothing.
        for (auto& [k, v] : node.items()) {
            if (k == "bgm" && v.is_string() && !v.get<std::string>().empty() && v.get<std::string>().find("..") == std::string::npos)
                music.insert("Audio/bgm/" + v.get<std::string>());
            else bgmIn(v);
        }
    };
    std::vector<fs::path> maps;
    if (fs::is_directory(data / "Image"))
        for (auto& e : fs::recursive_directory_iterator(data / "Image"))
            if (e.is_regular_file() && e.path().extension() == ".json") maps.push_back(e.path());
    std::sort(maps.begin(), maps.end());
    // Only JSON objects with a "building" or "section" key are searched as maps; other JSON files
    // in the folder are passed over.
    for (auto& m : maps) {
        const json j = read(m);
        if (j.is_object() && (j.contains("building") || j.contains("section"))) bgmIn(j);
    }
    json table = read(tables / "Sounds.json");
    if (table.is_object()) {
        const json e = table.value("effects", json::array()), m = table.value("music", json::array());
        // Table entries are full paths without extension, with no Audio prefix added. They must be
        // strings: get throws on any other type.
        for (auto& s : e) effects.insert(s.get<std::string>());
        for (auto& s : m) music.insert(s.get<std::string>());
    }
    struct Piece {
        std::string path;
        bool music;
    };
    // Filled before the threads start and only read by them, so it needs no lock. Effects come
    // first, then music, and the returned list keeps that order.
    std::vector<Piece> pieces;
    for (auto& e : effects) pieces.push_back({e, false});
    for (auto& m : music) pieces.push_back({m, true});
    // A minute of music takes a while to make: the pieces are shared out among the threads.
    std::atomic<size_t> next{0};
    // Guards the error stream, so messages from different threads do not mix.
    std::mutex tell;
    std::vector<std::thread> pool;
    // At least one worker runs even when jobs is zero or negative.
    for (int i = 0; i < std::max(1, jobs); ++i)
        pool.emplace_back([&] {
            // The atomic increment gives each index to one thread. A thread stops when its index
            // passes the end, so long and short pieces balance themselves.
            for (size_t k; (k = next++) < pieces.size();) {
                const Piece& p = pieces[k];
                // Only the last path component picks the sound: "Audio/sfx/fire/hit1" is a hit.
                // Equal names in different folders get identical samples, while the stream serial
                // comes from the full path.
                const std::string name = fs::path(p.path).filename().string();
                if (!writeOgg(out / (p.path + ".ogg"), p.music ? synthMusic(name) : synthEffect(name), hashName(p.path))) {
                    std::lock_guard<std::mutex> lock(tell);
                    std::cerr << "artgen: cannot write " << (out / (p.path + ".ogg")) << "\n";
                }
            }
        });
    // The workers hold references to locals of this function, so they must finish before it
    // returns.
    for (auto& th : pool) th.join();
    std::vector<std::string> made;
    for (auto& p : pieces) made.push_back(p.path + ".ogg");
    return made;
}

} // namespace artgen
