#include "gui/common/busy_launcher.h"

#include "core/app/app_context.h"
#include "core/app/product.h"
#include "core/lang/lang_builtin.h"

#include <QApplication>
#include <QProgressDialog>

#include <filesystem>

namespace trelmar {

ProcessLauncher::Result BusyLauncher::run_and_wait(const std::string& program, const std::vector<std::string>& args,
    bool hidden, std::chrono::milliseconds limit, const Tick& tick, const Options& options)
{
    // Modal and without a cancel button: nothing else may happen while the program runs,
    // but the user sees that time passes.
    QWidget* owner = QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                       : QApplication::activeWindow();
    QProgressDialog busy(owner);
    busy.setObjectName(QStringLiteral("Start_Program_Busy"));
    busy.setWindowModality(Qt::ApplicationModal);
    busy.setCancelButton(nullptr);
    busy.setRange(0, 0);
    busy.setMinimumDuration(0);
    busy.setWindowTitle(QString::fromUtf8(product::SW_Code));
    const std::string name = std::filesystem::path(program).filename().string();
    const auto show = [&](std::chrono::milliseconds elapsed) {
        busy.setLabelText(QString::fromStdString(
            fill_in(m_app.text(kTextUpdaterRunning), {name, std::to_string(elapsed.count() / 1000)})));
    };
    show(std::chrono::milliseconds(0));
    busy.show();

    auto result = m_inner.run_and_wait(
        program, args, hidden, limit,
        [&](std::chrono::milliseconds elapsed) {
            show(elapsed);
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            if (tick)
                tick(elapsed);
        },
        options);
    busy.hide();
    return result;
}

} // namespace trelmar
