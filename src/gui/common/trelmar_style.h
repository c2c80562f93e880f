// The shared look drawn by a proxy style rather than style sheets: style sheets put every
// widget of a window under a slower style, and start-up pays for it.
#pragma once

#include <QColor>
#include <QProxyStyle>

class QWidget;

namespace trelmar {

class TrelmarStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
        const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
        const QWidget* widget) const override;
};

// Installs the style once for the whole application.
void install_trelmar_style();

// Text colour of a label or button without a style sheet.
void set_text_colour(QWidget* widget, const QColor& colour);

// A focusable frame (a link label) shows a dotted frame while it has the keyboard focus.
void set_focus_framed(QWidget* widget);

// Step buttons show icon and caption from the left edge.
void set_left_aligned(QWidget* button);

} // namespace trelmar
