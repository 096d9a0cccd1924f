/*
 * Writes singles, colours and texts as printable text, and parses integers, colours, booleans and
 * quoted texts back from it. The functions keep no state between calls and need no order. Both
 * directions of text rest on one UTF-8 decoder: writing asks it which bytes to escape, and parsing
 * asks it whether the decoded result is sound. A parser accepts its whole input or returns
 * nullopt, so trailing characters are refused and no partial value gets out.
 */
#include "script/value_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace rollumo {

namespace {

// The length of the UTF-8 sequence at s[i] and the character it encodes;
// 0 when the bytes there are not valid UTF-8 (shortest forms only, no
// surrogates, nothing above U+10FFFF).
std::size_t utf8Sequence(std::string_view s, std::size_t i, unsigned& cp)
{
    const auto lead = static_cast<unsigned char>(s[i]);
    std::size_t length = 1;
    // The smallest character that needs this many bytes. The bytes C0 AF decode to 0x2F, below the
    // 0x80 of a two-byte form, and are refused as overlong.
    unsigned least = 0;
    cp = lead;
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) length = 2, cp = lead & 0x1F, least = 0x80;
    else if ((lead & 0xF0) == 0xE0) length = 3, cp = lead & 0x0F, least = 0x800;
    else if ((lead & 0xF8) == 0xF0) length = 4, cp = lead & 0x07, least = 0x10000;
    else return 0;
    // A sequence cut off by the end of the text is invalid. Callers pass i < s.size(), so the
    // subtraction cannot wrap.
    if (s.size() - i < length) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(s[i + k]);
        if ((next & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

// Appends `text` with every character a terminal would act on escaped:
// C0 controls, DEL and C1 controls as JSON escapes them, and each byte
// that is not valid UTF-8 as \xHH. Inside quotes, the quote and the
// backslash are escaped too.
void appendEscaped(std::string& out, std::string_view text, bool inQuotes)
{
    char buf[8];
    for (std::size_t i = 0; i < text.size();) {
        unsigned cp = 0;
        const std::size_t length = utf8Sequence(text, i, cp);
        if (length == 0) {
            std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned char>(text[i]));
            out += buf;
            // Only one byte is skipped, so decoding resumes at the very next one: E2 82 41 becomes
            // \xe2\x82A, and the A survives.
            ++i;
            continue;
        }
        switch (cp) {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '"':
        case '\\':
            if (inQuotes) out += '\\';
            out += static_cast<char>(cp);
            break;
        default:
            if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) {
                std::snprintf(buf, sizeof buf, "\\u%04x", cp);
                out += buf;
            } else {
                out.append(text.substr(i, length));
            }
        }
        i += length;
    }
}

} // namespace

// Text that is valid UTF-8 reads back through parseText unchanged; a \xHH escape does not, as
// parseText refuses it.
std::string quoted(std::string_view text)
{
    std::string out = "\"";
    appendEscaped(out, text, true);
    out += '"';
    return out;
}

std::string escapedForTerminal(std::string_view text)
{
    std::string out;
    appendEscaped(out, text, false);
    return out;
}

std::string singleText(Single v)
{
    char buf[64];
    if (v == std::trunc(v)) {
        // Whole: every digit of the exact value, no exponent.
        std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(v));
        // Negative zero compares equal to 0 and is written "0", where the format would give "-0".
        return v == 0 ? "0" : buf;
    }
    return shortestText(v, true);
}

std::string colorText(Color c)
{
    char buf[16];
    // The mask keeps the output at six digits, whatever the top byte holds.
    std::snprintf(buf, sizeof buf, "0x%06X", static_cast<unsigned>(c & 0xFFFFFF));
    return buf;
}

std::optional<long long> parseInteger(std::string_view s)
{
    s = withoutPlus(s);
    long long v = 0;
    // from_chars takes no leading space and reports a value beyond long long as an error, so both
    // give nullopt.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// The comparison is negated so that NaN, which fails every comparison, gives nullopt as well.
std::optional<Single> toSingle(double v)
{
    // Checked first: converting a double beyond the largest single is
    // undefined.
    if (!(std::fabs(v) <= std::numeric_limits<Single>::max())) return std::nullopt;
    return static_cast<Single>(v);
}

std::optional<Color> parseColor(std::string_view s)
{
    unsigned long long v = 0;
    int base = 10;
    // from_chars does not accept the 0x prefix itself. A bare "0x" stays in base 10 and fails at
    // the x.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        s.remove_prefix(2);
        base = 16;
    }
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
    // The range is checked on the wide value, before the cast to 32 bits could drop high bits:
    // 0x1000000FF is refused, not read as 0x0000FF.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v > 0xFFFFFF) return std::nullopt;
    return static_cast<Color>(v);
}

std::optional<bool> parseBool(std::string_view s)
{
    if (s == "true") return true;
    if (s == "false") return false;
    return std::nullopt;
}

namespace {
// Expects a character up to 0x10FFFF that is no surrogate, which parseText ensures. U+20AC becomes
// E2 82 AC.
void appendUtf8(std::string& out, unsigned cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool isSurrogate(unsigned cp) { return cp >= 0xD800 && cp <= 0xDFFF; }

bool validUtf8(std::string_view s)
{
    unsigned cp = 0;
    // The body sets the length that the loop then steps by; returning on 0 also keeps the loop
    // from standing still.
    for (std::size_t i = 0, length = 0; i < s.size(); i += length)
        if ((length = utf8Sequence(s, i, cp)) == 0) return false;
    return true;
}

// The four hex digits of a \u escape at s[at], as a UTF-16 unit.
std::optional<unsigned> utf16Unit(std::string_view s, std::size_t at)
{
    if (at > s.size() || s.size() - at < 4) return std::nullopt;
    unsigned unit = 0;
    const auto [end, ec] = std::from_chars(s.data() + at, s.data() + at + 4, unit, 16);
    // All four characters must be hex digits: "12g4" stops early and is refused.
    if (ec != std::errc() || end != s.data() + at + 4) return std::nullopt;
    return unit;
}
} // namespace

std::optional<std::string> parseText(std::string_view s)
{
    // The size test keeps a lone quote from serving as both the opening and the closing one.
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') return std::nullopt;
    s = s.substr(1, s.size() - 2);
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char ch = s[i];
        if (ch == '"') return std::nullopt;
        if (ch != '\\') {
            out += ch;
            continue;
        }
        // A backslash with nothing after it had escaped the closing quote, so the text never
        // ended.
        if (++i == s.size()) return std::nullopt;
        switch (s[i]) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
            auto cp = utf16Unit(s, i + 1);
            if (!cp) return std::nullopt;
            // Leaves i on the last hex digit; the loop's own ++i moves past it.
            i += 4;
            if (*cp >= 0xD800 && *cp <= 0xDBFF) {
                // A character beyond U+FFFF: a high surrogate, then its low
                // half as the next escape. Either alone is no character.
                const bool escape = s.size() - i > 2 && s[i + 1] == '\\' && s[i + 2] == 'u';
                const auto low = escape ? utf16Unit(s, i + 3) : std::nullopt;
                if (!low || *low < 0xDC00 || *low > 0xDFFF) return std::nullopt;
                // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 =
                // 0x1F600.
                cp = 0x10000 + ((*cp - 0xD800) << 10) + (*low - 0xDC00);
                i += 6;
            } else if (isSurrogate(*cp)) {
                return std::nullopt;
            }
            appendUtf8(out, *cp);
            break;
        }
        default: return std::nullopt;
        }
    }
    // Raw bytes are copied one at a time above, so their sequences can only be checked once the
    // text is whole.
    if (!validUtf8(out)) return std::nullopt;
    return out;
}

} // namespace rollumo
