// The check of a rule-table editor run after every change of its tables: the failing cells
// marked in the grids, the line under them (rows in use, how many problems, the first one),
// and F8 / Shift+F8 to go to the next or the previous problem.
#pragma once

#include "core/tables/live_check.h"

#include <QObject>
#include <QString>

class QLabel;
class QRect;
class QWidget;

namespace trelmar {

class TFRuleTableEditor;

class EditorLiveCheck : public QObject
{
    Q_OBJECT
public:
    // Builds the line (P_Status with L_Rows_Used and L_Problems), binds the editor's grids and
    // its keys.
    explicit EditorLiveCheck(TFRuleTableEditor& editor);
    // The line at line, in the editor's coordinates.
    void place(const QRect& line);

    // Checks the tables again and shows what was found; while held (a loading in progress), waits
    // until released.
    void recheck();
    void hold() { m_held = true; }
    void release();

    // F8 (forward) and Shift+F8: the cursor to the next or the previous failing cell, in the
    // check's order and round at the end; false when nothing fails.
    bool Next_Problem(bool forward);

    const LiveCheck& check() const { return m_check; }
    // The error box's text of a failure, as OK shows it.
    QString failure_text(const CheckFailure& failure) const;
    // The line's texts, whole (L_Problems shows as much as its width takes).
    QString rows_used_text() const;
    QString problems_text() const { return m_problems; }

    // Takes the line's hint from the language table now.
    void set_texts();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show_line();
    void fit_problems();

    TFRuleTableEditor& m_editor;
    LiveCheck m_check;
    bool m_held = false;
    QString m_problems;

    QWidget* P_Status = nullptr;
    QLabel* L_Rows_Used = nullptr;
    QLabel* L_Problems = nullptr;
};

} // namespace trelmar
