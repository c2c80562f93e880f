// trelmar-report-pdf HTML_FILE PDF_FILE TITLE PAGE_NUMBER: draws a commissioning report that
// trelmar-cli made into a PDF file. Exit status 0 written, 1 not (why on standard error), 2 usage.
#include "core/app/plain_file.h"
#include "report/report_pdf.h"

#include <QGuiApplication>

#include <iostream>

namespace {
// The largest project's tables, every row used, stay well below this.
constexpr std::size_t kHtmlSizeMax = 64 * 1024 * 1024;
} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::cerr << "usage: trelmar-report-pdf HTML_FILE PDF_FILE TITLE PAGE_NUMBER\n";
        return 2;
    }
    // Drawing a file needs no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The toolkit's notes (a missing runtime folder, say) are no concern of a script's log.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::cerr << message.toStdString() << '\n';
    });
    int qt_argc = 1;
    QGuiApplication app(qt_argc, argv);
    std::string html, error;
    if (trelmar::read_plain_file(argv[1], kHtmlSizeMax, html, error) != trelmar::PlainFileRead::Read) {
        std::cerr << (error.empty() ? std::string(argv[1]) + ": no such file" : error) << '\n';
        return 1;
    }
    if (!trelmar::write_report_pdf(html, argv[3], argv[4], argv[2], &error)) {
        std::cerr << error << '\n';
        return 1;
    }
    return 0;
}
