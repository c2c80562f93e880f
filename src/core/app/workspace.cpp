#include "core/app/workspace.h"

#include "core/app/product.h"
#include "core/app/text_util.h"
#include "core/app/utf8_text.h"
#include "core/tables/table_kind.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <system_error>

namespace trelmar {

namespace fs = std::filesystem;

namespace {

// Only the part before the first dot counts, without trailing spaces: "con .txt" is refused as
// CON. COM and LPT need exactly one digit from 1 to 9, so COM0 and COM10 pass.
bool is_reserved_device_name(const std::string& name)
{
    // Windows refuses these as folder names, with or without an extension.
    std::string stem = ascii_upper(name.substr(0, name.find('.')));
    while (!stem.empty() && stem.back() == ' ')
        stem.pop_back();
    static const std::array<const char*, 4> plain = {"CON", "PRN", "AUX", "NUL"};
    for (auto p : plain)
        if (stem == p)
            return true;
    if (stem.size() == 4 && (stem.rfind("COM", 0) == 0 || stem.rfind("LPT", 0) == 0) && stem[3] >= '1'
        && stem[3] <= '9')
        return true;
    return false;
}

// What two names must share to be the same project name.
std::string name_key(const std::string& name, const TextNormalizer* normalizer)
{
    return ascii_upper(normalizer ? normalizer->composed(name) : name);
}

} // namespace

void Workspace::set_exe_dir(const fs::path& exe_dir)
{
    // Every path built from it reaches the updater's job file and the updater's start, which
    // run in another working folder.
    std::error_code ec;
    Exe_Dir = exe_dir.empty() ? fs::current_path(ec) : fs::absolute(exe_dir, ec);
    // If the absolute path cannot be had, the folder is used as it was given, possibly relative.
    if (ec)
        Exe_Dir = exe_dir;
    Master_Dir = Exe_Dir / "MASTER";
    Projects_Dir = Exe_Dir / "PROJECTS";
    Language_Dir = Exe_Dir / "LANGUAGE";
}

// create_directory makes one level only, so Exe_Dir must exist already. Failures are not reported
// to the caller.
void Workspace::create_folders() const
{
    for (const auto& dir : {Master_Dir, Projects_Dir, Language_Dir}) {
        std::error_code ec;
        if (!fs::exists(dir, ec))
            fs::create_directory(dir, ec);
    }
}

// Proj_Name keeps the remembered name even when its folder is gone, so Proj_Path, not Proj_Name,
// tells whether a project is open. Unlike open_project this does not call Set_Files; the document
// paths stay as they were until the caller does.
void Workspace::restore_project(const std::string& remembered_name)
{
    Proj_Name = remembered_name;
    std::error_code ec;
    if (!remembered_name.empty() && is_safe_project_name(remembered_name)
        && fs::is_directory(Projects_Dir / remembered_name, ec))
        Proj_Path = Projects_Dir / remembered_name;
    else
        Proj_Path.clear();
}

void Workspace::open_project(const std::string& name)
{
    if (name.empty()) {
        Proj_Name.clear();
        Proj_Path.clear();
    } else {
        Proj_Name = name;
        Proj_Path = Projects_Dir / name;
    }
    Set_Files();
}

void Workspace::Set_Files()
{
    // Without a project the paths stay empty, so nothing can be written beside the program by mistake.
    const auto doc = [this](const std::string& name) { return Proj_Path.empty() ? fs::path() : Proj_Path / name; };
    ParGen_File = doc(product::kParGenFile);
    for (const auto& kind : table_kinds())
        this->*kind.global = doc(kind.file_name);
}

// Taken from Proj_Path, as Proj_Name may be a remembered name without a folder. The comparison is
// by text alone and follows no links; a folder outside Projects_Dir comes out starting with ".."
// and gives an empty name.
std::string Workspace::current_project_name() const
{
    if (Proj_Path.empty())
        return {};
    const auto rel = Proj_Path.lexically_relative(Projects_Dir);
    if (rel.empty() || rel.native().rfind("..", 0) == 0)
        return {};
    return rel.string();
}

bool is_safe_project_name(const std::string& name)
{
    // A leading dot hides the folder from the list; ".", ".." are caught here too.
    if (name.empty() || name[0] == '.' || !is_valid_utf8(name))
        return false;
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f)
            return false;
        switch (c) {
        case '/':
        case '\\':
        case '<':
        case '>':
        case ':':
        case '"':
        case '|':
        case '?':
        case '*':
            return false;
        default:
            break;
        }
    }
    if (name.back() == '.' || name.back() == ' ')
        return false;
    if (is_reserved_device_name(name))
        return false;
    return name.size() <= 255;
}

int check_new_project_name(const Workspace& ws, const std::string& name)
{
    if (name.empty())
        return 107;
    if (!is_safe_project_name(name))
        return 105;
    std::error_code ec;
    // Refused in any letter case: the Open dialog matches names that way, and on a
    // case-insensitive file system the two would be one folder.
    if (fs::is_directory(ws.Projects_Dir / name, ec)
        || Search_Open_Conf(Load_Existing_Configuration(ws.Projects_Dir), name, ws.normalizer) >= 0)
        return 106;
    // A file or anything else of that name: the folder cannot be made.
    if (fs::exists(fs::symlink_status(ws.Projects_Dir / name, ec)))
        return 105;
    return 0;
}

int Create_New_Project(Workspace& ws, const std::string& name)
{
    if (const int refused = check_new_project_name(ws, name))
        return refused;
    std::error_code ec;
    if (!fs::create_directory(ws.Projects_Dir / name, ec) || ec)
        return 105;
    fs::create_directories(ws.Projects_Dir / name / "bin", ec);
    ws.Proj_Name = name;
    ws.Proj_Path = ws.Projects_Dir / name;
    ws.Set_Files();
    return 0;
}

// Orders runs of digits by their number and the rest by ASCII upper case: "Line2" comes before
// "Line10", as its run is shorter.
bool project_name_less(const std::string& a, const std::string& b)
{
    auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
    // Unsigned, so that UTF-8 bytes sort after ASCII whether or not char is signed.
    auto upper = [](char c) { return static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); };
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (is_digit(a[i]) && is_digit(b[j])) {
            // By value, however long: without leading zeros the longer run is the larger number.
            size_t ai = i, bj = j;
            while (ai < a.size() && a[ai] == '0')
                ++ai;
            while (bj < b.size() && b[bj] == '0')
                ++bj;
            size_t ae = ai, be = bj;
            while (ae < a.size() && is_digit(a[ae]))
                ++ae;
            while (be < b.size() && is_digit(b[be]))
                ++be;
            if (ae - ai != be - bj)
                return ae - ai < be - bj;
            // Runs of equal length without leading zeros compare as text just as they do as
            // numbers.
            if (const int c = a.compare(ai, ae - ai, b, bj, be - bj); c != 0)
                return c < 0;
            i = ae;
            j = be;
            continue;
        }
        // A digit against anything else: the digit's character decides, the same for any run.
        if (upper(a[i]) != upper(b[j]))
            return upper(a[i]) < upper(b[j]);
        ++i;
        ++j;
    }
    // One name is used up; it goes first if the other still has text.
    if (i < a.size() || j < b.size())
        return j < b.size() && i == a.size();
    // Names equal so far, such as "x01" and "x1", still need a fixed order, so their bytes decide.
    return a < b;
}

// A folder that is missing or cannot be read gives an empty list. A link to a folder is listed
// too, as is_directory follows it.
std::vector<std::string> Load_Existing_Configuration(const fs::path& projects_dir, ProjectOrder order)
{
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(projects_dir, ec), end;
    // increment(ec) ends the loop on an error where ++it would throw. The separate dec lets one
    // unreadable entry be skipped without ending the listing.
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code dec;
        if (!it->is_directory(dec))
            continue;
        auto name = it->path().filename().string();
        if (name.empty() || name[0] == '.' || !is_valid_utf8(name))
            continue;
        names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(), order == ProjectOrder::natural ? project_name_less : less_ignoring_case);
    return names;
}

std::optional<std::string> find_project(const fs::path& projects_dir, const std::string& name,
    const TextNormalizer* normalizer)
{
    if (!is_safe_project_name(name))
        return std::nullopt;
    const auto list = Load_Existing_Configuration(projects_dir);
    // The exact spelling goes first: where "Line" and "line" are two folders, the search below
    // would return whichever stands first in the list.
    if (std::find(list.begin(), list.end(), name) != list.end())
        return name;
    const int pos = Search_Open_Conf(list, name, normalizer);
    if (pos < 0)
        return std::nullopt;
    // Returns the spelling on disk, not the one asked for, so that a path built from it also works
    // where letter case counts.
    return list[static_cast<size_t>(pos)];
}

// Gives the index of the first match, or -1. Without a normalizer only a to z are folded, so É and
// é stay different.
int Search_Open_Conf(const std::vector<std::string>& list, const std::string& name, const TextNormalizer* normalizer)
{
    const auto want = name_key(name, normalizer);
    for (size_t i = 0; i < list.size(); ++i)
        if (name_key(list[i], normalizer) == want)
            return static_cast<int>(i);
    return -1;
}

} // namespace trelmar
