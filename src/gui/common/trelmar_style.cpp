/*
 * Puts a thin layer over the style the application already runs: it lays out left-aligned button
 * captions itself, draws the keyboard focus frames, and passes other work to that base style.
 * Widgets opt in through dynamic properties, which the small setters at the end write and the
 * drawing and sizing code reads back on each call. drawControl sends its focus frames through
 * drawPrimitive, so the dotted look is defined once. sizeFromContents and drawControl rest on the
 * same margin constants, so a change to the layout in one needs the same change in the other.
 */
#include "gui/common/trelmar_style.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QWidget>

namespace trelmar {

namespace {
// Property names shared by setter and reader. A widget that never had the property set returns an
// invalid QVariant, which toBool() turns into false.
constexpr const char* kLeftAligned = "trelmar_left_aligned";
constexpr const char* kFocusFramed = "trelmar_focus_framed";
// A left-aligned button's caption: margins at both ends and the gap after the icon.
constexpr int kLeftMargin = 6;
constexpr int kRightMargin = 4;
constexpr int kIconGap = 7;
} // namespace

void TrelmarStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
    const QWidget* widget) const
{
    if (element == PE_FrameFocusRect) {
        // Flat buttons and tabs must show where the keyboard is, whether or not the platform
        // thinks a keyboard change happened.
        painter->save();
        QPen pen(option->palette.color(QPalette::Highlight));
        pen.setStyle(Qt::DotLine);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        // A one-pixel outline covers one pixel more than the rectangle's size, so a 100 px wide
        // rect is drawn as 99 to keep its right edge inside.
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void TrelmarStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
    const QWidget* widget) const
{
    // Without a widget there is no property to read, and the base style draws the caption.
    if (element == CE_PushButtonLabel && widget && widget->property(kLeftAligned).toBool()) {
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
            QRect r = button->rect.adjusted(kLeftMargin, 0, -kRightMargin, 0);
            if (!button->icon.isNull()) {
                const QIcon::Mode mode = button->state & State_Enabled ? QIcon::Normal : QIcon::Disabled;
                // The pixmap is fetched at the device's pixel ratio to stay sharp on scaled
                // screens, while icon_rect stays in logical pixels.
                const QPixmap pm = button->icon.pixmap(button->iconSize, painter->device()->devicePixelRatioF(), mode);
                const QRect icon_rect(r.left(), r.top() + (r.height() - button->iconSize.height()) / 2,
                    button->iconSize.width(), button->iconSize.height());
                painter->drawPixmap(icon_rect, pm);
                // right() is the icon's last pixel, hence the + 1: a 16 px icon at 6 ends at 21,
                // and the text starts at 29.
                r.setLeft(icon_rect.right() + 1 + kIconGap);
            }
            drawItemText(painter, r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, button->palette,
                button->state & State_Enabled, button->text, QPalette::ButtonText);
            return;
        }
    }
    // The base style paints first so that the focus frame lands on top of it.
    QProxyStyle::drawControl(element, option, painter, widget);
    // The base style draws these focus frames only after a keyboard change it tracks itself.
    const bool framed = element == CE_PushButton || element == CE_TabBarTab || element == CE_ItemViewItem
        || (element == CE_ShapedFrame && widget
            && (qobject_cast<const QAbstractItemView*>(widget) || widget->property(kFocusFramed).toBool()));
    if (framed && (option->state & State_HasFocus)) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(*option);
        // One pixel further in on a push button, to keep the dots off its border.
        focus.rect = element == CE_PushButton ? option->rect.adjusted(1, 1, -1, -1) : option->rect;
        drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
    }
}

void TrelmarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
    const QWidget* widget) const
{
    const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(option);
    if (control != CC_ToolButton || !tool || !(tool->state & State_HasFocus)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // The base style draws the focus 3 px inside the button, which leaves nothing to see on
    // the small collapse buttons: a solid frame on the button's edge instead.
    QStyleOptionToolButton unfocused = *tool;
    // Changed in a copy because the option is const; without the focus flag the base style leaves
    // out its own inner frame.
    unfocused.state &= ~State_HasFocus;
    QProxyStyle::drawComplexControl(control, &unfocused, painter, widget);
    painter->save();
    painter->setPen(tool->palette.color(QPalette::Highlight));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(tool->rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

QSize TrelmarStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
    const QWidget* widget) const
{
    QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type == CT_PushButton && widget && widget->property(kLeftAligned).toBool()) {
        // What drawControl lays out, so that a caption that would be cut off says so.
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
            // The height stays the base style's. A 50 px caption with a 16 px icon gives 6 + 50 +
            // 4 + 16 + 7 = 83.
            int width = kLeftMargin + button->fontMetrics.size(Qt::TextShowMnemonic, button->text).width()
                + kRightMargin;
            if (!button->icon.isNull())
                width += button->iconSize.width() + kIconGap;
            s.setWidth(width);
        }
    }
    return s;
}

void install_trelmar_style()
{
    // A second call finds the style in place and does nothing, so proxies never stack.
    // QApplication takes ownership of the new one.
    if (!dynamic_cast<TrelmarStyle*>(QApplication::style()))
        QApplication::setStyle(new TrelmarStyle(QApplication::style()->name()));
}

void set_text_colour(QWidget* widget, const QColor& colour)
{
    // Starting from the widget's own palette keeps its other colours. Labels paint with WindowText
    // and buttons with ButtonText, so both are set.
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, colour);
    pal.setColor(QPalette::ButtonText, colour);
    widget->setPalette(pal);
}

void set_focus_framed(QWidget* widget)
{
    // Read when a CE_ShapedFrame is drawn, so it acts on QFrame kinds such as QLabel.
    widget->setProperty(kFocusFramed, true);
}

void set_left_aligned(QWidget* button)
{
    // One flag switches both the size hint and the painting of a push button.
    button->setProperty(kLeftAligned, true);
}

} // namespace trelmar
