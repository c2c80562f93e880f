// One column of a rule table: how it is titled, edited, tinted and stored.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace trelmar {

enum class CellEditor {
    text,
    list,     // drop-down of fixed items, or of "0" .. bound - 1 when fill_from_bound
    check_box // kTicked or kUnticked; a cell never touched may be empty
};

// A check-box cell's texts, as the documents store them.
inline constexpr const char* kTicked = "Y";
inline constexpr const char* kUnticked = "N";

// What loading does when a row lacks the column's attribute.
enum class Presence {
    required,         // loading stops at that row
    optional,         // the cell takes load_default
    optional_nonempty // the cell takes load_default also when the attribute is empty
};

struct Rgb
{
    std::uint8_t r = 255, g = 255, b = 255;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb White{255, 255, 255};

struct ColumnDesc
{
    int title = 0; // language text of the header
    int width = 0; // pixels
    CellEditor editor = CellEditor::text;
    std::vector<std::string> items; // fixed list items
    bool fill_from_bound = false;   // list of "0" .. bound - 1, the table's byte bound
    std::string attribute;          // XML attribute, also the CSV column name
    Presence presence = Presence::required;
    std::string load_default; // for optional columns
    Rgb tint = White;
    std::string blank; // the cell of a cleared grid
    int hint = -1;     // language text of the header hint, -1 none
    // False: the cell is filled from the table the rows follow (TableDesc::follows) and is
    // never read from or written to this document.
    bool stored = true;
};

// The usual columns, as the editors declare them.
ColumnDesc text_column(int title, int width, std::string attribute, Rgb tint = White);
ColumnDesc list_column(int title, int width, std::string attribute, std::vector<std::string> items, Rgb tint = White);
// A list of "0" .. bound - 1.
ColumnDesc bound_list_column(int title, int width, std::string attribute, Rgb tint = White);
ColumnDesc check_column(int title, int width, std::string attribute, Rgb tint = White);
// The column, loaded as load_default when a row lacks its attribute.
ColumnDesc Optional(ColumnDesc column, std::string load_default);
// The column, filled from the same attribute of the table the rows follow.
ColumnDesc derived(ColumnDesc column);
// The column with a hint over its header.
ColumnDesc with_hint(ColumnDesc column, int hint);

// Which of the column's fixed items text is, in any letter case and with blanks around; -1
// when none. A document or an import may hold anything, while the list offers only these.
int list_item_index(const ColumnDesc& column, std::string_view text);

} // namespace trelmar
