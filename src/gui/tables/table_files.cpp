#include "gui/tables/table_files.h"

#include "core/app/atomic_file.h"
#include "core/app/plain_file.h"
#include "core/app/product.h"
#include "core/lang/lang_builtin.h"
#include "core/lang/lang_table.h"
#include "core/lang/text_message.h"
#include "core/ports/prompt.h"
#include "gui/common/save_file_dialog.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>

#include <cerrno>
#include <system_error>
#include <vector>

namespace trelmar {

namespace {

std::string not_imported(const std::filesystem::path& file, const LangTable& lang)
{
    return render_message(lang, {kTextCsvNotImported, {file.filename().string()}});
}

} // namespace

std::filesystem::path choose_csv_file(QWidget* window, const LangTable& lang, bool for_import)
{
    QFileDialog dialog(window);
    dialog.setObjectName(window->objectName());
    dialog.setAcceptMode(for_import ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(for_import ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDirectory(QDir::homePath());
    dialog.setNameFilters(qt_name_filters(lang[kTextCsvFilter]));
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return std::filesystem::path(dialog.selectedFiles().constFirst().toStdString());
}

std::optional<std::string> read_csv_file(const std::filesystem::path& file, Prompt& prompt, const LangTable& lang)
{
    std::string csv, error;
    switch (read_plain_file(file, kDocumentSizeMax, csv, error)) {
    case PlainFileRead::Read:
        return csv;
    case PlainFileRead::Missing:
        // Gone between the dialog and the reading: the system's own words for it.
        prompt.error(not_imported(file, lang) + "\n" + std::generic_category().message(ENOENT));
        return std::nullopt;
    case PlainFileRead::Refused:
        break;
    }
    prompt.error(not_imported(file, lang) + "\n" + error);
    return std::nullopt;
}

void tell_csv_refused(const std::filesystem::path& file, const CsvImport& result, Prompt& prompt, const LangTable& lang)
{
    std::vector<std::string> texts;
    for (const auto& p : result.problems)
        texts.push_back(render_message(lang, p));
    std::string message = not_imported(file, lang);
    for (const auto& line : listed_problems(lang, std::move(texts), result.unlisted))
        message += "\n" + line;
    prompt.error(message);
}

bool write_csv_file(const std::filesystem::path& file, const std::string& csv, Prompt& prompt)
{
    std::string error;
    if (!write_file_if_changed(file, csv, &error)) {
        prompt.error(error);
        return false;
    }
    return true;
}

void finish_guarded_save(GuardedSave outcome, QDialog& window, Prompt& prompt, const std::string& error,
    const std::function<void()>& reload)
{
    switch (outcome) {
    case GuardedSave::saved:
        window.accept();
        break;
    case GuardedSave::reload:
        reload();
        break;
    case GuardedSave::back:
        break;
    case GuardedSave::failed:
        prompt.error(error);
        break;
    }
}

} // namespace trelmar
