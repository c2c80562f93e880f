// What the table windows (the rule-table editors and the byte maps) share about files: the CSV
// dialog, reading and writing a CSV file with the user told what failed, and OK's outcome, which
// Set Communication's OK shares.
#pragma once

#include "core/app/guarded_save.h"
#include "core/tables/csv_import.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class QDialog;
class QWidget;

namespace trelmar {

class LangTable;
class Prompt;

// The file dialog of Import CSV… (an existing file) or Export CSV…, named as its window; empty
// when the user cancels.
std::filesystem::path choose_csv_file(QWidget* window, const LangTable& lang, bool for_import);

// The file's text, or none once the user has been told why it cannot be read.
std::optional<std::string> read_csv_file(const std::filesystem::path& file, Prompt& prompt, const LangTable& lang);

// Tells the user every problem of a refused import, the first 50 listed.
void tell_csv_refused(const std::filesystem::path& file, const CsvImport& result, Prompt& prompt,
    const LangTable& lang);

// Writes csv into file, nothing when it holds that already; false once the user has been told why.
bool write_csv_file(const std::filesystem::path& file, const std::string& csv, Prompt& prompt);

// OK's end after a guarded save: closes window when saved, reloads it, stays, or tells error.
void finish_guarded_save(GuardedSave outcome, QDialog& window, Prompt& prompt, const std::string& error,
    const std::function<void()>& reload);

} // namespace trelmar
