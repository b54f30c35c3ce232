// SPDX-License-Identifier: GPL-3.0-or-later
#include "eqio/EqTextParser.h"

#include <charconv>
#include <cmath>
#include <string>

#include "dsp/DisplayKinds.h"
#include "eqio/EqNumberText.h"
#include "eqio/ShelfConversion.h"

namespace orv {
namespace {

constexpr double kButterworthQ = 0.70710678118654752;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerCase(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = Lower(c);
    return out;
}

bool EndsWithNoCase(std::string_view s, std::string_view suffix) {
    if (s.size() < suffix.size()) return false;
    return LowerCase(s.substr(s.size() - suffix.size())) == suffix;
}

// The line as the report shows it: valid UTF-8 kept, control characters and
// broken sequences replaced by '?', cut to a sensible length.
// A Q typed in the text or derived from a bandwidth or a slope: finite and
// in the range a text may ask for (the snapper brings it to the processor's).
bool UsableQ(double q) {
    return std::isfinite(q) && q >= EqTextParser::kMinQ && q <= EqTextParser::kMaxQ;
}

// A Q as a report names it: a tiny one in exponent form, never as "0".
std::string QText(double q) {
    if (q == 0.0 || std::fabs(q) >= 0.001) return TrimmedText(q, 3);
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", q);
    return text;
}

std::string ShownText(std::string_view line) {
    std::string out;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < line.size() && chars < EqTextParser::kMaxShownLine; ++chars) {
        const auto c = static_cast<unsigned char>(line[i]);
        std::size_t length = 0;
        if (c >= 0x20 && c < 0x7F)
            length = 1;
        else if (c >= 0xC2 && c <= 0xDF)
            length = 2;
        else if (c >= 0xE0 && c <= 0xEF)
            length = 3;
        else if (c >= 0xF0 && c <= 0xF4)
            length = 4;
        bool valid = length > 0 && i + length <= line.size();
        for (std::size_t j = 1; valid && j < length; ++j)
            valid = (static_cast<unsigned char>(line[i + j]) & 0xC0) == 0x80;
        if (valid) {
            out.append(line.substr(i, length));
            i += length;
        } else {
            out += c == '\t' ? ' ' : '?';
            ++i;
        }
    }
    if (chars >= EqTextParser::kMaxShownLine) out += "...";
    return out;
}

std::vector<std::string_view> Tokens(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && IsBlank(s[i])) ++i;
        const std::size_t start = i;
        while (i < s.size() && !IsBlank(s[i])) ++i;
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

struct Number {
    double value = 0.0;
    int decimals = 0;
};

// A number as EQ texts write it: optional sign, a decimal point or comma.
std::optional<Number> ParseNumber(std::string_view token) {
    std::string s(token);
    if (!s.empty() && s.front() == '+') s.erase(0, 1);
    std::size_t separators = 0;
    for (char& c : s) {
        if (c == ',') c = '.';
        if (c == '.') ++separators;
    }
    if (s.empty() || separators > 1) return std::nullopt;
    Number n;
    const auto result = std::from_chars(s.data(), s.data() + s.size(), n.value);
    if (result.ec != std::errc{} || result.ptr != s.data() + s.size() || !std::isfinite(n.value))
        return std::nullopt;
    const std::size_t point = s.find('.');
    if (point != std::string::npos) {
        const std::size_t exponent = s.find_first_of("eE", point);
        n.decimals =
            static_cast<int>((exponent == std::string::npos ? s.size() : exponent) - point - 1);
    }
    return n;
}

// Reads "<number> [unit]" or "<number><unit>" at tokens[i]; `units` lists the
// accepted units (lower case) with their factors. Advances i past what it read.
std::optional<Number> ReadValue(const std::vector<std::string_view>& t, std::size_t& i,
                                std::initializer_list<std::pair<std::string_view, double>> units) {
    if (i >= t.size()) return std::nullopt;
    std::string_view token = t[i];
    double factor = 1.0;
    bool attached = false;
    for (const auto& [unit, f] : units) {
        if (token.size() > unit.size() && EndsWithNoCase(token, unit)) {
            const std::string_view number = token.substr(0, token.size() - unit.size());
            if (ParseNumber(number)) {
                token = number;
                factor = f;
                attached = true;
                break;
            }
        }
    }
    std::optional<Number> n = ParseNumber(token);
    if (!n) return std::nullopt;
    ++i;
    if (!attached && i < t.size()) {
        for (const auto& [unit, f] : units) {
            if (LowerCase(t[i]) == unit) {
                factor = f;
                ++i;
                break;
            }
        }
    }
    n->value *= factor;
    return n;
}

enum class LineType { Peak, Shelf, Pass, Unused, Unsupported };

struct TypeWord {
    LineType type = LineType::Unsupported;
    ParametricKind kind = ParametricKind::Peak;
    bool centreWord = false;  // LSC / HSC / LSQ / HSQ: the frequency is the centre
    bool needsQ = false;      // LPQ / HPQ
    int order = 2;
};

TypeWord ReadType(const std::string& word) {
    TypeWord w;
    if (word == "pk" || word == "peq") {
        w.type = LineType::Peak;
    } else if (word == "ls" || word == "lsc" || word == "lsq" || word == "hs" || word == "hsc" ||
               word == "hsq") {
        w.type = LineType::Shelf;
        w.kind = word[0] == 'l' ? ParametricKind::LowShelf : ParametricKind::HighShelf;
        w.centreWord = word.size() == 3;
    } else if (word == "lp" || word == "lpq" || word == "lp1" || word == "hp" || word == "hpq" ||
               word == "hp1") {
        w.type = LineType::Pass;
        w.kind = word[0] == 'l' ? ParametricKind::LowPass : ParametricKind::HighPass;
        w.needsQ = word.size() == 3 && word[2] == 'q';
        w.order = word.size() == 3 && word[2] == '1' ? 1 : 2;
    } else if (word == "none") {
        w.type = LineType::Unused;
    }
    return w;
}

class LineReader {
public:
    LineReader(EqTextParse& out, std::size_t line) : out_(out), line_(line) {}

    void Skip(std::string why) { out_.report.Note(line_, LineOutcome::Skipped, std::move(why)); }
    void Convert(std::string what) {
        out_.report.Note(line_, LineOutcome::Converted, std::move(what));
    }
    void Warn(std::string what) {
        out_.report.Note(line_, LineOutcome::Used, std::move(what), true);
    }

    void Preamp(std::string_view body) {
        const std::vector<std::string_view> t = Tokens(body);
        std::size_t i = 0;
        const std::optional<Number> gain = ReadValue(t, i, {{"db", 1.0}});
        if (!gain || i != t.size()) return Skip("cannot read the preamp value");
        out_.preampDb = gain->value;
        Skip("the channel has no preamp: " + FixedText(gain->value, 1) + " dB is not applied");
    }

    void Filter(std::string_view body) {
        const std::vector<std::string_view> t = Tokens(body);
        if (t.empty()) return Skip("the filter line is empty");
        const std::string state = LowerCase(t[0]);
        if (state == "off") return Skip("the filter is switched off");
        if (state != "on") return Skip("expected ON or OFF, found '" + ShownText(t[0]) + "'");
        if (t.size() < 2) return Skip("the filter has no type");
        const std::string typeText = LowerCase(t[1]);
        const TypeWord type = ReadType(typeText);
        if (type.type == LineType::Unused) return Skip("unused filter slot");
        if (type.type == LineType::Unsupported)
            return Skip("the processor has no filter of type '" + ShownText(t[1]) + "'");

        std::size_t i = 2;
        std::optional<double> slopeDb;
        if (type.type == LineType::Shelf && i < t.size()) {
            std::size_t j = i;
            const std::optional<Number> slope = ReadValue(t, j, {{"db", 1.0}});
            // A slope is a number with its dB, right after the type.
            if (slope && (j == i + 2 || EndsWithNoCase(t[i], "db"))) {
                slopeDb = slope->value;
                i = j;
            }
        }

        std::optional<Number> fc, gain, q, bw;
        while (i < t.size()) {
            const std::string key = LowerCase(t[i]);
            std::optional<Number>* slot = nullptr;
            std::size_t at = i + 1;
            std::optional<Number> value;
            if (key == "fc") {
                slot = &fc;
                value = ReadValue(t, at, {{"khz", 1000.0}, {"hz", 1.0}});
            } else if (key == "gain") {
                slot = &gain;
                value = ReadValue(t, at, {{"db", 1.0}});
            } else if (key == "q") {
                slot = &q;
                value = ReadValue(t, at, {});
            } else if (key == "bw") {
                slot = &bw;
                if (at < t.size() && LowerCase(t[at]) == "oct") ++at;
                value = ReadValue(t, at, {{"oct", 1.0}});
            } else {
                return Skip("cannot read '" + ShownText(t[i]) + "'");
            }
            if (!value) return Skip("'" + ShownText(t[i]) + "' has no readable value");
            if (slot->has_value()) return Skip("'" + ShownText(t[i]) + "' is given twice");
            *slot = value;
            i = at;
        }

        if (!fc) return Skip("the filter has no frequency (Fc)");
        if (fc->decimals == 3)
            Warn("the frequency has three decimals and is read as " + FrequencyText(fc->value) +
                 " Hz; some programs read such a value as thousands (1.500 = 1500 Hz)");
        if (q && !UsableQ(q->value))
            return Skip("Q " + QText(q->value) + " is not a usable Q (" +
                        TrimmedText(EqTextParser::kMinQ, 3) + " .. " +
                        TrimmedText(EqTextParser::kMaxQ, 3) + ")");
        if (gain && !(std::fabs(gain->value) <= EqTextParser::kMaxGain))
            return Skip("the gain is beyond +/-100 dB");

        ParametricFilter f;
        f.kind = type.kind;
        f.freqHz = fc->value;
        f.reportLine = static_cast<int>(line_);
        switch (type.type) {
            case LineType::Peak:
                if (!gain) return Skip("a peak filter needs a gain");
                if (!q && !bw) return Skip("a peak filter needs a Q or a bandwidth");
                f.gainDb = gain->value;
                if (!SetQ(f, q, bw)) return;
                break;
            case LineType::Shelf:
                if (!gain) return Skip("a shelf needs a gain");
                f.gainDb = gain->value;
                if (slopeDb && (q || bw)) return Skip("the shelf has both a slope and a Q");
                if (slopeDb) {
                    if (!Slope(f, *slopeDb, !type.centreWord)) return;
                } else if (q || bw) {
                    if (!SetQ(f, q, bw)) return;
                } else {
                    f.q = kButterworthQ;
                    Convert("no Q or slope given: the 12 dB slope (Q 0.707) is assumed");
                }
                break;
            case LineType::Pass:
                if (bw) return Skip("a bandwidth means nothing to a high- or low-pass filter");
                if (gain) Convert("the gain of a high- or low-pass filter is ignored");
                f.order = type.order;
                if (type.order == 1) {
                    if (q) Convert("a first-order filter has no Q; the Q is ignored");
                } else if (q) {
                    f.q = q->value;
                } else {
                    f.q = kButterworthQ;
                    if (type.needsQ) Convert("no Q given: the Butterworth Q 0.707 is assumed");
                }
                break;
            default:
                return;
        }
        if (!(f.freqHz > 0.0 && f.freqHz < EqTextParser::kMaxFrequency))
            return Skip("the frequency " + FrequencyText(f.freqHz) +
                        " Hz lies outside 0 .. 96000 Hz");
        out_.filters.push_back(f);
    }

private:
    bool SetQ(ParametricFilter& f, const std::optional<Number>& q,
              const std::optional<Number>& bw) {
        if (q) {
            f.q = q->value;
            return true;
        }
        const std::optional<double> fromBw = BandwidthToQ(bw->value);
        if (!fromBw) {
            Skip("the bandwidth " + TrimmedText(bw->value, 3) + " octaves gives no usable Q");
            return false;
        }
        if (!UsableQ(*fromBw)) {
            Skip("the bandwidth " + TrimmedText(bw->value, 3) + " octaves gives Q " +
                 QText(*fromBw) + ", not a usable Q");
            return false;
        }
        f.q = *fromBw;
        Convert("bandwidth " + TrimmedText(bw->value, 3) + " octaves -> Q " + TrimmedText(f.q, 3));
        return true;
    }

    bool Slope(ParametricFilter& f, double slopeDb, bool corner) {
        const double s = slopeDb / 12.0;
        const std::optional<double> q = ShelfSlopeToQ(f.gainDb, s);
        if (!q || !UsableQ(*q)) {
            Skip("a slope of " + TrimmedText(slopeDb, 1) + " dB (S " + TrimmedText(s, 2) +
                 ") has no valid Q at " + FixedText(f.gainDb, 1) + " dB");
            return false;
        }
        f.q = *q;
        std::string note = "slope " + TrimmedText(slopeDb, 1) + " dB (S " + TrimmedText(s, 2) +
                           ") -> Q " + TrimmedText(f.q, 3);
        if (corner) {
            const double centre =
                ShelfCornerToCentre(f.kind == ParametricKind::LowShelf, f.freqHz, f.gainDb, s);
            note += "; corner " + FrequencyText(f.freqHz) + " Hz -> centre " +
                    FrequencyText(centre) + " Hz";
            f.freqHz = centre;
        }
        Convert(std::move(note));
        return true;
    }

    EqTextParse& out_;
    std::size_t line_;
};

}  // namespace

EqTextParse EqTextParser::Parse(std::string_view text) {
    EqTextParse out;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // UTF-8 byte order mark
    int number = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = Trim(text.substr(pos, end - pos));
        pos = end + 1;
        ++number;
        if (line.empty()) continue;
        EqReportLine entry;
        entry.number = number;
        entry.text = ShownText(line);
        out.report.lines.push_back(std::move(entry));
        LineReader reader(out, out.report.lines.size() - 1);

        const std::size_t colon = line.find(':');
        const std::string head = colon == std::string_view::npos
                                     ? std::string{}
                                     : LowerCase(Trim(line.substr(0, colon)));
        const std::string_view body = colon == std::string_view::npos ? "" : line.substr(colon + 1);
        if (head == "preamp") {
            reader.Preamp(body);
        } else if (head.rfind("filter", 0) == 0 &&
                   Trim(head.substr(6)).find_first_not_of("0123456789") == std::string::npos) {
            reader.Filter(body);
        } else {
            reader.Skip("not a filter line");
        }
    }
    return out;
}

}  // namespace orv
