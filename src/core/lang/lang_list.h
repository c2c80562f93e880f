// The language files on offer and how the Options window pages through them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace trelmar {

inline constexpr int kLangSlotsPerPage = 6;

// File names (with ".lng") of the usable language files in language_dir, sorted without regard
// to letter case. Only regular files that can be read are kept: no folders, links or devices.
std::vector<std::string> Create_Lang_List(const std::filesystem::path& language_dir);

// The language's name: the file name without its last four characters.
std::string lang_name_of(const std::string& file_name);

struct LangPage
{
    int pages = 0; // (count + 5) / 6; 0 without any language file
    bool prev_visible = false;
    bool next_visible = false;
    int first = 0; // list entry shown in slot 1
    int shown = 0; // slots 1..shown are shown, the rest hidden
};

LangPage lang_page(int count, int num_page);

// The list entry that slot k (1 to 6) of page show_page stands for.
int lang_slot_entry(int show_page, int k);

// Show_Page after Next (forward) or Previous; it never leaves 1..pages.
int lang_page_step(int show_page, int pages, bool forward);

} // namespace trelmar
