// The folders beside the program, the open project and its document paths.
#pragma once

#include "core/ports/text_normalizer.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace trelmar {

struct Workspace
{
    std::filesystem::path Exe_Dir;
    std::filesystem::path Master_Dir;
    std::filesystem::path Projects_Dir;
    std::filesystem::path Language_Dir;

    std::string Proj_Name;
    // Empty exactly when no project is open.
    std::filesystem::path Proj_Path;

    // The project's documents, set by Set_Files: the rule tables' from their table kinds
    // (core/tables/table_kind.h), which name each document's file.
    std::filesystem::path ParGen_File;
    std::filesystem::path Rec_Frame_File;
    std::filesystem::path Rec_Info_File;
    std::filesystem::path Send_Frame_File;
    std::filesystem::path Send_Info_File;

    std::filesystem::path Set_Access_File;
    std::filesystem::path Rec_NMEA_File;
    std::filesystem::path Trans_NMEA_File;
    std::filesystem::path SDO_Server_File;
    std::filesystem::path SDO_Client_File;
    std::filesystem::path PDO_File;
    std::filesystem::path Node_Guard_File;
    std::filesystem::path ReStart_File;
    std::filesystem::path MB_TCP_Master_File;
    std::filesystem::path DMX_File;
    std::filesystem::path Rec_J1939_File;
    std::filesystem::path Trans_J1939_File;

    // When set, project names that differ only in Unicode normalisation are one name; without
    // it they compare byte for byte (letter case aside, as always).
    const TextNormalizer* normalizer = nullptr;

    bool project_open() const { return !Proj_Path.empty(); }

    // Sets Exe_Dir, made absolute, and the three folders inside it (does not create them).
    void set_exe_dir(const std::filesystem::path& exe_dir);
    // Creates MASTER, PROJECTS and LANGUAGE when missing; failures are left to later steps.
    void create_folders() const;

    // Opens the remembered project when its folder still exists, else leaves none open.
    void restore_project(const std::string& remembered_name);
    // Opens name without testing the folder (the Open dialog's OK); empty name closes.
    void open_project(const std::string& name);

    void Set_Files();

    // The open project's name as the Open dialog derives it from Proj_Path.
    std::string current_project_name() const;
};

// Creates the project folder and its bin folder and opens it. Returns 0 on success, else the
// language text to show: 107 empty name; 106 a project of that name exists (letter case and,
// with ws.normalizer, Unicode normalisation aside); 105 an unusable name, anything else
// already in its place, or a failed creation.
int Create_New_Project(Workspace& ws, const std::string& name);

// Create_New_Project's judgement of name, without creating anything: 0 when a new project may
// take it, else the same language text.
int check_new_project_name(const Workspace& ws, const std::string& name);

// True when name can only ever mean one new folder directly inside PROJECTS on any system, and
// can be listed and remembered: valid UTF-8, not beginning with ".".
bool is_safe_project_name(const std::string& name);

// True when a comes before b in the Open list: letters without regard to ASCII case, runs of
// digits by their value (Unit_2 before Unit_10); names that tie so (Unit_02, Unit_2; Plant,
// plant) by their bytes, so that only equal names are equal.
bool project_name_less(const std::string& a, const std::string& b);

enum class ProjectOrder {
    alphabetical, // letter case aside, character by character (trelmar-cli project list)
    natural,      // project_name_less (the Open dialog)
};

// Project folders, sorted without regard to letter case; names beginning with "." and names
// that are not valid UTF-8 are left out, as they could be neither opened nor remembered.
std::vector<std::string> Load_Existing_Configuration(const std::filesystem::path& projects_dir,
    ProjectOrder order = ProjectOrder::alphabetical);

// Position of the first entry equal to name ignoring ASCII letter case (and, with a normalizer,
// Unicode normalisation), or -1.
int Search_Open_Conf(const std::vector<std::string>& list, const std::string& name,
    const TextNormalizer* normalizer = nullptr);

// The existing project folder that name means, under the folder's own spelling: the exact
// spelling when there is such a folder, else the first match as Search_Open_Conf finds it;
// nullopt when there is none.
std::optional<std::string> find_project(const std::filesystem::path& projects_dir, const std::string& name,
    const TextNormalizer* normalizer = nullptr);

} // namespace trelmar
