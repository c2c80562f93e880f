// The floor for start-up timing: one empty window, exits after its first paint, prints the ms from main.
#include "gui/common/first_paint_probe.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

int main(int argc, char** argv)
{
    QElapsedTimer since_main;
    since_main.start();
    QApplication app(argc, argv);
    QWidget window;
    // The main window's size, so both paint the same area.
    window.resize(694, 352);
    trelmar::FirstPaintProbe probe(since_main);
    window.installEventFilter(&probe);
    window.show();
    return QApplication::exec();
}
