#pragma once
// Writes one JSON document as it is built: objects, arrays, strings, numbers
// given as their text, booleans. Keys and strings are escaped; bytes that are
// not valid UTF-8 (a mode name from a damaged file) become U+FFFD, so the
// output always parses.

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace orv::cli {

class JsonWriter {
public:
    explicit JsonWriter(std::ostream& out) : out_(out) {}

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    // The key of the next value inside an object.
    void Key(std::string_view key);
    void String(std::string_view text);
    // A number already formatted as JSON allows ("-12.5", "1000").
    void Number(std::string_view literal);
    void Number(long long value);
    void Bool(bool value);
    // Ends the document with a newline.
    void Finish();

    static std::string Escape(std::string_view text);

private:
    void BeforeValue();
    void Close(char bracket);
    void Indent();

    struct Level {
        bool isObject;
        bool empty = true;
    };
    std::ostream& out_;
    std::vector<Level> levels_;
    bool afterKey_ = false;
};

}  // namespace orv::cli
