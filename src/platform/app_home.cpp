/*
 * Collects the program's folder and a per-user data folder from Qt, passes both with the override
 * to choose_exe_dir, and seeds the LANGUAGE folder under the result.
 */
#include "platform/app_home.h"

#include "core/app/product.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace trelmar {

HomeChoice resolve_app_home(const std::optional<std::filesystem::path>& override_dir)
{
    const QString program_dir = QCoreApplication::applicationDirPath();
    QString user_dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Qt returns an empty string when it cannot determine the location.
    if (user_dir.isEmpty())
        user_dir = QDir::homePath() + QStringLiteral("/.local/share");
    user_dir += QLatin1Char('/') + QString::fromLatin1(product::kProgramName);

    HomeChoice choice = choose_exe_dir(override_dir, program_dir.toStdString(), user_dir.toStdString());
    seed_language_files(language_seed_dir(choice, program_dir.toStdString()), choice.exe_dir / "LANGUAGE");
    return choice;
}

} // namespace trelmar
