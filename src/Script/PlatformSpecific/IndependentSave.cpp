/*
 * Gathers the records of registered owners into one JSON object, writes it through the file-work
 * queue and hands it back to them at load. Owners must register before load() to receive their
 * record. Parsing goes through readFile(), which remembers its result with a mark of the file, so
 * the early readers of volume, frame rate, language and reset flag can share one parse with
 * load(). save() forgets that result.
 */
#include "Script/PlatformSpecific/IndependentSave.h"

#include <algorithm>

#include <sys/stat.h>

#include "Script/Globals.h"
#include "Script/PlatformSpecific/RubyDispenser.h"
#include "Script/PlatformSpecific/SettingManager.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"
#include "Setting/AppSetting.h"
#include "Text/NewGameState.h"
#include "platform/Device.h"
#include "platform/FileWork.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/JsonReader.h"

namespace Script::PlatformSpecific {

namespace fs = std::filesystem;

std::shared_ptr<IndependentSave> IndependentSave::get() {
    if (!scene.IndependentSave) scene.IndependentSave = std::make_shared<IndependentSave>();
    return scene.IndependentSave;
}

void IndependentSave::init() {
    scene.IndependentSave = get();
    adsExplosion = false;
    if (!rubyDispenser) rubyDispenser = std::make_shared<RubyDispenser>();
    rubyDispenser->init();
}

const std::vector<std::string>& IndependentSave::keyOrder() {
    // The wallet writes "IAPPRubyDrop" right before its own key.
    static const std::vector<std::string> keys{"EulaManager",   "IAPPManager",         "SettingManager",
                                               "GoogleAnalytic", "SearchableAdManager", "IndependentSave"};
    return keys;
}

void IndependentSave::addOwner(const std::string& key, std::function<void(nlohmann::ordered_json&)> save,
                               std::function<void(const nlohmann::ordered_json&)> load) {
    const auto& order = keyOrder();
    // The rank is the key's place in keyOrder(): "EulaManager" is 0, "SettingManager" is 2, and an
    // unknown key gets 6, the size of the list. "IndependentSave" is refused by name because
    // saveOwn() writes that record itself.
    auto rank = [&](const std::string& k) { return std::find(order.begin(), order.end(), k) - order.begin(); };
    if (key == "IndependentSave" || rank(key) == static_cast<long>(order.size())) {
        platform::log().warning("appSave: \"" + key + "\" is not a key of the file; its owner is not saved");
        return;
    }
    // The old entry goes first, so a key registered again is written and loaded just once.
    std::erase_if(owners_, [&](const Owner& o) { return o.key == key; });
    // The new owner goes before the first one of higher rank: with ranks 0 and 2 present,
    // "IAPPManager" (1) lands between them. With no higher rank it goes at the end.
    auto at = std::find_if(owners_.begin(), owners_.end(), [&](const Owner& o) { return rank(o.key) > rank(key); });
    owners_.insert(at, Owner{key, std::move(save), std::move(load)});
}

void IndependentSave::pauseDispenserAndSave() {
    // The local pointer keeps the save alive through both calls. Pausing comes first so that the
    // booked time is in the record written.
    auto self = scene.IndependentSave;
    if (!self) return;
    if (self->rubyDispenser) self->rubyDispenser->pause();
    self->save();
}

nlohmann::ordered_json IndependentSave::buildRecord() const {
    nlohmann::ordered_json record = nlohmann::ordered_json::object();
    // ordered_json keeps keys in the order they are added, so the order of this loop becomes the
    // order in the file.
    for (const auto& o : owners_) o.save(record);
    saveOwn(record);
    return record;
}

void IndependentSave::saveOwn(nlohmann::ordered_json& record) const {
    nlohmann::ordered_json own = {{"adsExplosion", adsExplosion}};
    if (rubyDispenser) {
        own["rubyDispenserTimeLeft"] = rubyDispenser->timeLeft;
        own["rubyDispenserRubyLeft"] = rubyDispenser->rubyLeft;
        own["rubyDispenserLastUpdateDays"] = rubyDispenser->lastUpdateDays;
    }
    record["IndependentSave"] = own;
}

bool IndependentSave::save() {
    // What was read before is stale now, even where a reused inode and a coarse clock would not tell.
    lastRead_.reset();
    auto path = platform::files().pathFor(Setting::AppSetting::APP_SAVE_FILE_NAME());
    // Shared because both callbacks may run after save() has returned. The text is built before
    // posting, so the write holds the state of this moment and touches no owner; bytes that are
    // not valid UTF-8 are replaced instead of throwing.
    auto written = std::make_shared<bool>(false);
    if (path) {
        // Written beside the game, in turn with the slots: the order of the files stays the order asked.
        platform::fileWork().post(
            [path = *path, written, text = buildRecord().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)] {
                std::error_code ec;
                fs::create_directories(path.parent_path(), ec);
                *written = platform::writeFileAtomic(path, text);
            },
            [written] {
                if (!*written)
                    platform::log().once(platform::LogLevel::Warning, "appSave-write",
                                         "appSave could not be written (documents folder full or read-only?); the previous file is kept");
            });
    }
    // While the work runs beside the game the outcome is not known yet, so true then means only
    // that the write was posted; a failure shows up in the log alone.
    return path && (platform::fileWork().beside() || *written);
}

IndependentSave::ReadResult IndependentSave::readFile() {
    ReadResult out;
    platform::fileWork().wait(); // a write on its way is read as written
    auto path = platform::files().pathFor(Setting::AppSetting::APP_SAVE_FILE_NAME());
    if (!path) return out;
    auto self = get();
    struct stat st {};
    if (::stat(path->c_str(), &st) != 0) {
        self->lastRead_.reset();
        return out;
    }
    FileMark mark{path->string(), static_cast<unsigned long long>(st.st_ino), static_cast<unsigned long long>(st.st_size),
                  static_cast<long long>(st.st_mtim.tv_sec), static_cast<long long>(st.st_mtim.tv_nsec)};
    // An equal mark returns the remembered result, an unreadable one included, so repairs are not
    // logged again for the same file.
    if (self->lastRead_ && self->lastRead_->first == mark) return self->lastRead_->second;
    ++self->fileReads_;
    auto r = platform::readJsonFile(*path, platform::kSaveMaxBytes);
    if (r.missing) return out;
    for (const auto& repair : r.repairs) platform::log().warning("appSave: " + repair);
    // Broken JSON and valid JSON that is no object, such as a list, end the same way: an empty
    // record with `unreadable` set, which callers can tell from a missing file.
    if (!r.value || !r.value->is_object()) {
        out.unreadable = true;
        out.error = r.value ? "not a JSON object" : r.error;
        out.record = nlohmann::ordered_json::object();
    } else {
        out.record = std::move(r.value);
    }
    self->lastRead_.emplace(std::move(mark), out);
    return out;
}

std::string IndependentSave::keepUnreadableAside() {
    return platform::keepUnreadableAside(platform::files().folder(platform::Folder::Documents) /
                                         Setting::AppSetting::APP_SAVE_FILE_NAME());
}

void IndependentSave::load() {
    auto r = readFile();
    if (r.unreadable) {
        std::string kept = keepUnreadableAside();
        if (!kept.empty())
            scene.log("appSave is unreadable (" + r.error + "); it was kept as " + kept + " and defaults are used");
        else
            scene.log("appSave is unreadable (" + r.error + ") and could not be moved aside; defaults are used");
    }
    // A missing or unreadable file gives an empty object, and the loaders still run, so each can
    // fall back to its defaults.
    const nlohmann::ordered_json record = r.record.value_or(nlohmann::ordered_json::object());
    // A copy per owner: a loader that saves (or loads again) leaves the list as it found it.
    const std::vector<Owner> owners = owners_;
    writeAfterLoad = false;
    for (const auto& o : owners) o.load(record);
    loadOwn(record);
    // The write waits until the owners' records and this object's own are loaded: an earlier
    // save() would put values not yet loaded over those in the file. The flag is cleared first so
    // the request is served once.
    if (writeAfterLoad) {
        writeAfterLoad = false;
        save();
    }
}

void IndependentSave::loadOwn(const nlohmann::ordered_json& record) {
    platform::JsonReader own = platform::JsonReader(record, "appSave")["IndependentSave"];
    if (!own.isObject()) return;
    adsExplosion = own["adsExplosion"].flag(adsExplosion);
    auto t = own["rubyDispenserTimeLeft"], l = own["rubyDispenserRubyLeft"], d = own["rubyDispenserLastUpdateDays"];
    if (!rubyDispenser) rubyDispenser = std::make_shared<RubyDispenser>();
    // The three values are taken together or not at all: a good time and count with no day are
    // dropped too. When all three are absent, the fresh start is not logged.
    if (t.isNumber() && l.isNumber() && d.isNumber()) {
        rubyDispenser->timeLeft = t.number(RubyDispenser::kRefillSeconds, 0, RubyDispenser::kRefillSeconds);
        rubyDispenser->rubyLeft = l.integer(RubyDispenser::kRubiesADay, 0, RubyDispenser::kRubiesADay);
        rubyDispenser->lastUpdateDays = d.integer(1, 0, std::numeric_limits<int>::max());
    } else {
        // Not one the game wrote ("NaN" as text, a part missing): the dispenser starts its day afresh, and says so.
        if (t.exists() || l.exists() || d.exists())
            platform::log().warning("appSave: IndependentSave's ruby dispenser is not a count the game wrote; it starts afresh");
        rubyDispenser->init();
    }
}

// ---- early readers ------------------------------------------------------------

nlohmann::ordered_json IndependentSave::readSettingsRecord() {
    auto r = readFile();
    if (r.unreadable)
        platform::log().once(platform::LogLevel::Warning, "appSave-unreadable",
                             "appSave is unreadable, using default settings: " + r.error);
    if (!r.record) return nlohmann::ordered_json::object();
    auto it = r.record->find("SettingManager");
    if (it == r.record->end() || !it->is_object()) return nlohmann::ordered_json::object();
    return *it;
}

namespace {
// A missing or non-numeric volume counts as full; numbers are held between 0 and 1, so 1.7 gives 1
// and -0.5 gives 0.
double volume(const nlohmann::ordered_json& rec, const char* key) {
    auto it = rec.find(key);
    if (it == rec.end() || !it->is_number()) return 1;
    double v = it->get<double>();
    return v < 0 ? 0 : v > 1 ? 1 : v;
}
} // namespace

std::pair<double, double> IndependentSave::loadScaleOnly() {
    auto rec = readSettingsRecord();
    return {volume(rec, "musicScale"), volume(rec, "soundScale")};
}

int IndependentSave::loadFPSOnly() {
    auto rec = readSettingsRecord();
    int fps = 60;
    auto it = rec.find("fps");
    if (it != rec.end() && it->is_number()) {
        double v = it->get<double>();
        // Only the exact values count: 59 is logged and becomes 60, while a missing or non-numeric
        // entry gives 60 without a log line.
        if (v == 30 || v == 60) fps = static_cast<int>(v);
        else platform::log().warning("appSave: frame rate " + it->dump() + " is not 30 or 60, using 60");
    }
    SettingManager::get()->fps = fps;
    return fps;
}

std::string IndependentSave::loadLangOnly() {
    auto rec = readSettingsRecord();
    auto it = rec.find("language");
    // Missing, null and empty entries keep the current language quietly. Only the texts "0", "1"
    // and "2" are accepted; the number 1 is logged and refused, since it is not text.
    if (it != rec.end() && !it->is_null() && !(it->is_string() && it->get<std::string>().empty())) {
        std::string code = it->is_string() ? it->get<std::string>() : "";
        if (code == "0" || code == "1" || code == "2") return code;
        platform::log().warning("appSave: unknown language code " + it->dump() + ", keeping " + Script::lang);
    }
    return Script::lang;
}

bool IndependentSave::defaultResetFlag() {
    using Text::NewGameState;
    return platform::device().info.platform != "android" && !NewGameState::flag("isExpansionFiles") &&
           NewGameState::text("businessModel") == "premium" && NewGameState::text("region") == "global";
}

bool IndependentSave::loadResetFlagOnly() {
    auto rec = readSettingsRecord();
    bool flag = false;
    // An empty record, as on a first start, gives false without asking for the default. A record
    // that lacks a boolean `reset`, for example one holding only `fps`, takes defaultResetFlag().
    if (!rec.empty()) {
        auto it = rec.find("reset");
        flag = it != rec.end() && it->is_boolean() ? it->get<bool>() : defaultResetFlag();
    }
    SettingManager::get()->reset = flag;
    return flag;
}

} // namespace Script::PlatformSpecific
