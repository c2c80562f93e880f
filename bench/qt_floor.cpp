// The floor for start-up timing: one empty window, exits after its first paint, prints the ms from main.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

// Same probe as trelmar --startup-probe, so the two differ only in what they create.
class FirstPaintProbe : public QObject
{
public:
    explicit FirstPaintProbe(const QElapsedTimer& since)
        : m_since(since)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, [this] {
                std::printf("%lld\n", static_cast<long long>(m_since.elapsed()));
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const QElapsedTimer& m_since;
    bool m_seen = false;
};

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer since_main;
    since_main.start();
    QApplication app(argc, argv);
    QWidget window;
    // The main window's size, so both paint the same area.
    window.resize(694, 352);
    FirstPaintProbe probe(since_main);
    window.installEventFilter(&probe);
    window.show();
    return QApplication::exec();
}
