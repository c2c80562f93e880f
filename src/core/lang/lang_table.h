// The table of every text the windows show, addressed by fixed index.
#pragma once

#include <filesystem>
#include <string>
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
    int Lang_Table_Size() const { return m_size; }

private:
    std::vector<std::string> m_texts;
    int m_size = 0;
};

// Re-initialises the table, then reads <language_dir>/<lang_name>.lng over it when the language
// list offers that file; otherwise (a missing file, a link, any name with a path in it)
// lang_name becomes "English" and English.lng is read when the list offers it.
void Load_Language(LangTable& table, const std::filesystem::path& language_dir, std::string& lang_name);

} // namespace trelmar
