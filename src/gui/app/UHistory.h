// History window: what was sent from the open project, and what changed since.
#pragma once

#include "core/history/send_history.h"
#include "gui/common/tf_form.h"

#include <vector>

class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace trelmar {

class TFHistory : public TFForm
{
    Q_OBJECT
public:
    TFHistory(Services& services, QWidget* parent);
    void Set_Lang() override;

    // Reads the open project's history and shows the newest entry's differences.
    void FormShow();
    const std::vector<HistoryEntry>& entries() const { return m_entries; }

protected:
    void build() override;
    void showEvent(QShowEvent* event) override;

private:
    void show_difference();

    std::vector<HistoryEntry> m_entries;
    QTreeWidget* LV_History = nullptr;
    QPlainTextEdit* M_Diff = nullptr;
    QPushButton* Btn_Close = nullptr;
};

} // namespace trelmar
