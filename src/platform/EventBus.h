#pragma once
// Named events with a JSON record: the listener may write its answer into the
// record, which the sender reads when dispatch returns.
//
// A frequent event may also travel as a typed record, so a battle's dozens a
// second build no JSON: a listener that takes the record's type reads it as it
// is, every other listener gets the JSON the record makes (built once, and only
// when such a listener is there). The record's type gives `nlohmann::json
// toJson() const`; what a JSON listener sees is what the sender would have sent.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

class EventBus {
public:
    using Listener = std::function<void(nlohmann::json& event)>;
    template <class Record>
    using RecordListener = std::function<void(const Record& record)>;

    int addEventListener(const std::string& name, Listener fn);
    // A listener with a typed form: records of that type reach `typed`, JSON records `fn`.
    template <class Record>
    int addRecordListener(const std::string& name, Listener fn, RecordListener<Record> typed) {
        return add(name, std::move(fn), std::make_shared<const RecordListener<Record>>(std::move(typed)), &kindOf<Record>);
    }
    void removeEventListener(const std::string& name, int id);
    void removeEventListeners(const std::string& name);
    bool hasListener(const std::string& name) const;
    // Returns the record as the listeners left it; "name" is filled in. A name
    // is looked up as it is given: a long literal builds no string.
    nlohmann::json dispatchEvent(std::string_view name, nlohmann::json fields = nlohmann::json::object());
    // Sends a typed record (no answer is read back).
    template <class Record>
    void dispatchRecord(std::string_view name, const Record& record) {
        const void* kind = &kindOf<Record>;
        std::optional<nlohmann::json> asJson;
        each(name, [&](const Entry& l) {
            if (l.kind == kind) return (*static_cast<const RecordListener<Record>*>(l.typed.get()))(record);
            if (!asJson) {
                asJson = record.toJson();
                (*asJson)["name"] = name;
            }
            (*l.fn)(*asJson);
        });
    }
    void clear() {
        listeners_.clear();
        last_.held = false;
    }

private:
    struct Entry {
        int id = 0;
        std::shared_ptr<const Listener> fn;
        std::shared_ptr<const void> typed; // a RecordListener of the record type `kind` stands for
        const void* kind = nullptr;
    };
    template <class Record>
    static constexpr char kindOf = 0; // its address names the record type
    int add(const std::string& name, Listener fn, std::shared_ptr<const void> typed, const void* kind);
    // Calls call(entry) on a snapshot of the name's listeners, since listeners may
    // add or remove listeners: those removed on the way are still called, those
    // added wait for the next dispatch.
    template <class Call>
    void each(std::string_view name, Call&& call) {
        auto it = last_.held && last_.it->first == name ? last_.it : listeners_.find(name);
        if (it == listeners_.end()) return;
        last_.it = it;
        last_.held = true;
        // Most events have one or two, kept off the heap.
        const auto& now = it->second;
        const size_t n = now.size();
        constexpr size_t kFew = 4;
        if (n <= kFew) {
            std::array<Entry, kFew> few;
            for (size_t i = 0; i < n; ++i) few[i] = now[i];
            for (size_t i = 0; i < n; ++i) call(few[i]);
            return;
        }
        const std::vector<Entry> many(now);
        for (const auto& l : many) call(l);
    }
    using Names = std::map<std::string, std::vector<Entry>, std::less<>>;
    Names listeners_;
    // The name dispatched last: a crowd's hits send the same one a thousand times a frame,
    // found again without a search of every name. A copied bus finds its own.
    struct LastFound {
        Names::iterator it{};
        bool held = false;
        LastFound() = default;
        LastFound(const LastFound&) {}
        LastFound& operator=(const LastFound&) {
            held = false;
            return *this;
        }
    } last_;
    int next_ = 1;
};

} // namespace platform
