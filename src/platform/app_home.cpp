#include "platform/app_home.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace trelmar {

HomeChoice resolve_app_home(const std::optional<std::filesystem::path>& override_dir)
{
    const QString program_dir = QCoreApplication::applicationDirPath();
    QString user_dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (user_dir.isEmpty())
        user_dir = QDir::homePath() + QStringLiteral("/.local/share");
    user_dir += QStringLiteral("/Trelmar");

    HomeChoice choice = choose_exe_dir(override_dir, program_dir.toStdString(), user_dir.toStdString());
    if (choice.per_user) {
        // An installed copy keeps its shipped language files under share/trelmar.
        const QString shipped = QDir::cleanPath(program_dir + QStringLiteral("/../share/trelmar/LANGUAGE"));
        seed_language_files(shipped.toStdString(), choice.exe_dir / "LANGUAGE");
    }
    return choice;
}

} // namespace trelmar
