#pragma once
// A scenario that starts where the story playthrough left a story slot and plays on, chain
// by chain, as the playthrough plays them (their lines shown and tapped through).
#include <algorithm>
#include <stdexcept>

#include "MirageRun.h"
#include "StorySlots.h"

namespace e2e {

class SlotPlay : public Scenario {
protected:
    const std::vector<PlaythroughChain>& chains() {
        if (chains_.empty()) chains_ = readPlaythrough(std::string(MIRAGE_SOURCE_DIR) + "/tests/e2e/Playthrough.txt");
        return chains_;
    }
    const PlaythroughChain& chain(const std::string& name) {
        const auto& all = chains();
        auto it = std::find_if(all.begin(), all.end(), [&](const PlaythroughChain& c) { return c.name == name; });
        if (it == all.end()) throw std::runtime_error(name + " is no chain of the playthrough");
        return *it;
    }
    // The documents of the kept chain `slot` in `lang`, then each chain of `through` to its end.
    void playFrom(const std::string& slot, const std::vector<std::string>& through, const std::string& lang) {
        const auto& kept = chain(slot);
        ASSERT_TRUE(kept.kept) << slot << " leaves no story slot";
        writeFile(docs() / "EulaVersion.txt", kStoredEulaVersion);
        for (const auto& name : storySlotDocuments(kept))
            fs::copy_file(storySlotFolder(slot, lang) / name, docs() / name, fs::copy_options::overwrite_existing);
        for (const auto& name : through) {
            const auto& c = chain(name);
            writeFile(file("chain.txt"), c.timeline(lang));
            const auto r = run({"--headless", "--frames", std::to_string(c.end + 1), "--set", "isSplashScreen=false", "--set",
                                "gameMode=menu", "--set", "lang=" + lang, "--input", file("chain.txt").string()});
            ASSERT_EQ(r.exitCode, 0) << name << ": " << r.err;
        }
    }
    // Dumps of the chain `name` played from the documents as they stand, at `frames`.
    std::map<long, nlohmann::json> dumpsOf(const std::string& name, const std::vector<long>& frames, const std::string& lang,
                                           const std::string& parts, const std::vector<std::string>& more = {}) {
        const long last = *std::max_element(frames.begin(), frames.end());
        std::vector<std::string> args{"--headless", "--frames", std::to_string(last + 1), "--set", "isSplashScreen=false", "--set",
                                      "gameMode=menu", "--set", "lang=" + lang};
        args.insert(args.end(), more.begin(), more.end());
        return playDumping<long>(chain(name).timeline(lang), frames, args, parts);
    }

private:
    std::vector<PlaythroughChain> chains_;
};

} // namespace e2e
