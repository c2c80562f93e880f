// The look every window shares: background, font, title panel, fixed size, centred.
#pragma once

#include "core/app/services.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QIcon;
class QLabel;
class QLineEdit;
class QPushButton;

namespace trelmar {

QString qs(const std::string& s);

// An icon from the resources, decoded only when first drawn; null when the file is missing.
QIcon resource_icon(const QString& path);

class TFForm : public QDialog
{
    Q_OBJECT
public:
    TFForm(Services& services, QWidget* parent);

    // Copies captions and hints from the language table.
    virtual void Set_Lang() {}
    // Where the next showing puts the cursor: table t's row (from 1) and column (-1: the row's
    // key, or the first entry). A window without such places opens as always.
    virtual void open_at(int table, int row, int column)
    {
        (void)table;
        (void)row;
        (void)column;
    }

    // Every window exists from start-up, but a window that builds its controls in build() does
    // so only when first shown, or when a caller needs them before that.
    void ensure_built();
    bool built() const { return m_built; }
    void setVisible(bool visible) override;

signals:
    // The window loaded another language into the table; the main window then re-applies the
    // texts of every window that follows the language (Change_Language).
    void language_changed();

protected:
    // The controls, built once; a window that builds in its constructor leaves this empty.
    virtual void build() {}
    void resizeEvent(QResizeEvent* event) override;
    // A resizable window's hiding remembers a size the user gave since the showing.
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;
    // Title panel with L_SW_Code (large grey) and L_SW_Desc below; returns L_SW_Desc.
    QLabel* make_title_panel(int height);
    // Controls built into parent: the window itself, a panel or a tab page.
    QLabel* make_label(QWidget* parent, const QString& name, int left, int top, bool bold = false);
    QPushButton* make_button(QWidget* parent, const QString& name, const QRect& geometry, const char* icon = nullptr);
    // Without a width the box takes its own size for its text.
    QCheckBox* make_check_box(QWidget* parent, const QString& name, int left, int top, int width = 0);
    QLineEdit* make_edit(QWidget* parent, const QString& name, const QRect& geometry);
    void set_client_size(int width, int height);
    // A window the user may resize and maximise, opening at width × height.
    void make_resizable(int width, int height);
    // Each showing of a resizable window: the size the user last left it at (remembered by its
    // object name beside the settings) or make_resizable's, never larger than the screen, and
    // centred; centred again once the window manager's frame of it is known.
    void show_at_remembered_size();
    // The window's frame in the middle of the screen, the same on every opening.
    void centre_on_screen();
    // A clickable label that Tab also reaches, with a visible focus frame; its owner acts on
    // is_activation() events.
    static void make_keyboard_link(QLabel* label);
    // Shows text in label, cut short with "…" where it would be wider than max_width, and then
    // whole in the tooltip; the label takes the width of what it shows.
    static void set_fitted_text(QLabel* label, const QString& text, int max_width);
    // Blue and underlined, as links are shown.
    static void set_link_look(QLabel* label);
    // A click, or Enter or Space on a keyboard link.
    static bool is_activation(const QEvent* event);
    const std::string& text(int index) const { return m_services.text(index); }
    QString qtext(int index) const { return qs(text(index)); }

    Services& m_services;
    QLabel* L_SW_Code = nullptr;

private:
    // The frame a window manager puts around this window, or around its owner while this one
    // has not been framed yet.
    QMargins frame_margins() const;
    void remember_user_size();

    bool m_built = false;
    QWidget* m_title_panel = nullptr;
    QSize m_resizable_size; // make_resizable's; invalid for a window of fixed size
    QSize m_opened_size;    // as shown: a size that differs at hiding is the user's
    QMargins m_centred_frame;
    bool m_check_frame = false;
};

} // namespace trelmar
