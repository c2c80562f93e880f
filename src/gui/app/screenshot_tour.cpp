#include "gui/app/screenshot_tour.h"

#include "gui/app/UTrelmareFirmWare.h"
#include "gui/tables/byte_map_editor.h"
#include "gui/tables/rule_table_editor.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <span>
#include <string_view>

namespace trelmar {

namespace {

// Time for a window manager to frame a window and for the first paint to reach the display.
constexpr int kSettleMs = 700;
// With these values a dialog gets 15000 / 50 = 300 polls to appear, and a picture up to 40 retries
// at 150 ms, about 6 seconds, for its frame to settle.
constexpr int kPollMs = 50;
constexpr int kGiveUpMs = 15000;
constexpr int kFrameTries = 40;

struct Shot
{
    const char* button; // nullptr: the main window itself
    const char* file;
    const char* then = nullptr;                 // a button of the window pressed first, whose run ends with a summary
    void (*prepare)(QWidget* window) = nullptr; // what is done in the window before its picture
};

// The find line open over the rows it leaves in view.
void find_boiler_rows(QWidget* window)
{
    auto* editor = qobject_cast<TFRuleTableEditor*>(window);
    if (!editor)
        return;
    editor->Find_Click();
    if (auto* find = editor->findChild<QLineEdit*>(QStringLiteral("E_Find")))
        find->setText(QStringLiteral("Boiler"));
}

// The first frame the map's check refuses, its byte at fault.
void show_first_problem(QWidget* window)
{
    if (auto* map = qobject_cast<TFByteMapEditor*>(window))
        map->Next_Problem(true);
}

constexpr Shot kProductShots[] = {
    {nullptr, "main-window.png"},
    {"Btn_Prm_Gen", "set-communication.png"},
    {"Btn_CreateBin", "update-device.png"},
    {"Btn_Opz", "options.png"},
};

constexpr Shot kFamilyShots[] = {
    {nullptr, "family-main-window.png"},
    {"Btn_Modbus_TCP_Master", "set-modbus-tcp-access.png"},
    {"Btn_Modbus_TCP_Master", "table-workbench.png", nullptr, find_boiler_rows},
    {"Btn_CAN_Rec_Info", "can-byte-map.png", nullptr, show_first_problem},
};

// The Modbus dry run against the slaves scripts/screenshots starts on the loopback.
constexpr Shot kDryRunShots[] = {
    {"Btn_Modbus_TCP_Master", "modbus-dry-run.png", "Btn_TestPolls"},
};

std::span<const Shot> shots_for(const TFTrelmareFirmWare& main)
{
    if (!main.family())
        return kProductShots;
    const char* which = std::getenv("TRELMAR_SHOTS");
    return which && std::string_view(which) == "dry-run" ? std::span<const Shot>(kDryRunShots)
                                                         : std::span<const Shot>(kFamilyShots);
}

class ScreenshotTour : public QObject
{
public:
    ScreenshotTour(TFTrelmareFirmWare& main, const QString& dir)
        : QObject(&main)
        , m_main(main)
        , m_dir(dir)
        , m_shots(shots_for(main))
    {
        QDir().mkpath(dir);
        QTimer::singleShot(kSettleMs, this, [this] { next(); });
    }

private:
    // Handles the shot at m_step. The index moves on only after success: for the main window once
    // its picture is saved, for a dialog once its second opening has matched the first.
    void next()
    {
        if (m_step >= m_shots.size()) {
            QCoreApplication::exit(m_failed ? 1 : 0);
            return;
        }
        const Shot& shot = m_shots[m_step];
        if (!shot.button) {
            save(&m_main, shot.file, [this] {
                ++m_step;
                next();
            });
            return;
        }
        auto* button = m_main.findChild<QPushButton*>(QString::fromLatin1(shot.button));
        if (!button) {
            fail(shot.file, "its button is missing");
            return;
        }
        open_from(button);
    }

    void open_from(QPushButton* button)
    {
        // The dialog runs its own modal loop; the wait for it goes on from inside that loop.
        m_waited = 0;
        // Started before the click, because click() does not return until the dialog closes.
        // Queueing the click lets this function return first, and the timer then fires inside the
        // dialog's own loop.
        QTimer::singleShot(kPollMs, this, [this] { wait_for_dialog(); });
        QMetaObject::invokeMethod(button, &QPushButton::click, Qt::QueuedConnection);
    }

    void wait_for_dialog()
    {
        QWidget* dialog = QApplication::activeModalWidget();
        const bool ready = dialog && dialog != &m_main && dialog->isVisible() && dialog->windowHandle()
            && dialog->windowHandle()->isExposed();
        if (!ready) {
            m_waited += kPollMs;
            if (m_waited > kGiveUpMs) {
                fail(m_shots[m_step].file, "its window did not open");
                return;
            }
            QTimer::singleShot(kPollMs, this, [this] { wait_for_dialog(); });
            return;
        }
        if (const char* then = m_shots[m_step].then; then && !m_reopened && !m_pressed) {
            auto* button = dialog->findChild<QPushButton*>(QString::fromLatin1(then));
            if (!button) {
                fail(m_shots[m_step].file, "the button to press is missing");
                return;
            }
            m_pressed = true;
            m_waited = 0;
            QMetaObject::invokeMethod(button, &QPushButton::click, Qt::QueuedConnection);
            QTimer::singleShot(kPollMs, this, [this, dialog] { wait_for_summary(dialog); });
            return;
        }
        if (const auto prepare = m_shots[m_step].prepare; prepare && !m_reopened)
            prepare(dialog);
        QTimer::singleShot(kSettleMs, this, [this, dialog] {
            m_pressed = false;
            if (m_reopened) {
                // A window manager reads a window's position one way at its first showing and
                // may read it another way later: the dialog must open where it did the first time.
                const QRect frame = frame_of(dialog);
                close(dialog);
                m_reopened = false;
                if (frame != m_first_frame) {
                    fail(m_shots[m_step].file,
                        qPrintable(QStringLiteral("opened at %1,%2, and at %3,%4 the next time")
                                       .arg(m_first_frame.x())
                                       .arg(m_first_frame.y())
                                       .arg(frame.x())
                                       .arg(frame.y())));
                    return;
                }
                ++m_step;
                QTimer::singleShot(kSettleMs, this, [this] { next(); });
                return;
            }
            save(dialog, m_shots[m_step].file, [this, dialog] {
                m_first_frame = frame_of(dialog);
                close(dialog);
                const QPoint off = m_first_frame.center() - dialog->screen()->availableGeometry().center();
                if (std::abs(off.x()) > 1 || std::abs(off.y()) > 1) {
                    fail(m_shots[m_step].file,
                        qPrintable(
                            QStringLiteral("opened %1,%2 px away from the screen's centre").arg(off.x()).arg(off.y())));
                    return;
                }
                m_reopened = true;
                QTimer::singleShot(kSettleMs, this,
                    [this] { open_from(m_main.findChild<QPushButton*>(QString::fromLatin1(m_shots[m_step].button))); });
            });
        });
    }

    // Until the run has ended and its summary is shown; then the picture as before.
    void wait_for_summary(QWidget* dialog)
    {
        auto* summary = dialog->findChild<QLabel*>(QStringLiteral("L_Poll_Summary"));
        if (!summary || summary->text().isEmpty() || QApplication::activeModalWidget() != dialog) {
            m_waited += kPollMs;
            if (m_waited > kGiveUpMs) {
                fail(m_shots[m_step].file, "the run did not end");
                return;
            }
            QTimer::singleShot(kPollMs, this, [this, dialog] { wait_for_summary(dialog); });
            return;
        }
        wait_for_dialog();
    }

    // geometry() leaves out the frame, so the margins are added: 400 x 300 at 100,100 with margins
    // 1, 30, 1, 1 becomes 402 x 331 at 99,70. The window needs a native handle by now.
    static QRect frame_of(QWidget* window)
    {
        return window->geometry().marginsAdded(window->windowHandle()->frameMargins());
    }

    // Ends the dialog as a cancel would, so the main window does not save settings after the
    // Options picture.
    static void close(QWidget* dialog)
    {
        if (auto* d = qobject_cast<QDialog*>(dialog))
            d->reject();
    }

    // From the display, with the frame a window manager draws. The window manager may still be
    // moving the window: the frame is used only once its inside matches the window's own pixels.
    void save(QWidget* window, const char* file, std::function<void()> then, int tries = 0)
    {
        QScreen* screen = window->screen();
        if (!screen || !window->windowHandle()) {
            fail(file, "the window is not on a screen");
            return;
        }
        const QPixmap inside = screen->grabWindow(window->winId());
        const QMargins margins = window->windowHandle()->frameMargins();
        const QRect frame = window->geometry().marginsAdded(margins);
        const QPixmap framed = screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
        const bool frame_matches = !framed.isNull()
            && framed.copy(QRect(QPoint(margins.left(), margins.top()), inside.size()))
                    .toImage()
                    .convertToFormat(QImage::Format_RGB32)
                == inside.toImage().convertToFormat(QImage::Format_RGB32);
        if (!frame_matches && tries < kFrameTries) {
            QTimer::singleShot(kPollMs * 3, this, [=, this] { save(window, file, then, tries + 1); });
            return;
        }
        const QPixmap& picture = frame_matches ? framed : inside;
        const QString path = QDir(m_dir).filePath(QString::fromLatin1(file));
        if (picture.isNull() || !picture.save(path, "PNG")) {
            fail(file, "the picture could not be taken or saved");
            return;
        }
        std::printf("%s%s\n", qPrintable(QDir::toNativeSeparators(path)), frame_matches ? "" : " (without frame)");
        std::fflush(stdout);
        then();
    }

    // Only asks the event loop to end, so the caller must return at once and start no further
    // step.
    void fail(const char* file, const char* why)
    {
        std::fprintf(stderr, "%s: %s\n", file, why);
        m_failed = true;
        QCoreApplication::exit(1);
    }

    TFTrelmareFirmWare& m_main;
    QString m_dir;
    std::span<const Shot> m_shots;
    size_t m_step = 0;
    int m_waited = 0;
    // Each dialog opens twice: first for its picture, then to see that it opens in the same place.
    bool m_reopened = false;
    bool m_pressed = false; // the shot's button pressed, its run waited for
    // Holds a meaningful value only between the first picture of a dialog and the check of its
    // second opening.
    QRect m_first_frame;
    bool m_failed = false;
};

} // namespace

void run_screenshot_tour(TFTrelmareFirmWare& main, const QString& dir)
{
    // Not leaked: the constructor makes main the parent, which deletes the tour.
    new ScreenshotTour(main, dir);
}

} // namespace trelmar
