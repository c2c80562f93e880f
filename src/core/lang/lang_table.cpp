/*
 * Keeps the texts by index in two layers: the built-in ones first, then a language file read over
 * them, so a slot the file leaves out keeps its built-in text. Load_Language resets the table
 * before it reads, and fill_in later puts values into a text's placeholders.
 */
#include "core/lang/lang_table.h"

#include "core/lang/lang_builtin.h"
#include "core/lang/lang_file.h"
#include "core/lang/lang_list.h"

#include <algorithm>

namespace trelmar {

namespace {
// operator[] returns a reference to this, so it has to outlive the call.
const std::string kBlank = " ";
}

LangTable::LangTable()
{
    Init_Lang_Table();
}

void LangTable::Init_Lang_Table()
{
    m_texts.assign(Capacity, kBlank);
    m_locale.clear();
    // Where both lists name an index, added_texts wins. Their indexes must lie below Capacity, as
    // the assignment does not check them.
    for (const auto* list : {&builtin_texts(), &added_texts()})
        for (const auto& entry : *list)
            m_texts[entry.index] = std::string(entry.text);
    m_size = Capacity;
}

const std::string& LangTable::operator[](int index) const
{
    if (index < 0 || index >= static_cast<int>(m_texts.size()))
        return kBlank;
    return m_texts[index];
}

bool LangTable::is_builtin(int index) const
{
    // Built on the first call and then shared. Texts are compared, so a file entry worded like the
    // built-in one also counts as built-in.
    static const LangTable builtin;
    return (*this)[index] == builtin[index];
}

void LangTable::set(int index, std::string text)
{
    if (index >= 0 && index < static_cast<int>(m_texts.size()))
        m_texts[index] = std::move(text);
}

std::string Load_Language(LangTable& table, const std::filesystem::path& language_dir, const std::string& lang_name)
{
    table.Init_Lang_Table();
    // The name comes from the settings file, which anyone may edit: it must be one of the files
    // the list offers, never a path.
    const auto files = Create_Lang_List(language_dir);
    auto listed = [&files](const std::string& name) {
        return name.find_first_of("/\\") == std::string::npos
            && std::find(files.begin(), files.end(), name + ".lng") != files.end();
    };
    if (listed(lang_name)) {
        Load_Lang_File(table, language_dir / (lang_name + ".lng"));
        return lang_name;
    }
    if (listed("English"))
        Load_Lang_File(table, language_dir / "English.lng");
    return "English";
}

// One pass: inserted values are not searched again, so a "%2" inside a value stays. With two
// values "%3" stays too, and "%10" is read as "%1" followed by "0".
std::string fill_in(std::string_view text, const std::vector<std::string>& values)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const auto n = static_cast<size_t>(text[i + 1] - '1');
            if (n < values.size()) {
                out += values[n];
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

} // namespace trelmar
