// Messages of the table machinery that the editors' own texts do not cover: a language text
// whose %1, %2, ... take the arguments, so that a translation may reorder them.
#pragma once

#include <string>
#include <vector>

namespace trelmar {

class LangTable;

// Language texts of the table machinery (the free slots after the row clipboard's texts).
namespace table_text {
inline constexpr int load_stopped = 1803;      // row, table, attribute
inline constexpr int too_many_rows = 1804;     // table, rows found, capacity
inline constexpr int no_root = 1805;           //
inline constexpr int csv_open_quote = 1806;    // line
inline constexpr int csv_stray_quote = 1807;   // line
inline constexpr int csv_not_utf8 = 1808;      // line
inline constexpr int csv_control = 1809;       // line, column
inline constexpr int csv_empty = 1810;         //
inline constexpr int csv_unknown = 1811;       // line, column, table
inline constexpr int csv_twice = 1812;         // line, column
inline constexpr int csv_missing = 1813;       // line, column
inline constexpr int csv_field_count = 1814;   // line, fields, columns
inline constexpr int csv_too_many = 1815;      // line, capacity
inline constexpr int csv_empty_key = 1816;     // line, column
} // namespace table_text

struct TextMessage
{
    int text = 0;
    std::vector<std::string> args;
    friend bool operator==(const TextMessage&, const TextMessage&) = default;
};

// The text with %1 .. %9 replaced by the arguments; "%%" stays as it is.
std::string Render_Message(const LangTable& lang, const TextMessage& message);

} // namespace trelmar
