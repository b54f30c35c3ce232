#pragma once
// A small strict JSON reader for checking what orv-cli prints: objects,
// arrays, strings (with \u escapes), numbers, true, false, null. Parse()
// returns nullopt for anything that is not one complete JSON document.

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::testing {

struct JsonValue {
    enum class Type { Null, Bool, Number, String, Array, Object } type = Type::Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<JsonValue> items;
    std::map<std::string, JsonValue> members;

    const JsonValue& operator[](const std::string& key) const {
        static const JsonValue missing;
        auto it = members.find(key);
        return it == members.end() ? missing : it->second;
    }
    const JsonValue& operator[](std::size_t i) const { return items.at(i); }
    bool Has(const std::string& key) const { return members.count(key) != 0; }

    static std::optional<JsonValue> Parse(std::string_view text) {
        Reader r{text};
        JsonValue v;
        if (!r.Value(v)) return std::nullopt;
        r.Space();
        if (r.at != text.size()) return std::nullopt;
        return v;
    }

private:
    struct Reader {
        std::string_view s;
        std::size_t at = 0;

        void Space() {
            while (at < s.size() &&
                   (s[at] == ' ' || s[at] == '\n' || s[at] == '\r' || s[at] == '\t'))
                ++at;
        }
        bool Eat(char c) {
            Space();
            if (at < s.size() && s[at] == c) return ++at, true;
            return false;
        }
        bool Word(std::string_view w) {
            if (s.substr(at, w.size()) != w) return false;
            at += w.size();
            return true;
        }
        static void Utf8(std::string& out, unsigned cp) {
            if (cp < 0x80) {
                out += static_cast<char>(cp);
            } else if (cp < 0x800) {
                out += static_cast<char>(0xC0 | (cp >> 6));
                out += static_cast<char>(0x80 | (cp & 0x3F));
            } else {
                out += static_cast<char>(0xE0 | (cp >> 12));
                out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (cp & 0x3F));
            }
        }
        bool String(std::string& out) {
            if (!Eat('"')) return false;
            while (at < s.size()) {
                const char c = s[at++];
                if (c == '"') return true;
                if (static_cast<unsigned char>(c) < 0x20) return false;
                if (c != '\\') {
                    out += c;
                    continue;
                }
                if (at >= s.size()) return false;
                const char e = s[at++];
                switch (e) {
                    case '"':
                        out += '"';
                        break;
                    case '\\':
                        out += '\\';
                        break;
                    case '/':
                        out += '/';
                        break;
                    case 'b':
                        out += '\b';
                        break;
                    case 'f':
                        out += '\f';
                        break;
                    case 'n':
                        out += '\n';
                        break;
                    case 'r':
                        out += '\r';
                        break;
                    case 't':
                        out += '\t';
                        break;
                    case 'u': {
                        if (at + 4 > s.size()) return false;
                        const std::string hex(s.substr(at, 4));
                        char* end = nullptr;
                        const unsigned long cp = std::strtoul(hex.c_str(), &end, 16);
                        if (end != hex.c_str() + 4) return false;
                        at += 4;
                        Utf8(out, static_cast<unsigned>(cp));
                        break;
                    }
                    default:
                        return false;
                }
            }
            return false;
        }
        bool Value(JsonValue& v) {
            Space();
            if (at >= s.size()) return false;
            const char c = s[at];
            if (c == '{') {
                ++at;
                v.type = Type::Object;
                if (Eat('}')) return true;
                do {
                    std::string key;
                    JsonValue member;
                    if (!String(key) || !Eat(':') || !Value(member)) return false;
                    v.members[key] = std::move(member);
                } while (Eat(','));
                return Eat('}');
            }
            if (c == '[') {
                ++at;
                v.type = Type::Array;
                if (Eat(']')) return true;
                do {
                    v.items.emplace_back();
                    if (!Value(v.items.back())) return false;
                } while (Eat(','));
                return Eat(']');
            }
            if (c == '"') {
                v.type = Type::String;
                return String(v.text);
            }
            if (Word("true")) return v.type = Type::Bool, v.boolean = true, true;
            if (Word("false")) return v.type = Type::Bool, true;
            if (Word("null")) return true;
            const std::string rest(s.substr(at, 64));
            char* end = nullptr;
            v.number = std::strtod(rest.c_str(), &end);
            if (end == rest.c_str()) return false;
            at += static_cast<std::size_t>(end - rest.c_str());
            v.type = Type::Number;
            return true;
        }
    };
};

}  // namespace orv::testing
