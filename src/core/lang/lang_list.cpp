/*
 * Scans a folder for language files that can be opened, and does the arithmetic that spreads them
 * over pages. Pages and slots count from 1 but list entries from 0, hence the shifts by one. The
 * paging functions keep no state: the caller holds the current page and passes it in.
 */
#include "core/lang/lang_list.h"

#include "core/app/text_util.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace trelmar {

namespace fs = std::filesystem;

namespace {

bool has_lng_extension(const std::string& name)
{
    // A bare ".lng" has no language name in front and is refused.
    if (name.size() <= 4)
        return false;
    const auto ext = name.substr(name.size() - 4);
#ifdef _WIN32
    return ascii_upper(ext) == ".LNG";
#else
    // Load_Language opens "<name>.lng": on a case-sensitive file system any other spelling
    // would be offered and then silently fall back to English.
    return ext == ".lng";
#endif
}

} // namespace

std::vector<std::string> Create_Lang_List(const fs::path& language_dir)
{
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(language_dir, ec), end;
    // An error ends the scan without throwing; a missing folder gives an empty list.
    for (; !ec && it != end; it.increment(ec)) {
        auto name = it->path().filename().string();
        if (!has_lng_extension(name))
            continue;
        // Links are left out, as reparse points are on Windows.
        std::error_code sec;
        if (!fs::is_regular_file(it->symlink_status(sec)) || sec)
            continue;
        if (!std::ifstream(it->path(), std::ios::binary).is_open())
            continue;
        names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(), less_ignoring_case);
    return names;
}

std::string lang_name_of(const std::string& file_name)
{
    return file_name.size() >= 4 ? file_name.substr(0, file_name.size() - 4) : std::string();
}

LangPage lang_page(int count, int num_page)
{
    LangPage p;
    // Rounds up: 13 files give 18 / 6 = 3 pages.
    p.pages = (count + kLangSlotsPerPage - 1) / kLangSlotsPerPage;
    p.prev_visible = num_page != 1;
    p.next_visible = num_page != p.pages;
    p.first = (num_page - 1) * kLangSlotsPerPage;
    // Page 3 of 13 files starts at entry 12 and shows 1; a page past the end shows 0.
    p.shown = std::clamp(count - p.first, 0, kLangSlotsPerPage);
    return p;
}

int lang_slot_entry(int show_page, int k)
{
    // Slot 1 of page 2 is entry 6.
    return (show_page - 1) * kLangSlotsPerPage + k - 1;
}

int lang_page_step(int show_page, int pages, bool forward)
{
    if (forward)
        return pages >= show_page + 1 ? show_page + 1 : show_page;
    return show_page - 1 > 0 ? show_page - 1 : show_page;
}

} // namespace trelmar
