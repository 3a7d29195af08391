// Reading which states a scene's code plays on which variable, where the state is
// not written at the play: a literal joined to a name ("daydream-" + side), a name
// a loop or a declaration gives its values, or a parameter of a helper, followed to
// the helper's call sites (with the person it plays on, when that is a parameter too).
#pragma once

#include <algorithm>
#include <cctype>
#include <map>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace data_tests {

// One text of a scene (a .cpp or a header it includes) and its functions.
struct SceneFunction {
    std::string name;
    std::vector<std::string> params; // their names, in order
    size_t at = 0;                   // where the name stands
    size_t open = 0, close = 0;      // the body, braces excluded
};
struct SceneText {
    const std::string* code = nullptr;
    std::vector<SceneFunction> functions;
    bool shared = false; // a header or the event base: its helpers are called from other files
};

namespace scene_plays {

inline std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\n");
    const auto e = s.find_last_not_of(" \t\n");
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// Splits `s` at `sep` where no bracket or string is open.
inline std::vector<std::string> splitTop(const std::string& s, char sep) {
    std::vector<std::string> out;
    int depth = 0;
    bool quoted = false;
    std::string cur;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (quoted) {
            if (c == '\\' && i + 1 < s.size()) cur += s[i++];
            else if (c == '"') quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == '(' || c == '[' || c == '{') {
            ++depth;
        } else if (c == ')' || c == ']' || c == '}') {
            --depth;
        } else if (c == sep && depth == 0) {
            out.push_back(trim(cur));
            cur.clear();
            continue;
        }
        cur += c;
    }
    if (!trim(cur).empty() || !out.empty()) out.push_back(trim(cur));
    return out;
}

// The text between the bracket opened at `open` and the one that closes it.
inline std::string inside(const std::string& s, size_t open) {
    int depth = 0;
    bool quoted = false;
    for (size_t i = open; i < s.size(); ++i) {
        const char c = s[i];
        if (quoted) {
            if (c == '\\') ++i;
            else if (c == '"') quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == '(' || c == '{' || c == '[') {
            ++depth;
        } else if ((c == ')' || c == '}' || c == ']') && --depth == 0) {
            return s.substr(open + 1, i - open - 1);
        }
    }
    return s.substr(open + 1);
}

inline bool isName(const std::string& s) {
    return !s.empty() && !std::isdigit(static_cast<unsigned char>(s[0])) &&
           std::all_of(s.begin(), s.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

inline std::vector<std::string> literalsIn(const std::string& s) {
    static const std::regex literal(R"re("([A-Za-z0-9_-]*)")re");
    std::vector<std::string> out;
    for (std::sregex_iterator m(s.begin(), s.end(), literal), end; m != end; ++m) out.push_back((*m)[1]);
    return out;
}

} // namespace scene_plays

inline SceneText readSceneText(const std::string& code, bool shared) {
    static const std::regex function(R"re(\b([A-Za-z_]\w*)\s*\(([^()]*)\)\s*(?:const\s*)?(?:override\s*)?\{)re");
    static const std::set<std::string> keywords{"if", "for", "while", "switch", "catch", "return"};
    static const std::regex lastName(R"re(([A-Za-z_]\w*)\s*$)re");
    SceneText t;
    t.code = &code;
    t.shared = shared;
    for (std::sregex_iterator m(code.begin(), code.end(), function), end; m != end; ++m) {
        if (keywords.count((*m)[1])) continue;
        SceneFunction f;
        f.name = (*m)[1];
        f.at = static_cast<size_t>(m->position(1));
        for (auto& p : scene_plays::splitTop((*m)[2], ',')) {
            const std::string decl = scene_plays::trim(p.substr(0, p.find('=')));
            std::smatch last;
            if (std::regex_search(decl, last, lastName)) f.params.push_back(last[1]);
        }
        const size_t brace = static_cast<size_t>(m->position(0) + m->length(0)) - 1;
        f.open = brace + 1;
        f.close = f.open + scene_plays::inside(code, brace).size();
        t.functions.push_back(std::move(f));
    }
    return t;
}

// Follows plays whose state (or person) is a name to the values that name takes. A unit is one
// file with the headers it includes; `kindsOf(unit, variable)` answers which people a variable (or
// an expression such as getNPC("sultan", ...)) holds there: a play on nobody cast is no play of
// ours. A helper of a scene is followed to its calls in the scene; one of a header or of the event
// base (a shared text) to its calls anywhere. What cannot be read is said in `unread`.
class ScenePlayReader {
public:
    using Kinds = std::set<std::string>;
    ScenePlayReader(const std::vector<SceneText>& texts, std::function<std::vector<size_t>(size_t)> unitTexts,
                    std::function<Kinds(size_t, const std::string&)> kindsOf)
        : texts_(texts), unitTexts_(std::move(unitTexts)), kindsOf_(std::move(kindsOf)) {
        // Every name followed by "(" in every text: the calls a helper may have.
        for (size_t t = 0; t < texts_.size(); ++t) {
            const std::string& c = *texts_[t].code;
            for (size_t i = c.find('('); i != std::string::npos; i = c.find('(', i + 1)) {
                size_t b = i;
                while (b > 0 && (std::isalnum(static_cast<unsigned char>(c[b - 1])) || c[b - 1] == '_')) --b;
                if (b < i) calls_[c.substr(b, i - b)].push_back({t, b});
            }
        }
    }

    struct Play {
        Kinds kinds;
        std::string state;
        size_t text; // where the state is written
    };
    // The play at `at` of text `text`, read in `unit`, on `variable`, of the state expression `state`.
    void read(size_t unit, size_t text, size_t at, const std::string& variable, const std::string& state,
              std::vector<Play>& out, std::vector<std::string>& unread) const {
        follow(unit, text, at, variable, {}, scene_plays::splitTop(state, '+'), 0, out, unread);
    }

private:
    const SceneFunction* enclosing(const SceneText& t, size_t at) const {
        const SceneFunction* best = nullptr;
        for (auto& f : t.functions)
            if (f.open <= at && at < f.close && (!best || f.open > best->open)) best = &f;
        return best;
    }
    static int paramIndex(const SceneFunction* f, const std::string& name) {
        if (!f || !scene_plays::isName(name)) return -1;
        auto it = std::find(f->params.begin(), f->params.end(), name);
        return it == f->params.end() ? -1 : static_cast<int>(it - f->params.begin());
    }
    // A name before "(" that declares or defines it rather than calls it: "void shows(", "Event::shows(".
    static bool declares(const std::string& c, size_t name) {
        size_t e = name;
        while (e > 0 && (c[e - 1] == ' ' || c[e - 1] == '\t')) --e;
        if (e >= 2 && c.compare(e - 2, 2, "::") == 0) return true;
        if (e > 0 && (c[e - 1] == '&' || c[e - 1] == '*' || c[e - 1] == '>')) return true;
        size_t b = e;
        while (b > 0 && (std::isalnum(static_cast<unsigned char>(c[b - 1])) || c[b - 1] == '_')) --b;
        const std::string word = c.substr(b, e - b);
        return b < e && word != "return" && word != "else" && word != "do";
    }

    void follow(size_t unit, size_t text, size_t at, const std::string& variable, Kinds kinds, std::vector<std::string> terms,
                int depth, std::vector<Play>& out, std::vector<std::string>& unread) const {
        const SceneText& here = texts_[text];
        const SceneFunction* f = enclosing(here, at);
        const int person = kinds.empty() ? paramIndex(f, variable) : -1;
        if (kinds.empty() && person < 0) {
            kinds = kindsOf_(unit, variable);
            if (kinds.empty()) return;
        }
        bool passed = person >= 0;
        for (auto& term : terms) passed = passed || paramIndex(f, term) >= 0;
        if (passed && depth < 6) {
            const auto inUnit = unitTexts_(unit);
            auto calls = calls_.find(f->name);
            if (calls == calls_.end()) return;
            for (const auto& [caller, name] : calls->second) {
                const std::string& c = *texts_[caller].code;
                const bool local = std::find(inUnit.begin(), inUnit.end(), caller) != inUnit.end();
                if ((!local && !here.shared) || declares(c, name)) continue;
                const auto args = scene_plays::splitTop(scene_plays::inside(c, name + f->name.size()), ',');
                std::vector<std::string> handed;
                bool complete = person < 0 || static_cast<size_t>(person) < args.size();
                for (auto& term : terms) {
                    const int k = paramIndex(f, term);
                    if (k < 0) handed.push_back(term);
                    else if (static_cast<size_t>(k) < args.size())
                        for (auto& part : scene_plays::splitTop(args[static_cast<size_t>(k)], '+')) handed.push_back(part);
                    else complete = false; // left to its default: nothing is played
                }
                if (complete)
                    follow(local ? unit : caller, caller, name, person >= 0 ? args[static_cast<size_t>(person)] : variable, kinds,
                           handed, depth + 1, out, unread);
            }
            return;
        }
        std::vector<std::string> states{""};
        for (auto& term : terms) {
            auto values = valuesOf(here, f, at, term);
            if (values.empty()) {
                std::string expr;
                for (auto& t : terms) expr += (expr.empty() ? "" : " + ") + t;
                unread.push_back(variable + " <- " + expr);
                return;
            }
            std::vector<std::string> next;
            for (auto& s : states)
                for (auto& v : values) next.push_back(s + v);
            states = std::move(next);
        }
        for (auto& s : states) out.push_back({kinds, s, text});
    }

    // A term's values: a literal, std::string("..."), a choice between literals, or a name a
    // loop over literals or a declaration from literals gives its values.
    static std::vector<std::string> valuesOf(const SceneText& text, const SceneFunction* f, size_t at, const std::string& term) {
        static const std::regex literal(R"re((?:std::string\s*[({]\s*)?"([A-Za-z0-9_-]*)"\s*[)}]?)re");
        static const std::regex named(R"re(std::string\s*[({]\s*([A-Za-z_]\w*)\s*[)}])re");
        std::smatch m;
        if (std::regex_match(term, m, literal)) return {m[1]};
        if (term.find('?') != std::string::npos) return scene_plays::literalsIn(term.substr(term.find('?')));
        std::string name = term;
        if (std::regex_match(term, m, named)) name = m[1];
        if (!scene_plays::isName(name)) return {};
        const size_t from = f ? f->open : 0;
        const std::string before = text.code->substr(from, at - from);
        const std::regex loop(R"re(for\s*\([^;:()]*\b)re" + name + R"re(\s*:\s*\{([^}]*)\})re");
        const std::regex declared(R"re(\b)re" + name + R"re(\s*(?:=([^;=][^;]*);|\{([^}]*)\}))re");
        std::vector<std::string> found;
        for (std::sregex_iterator d(before.begin(), before.end(), loop), end; d != end; ++d) found = scene_plays::literalsIn((*d)[1]);
        if (!found.empty()) return found;
        for (std::sregex_iterator d(before.begin(), before.end(), declared), end; d != end; ++d)
            found = scene_plays::literalsIn((*d)[1].matched ? (*d)[1].str() : (*d)[2].str());
        return found;
    }

    const std::vector<SceneText>& texts_;
    std::function<std::vector<size_t>(size_t)> unitTexts_;
    std::function<Kinds(size_t, const std::string&)> kindsOf_;
    std::map<std::string, std::vector<std::pair<size_t, size_t>>> calls_;
};

} // namespace data_tests
