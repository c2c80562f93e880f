// The table of every text the windows show, addressed by fixed index.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace trelmar {

class LangTable
{
public:
    static constexpr int Capacity = 2500;

    LangTable();

    // Back to the built-in texts; no text of a loaded language survives.
    void Init_Lang_Table();

    // Out-of-range reads give one space, like an empty slot, so a bad index never crashes a window.
    const std::string& operator[](int index) const;
    void set(int index, std::string text);
    int size() const { return static_cast<int>(m_texts.size()); }
    // True while the slot holds its built-in text: the loaded language has no word of its own
    // there, and a caller may prefer another source's translation.
    bool is_builtin(int index) const;
    int Lang_Table_Size() const { return m_size; }
    // The loaded language's locale as its file names it ("it", "de_CH"), for the toolkit's own
    // translations; empty for the built-in texts and a file that names none.
    const std::string& locale() const { return m_locale; }
    void set_locale(std::string locale) { m_locale = std::move(locale); }

private:
    std::vector<std::string> m_texts;
    std::string m_locale;
    int m_size = 0;
};

// Re-initialises the table, then reads <language_dir>/<lang_name>.lng over it when the language
// list offers that file; otherwise (a missing file, a link, any name with a path in it)
// English.lng is read when the list offers it. Returns the language actually loaded: lang_name,
// or "English" after that fallback.
std::string Load_Language(LangTable& table, const std::filesystem::path& language_dir, const std::string& lang_name);

// text with "%1" … "%9" replaced by values[0] … values[8]; anything else stays as it is.
std::string fill_in(std::string_view text, const std::vector<std::string>& values);

} // namespace trelmar
