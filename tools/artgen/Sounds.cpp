#include "Sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>
#include <vorbis/vorbisenc.h>

#include "Canvas.h"

namespace artgen {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

namespace {
constexpr double kPi = 3.14159265358979323846;
bool has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

struct Rng {
    uint32_t s;
    double next() {
        s = s * 1664525u + 1013904223u;
        return ((s >> 8) & 0xffffff) / static_cast<double>(0xffffff) * 2 - 1;
    }
};

std::vector<float> buffer(double seconds) { return std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f); }

// A tone with an attack and an exponential fall.
void tone(std::vector<float>& b, double at, double dur, double f0, double f1, double amp, double decay, int shape = 0) {
    double phase = 0;
    size_t s0 = static_cast<size_t>(at * kRate), n = static_cast<size_t>(dur * kRate);
    for (size_t i = 0; i < n && s0 + i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate, k = static_cast<double>(i) / std::max<size_t>(1, n);
        phase += 2 * kPi * (f0 + (f1 - f0) * k) / kRate;
        double w = shape == 0 ? std::sin(phase) : (shape == 1 ? (std::fmod(phase / (2 * kPi), 1.0) * 2 - 1) : (std::sin(phase) > 0 ? 1 : -1));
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
        lp += (r.next() - lp) * c;
        double env = std::min(1.0, t / 0.002) * std::exp(-t * decay);
        b[s0 + i] += static_cast<float>(lp * env * amp);
    }
}

void normalize(std::vector<float>& b, double peak) {
    float m = 0;
    for (float v : b) m = std::max(m, std::abs(v));
    if (m <= 0) return;
    for (float& v : b) v = static_cast<float>(v / m * peak);
}

double midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }
} // namespace

std::vector<float> synthEffect(const std::string& n) {
    Rng r{hashName(n) | 1u};
    std::vector<float> b;
    if (has(n, "explo") || has(n, "boom") || has(n, "burst") || has(n, "crash")) {
        b = buffer(0.9);
        noise(b, 0, 0.9, 0.5, 0.03, 1.0, 5, r);
        tone(b, 0, 0.5, 90, 40, 0.8, 6);
    } else if (has(n, "roar") || has(n, "growl") || has(n, "die") || has(n, "death")) {
        b = buffer(0.7);
        tone(b, 0, 0.7, 150 + 60 * r.next(), 70, 0.7, 3, 1);
        noise(b, 0, 0.7, 0.1, 0.05, 0.4, 3, r);
    } else if (has(n, "critical")) {
        b = buffer(0.45);
        noise(b, 0, 0.12, 0.9, 0.3, 1.0, 30, r);
        tone(b, 0, 0.2, 120, 60, 0.8, 20);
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
        for (int i = 0; i < 12; ++i) noise(b, 0.05 + 0.06 * i, 0.02, 0.9, 0.9, 0.5, 50, r);
    } else if (has(n, "ice") || has(n, "zima") || has(n, "frost") || has(n, "crystal")) {
        b = buffer(0.7);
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
        double base = 500 + 400 * (r.next() + 1);
        for (int i = 0; i < 4; ++i) tone(b, i * 0.04, 0.5, base * (1 + i * 0.5), base * (1.1 + i * 0.5), 0.3, 6);
    }
    normalize(b, 0.8);
    return b;
}

std::vector<float> synthMusic(const std::string& n) {
    // Mood: scale, tempo, and whether a drum drives it.
    bool minor = true, drums = false;
    double bpm = 90;
    int root = 57;
    if (has(n, "title") || has(n, "theme") || has(n, "credit")) { minor = false; bpm = 76; root = 55; }
    if (has(n, "city") || has(n, "town") || has(n, "peaceful") || has(n, "fun") || has(n, "light")) { minor = false; bpm = 100; root = 60; }
    if (has(n, "night")) { minor = true; bpm = 70; }
    if (has(n, "battle") || has(n, "attack") || has(n, "tutorial") || has(n, "fight")) { minor = true; bpm = 140; drums = true; root = 57; }
    if (has(n, "boss") || has(n, "tense")) { minor = true; bpm = 150; drums = true; root = 52; }
    if (has(n, "dungeon") || has(n, "cave")) { minor = true; bpm = 72; root = 48; }
    if (has(n, "sorrow") || has(n, "sad") || has(n, "emo_")) { minor = !has(n, "light"); bpm = 64; }
    if (has(n, "world")) { minor = false; bpm = 88; root = 53; }
    // The desert's scale: a raised third over a minor base gives the Hijaz colour.
    int hijaz[] = {0, 1, 4, 5, 7, 8, 10}, major[] = {0, 2, 4, 5, 7, 9, 11};
    int* scale = minor ? hijaz : major;
    const double beat = 60.0 / bpm;
    const int beats = 16;
    std::vector<float> b = buffer(beat * beats);
    Rng r{hashName(n) | 1u};
    int degree = 0;
    for (int i = 0; i < beats; ++i) {
        // A melody that walks the scale and comes home at the end of the loop.
        int step = static_cast<int>(std::lround(r.next() * 2));
        degree = std::clamp(degree + step, -2, 9);
        if (i == beats - 1) degree = 0;
        int d = ((degree % 7) + 7) % 7, oct = (degree - d) / 7;
        double f = midi(root + 12 + scale[d] + 12 * oct);
        tone(b, i * beat, beat * 0.95, f, f, 0.35, 3.0 / beat, minor ? 1 : 0);
        if (i % 4 == 0) {
            double bass = midi(root - 12 + (i % 8 == 0 ? 0 : scale[4]));
            tone(b, i * beat, beat * 4, bass, bass, 0.3, 0.6 / beat);
        }
        if (drums) {
            noise(b, i * beat, 0.1, 0.15, 0.05, i % 2 ? 0.3 : 0.6, 30, r);
            noise(b, (i + 0.5) * beat, 0.05, 0.9, 0.9, 0.15, 60, r);
        }
    }
    normalize(b, 0.6);
    return b;
}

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
    ogg_stream_init(&os, static_cast<int>(serial & 0x7fffffff));
    std::string bytes;
    ogg_page og;
    ogg_packet op, oc, ocode;
    vorbis_analysis_headerout(&vd, &vc, &op, &oc, &ocode);
    ogg_stream_packetin(&os, &op);
    ogg_stream_packetin(&os, &oc);
    ogg_stream_packetin(&os, &ocode);
    while (ogg_stream_flush(&os, &og)) {
        bytes.append(reinterpret_cast<char*>(og.header), static_cast<size_t>(og.header_len));
        bytes.append(reinterpret_cast<char*>(og.body), static_cast<size_t>(og.body_len));
    }
    size_t pos = 0;
    bool eos = false;
    while (!eos) {
        size_t n = std::min<size_t>(1024, mono.size() - pos);
        float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
        for (size_t i = 0; i < n; ++i) buf[0][i] = mono[pos + i];
        pos += n;
        vorbis_analysis_wrote(&vd, static_cast<int>(n)); // 0 at the end closes the stream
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

std::vector<std::string> makeSounds(const fs::path& data, const fs::path& tables, const fs::path& out) {
    auto read = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return json::parse(s.str(), nullptr, false);
    };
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
                std::string stem = files.contains(nm.get<std::string>()) && files[nm.get<std::string>()].is_string()
                                       ? files[nm.get<std::string>()].get<std::string>() : prefix + nm.get<std::string>();
                effects.insert("Audio/sfx/" + folder + stem);
            }
        }
        json hd = fx.value("hitDie", json::object());
        const json families = hd.value("families", json::object());
        for (auto& [family, counts] : families.items())
            for (const char* kind : {"die", "hit"})
                for (int i = 1; i <= (counts.is_object() ? counts.value(kind, 0) : 0); ++i)
                    effects.insert("Audio/sfx/" + hd.value("folder", std::string("hit-die/")) + family + "-" + kind + std::to_string(i));
    }
    json towns = read(data / "Text" / "TownList.json");
    if (towns.is_object())
        for (auto& [k, row] : towns.items())
            if (row.is_object() && row.contains("bgm") && row["bgm"].is_string()) music.insert("Audio/bgm/" + row["bgm"].get<std::string>());
    json table = read(tables / "Sounds.json");
    if (table.is_object()) {
        const json e = table.value("effects", json::array()), m = table.value("music", json::array());
        for (auto& s : e) effects.insert(s.get<std::string>());
        for (auto& s : m) music.insert(s.get<std::string>());
    }
    std::vector<std::string> made;
    for (auto& e : effects) {
        if (!writeOgg(out / (e + ".ogg"), synthEffect(fs::path(e).filename().string()), hashName(e)))
            std::cerr << "artgen: cannot write " << (out / (e + ".ogg")) << "\n";
        made.push_back(e + ".ogg");
    }
    for (auto& m : music) {
        if (!writeOgg(out / (m + ".ogg"), synthMusic(fs::path(m).filename().string()), hashName(m)))
            std::cerr << "artgen: cannot write " << (out / (m + ".ogg")) << "\n";
        made.push_back(m + ".ogg");
    }
    return made;
}

} // namespace artgen
