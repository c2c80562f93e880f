/*
 * Shows the program's name, codes and version in a box of fixed size, with a picture and an
 * address that both open the home page. The constructor sets up only the window; build() makes the
 * controls, and showEvent fills in picture and texts, so build() has to run before it. Clicks and
 * keys on the two links arrive through eventFilter, as labels have no clicked signal.
 */
#include "gui/app/UAbout.h"

#include "core/app/product.h"

#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QUrl>

#include <algorithm>

namespace trelmar {

namespace {
constexpr int kClientWidth = 406;
}

void open_home_page()
{
    QDesktopServices::openUrl(QUrl(qs(product::home_page_url())));
}

TFAbout::TFAbout(Services& services, QWidget* parent)
    : TFForm(services, parent)
{
    setObjectName(QStringLiteral("FAbout"));
    setWindowTitle(QStringLiteral("About..."));
    set_client_size(kClientWidth, 148);
}

void TFAbout::build()
{
    Image2 = make_label(this, "Image2", 32, 24);
    Image2->setGeometry(32, 24, 81, 81);
    Image2->setScaledContents(true);
    Image2->setCursor(Qt::PointingHandCursor);
    Image2->installEventFilter(this);
    auto* label1 = make_label(this, "Label1", 128, 24, true);
    QFont f = label1->font();
    f.setPixelSize(13);
    label1->setFont(f);
    label1->setText(QStringLiteral("Software %1 ").arg(QLatin1String(product::kProgramName)));
    Label2 = make_label(this, "Label2", 128, 39);
    make_label(this, "Label6", 128, 62)->setText(QStringLiteral("Software Code : "));
    Label9 = make_label(this, "Label9", 240, 62);
    make_label(this, "Label3", 128, 77)->setText(QStringLiteral("Version :"));
    Label10 = make_label(this, "Label10", 240, 77);
    make_label(this, "Label8", 128, 93)->setText(QStringLiteral("Document Code :"));
    Label12 = make_label(this, "Label12", 240, 93);
    // The text shown and the address opened by open_home_page come from separate product members;
    // a change to one may need the other changed too.
    Label4 = make_label(this, "Label4", 297, 131);
    Label4->setText(qs(product::kMakerWebAddress));
    set_link_look(Label4);
    Label4->setCursor(Qt::PointingHandCursor);
    Label4->installEventFilter(this);
    auto* ok = make_button(this, "LbButton1", QRect(32, 115, 81, 22));
    ok->setText(QStringLiteral("OK"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    ok->setDefault(true);
    ok->setFocus();
    // Takes in Image2 as well, a label too, which is why its geometry is set again further down.
    for (auto* l : findChildren<QLabel*>())
        l->adjustSize();
    make_keyboard_link(Label4);
    // A longer address than the place was drawn for ends at the window's edge, not beyond it.
    Label4->move(std::min(Label4->x(), kClientWidth - 10 - Label4->width()), Label4->y());
    setTabOrder(ok, Label4);
    Image2->setGeometry(32, 24, 81, 81);
    set_client_size(kClientWidth, 148);
}

void TFAbout::showEvent(QShowEvent* event)
{
    // Decoded when the box first opens, not at start-up.
    if (Image2->pixmap().isNull())
        Image2->setPixmap(QPixmap(QStringLiteral(":/icons/logo.png")));
    Label2->setText(qs(product::SW_Desc));
    Label9->setText(qs(product::SW_Code));
    Label10->setText(qs(product::SW_Version));
    Label12->setText(qs(product::kDocumentCode));
    // These four had no text yet when build() fitted the labels, so they are fitted here.
    for (auto* l : {Label2, Label9, Label10, Label12})
        l->adjustSize();
    set_client_size(kClientWidth, 148);
    centre_on_screen();
    TFForm::showEvent(event);
}

bool TFAbout::eventFilter(QObject* watched, QEvent* event)
{
    // The picture reacts to the release of a mouse button only, the address to whatever
    // is_activation accepts. Returning true ends the event here.
    if ((watched == Label4 && is_activation(event))
        || (watched == Image2 && event->type() == QEvent::MouseButtonRelease)) {
        open_home_page();
        return true;
    }
    return TFForm::eventFilter(watched, event);
}

} // namespace trelmar
