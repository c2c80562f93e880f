// Check Project's window: every problem of the open project's documents; Enter or a double
// click opens the editor of a problem's document at its row and cell, and the list is made
// afresh when that editor closes.
#pragma once

#include "core/project/project_check.h"
#include "gui/common/tf_form.h"

#include <functional>
#include <string>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace trelmar {

class TFProblems : public TFForm
{
    Q_OBJECT
public:
    // Opens window (a TF… class) at table, row and column; false when this layout of the
    // program has no such editor.
    using OpenEditor = std::function<bool(const std::string& window, int table, int row, int column)>;

    TFProblems(Services& services, QWidget* parent);

    void set_open_editor(OpenEditor open) { m_open_editor = std::move(open); }
    void Set_Lang() override;
    // Checks the project afresh and lists what it found.
    void FormShow();
    // The editor of the problem listed at position (from 0).
    void Open_Problem(int position);

    const ProjectCheck& check() const { return m_check; }

protected:
    void build() override;
    void showEvent(QShowEvent* event) override;

private:
    QLabel* L_SW_Desc = nullptr;
    QLabel* L_Result = nullptr;
    QTreeWidget* LV_Problems = nullptr;
    QPushButton* Btn_Close = nullptr;
    ProjectCheck m_check;
    OpenEditor m_open_editor;
};

} // namespace trelmar
