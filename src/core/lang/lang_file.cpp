/*
 * Turns the bytes of a language file into entries of a LangTable. The byte-order mark picks the
 * encoding; a LineReader cuts the bytes into code units and lines, decodes each finished line to
 * UTF-8 and hands it to take_line, which parses it and writes the table. The reader carries its
 * state from one feed to the next, so a file can arrive in chunks, and it needs finish after the
 * last one. A bad line costs just itself: its fault goes into a report and reading carries on.
 */
#include "core/lang/lang_file.h"

#include "core/app/text_convert.h"
#include "core/app/text_util.h"
#include "core/lang/lang_table.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace trelmar {

namespace {

using Encoding = LangEncoding;

constexpr std::string_view kPilcrow = "\xC2\xB6";

// Windows-1252, 0x80 to 0x9F; 0 marks the five bytes the code page leaves undefined.
constexpr std::array<char32_t, 32> kCp1252High = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6,
    0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC,
    0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// Checks nothing itself, so the decoders must pass a valid code point. U+20AC takes the third
// branch and becomes E2 82 AC.
void append_utf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Outside 0x80 to 0x9F a byte equals its code point, so 0xE9 goes through as U+00E9. One undefined
// byte fails the whole line.
bool decode_ansi(const std::vector<std::uint16_t>& units, std::string& out)
{
    for (const auto u : units) {
        if (u >= 0x80 && u < 0xA0) {
            const char32_t c = kCp1252High[u - 0x80];
            if (c == 0)
                return false;
            append_utf8(out, c);
        } else {
            append_utf8(out, u);
        }
    }
    return true;
}

// Strict: no overlong forms, no surrogates, nothing above U+10FFFF.
bool decode_utf8(const std::vector<std::uint16_t>& units, std::string& out)
{
    const std::size_t n = units.size();
    for (std::size_t i = 0; i < n;) {
        const auto b = units[i];
        int extra;
        char32_t c;
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        } else if (b >= 0xC2 && b <= 0xDF) {
            extra = 1;
            c = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            c = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3;
            c = b & 0x07;
        } else {
            // Reached by a stray continuation byte, by 0xC0 and 0xC1, which could only start
            // overlong forms, and by 0xF5 and up, which would pass U+10FFFF.
            return false;
        }
        // i + extra is the sequence's last byte; it must lie inside the line before the loop below
        // reads it.
        if (i + static_cast<std::size_t>(extra) >= n)
            return false;
        for (int k = 1; k <= extra; ++k) {
            const auto cont = units[i + k];
            if ((cont & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (cont & 0x3F);
        }
        // The lead byte alone cannot rule these out: E0 80 80 gives 0, ED A0 80 gives 0xD800 and
        // F4 90 80 80 gives 0x110000.
        if ((extra == 2 && c < 0x800) || (extra == 3 && (c < 0x10000 || c > 0x10FFFF)) || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        append_utf8(out, c);
        i += 1 + extra;
    }
    return true;
}

bool decode_utf16(const std::vector<std::uint16_t>& units, std::string& out)
{
    const std::size_t n = units.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char32_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 >= n || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF)
                return false;
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            append_utf8(out, 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            return false;
        } else {
            append_utf8(out, u);
        }
    }
    return true;
}

LangLineReport take_line(LangTable& table, std::string_view line, std::size_t number);

// Splits the units into lines at CR, LF or CR LF and hands each well-encoded line on.
class LineReader
{
public:
    // Table and observer are kept as references and must outlive the reader, which is why
    // Load_Lang_File names its empty observer.
    LineReader(LangTable& table, Encoding encoding, const LangLineObserver& observer)
        : m_table(table)
        , m_encoding(encoding)
        , m_observer(observer)
    {
    }

    void feed(const unsigned char* data, std::size_t n)
    {
        for (std::size_t i = 0; i < n; ++i) {
            if (m_encoding == Encoding::Ansi || m_encoding == Encoding::Utf8) {
                unit(data[i]);
            } else if (m_half < 0) {
                m_half = data[i];
            } else {
                const auto lo = static_cast<std::uint16_t>(m_encoding == Encoding::Utf16LE ? m_half : data[i]);
                const auto hi = static_cast<std::uint16_t>(m_encoding == Encoding::Utf16LE ? data[i] : m_half);
                m_half = -1;
                unit(static_cast<std::uint16_t>(hi << 8 | lo));
            }
        }
    }

    // Without this call a last line that has no line break would be lost. After a final break
    // m_line is empty, so no extra line is counted.
    void finish()
    {
        // A lone last byte of a UTF-16 file spoils only the line it ends.
        if (m_half >= 0)
            m_skip = true;
        if (!m_line.empty() || m_skip)
            end_line();
    }

private:
    void unit(std::uint16_t u)
    {
        // This LF belongs to the CR that already ended the line. Counting it again would add an
        // empty line and shift the reported numbers; the flag also holds when the pair is split
        // between two feeds.
        if (u == '\n' && m_after_cr) {
            m_after_cr = false;
            return;
        }
        m_after_cr = u == '\r';
        if (u == '\n' || u == '\r') {
            end_line();
            return;
        }
        // A line of exactly kLangLineLimit units still passes. The next unit marks it as skipped,
        // and the rest is dropped up to the line break, so m_line stops growing.
        if (m_line.size() >= kLangLineLimit)
            m_skip = true;
        else
            m_line.push_back(u);
    }

    void end_line()
    {
        ++m_number;
        LangLineReport report{m_number, std::nullopt, std::nullopt};
        if (m_skip) {
            // m_skip has two causes: a line at the limit is reported as TooLong, a shorter one was
            // spoiled by the lone last byte seen in finish.
            report.fault = m_line.size() >= kLangLineLimit ? LangLineFault::TooLong : LangLineFault::Undecodable;
        } else {
            std::string text;
            bool ok = false;
            switch (m_encoding) {
            case Encoding::Ansi:
                ok = decode_ansi(m_line, text);
                break;
            case Encoding::Utf8:
                ok = decode_utf8(m_line, text);
                break;
            case Encoding::Utf16LE:
            case Encoding::Utf16BE:
                ok = decode_utf16(m_line, text);
                break;
            }
            if (ok)
                report = take_line(m_table, text, m_number);
            else
                report.fault = LangLineFault::Undecodable;
        }
        // Blank lines, other text and a valid LOCALE line carry neither index nor fault, so the
        // observer hears nothing of them.
        if (m_observer && (report.index || report.fault))
            m_observer(report);
        m_line.clear();
        m_skip = false;
    }

    LangTable& m_table;
    Encoding m_encoding;
    const LangLineObserver& m_observer;
    // Raw units, decoded once the line is complete, so a character split between two chunks stays
    // whole.
    std::vector<std::uint16_t> m_line;
    std::size_t m_number = 0;
    bool m_skip = false;
    bool m_after_cr = false;
    // The first byte of a UTF-16 unit waiting for its second, or -1, which no byte value can
    // equal.
    int m_half = -1;
};

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// A line without the capital prefix but otherwise an entry's: the program ignores it.
bool lower_case_entry(std::string_view line)
{
    if (line.size() < 4 || line.starts_with("STR") || ascii_upper(line.substr(0, 3)) != "STR")
        return false;
    const auto rest = trim(line.substr(3));
    return !rest.empty() && is_digit(rest.front());
}

// "LOCALE", blanks, "=": the rest is the locale's name.
std::optional<std::string_view> locale_value(std::string_view line)
{
    if (!line.starts_with("LOCALE"))
        return std::nullopt;
    const auto rest = trim(line.substr(6));
    if (!rest.starts_with('='))
        return std::nullopt;
    // An empty value comes back as an empty name, not as nullopt, so take_line reports BadLocale
    // instead of passing the line over.
    return trim(rest.substr(1));
}

// Writes the table at most once, after the checks have passed. "STR0012 = Open /#/ menu" has its
// "=" at 8 and the separator at 7, so the field is "0012" and slot 12 becomes "Open".
LangLineReport take_line(LangTable& table, std::string_view line, std::size_t number)
{
    LangLineReport report{number, std::nullopt, std::nullopt};
    const auto fault = [&report](LangLineFault f) {
        report.fault = f;
        return report;
    };
    line = trim(line);
    if (const auto locale = locale_value(line)) {
        if (!is_locale_name(*locale))
            return fault(LangLineFault::BadLocale);
        table.set_locale(std::string(*locale));
        return report;
    }
    if (!line.starts_with("STR"))
        return lower_case_entry(line) ? fault(LangLineFault::LowerCase) : report;
    const auto eq = line.find('=');
    if (eq == std::string_view::npos)
        return fault(LangLineFault::NoEquals);

    // The character just before "=" is a separator and is dropped whatever it is, so an index
    // written against the "=" loses its last digit.
    std::size_t sep = eq - 1;
    // Steps back over UTF-8 continuation bytes so that sep lands on the start of a whole
    // character. The line begins with "STR", so eq is at least 3 and eq - 1 cannot wrap.
    while (sep > 0 && (static_cast<unsigned char>(line[sep]) & 0xC0) == 0x80)
        --sep;
    // A character outside the basic plane is two units in the format's own terms; dropping one
    // leaves half a character in the field, which is never a number.
    if (eq - sep == 4 || sep <= 3)
        return fault(LangLineFault::NoIndex);

    // Leading zeros and blanks around the number are allowed, nothing else.
    const auto parsed = parse_decimal(trim(line.substr(3, sep - 3)));
    if (!parsed)
        return fault(LangLineFault::NoIndex);
    const int index = *parsed;
    // Stored before the checks below, so that OutOfRange and NoText reports also name the slot.
    report.index = index;
    if (index < 0 || index >= table.Lang_Table_Size())
        return fault(LangLineFault::OutOfRange);

    auto text = trim(line.substr(eq + 1));
    if (text.empty())
        return fault(LangLineFault::NoText);
    if (const auto remark = text.find("/#/"); remark != std::string_view::npos) {
        text = trim(text.substr(0, remark));
        if (text.empty())
            return fault(LangLineFault::NoText);
    }
    // Pilcrows guard blanks that trimming would otherwise take away.
    if (text.starts_with(kPilcrow))
        text.remove_prefix(kPilcrow.size());
    // After an opening pilcrow is gone, the next one ends the text and what follows is dropped: "¶
    // Yes ¶" gives " Yes ". "¶¶" passes the checks above and stores an empty text.
    if (const auto end = text.find(kPilcrow); end != std::string_view::npos)
        text = text.substr(0, end);
    table.set(index, std::string(text));
    // "STR12=Yes" loses the 2 and sets slot 1, so the entry is taken and still reported.
    // "STR5=Yes" has no digit left and was refused above as NoIndex.
    if (is_digit(line[sep]))
        report.fault = LangLineFault::LostDigit;
    return report;
}

} // namespace

bool is_locale_name(std::string_view name)
{
    const auto letters = [](std::string_view s, char lo, char hi) {
        return std::all_of(s.begin(), s.end(), [lo, hi](char c) { return c >= lo && c <= hi; });
    };
    const auto language = name.substr(0, name.find('_'));
    if (language.size() < 2 || language.size() > 3 || !letters(language, 'a', 'z'))
        return false;
    if (language.size() == name.size())
        return true;
    // The sizes differ only when a "_" follows the language, so this start is at most name.size().
    // "de_" gives an empty country and fails.
    const auto country = name.substr(language.size() + 1);
    return country.size() == 2 && letters(country, 'A', 'Z');
}

const char* lang_encoding_name(LangEncoding encoding)
{
    switch (encoding) {
    case LangEncoding::Utf8:
        return "UTF-8";
    case LangEncoding::Utf16LE:
        return "UTF-16LE";
    case LangEncoding::Utf16BE:
        return "UTF-16BE";
    case LangEncoding::Ansi:
        break;
    }
    return "Windows-1252";
}

void load_lang_line(LangTable& table, std::string_view line)
{
    take_line(table, line, 0);
}

namespace {

// Without a mark the answer is Ansi, even for a file whose bytes are UTF-8. bom is the number of
// bytes to skip before feeding.
Encoding encoding_of(const unsigned char* data, std::size_t n, std::size_t& bom)
{
    bom = 0;
    if (n >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) {
        bom = 3;
        return Encoding::Utf8;
    }
    if (n >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
        bom = 2;
        return Encoding::Utf16LE;
    }
    if (n >= 2 && data[0] == 0xFE && data[1] == 0xFF) {
        bom = 2;
        return Encoding::Utf16BE;
    }
    return Encoding::Ansi;
}

} // namespace

LangEncoding load_lang_bytes(LangTable& table, std::string_view bytes, const LangLineObserver& observer)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t bom = 0;
    const Encoding encoding = encoding_of(data, bytes.size(), bom);
    LineReader reader(table, encoding, observer);
    reader.feed(data + bom, bytes.size() - bom);
    reader.finish();
    return encoding;
}

bool Load_Lang_File(LangTable& table, const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;

    std::vector<unsigned char> chunk(64 * 1024);
    auto read_chunk = [&]() -> std::size_t {
        in.read(reinterpret_cast<char*>(chunk.data()), static_cast<std::streamsize>(chunk.size()));
        return static_cast<std::size_t>(in.gcount());
    };

    std::size_t n = read_chunk();
    // Reaching the end of a short file sets eof and fail but not bad, so it does not count as an
    // error.
    if (in.bad())
        return false;
    std::size_t bom = 0;
    const Encoding encoding = encoding_of(chunk.data(), n, bom);

    const LangLineObserver none;
    LineReader reader(table, encoding, none);
    reader.feed(chunk.data() + bom, n - bom);
    // A full chunk may have more behind it. A file of exactly 64 KiB costs one more read, which
    // returns 0 and ends the loop.
    while (n == chunk.size()) {
        n = read_chunk();
        reader.feed(chunk.data(), n);
    }
    reader.finish();
    // On a read error the entries taken so far stay in the table.
    return !in.bad();
}

} // namespace trelmar
