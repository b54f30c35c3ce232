// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/MeasurementReader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace orv {
namespace {

// Turns the text of an exported measurement into a Measurement, or into the first error met.
// ReadFile loads the whole file and hands it to Parse, which skips blank and comment lines,
// settles the column layout on the first line left, and then checks and appends row by row. That
// layout and the separator hold for the rest of the text. A bad row ends the parse through Fail,
// and the points read so far are dropped.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// The separator a header row uses: a comma, a semicolon or a tab, else
// blanks (0).
char HeaderSeparator(std::string_view line) {
    // The order decides when a header holds several of them: with both a comma and a semicolon,
    // the comma is the separator.
    for (char c : {',', ';', '\t'})
        if (line.find(c) != std::string_view::npos) return c;
    return 0;
}

// Fields of a row. Under a header that uses a separator character each cell
// between two of them is a field, empty ones too; otherwise runs of blanks,
// tabs, commas and semicolons separate the fields.
std::vector<std::string_view> Fields(std::string_view line, char sep) {
    std::vector<std::string_view> out;
    if (sep != 0) {
        std::size_t start = 0;
        while (true) {
            const std::size_t end = line.find(sep, start);
            // Empty cells are kept so that indexes still match the header: "20;;85" gives three
            // fields. For the last cell end is npos, and substr cuts the oversized length to the
            // end of the line.
            out.push_back(Trim(line.substr(start, end - start)));
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
        return out;
    }
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (std::isspace(static_cast<unsigned char>(line[i])) ||
                                   line[i] == ',' || line[i] == ';'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])) &&
               line[i] != ',' && line[i] != ';')
            ++i;
        // Separators at the end of a line leave i == start, which adds no field.
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

std::optional<double> Number(std::string_view field) {
    // from_chars accepts a leading minus but no plus.
    if (!field.empty() && field.front() == '+') field.remove_prefix(1);
    double value = 0.0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    // The whole field must be used up, so "12dB" is refused. from_chars also reads "inf" and
    // "nan"; isfinite turns those away.
    if (ec != std::errc() || end != field.data() + field.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Looks at the first character only: "-3" and ".5" count as data, "Frequency" as a header.
bool StartsLikeNumber(std::string_view field) {
    if (field.empty()) return false;
    const char c = field.front();
    return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.';
}

// A header name without units or decoration: "Frequency (Hz)" -> "frequency".
std::string ColumnName(std::string_view field) {
    std::string name;
    for (char c : field) {
        // Leading decoration is skipped because the name is still empty; after that the first
        // other character ends it, so "SPL (dB)" gives "spl".
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_')
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        else if (!name.empty())
            break;
    }
    return name;
}

std::string Quoted(std::string_view field) {
    std::string text(field.substr(0, 40));
    // Only printable ASCII is left, so the cut at 40 bytes cannot leave half a UTF-8 character in
    // the message.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
    return "'" + text + "'";
}

std::string HzText(double hz) {
    std::ostringstream s;
    // Stream formatting prints 1000 as "1000", where std::to_string would add six decimals.
    s << hz;
    return s.str();
}

// Zero-based field indexes. The defaults fit a text without a header: frequency, level, then
// phase.
struct Columns {
    int freq = 0;
    int db = 1;
    int phase = 2;  // -1 when none
    std::vector<std::pair<int, std::string>> extra;
    std::size_t needed = 2;  // fields every row must have
};

MeasurementRead Fail(int line, std::string message) {
    MeasurementRead r;
    r.error = {line, std::move(message)};
    return r;
}

}  // namespace

std::string MeasurementError::Text() const {
    return line > 0 ? "line " + std::to_string(line) + ": " + message : message;
}

MeasurementRead MeasurementReader::Parse(std::string_view text, std::string name) {
    Measurement m;
    m.name = std::move(name);
    std::optional<Columns> columns;
    char sep = 0;
    int lineNumber = 0;
    int lastLine = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        // Trim also removes the '\r' of a CRLF line end.
        const std::string_view line = Trim(text.substr(pos, end - pos));
        pos = end + 1;
        // Counted before blank and comment lines are skipped, so that messages give the line
        // number of the text itself.
        ++lineNumber;
        if (line.empty() || line.front() == '*' || line.front() == '#') continue;

        // Only the first line that is neither blank nor a comment can be a header; a later row of
        // words fails as not a number.
        if (!columns && !StartsLikeNumber(line)) {
            // A header row: columns picked by name.
            sep = HeaderSeparator(line);
            const std::vector<std::string_view> header = Fields(line, sep);
            Columns c;
            c.freq = c.db = c.phase = -1;
            int raw = -1, spl = -1, db = -1;
            for (std::size_t i = 0; i < header.size(); ++i) {
                const std::string n = ColumnName(header[i]);
                const int index = static_cast<int>(i);
                if (c.freq < 0 && (n == "frequency" || n == "freq" || n == "hz"))
                    c.freq = index;
                else if (n == "raw" && raw < 0)
                    raw = index;
                else if (n == "spl" && spl < 0)
                    spl = index;
                else if ((n == "db" || n == "magnitude") && db < 0)
                    db = index;
                else if (n == "phase" && c.phase < 0)
                    c.phase = index;
                else if (!n.empty())
                    c.extra.emplace_back(index, n);
            }
            // The preference is raw, then spl, then db, whatever their order in the header.
            c.db = raw >= 0 ? raw : spl >= 0 ? spl : db;
            // Level columns not taken stay available as further columns.
            for (int other : {raw, spl, db})
                if (other >= 0 && other != c.db)
                    c.extra.emplace_back(other, ColumnName(header[static_cast<std::size_t>(other)]));
            if (c.freq < 0)
                return Fail(lineNumber, "the header names no 'frequency' column");
            if (c.db < 0)
                return Fail(lineNumber, "the header names no level column ('raw', 'spl' or 'db')");
            // The highest required index plus one: frequency 0, level 1 and phase 4 need 5 fields.
            // Further columns don't count, so a row may end before them.
            c.needed = static_cast<std::size_t>(std::max({c.freq, c.db, c.phase})) + 1;
            for (const auto& e : c.extra) m.columns[e.second];
            columns = c;
            continue;
        }

        const std::vector<std::string_view> fields = Fields(line, sep);
        if (!columns) {
            Columns c;
            // Without a header the first data row decides: three or more fields make the third the
            // phase, and every later row then needs three.
            c.phase = fields.size() >= 3 ? 2 : -1;
            c.needed = c.phase >= 0 ? 3 : 2;
            columns = c;
        }
        // Has to come before value and bad, which index the fields without a bounds check of their
        // own.
        if (fields.size() < columns->needed)
            return Fail(lineNumber, "expected " + std::to_string(columns->needed) +
                                        " columns, found " + std::to_string(fields.size()));
        const auto value = [&](int column) -> std::optional<double> {
            return Number(fields[static_cast<std::size_t>(column)]);
        };
        const auto bad = [&](int column) {
            return Fail(lineNumber,
                        "not a number: " + Quoted(fields[static_cast<std::size_t>(column)]));
        };
        const std::optional<double> f = value(columns->freq);
        if (!f) return bad(columns->freq);
        const std::optional<double> level = value(columns->db);
        if (!level) return bad(columns->db);
        std::optional<double> phase;
        if (columns->phase >= 0) {
            phase = value(columns->phase);
            if (!phase) return bad(columns->phase);
        }
        if (*f < kMinHz || *f > kMaxHz)
            return Fail(lineNumber, "frequency " + HzText(*f) + " Hz is outside 1 Hz .. 100 kHz");
        // ResampleLog depends on a strict rise: its search needs the order, and two equal
        // neighbours would make log(1) = 0 its divisor.
        if (!m.freqHz.empty() && *f <= m.freqHz.back())
            return Fail(lineNumber, "frequency " + HzText(*f) + " Hz does not rise above " +
                                        HzText(m.freqHz.back()) + " Hz on line " +
                                        std::to_string(lastLine) +
                                        (*f == m.freqHz.back() ? " (repeated)" : " (unsorted)"));
        for (const auto& [column, columnName] : columns->extra) {
            // Further columns are kept where they hold numbers; a row whose
            // cell is empty or text leaves that column behind.
            std::vector<double>& values = m.columns[columnName];
            const std::optional<double> v =
                static_cast<std::size_t>(column) < fields.size() ? value(column) : std::nullopt;
            // The sizes match only while no earlier row was missed: 4 values beside 5 points stay
            // at 4 for good. The test also stops two columns of the same name from both adding a
            // value for one row.
            if (values.size() == m.freqHz.size() && v) values.push_back(*v);
        }
        // Appended after the further columns, whose test compares with the number of rows before
        // this one.
        m.freqHz.push_back(*f);
        m.db.push_back(*level);
        // With a phase column each row must hold a valid phase, so phaseDeg ends up either empty
        // or as long as freqHz.
        if (phase) m.phaseDeg.push_back(*phase);
        lastLine = lineNumber;
    }
    if (m.freqHz.size() < kMinPoints)
        return Fail(0, "the text has " + std::to_string(m.freqHz.size()) +
                           " points; a measurement needs at least " + std::to_string(kMinPoints));
    // A further column that missed a row is no column at all.
    std::erase_if(m.columns, [&](const auto& c) { return c.second.size() != m.freqHz.size(); });
    MeasurementRead r;
    r.measurement = std::move(m);
    return r;
}

MeasurementRead MeasurementReader::ReadFile(const std::string& path) {
    // Binary mode passes line ends through unchanged; Parse copes with both kinds.
    std::ifstream in(path, std::ios::binary);
    std::error_code ec;
    // Some platforms let a directory be opened as a stream, hence the separate question. The
    // overload with ec reports trouble without throwing.
    if (!in || std::filesystem::is_directory(path, ec))
        return Fail(0, "cannot read '" + path + "'");
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) return Fail(0, "cannot read '" + path + "'");
    return Parse(content.str(), std::filesystem::path(path).filename().string());
}

}  // namespace orv
