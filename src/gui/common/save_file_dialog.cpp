#include "gui/common/save_file_dialog.h"

#include "gui/common/tf_form.h"

#include <QFileDialog>

namespace trelmar {

QStringList qt_name_filters(std::string_view filter)
{
    const QStringList parts = qs(std::string(filter)).split(QLatin1Char('|'));
    QStringList filters;
    // Description and pattern come in pairs; a last part without a partner is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt reads the patterns from the parentheses of the description; most descriptions
        // already show them there.
        const QString& description = parts[i];
        // "Text (*.txt)|*.txt" keeps its description; "Data|*.a;*.b" shows no patterns and becomes
        // "Data (*.a *.b)".
        filters << (description.contains(QLatin1Char('(') + patterns + QLatin1Char(')'))
                ? description
                : description + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return filters;
}

std::filesystem::path choose_save_file(QWidget* parent, const std::filesystem::path& folder, std::string_view filter,
    const QString& title)
{
    QFileDialog dialog(parent);
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDirectory(qs(folder.string()));
    dialog.setNameFilters(qt_name_filters(filter));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return std::filesystem::path(dialog.selectedFiles().constFirst().toStdString());
}

std::filesystem::path with_default_suffix(const std::filesystem::path& chosen, std::string_view suffix)
{
    if (chosen.empty() || chosen.filename().string().find('.') != std::string::npos)
        return chosen;
    std::filesystem::path named = chosen;
    named += "." + std::string(suffix);
    return named;
}

} // namespace trelmar
