// The floor for start-up figures: the least a window that shows text does. One label and one
// button in the product's font (a window showing text pays the font database), the main window's
// size, the same first-paint probe; exits after its first paint and prints the ms from main.
#include "gui/common/first_paint_probe.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv)
{
    QElapsedTimer since_main;
    since_main.start();
    QApplication app(argc, argv);
    QWidget window;
    // The main window's size and font, so that both paint the same area with the same font.
    window.resize(694, 352);
    QFont font(QStringLiteral("Verdana"));
    font.setPointSize(8);
    window.setFont(font);
    auto* label = new QLabel(QStringLiteral("Step 1"), &window);
    label->move(16, 128);
    auto* button = new QPushButton(QStringLiteral("New Configuration"), &window);
    button->setGeometry(80, 112, 170, 36);
    trelmar::FirstPaintProbe probe(since_main);
    window.installEventFilter(&probe);
    window.show();
    return QApplication::exec();
}
