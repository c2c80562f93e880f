// The save dialog of the main window's file writers, and the chooser type a test replaces it by.
#pragma once

#include <QString>

#include <filesystem>
#include <functional>
#include <string_view>

class QWidget;

namespace trelmar {

// Asks for the name of a file to write, opening in folder and offering the files of filter (in
// the form "Description (*.ext)|*.ext", pairs joined by "|"), under title (empty: the toolkit's
// own); empty when the user cancels.
using SaveFileChooser = std::function<std::filesystem::path(QWidget* parent, const std::filesystem::path& folder,
    std::string_view filter, const QString& title)>;

// The real one. It asks nothing about an existing file: its caller asks, about the name it
// will write, which may differ from the one chosen.
std::filesystem::path choose_save_file(QWidget* parent, const std::filesystem::path& folder, std::string_view filter,
    const QString& title = {});

// chosen with "." and suffix added when its file name has no dot at all, as a save dialog's
// default suffix adds it to a name typed without one.
std::filesystem::path with_default_suffix(const std::filesystem::path& chosen, std::string_view suffix);

// The name filters of Qt's dialog from the "Description|pattern" pairs.
QStringList qt_name_filters(std::string_view filter);

} // namespace trelmar
