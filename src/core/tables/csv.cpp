#include "core/tables/csv.h"

#include <algorithm>

namespace trelmar {

namespace {

class CsvReader
{
public:
    explicit CsvReader(std::string_view text)
        : m_s(text)
    {
        if (m_s.starts_with("\xEF\xBB\xBF"))
            m_i = 3;
    }

    CsvText read()
    {
        CsvText out;
        while (m_i < m_s.size()) {
            if (at_line_end()) {
                skip_line_end();
                continue;
            }
            CsvRecord record;
            record.line = m_line;
            for (;;) {
                std::string field;
                const int field_line = m_line;
                if (m_i < m_s.size() && m_s[m_i] == '"') {
                    if (!quoted(field)) {
                        out.error = TextMessage{kTextCsvOpenQuote, {std::to_string(field_line)}};
                        return out;
                    }
                    if (m_i < m_s.size() && m_s[m_i] != ',' && !at_line_end())
                        return stray(out);
                } else if (!plain(field)) {
                    return stray(out);
                }
                record.fields.push_back(std::move(field));
                if (m_i < m_s.size() && m_s[m_i] == ',') {
                    ++m_i;
                    continue;
                }
                break;
            }
            skip_line_end();
            out.records.push_back(std::move(record));
        }
        return out;
    }

private:
    bool at_line_end() const { return m_s[m_i] == '\r' || m_s[m_i] == '\n'; }

    void skip_line_end()
    {
        if (m_i < m_s.size() && m_s[m_i] == '\r')
            ++m_i;
        if (m_i < m_s.size() && m_s[m_i] == '\n')
            ++m_i;
        ++m_line;
    }

    // From the opening quote to just past the closing one; false when the text ends first.
    bool quoted(std::string& field)
    {
        ++m_i;
        while (m_i < m_s.size()) {
            const char c = m_s[m_i];
            if (c == '"') {
                if (m_i + 1 < m_s.size() && m_s[m_i + 1] == '"') {
                    field += '"';
                    m_i += 2;
                    continue;
                }
                ++m_i;
                return true;
            }
            // Line breaks inside the field are kept as they stand, but still count as lines.
            if (c == '\n' || (c == '\r' && (m_i + 1 >= m_s.size() || m_s[m_i + 1] != '\n')))
                ++m_line;
            field += c;
            ++m_i;
        }
        return false;
    }

    // Up to the next comma or line end; false at a quote.
    bool plain(std::string& field)
    {
        const size_t start = m_i;
        while (m_i < m_s.size() && m_s[m_i] != ',' && !at_line_end()) {
            if (m_s[m_i] == '"')
                return false;
            ++m_i;
        }
        field.assign(m_s.substr(start, m_i - start));
        return true;
    }

    CsvText& stray(CsvText& out) const
    {
        out.error = TextMessage{kTextCsvStrayQuote, {std::to_string(m_line)}};
        return out;
    }

    std::string_view m_s;
    size_t m_i = 0;
    int m_line = 1;
};

bool needs_quotes(const std::string& f)
{
    if (f.empty())
        return false;
    // Leading or trailing blanks: some readers trim unquoted fields.
    if (f.front() == ' ' || f.front() == '\t' || f.back() == ' ' || f.back() == '\t')
        return true;
    // At the start of a file it would pass for the byte-order mark.
    if (f.starts_with("\xEF\xBB\xBF"))
        return true;
    return f.find_first_of(",\"\r\n") != std::string::npos;
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// An optional sign, digits with at most one decimal point among them, an optional exponent:
// what a spreadsheet reads as a number, never as a formula.
bool is_plain_number(std::string_view s)
{
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    bool digits = false, point = false;
    for (; i < s.size(); ++i) {
        if (is_digit(s[i]))
            digits = true;
        else if (s[i] == '.' && !point)
            point = true;
        else
            break;
    }
    if (!digits)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        const size_t exponent = i;
        while (i < s.size() && is_digit(s[i]))
            ++i;
        if (i == exponent)
            return false;
    }
    return i == s.size();
}

// Whether the text after its leading quotes would run as a formula.
bool formula_like(std::string_view s)
{
    s.remove_prefix(std::min(s.find_first_not_of('\''), s.size()));
    return !s.empty() && std::string_view("=+-@\t\r").find(s.front()) != std::string_view::npos && !is_plain_number(s);
}

} // namespace

std::string guard_formula(std::string_view cell)
{
    return formula_like(cell) ? "'" + std::string(cell) : std::string(cell);
}

std::string unguard_formula(std::string_view field)
{
    if (field.starts_with('\'') && formula_like(field))
        field.remove_prefix(1);
    return std::string(field);
}

CsvText parse_csv(std::string_view text)
{
    return CsvReader(text).read();
}

std::string csv_line(const std::vector<std::string>& fields)
{
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i)
            line += ',';
        const auto& f = fields[i];
        // A lone empty field would make an empty line, which is no record.
        if (needs_quotes(f) || (fields.size() == 1 && f.empty())) {
            line += '"';
            for (const char c : f) {
                if (c == '"')
                    line += '"';
                line += c;
            }
            line += '"';
        } else {
            line += f;
        }
    }
    line += "\r\n";
    return line;
}

} // namespace trelmar
