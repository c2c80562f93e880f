#include "report/report_pdf.h"

#include "core/app/atomic_file.h"
#include "core/app/product.h"
#include "core/lang/lang_table.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

namespace trelmar {

namespace {

QString qs(const std::string& s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

bool write_report_pdf(const std::string& html, const std::string& title, const std::string& page_number,
    const std::filesystem::path& file, std::string* error)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(15, 12, 15, 12), QPageLayout::Millimeter);
        writer.setResolution(300);
        writer.setTitle(qs(title));
        writer.setCreator(
            QStringLiteral("%1 %2").arg(QLatin1String(product::kProgramName), QLatin1String(product::SW_Version)));

        QTextDocument doc;
        doc.documentLayout()->setPaintDevice(&writer);
        doc.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 9));
        doc.setHtml(qs(html));

        const QRectF page = writer.pageLayout().paintRectPixels(writer.resolution());
        QFont small(QStringLiteral("DejaVu Sans"), 7);
        const qreal band = QFontMetricsF(small, &writer).height() * 2.5;
        const QSizeF body(page.width(), page.height() - 2 * band);
        doc.setPageSize(body);
        const int pages = std::max(1, doc.pageCount());

        QPainter painter;
        if (!painter.begin(&writer)) {
            if (error)
                *error = "the PDF cannot be drawn";
            return false;
        }
        const QString heading = qs(title);
        for (int n = 0; n < pages; ++n) {
            if (n > 0)
                writer.newPage();
            painter.setFont(small);
            painter.setPen(QColor(85, 85, 85));
            painter.drawText(QRectF(0, 0, page.width(), band), Qt::AlignLeft | Qt::AlignTop, heading);
            painter.drawLine(QPointF(0, band * 0.6), QPointF(page.width(), band * 0.6));
            const QString number = qs(fill_in(page_number, {std::to_string(n + 1), std::to_string(pages)}));
            painter.drawText(QRectF(0, page.height() - band * 0.6, page.width(), band * 0.6),
                Qt::AlignRight | Qt::AlignBottom, number);
            painter.save();
            painter.translate(0, band - n * body.height());
            QAbstractTextDocumentLayout::PaintContext context;
            context.clip = QRectF(0, n * body.height(), body.width(), body.height());
            painter.setClipRect(context.clip);
            doc.documentLayout()->draw(&painter, context);
            painter.restore();
        }
        painter.end();
    }
    const QByteArray& bytes = buffer.data();
    return write_file_atomic(file, std::string(bytes.constData(), static_cast<size_t>(bytes.size())), error);
}

} // namespace trelmar
