#pragma once
// Sounds by kind and music by mood, synthesized and written as Ogg Vorbis.
#include <filesystem>
#include <string>
#include <vector>

namespace artgen {

constexpr int kRate = 22050;

// One sound from its name's kind: hit, slash, critical, miss, pick-up, coin,
// level-up, tap, open, close, footsteps, magic by element, explosion, roar.
std::vector<float> synthEffect(const std::string& name);
// A loop of a minute or more from the music's mood (title, town by day or night, battle, dungeon, boss,
// sorrow, credits), in a key and pace of its own.
std::vector<float> synthMusic(const std::string& name);
bool writeOgg(const std::filesystem::path& path, const std::vector<float>& mono, unsigned serial);

// Every sound and piece of music the data and the table name, made on `jobs` threads; returns their
// paths under `out`, each made or, where its write failed, told of.
std::vector<std::string> makeSounds(const std::filesystem::path& data, const std::filesystem::path& tables,
                                    const std::filesystem::path& out, int jobs);

} // namespace artgen
