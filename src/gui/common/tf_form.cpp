#include "gui/common/tf_form.h"

#include "core/app/product.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

// The icons live in this static library; the linker keeps them only when asked for.
static void init_trelmar_resources()
{
    static const bool once = [] {
        Q_INIT_RESOURCE(trelmar);
        return true;
    }();
    (void)once;
}

namespace trelmar {

QString qs(const std::string& s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

TFForm::TFForm(Services& services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
              | Qt::WindowCloseButtonHint)
    , m_services(services)
{
    init_trelmar_resources();
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(248, 247, 237));
    setPalette(pal);
    QFont f(QStringLiteral("Verdana"));
    f.setPointSize(8);
    setFont(f);
}

QLabel* TFForm::make_title_panel(int height)
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel_Title"));
    panel->setGeometry(0, 0, 2000, height);
    L_SW_Code = new QLabel(qs(product::SW_Code), panel);
    L_SW_Code->setObjectName(QStringLiteral("L_SW_Code"));
    QFont big = font();
    big.setPixelSize(32);
    L_SW_Code->setFont(big);
    L_SW_Code->setStyleSheet(QStringLiteral("color: grey;"));
    L_SW_Code->move(16, 8);
    L_SW_Code->adjustSize();
    auto* desc = new QLabel(panel);
    desc->setObjectName(QStringLiteral("L_SW_Desc"));
    QFont bold = font();
    bold.setBold(true);
    desc->setFont(bold);
    desc->setStyleSheet(QStringLiteral("color: grey;"));
    desc->move(16, 42);
    return desc;
}

QLabel* TFForm::make_label(const char* name, int left, int top, bool bold)
{
    auto* label = new QLabel(this);
    label->setObjectName(QString::fromLatin1(name));
    if (bold) {
        QFont b = font();
        b.setBold(true);
        label->setFont(b);
    }
    label->move(left, top);
    return label;
}

QPushButton* TFForm::make_button(const char* name, const QRect& geometry, const char* icon)
{
    auto* button = new QPushButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    if (icon)
        button->setIcon(QIcon(QString::fromLatin1(icon)));
    return button;
}

void TFForm::set_client_size(int width, int height)
{
    setFixedSize(width, height);
}

void TFForm::centre_on_screen()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

} // namespace trelmar
