// Check Project: every document of a project read and checked with the project's bounds, and
// the problems between documents that no single editor sees.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace trelmar {

class LangTable;

struct ProjectProblem
{
    std::string document; // file name in the project folder, or the EDS file's name
    std::string section;  // the table as messages name it; empty: the whole document
    int row = 0;          // as the grid numbers it, from 1; 0: no row
    std::string column;   // the attribute or key; empty: none
    std::string message;  // in the language table's words
    // Where an editor opens at the problem: the table kind it edits (or, for a document that is
    // no table, its window's class; empty: none), the table's index in the document and the
    // column's (-1: the row's key).
    std::string window;
    int table = -1;
    int column_index = -1;
    friend bool operator==(const ProjectProblem&, const ProjectProblem&) = default;
};

struct ProjectDocument
{
    std::string document;
    std::string window; // its editor, named as ProjectProblem::window names it
    bool used = false;  // present in the project folder; absent is "not used", no problem
};

struct ProjectCheck
{
    std::vector<ProjectDocument> documents; // ParGen.xml, then the tables' documents
    std::vector<ProjectProblem> problems;   // in the order of documents, then the EDS file

    bool clean() const { return problems.empty(); }
};

inline constexpr const char* kParGenWindow = "TFParGen";

// Reads every document project_dir holds and checks each with the bounds of its ParGen.xml.
ProjectCheck check_project(const std::filesystem::path& project_dir, const LangTable& lang);

} // namespace trelmar
