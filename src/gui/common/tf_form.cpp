#include "gui/common/tf_form.h"

#include "core/app/product.h"
#include "core/app/window_sizes.h"
#include "gui/common/trelmar_style.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QHideEvent>
#include <QHash>
#include <QIcon>
#include <QIconEngine>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <utility>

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

namespace {

// Our pictures are PNG: told so, the reader decodes them itself instead of loading every image
// plugin of the system to ask each whether it knows the file.
QPixmap decode_png(const QString& file)
{
    QImageReader reader(file, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

// Decodes the picture the first time it is drawn: every window is created at start-up, but
// only the main window's icons are needed for its first paint.
class DeferredIconEngine : public QIconEngine
{
public:
    explicit DeferredIconEngine(const QString& path)
        : m_path(path)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        if (mode == QIcon::Normal && state == QIcon::Off)
            if (const QPixmap exact = drawn_size(size); !exact.isNull())
                return exact;
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size / scale, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("trelmar_deferred"); }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    // The picture rendered at exactly that size beside the large one (icons/24/new.png for
    // icons/new.png): decoding it costs a fraction of decoding and scaling the large one.
    QPixmap drawn_size(const QSize& size)
    {
        if (size.width() != size.height() || size.width() > 64)
            return {};
        if (const auto it = m_sized.constFind(size.width()); it != m_sized.constEnd())
            return *it;
        const int slash = m_path.lastIndexOf(QLatin1Char('/'));
        const QString file = m_path.left(slash + 1) + QString::number(size.width()) + m_path.mid(slash);
        QPixmap exact;
        if (QFile::exists(file))
            exact = decode_png(file);
        m_sized.insert(size.width(), exact);
        return exact;
    }

    const QIcon& icon()
    {
        if (m_icon.isNull())
            m_icon = QIcon(decode_png(m_path));
        return m_icon;
    }

    QString m_path;
    QIcon m_icon;
    QHash<int, QPixmap> m_sized;
};

} // namespace

QIcon resource_icon(const QString& path)
{
    // One engine per picture, shared by every button that shows it; emptied with the application,
    // as pictures must not outlive it.
    static QHash<QString, QIcon> cache;
    static const bool cleanup_registered = [] {
        qAddPostRoutine([] { cache.clear(); });
        return true;
    }();
    (void)cleanup_registered;
    if (const auto it = cache.constFind(path); it != cache.constEnd())
        return *it;
    const QIcon icon = QFile::exists(path) ? QIcon(new DeferredIconEngine(path)) : QIcon();
    cache.insert(path, icon);
    return icon;
}

QString qs(const std::string& s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

TFForm::TFForm(Services& services, QWidget* parent)
    : QDialog(parent,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint)
    , m_services(services)
{
    init_trelmar_resources();
    setWindowIcon(resource_icon(QStringLiteral(":/icons/trelmar.png")));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(248, 247, 237));
    setPalette(pal);
    QFont f(QStringLiteral("Verdana"));
    f.setPointSize(8);
    setFont(f);
    install_trelmar_style();
}

void TFForm::ensure_built()
{
    if (m_built)
        return;
    m_built = true;
    build();
}

void TFForm::setVisible(bool visible)
{
    if (visible)
        ensure_built();
    QDialog::setVisible(visible);
}

QLabel* TFForm::make_title_panel(int height)
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel_Title"));
    panel->setGeometry(0, 0, width(), height);
    m_title_panel = panel;
    L_SW_Code = new QLabel(qs(product::SW_Code), panel);
    L_SW_Code->setObjectName(QStringLiteral("L_SW_Code"));
    QFont big = font();
    big.setPixelSize(32);
    L_SW_Code->setFont(big);
    set_text_colour(L_SW_Code, QColor(128, 128, 128));
    L_SW_Code->move(16, 8);
    L_SW_Code->adjustSize();
    auto* desc = new QLabel(panel);
    desc->setObjectName(QStringLiteral("L_SW_Desc"));
    QFont bold = font();
    bold.setBold(true);
    desc->setFont(bold);
    set_text_colour(desc, QColor(128, 128, 128));
    desc->move(16, 42);
    return desc;
}

QLabel* TFForm::make_label(QWidget* parent, const QString& name, int left, int top, bool bold)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    if (bold) {
        QFont b = font();
        b.setBold(true);
        label->setFont(b);
    }
    label->move(left, top);
    return label;
}

QPushButton* TFForm::make_button(QWidget* parent, const QString& name, const QRect& geometry, const char* icon)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    if (icon)
        button->setIcon(resource_icon(QString::fromLatin1(icon)));
    return button;
}

QCheckBox* TFForm::make_check_box(QWidget* parent, const QString& name, int left, int top, int width)
{
    auto* box = new QCheckBox(parent);
    box->setObjectName(name);
    if (width > 0)
        box->setGeometry(left, top, width, 17);
    else
        box->move(left, top);
    return box;
}

QLineEdit* TFForm::make_edit(QWidget* parent, const QString& name, const QRect& geometry)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(geometry);
    return edit;
}

void TFForm::set_client_size(int width, int height)
{
    setFixedSize(width, height);
}

void TFForm::make_resizable(int width, int height)
{
    // Small enough for any screen, large enough for the title panel and a few rows.
    constexpr int kSmallestWidth = 400;
    constexpr int kSmallestHeight = 240;
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setMinimumSize(std::min(width, kSmallestWidth), std::min(height, kSmallestHeight));
    resize(width, height);
    m_resizable_size = QSize(width, height);
}

void TFForm::show_at_remembered_size()
{
    const auto file = m_services.app.ws.Exe_Dir / product::kWindowSizesFile;
    WindowSize size{m_resizable_size.width(), m_resizable_size.height()};
    if (const auto remembered = remembered_size(file, objectName().toStdString()))
        size = *remembered;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The frame needs its room too, or the controls at the bottom end below the screen.
        const QSize room = screen->availableGeometry().size().shrunkBy(frame_margins());
        size = fitted_size(size, {room.width(), room.height()});
    }
    if (!isMaximized())
        resize(std::max(size.width, minimumWidth()), std::max(size.height, minimumHeight()));
    m_opened_size = isMaximized() ? normalGeometry().size() : this->size();
    centre_on_screen();
    m_centred_frame = frame_margins();
    m_check_frame = true;
}

void TFForm::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // Minimised is no closing.
    if (m_resizable_size.isValid() && !event->spontaneous())
        remember_user_size();
}

void TFForm::remember_user_size()
{
    // Only a size the user gave is remembered; one that failed to be written is forgotten.
    const QSize now = isMaximized() ? normalGeometry().size() : size();
    if (built() && m_opened_size.isValid() && now != m_opened_size)
        remember_size(m_services.app.ws.Exe_Dir / product::kWindowSizesFile, objectName().toStdString(),
            {now.width(), now.height()});
    m_opened_size = now;
}

bool TFForm::event(QEvent* event)
{
    // A window manager may frame a resizable window otherwise than its fixed-size owner, whose
    // frame the first centring had to go by: once this one's is known, it is centred by its own.
    if (event->type() == QEvent::Paint && std::exchange(m_check_frame, false) && windowHandle()) {
        const QMargins frame = windowHandle()->frameMargins();
        if (!frame.isNull() && frame != m_centred_frame)
            QTimer::singleShot(0, this, [this] { centre_on_screen(); });
    }
    return QDialog::event(event);
}

void TFForm::resizeEvent(QResizeEvent* event)
{
    // The title panel spans the window, also a resizable one.
    if (m_title_panel)
        m_title_panel->resize(width(), m_title_panel->height());
    QDialog::resizeEvent(event);
}

void TFForm::centre_on_screen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame is centred, but the window is placed by its inside: a position that includes
    // the frame is read one way before a window's first showing and another way after it, and
    // the window would open lower by its title bar on every later opening.
    const QMargins frame = frame_margins();
    const QSize outer = size().grownBy(frame);
    const QRect area = screen->availableGeometry();
    const QPoint outer_top_left(area.x() + (area.width() - outer.width()) / 2,
        area.y() + (area.height() - outer.height()) / 2);
    setGeometry(QRect(outer_top_left + QPoint(frame.left(), frame.top()), size()));
}

QMargins TFForm::frame_margins() const
{
    // Known once a window has been shown; until then the owner's, as one window manager frames
    // both alike.
    for (const QWidget* w = this; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        if (const QWindow* handle = w->windowHandle()) {
            const QMargins m = handle->frameMargins();
            if (!m.isNull())
                return m;
        }
    }
    return {};
}

void TFForm::make_keyboard_link(QLabel* label)
{
    label->setFocusPolicy(Qt::TabFocus);
    // The margin keeps the text clear of the focus frame.
    label->setContentsMargins(1, 1, 1, 1);
    set_focus_framed(label);
    label->adjustSize();
}

void TFForm::set_fitted_text(QLabel* label, const QString& text, int max_width)
{
    const QMargins m = label->contentsMargins();
    const int room = max_width - m.left() - m.right() - 2 * label->margin();
    const QString shown = label->fontMetrics().elidedText(text, Qt::ElideRight, room);
    label->setText(shown);
    label->setToolTip(shown == text ? QString() : text);
    label->adjustSize();
}

void TFForm::set_link_look(QLabel* label)
{
    set_text_colour(label, Qt::blue);
    QFont f = label->font();
    f.setUnderline(true);
    label->setFont(f);
}

bool TFForm::is_activation(const QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease)
        return true;
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    return (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier
        && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space);
}

} // namespace trelmar
