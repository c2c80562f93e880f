#include "gui/webcheck/options_update_check.h"

#include "core/webcheck/version_check.h"
#include "gui/lang/USoftOptions.h"

#include <QLabel>
#include <QPointer>

namespace trelmar {

OptionsUpdateCheck::OptionsUpdateCheck(TFSoftOptions& options, Services& services)
    : QObject(&options)
    , m_options(options)
    , m_services(services)
{
    setObjectName(QStringLiteral("OptionsUpdateCheck"));
    m_options.on_check_update = [this] { run(); };
    // An answer that arrives after the window closed belongs to no one: the next opening starts clean.
    connect(&m_options, &QDialog::finished, this, &OptionsUpdateCheck::forget_running);
}

void OptionsUpdateCheck::run()
{
    const int request = ++m_request;
    // The answer can take up to the check's time-out; the window stays usable and says it is busy.
    m_options.setCursor(Qt::BusyCursor);
    check_version_async(m_services.http, [self = QPointer<OptionsUpdateCheck>(this), request](bool newer) {
        if (self)
            self->show_answer(request, newer);
    });
}

void OptionsUpdateCheck::show_answer(int request, bool newer)
{
    // Only the latest click counts.
    if (request != m_request)
        return;
    m_options.unsetCursor();
    QLabel* label = m_options.check_update_label();
    if (newer) {
        label->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                           .arg(QString::fromStdString(download_page_url()).toHtmlEscaped(),
                               QString::fromStdString(m_services.text(314)).toHtmlEscaped()));
    } else {
        label->setText(QString::fromStdString(m_services.text(315)).toHtmlEscaped());
    }
    label->adjustSize();
    label->show();
}

void OptionsUpdateCheck::forget_running()
{
    ++m_request;
    m_options.unsetCursor();
}

} // namespace trelmar
