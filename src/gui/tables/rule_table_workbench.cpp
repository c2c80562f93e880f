// What the rule-table editors add to their windows' first sight: the layout of a resized window,
// the mark and question of unsaved changes, the find line and CSV files.
#include "core/lang/lang_builtin.h"
#include "core/lang/text_message.h"
#include "core/tables/csv_import.h"
#include "core/tables/row_filter.h"
#include "gui/common/save_file_dialog.h"
#include "gui/tables/editor_find_bar.h"
#include "gui/tables/editor_live_check.h"
#include "gui/tables/rule_table_editor.h"
#include "gui/tables/rule_table_model.h"
#include "gui/tables/rule_table_view.h"
#include "gui/tables/table_files.h"

#include <QKeyEvent>
#include <QTabWidget>

#include <string>
#include <vector>

namespace trelmar {

bool TFRuleTableEditor::modified() const
{
    return built() && m_tables != m_shown;
}

void TFRuleTableEditor::update_title()
{
    setWindowTitle(modified() ? m_texts.title + QString::fromLatin1(kModifiedMark) : m_texts.title);
}

void TFRuleTableEditor::tables_changed()
{
    update_title();
    apply_filter();
}

void TFRuleTableEditor::reject()
{
    for (auto* g : m_grids)
        g->commit_edit();
    if (modified() && !m_services.prompt.ask(text(474)))
        return;
    TFForm::reject();
}

void TFRuleTableEditor::apply_filter()
{
    if (!m_find)
        return;
    const RowFilter filter = m_find->filter();
    if (!filter.active() && !m_filtered)
        return;
    for (size_t t = 0; t < m_grids.size(); ++t) {
        RuleTableView* g = m_grids[t];
        const RuleTable& table = m_tables[t];
        for (int r = 0; r < table.rows(); ++r) {
            const bool hide = filter.active() && !row_matches(table, r, filter);
            if (g->isRowHidden(r) != hide)
                g->setRowHidden(r, hide);
        }
    }
    m_filtered = filter.active();
    lay_out();
}

void TFRuleTableEditor::Find_Click()
{
    ensure_built();
    m_find->open();
    lay_out();
}

bool TFRuleTableEditor::workbench_key(const QKeyEvent& key)
{
    if (!built())
        return false;
    if (key.matches(QKeySequence::Find)) {
        Find_Click();
        return true;
    }
    if (key.key() == Qt::Key_Escape && key.modifiers() == Qt::NoModifier && m_find->isVisible()) {
        m_find->close_bar();
        lay_out();
        grid(active_table())->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (key.modifiers() == Qt::ControlModifier && key.key() == Qt::Key_I) {
        Import_CSV_Click();
        return true;
    }
    if (key.modifiers() == Qt::ControlModifier && key.key() == Qt::Key_E) {
        Export_CSV_Click();
        return true;
    }
    return false;
}

void TFRuleTableEditor::resizeEvent(QResizeEvent* event)
{
    TFForm::resizeEvent(event);
    lay_out();
}

void TFRuleTableEditor::lay_out()
{
    // Built last of what it places.
    if (!m_live)
        return;
    int top = kTitleHeight;
    if (m_find->isVisible()) {
        m_find->setGeometry(0, top, width(), EditorFindBar::kHeight);
        top += EditorFindBar::kHeight;
    }
    // The check's line sits between the grids and the buttons, covering no row.
    const QRect middle(0, top, width(), std::max(height() - top - kPanelHeight - kStatusHeight, 0));
    if (PageControl1)
        PageControl1->setGeometry(middle);
    else
        m_grids.front()->setGeometry(middle);
    m_live->place(QRect(0, height() - kPanelHeight - kStatusHeight, width(), kStatusHeight));
    P_Button->setGeometry(0, height() - kPanelHeight, width(), kPanelHeight);
}

void TFRuleTableEditor::Import_CSV_Click()
{
    ensure_built();
    for (auto* g : m_grids)
        g->commit_edit();
    if (const auto file = choose_csv_file(this, m_services.app.lang, true); !file.empty())
        import_csv_file(file);
}

void TFRuleTableEditor::Export_CSV_Click()
{
    ensure_built();
    for (auto* g : m_grids)
        g->commit_edit();
    if (const auto file = choose_csv_file(this, m_services.app.lang, false); !file.empty())
        export_csv_file(file);
}

bool TFRuleTableEditor::import_csv_file(const std::filesystem::path& file)
{
    ensure_built();
    const auto csv = read_csv_file(file, m_services.prompt, m_services.app.lang);
    if (!csv)
        return false;
    const int t = active_table();
    CsvImport result = import_csv(*m_kind->document, m_tables, t, *csv);
    if (!result.ok()) {
        tell_csv_refused(file, result, m_services.prompt, m_services.app.lang);
        return false;
    }
    // One step of undo, checked as any edit is.
    m_models[static_cast<size_t>(t)]->replace_rows(result.tables[static_cast<size_t>(t)]);
    m_grids[static_cast<size_t>(t)]->go_to(0);
    return true;
}

bool TFRuleTableEditor::export_csv_file(const std::filesystem::path& file)
{
    ensure_built();
    return write_csv_file(file, export_csv(m_tables[static_cast<size_t>(active_table())]), m_services.prompt);
}

} // namespace trelmar
