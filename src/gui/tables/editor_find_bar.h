// The find line above an editor's grids: the text a row must hold, the used-rows switch, and
// the CSV buttons, which belong with the table as a whole rather than with its rows.
#pragma once

#include "core/tables/row_filter.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace trelmar {

class EditorFindBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 30;

    explicit EditorFindBar(QWidget* parent);

    void set_texts(const QString& find, const QString& used_only, const QString& import_csv, const QString& import_hint,
        const QString& export_csv, const QString& export_hint);
    RowFilter filter() const;
    // Shown with the keys in its line, the text there selected, so that typing replaces it.
    void open();
    // Hidden, and its filter emptied: every row is in view again.
    void close_bar();

    QPushButton* import_button() const { return Btn_Import_CSV; }
    QPushButton* export_button() const { return Btn_Export_CSV; }

signals:
    void filter_changed();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLineEdit* E_Find;
    QCheckBox* CB_Used_Rows;
    QPushButton* Btn_Import_CSV;
    QPushButton* Btn_Export_CSV;
    QString m_import_text, m_export_text;
};

} // namespace trelmar
