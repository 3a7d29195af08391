// The JSON parse behind parseJsonAs: one pass over the text that builds the
// tree bottom-up. nlohmann's own parse inserts each member through the
// object's lookup, which for ordered_json is a linear scan (quadratic in an
// object's keys), and grows each object's vector as it goes, copying whole
// subtrees because its keys are const. Here a container's members wait on
// one flat stack until it closes, then move into a vector reserved to size.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/JsonReader.h"
#include "platform/Log.h"
#include "platform/Utf8.h"

namespace platform {

namespace {

template <class J>
class TreeBuilder {
public:
    using string_t = typename J::string_t;
    using number_integer_t = typename J::number_integer_t;
    using number_unsigned_t = typename J::number_unsigned_t;
    using number_float_t = typename J::number_float_t;
    using binary_t = typename J::binary_t;

    explicit TreeBuilder(int maxDepth) : maxDepth_(maxDepth) {}

    bool null() { return put(J(nullptr)); }
    bool boolean(bool v) { return put(J(v)); }
    bool number_integer(number_integer_t v) { return put(J(v)); }
    bool number_unsigned(number_unsigned_t v) { return put(J(v)); }
    bool number_float(number_float_t v, const string_t&) { return put(J(v)); }
    bool string(string_t& v) { return put(J(std::move(v))); }
    bool binary(binary_t& v) { return put(J::binary(std::move(v))); }

    bool start_object(std::size_t) { return open(true); }
    bool start_array(std::size_t) { return open(false); }

    bool key(string_t& k) {
        Frame& f = frames_.back();
        f.replace = -1;
        const std::size_t count = keys_.size() - f.firstKey;
        // A repeated key keeps its first place and takes the last value, as a
        // lookup-and-assign parse would.
        if (count <= kScanLimit) {
            for (std::size_t i = 0; i < count; ++i)
                if (keys_[f.firstKey + i] == k) {
                    f.replace = static_cast<long>(i);
                    repeated(k);
                    return true;
                }
        } else {
            if (!f.index) {
                f.index = std::make_unique<std::unordered_map<std::string, std::size_t>>();
                f.index->reserve(count * 2);
                for (std::size_t i = 0; i < count; ++i) f.index->emplace(keys_[f.firstKey + i], i);
            }
            auto [it, fresh] = f.index->emplace(k, count);
            if (!fresh) {
                f.replace = static_cast<long>(it->second);
                repeated(k);
                return true;
            }
        }
        keys_.push_back(std::move(k));
        return true;
    }

    bool end_object() {
        Frame f = std::move(frames_.back());
        frames_.pop_back();
        J obj(J::value_t::object);
        auto& members = obj.template get_ref<typename J::object_t&>();
        const std::size_t n = keys_.size() - f.firstKey;
        if constexpr (requires { members.reserve(n); }) {
            // ordered_map is a vector underneath; its emplace would scan for the key again.
            using Vector = typename J::object_t::Container;
            Vector& v = members;
            v.reserve(n);
            for (std::size_t i = 0; i < n; ++i)
                v.emplace_back(std::move(keys_[f.firstKey + i]), std::move(values_[f.firstValue + i]));
        } else {
            for (std::size_t i = 0; i < n; ++i)
                members.emplace(std::move(keys_[f.firstKey + i]), std::move(values_[f.firstValue + i]));
        }
        keys_.resize(f.firstKey);
        values_.resize(f.firstValue);
        return put(std::move(obj));
    }

    bool end_array() {
        Frame f = std::move(frames_.back());
        frames_.pop_back();
        J arr(J::value_t::array);
        auto& items = arr.template get_ref<typename J::array_t&>();
        items.reserve(values_.size() - f.firstValue);
        for (std::size_t i = f.firstValue; i < values_.size(); ++i) items.push_back(std::move(values_[i]));
        values_.resize(f.firstValue);
        return put(std::move(arr));
    }

    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& e) {
        error_ = e.what();
        return false;
    }

    bool tooDeep() const { return tooDeep_; }
    // Keys repeated within an object: how many, and the first few.
    std::size_t repeats() const { return repeats_; }
    const std::vector<std::string>& repeatedKeys() const { return repeatedKeys_; }
    const std::string& error() const { return error_; }
    J take() { return std::move(root_); }

private:
    // Up to this many members a repeated key is found by a scan; past it an index is kept.
    static constexpr std::size_t kScanLimit = 16;

    struct Frame {
        std::size_t firstValue = 0, firstKey = 0;
        bool isObject = false;
        long replace = -1; // the member a repeated key overwrites
        std::unique_ptr<std::unordered_map<std::string, std::size_t>> index;
    };

    bool open(bool isObject) {
        if (static_cast<int>(frames_.size()) >= maxDepth_) {
            tooDeep_ = true;
            return false;
        }
        Frame f;
        f.firstValue = values_.size();
        f.firstKey = keys_.size();
        f.isObject = isObject;
        frames_.push_back(std::move(f));
        return true;
    }

    bool put(J&& v) {
        if (frames_.empty()) {
            root_ = std::move(v);
            return true;
        }
        Frame& f = frames_.back();
        if (f.isObject && f.replace >= 0) {
            values_[f.firstValue + static_cast<std::size_t>(f.replace)] = std::move(v);
            f.replace = -1;
            return true;
        }
        values_.push_back(std::move(v));
        return true;
    }

    void repeated(const string_t& k) {
        if (repeatedKeys_.size() < 3) repeatedKeys_.push_back(clipped(validUtf8(k), 40));
        ++repeats_;
    }

    int maxDepth_;
    std::size_t repeats_ = 0;
    std::vector<std::string> repeatedKeys_;
    std::vector<Frame> frames_;
    std::vector<J> values_;
    std::vector<string_t> keys_;
    J root_;
    bool tooDeep_ = false;
    std::string error_;
};

// Escapes of a lone half of a surrogate pair ("\\ud800" with no low half
// after it) as "\\ufffd", which a JSON parse refuses; the count of them.
std::size_t replaceLoneSurrogates(std::string& text) {
    auto hexAt = [&](std::size_t i) -> long {
        if (i + 6 > text.size() || text[i] != '\\' || text[i + 1] != 'u') return -1;
        long v = 0;
        for (std::size_t k = i + 2; k < i + 6; ++k) {
            const char c = text[k];
            const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (d < 0) return -1;
            v = v * 16 + d;
        }
        return v;
    };
    std::size_t n = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!inString) {
            inString = c == '"';
            continue;
        }
        if (c == '"') {
            inString = false;
            continue;
        }
        if (c != '\\') continue;
        const long v = hexAt(i);
        if (v < 0) {
            ++i; // an escape of one character
            continue;
        }
        const bool high = v >= 0xD800 && v <= 0xDBFF, low = v >= 0xDC00 && v <= 0xDFFF;
        if (high) {
            const long next = hexAt(i + 6);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                i += 11; // a whole pair
                continue;
            }
        }
        if (high || low) {
            text.replace(i + 2, 4, "fffd");
            ++n;
        }
        i += 5;
    }
    return n;
}

} // namespace

template <class J>
std::optional<J> parseJsonAs(std::string_view text, std::string& error, int maxDepth, std::vector<std::string>* repairs) {
    std::string repaired;
    if (!isValidUtf8(text)) {
        repaired = validUtf8(text);
        text = repaired;
    }
    for (int attempt = 0;; ++attempt) {
        TreeBuilder<J> builder(maxDepth);
        bool ok = false;
        try {
            ok = J::sax_parse(text.begin(), text.end(), &builder);
        } catch (const std::exception& e) {
            error = e.what();
            return std::nullopt;
        }
        if (ok) {
            if (repairs && builder.repeats()) {
                std::string list;
                for (const auto& k : builder.repeatedKeys()) list += (list.empty() ? "\"" : ", \"") + k + "\"";
                if (builder.repeats() > builder.repeatedKeys().size()) list += ", ...";
                repairs->push_back(std::to_string(builder.repeats()) +
                                   (builder.repeats() == 1 ? " key is repeated" : " keys are repeated") +
                                   " in its record; the last value is taken (" + list + ")");
            }
            return builder.take();
        }
        error = builder.tooDeep() ? "nested deeper than " + std::to_string(maxDepth) + " levels" : builder.error();
        // A lone half of a surrogate pair costs that character, not the file.
        if (attempt > 0 || error.find("surrogate") == std::string::npos) return std::nullopt;
        if (repaired.data() != text.data()) repaired.assign(text);
        const std::size_t n = replaceLoneSurrogates(repaired);
        if (n == 0) return std::nullopt;
        text = repaired;
        if (repairs)
            repairs->push_back(std::to_string(n) + (n == 1 ? " escape of half a character is" : " escapes of half a character are") +
                               " read as U+FFFD");
    }
}

template std::optional<nlohmann::json> parseJsonAs<nlohmann::json>(std::string_view, std::string&, int, std::vector<std::string>*);
template std::optional<nlohmann::ordered_json> parseJsonAs<nlohmann::ordered_json>(std::string_view, std::string&, int,
                                                                                   std::vector<std::string>*);

} // namespace platform
