/*
 * Runs a window that edits one document of rule tables, as an EditorLayout and a table kind
 * describe it. build() makes one grid and model per table over the elements of m_tables; each new
 * showing goes through FormShow(), which loads the document into them and clears the history and
 * the copy marks. A button click passes through act(), which ends open cell edits before the
 * handler runs. Saving goes in steps that can each stop it: the check, the question about rows
 * left out, the file's path and the guarded write.
 */
#include "gui/tables/rule_table_editor.h"

#include "core/lang/lang_builtin.h"
#include "core/tables/row_clipboard.h"
#include "core/tables/rows_left_out.h"
#include "core/tables/table_project.h"
#include "core/tables/table_session.h"
#include "gui/tables/editor_find_bar.h"
#include "gui/tables/editor_live_check.h"
#include "gui/tables/editor_keys.h"
#include "gui/tables/grid_editing.h"
#include "gui/tables/rule_table_model.h"
#include "gui/tables/rule_table_view.h"
#include "gui/tables/table_files.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <string_view>
#include <utility>

namespace trelmar {

namespace {

constexpr int kButtonLeft = 16;
constexpr int kButtonPitch = 118;

// An unknown kind ends the program, so callers need no null test. The name is printed by its
// length because a string_view need not end in a null.
const TableKind& kind_of(const EditorLayout& layout)
{
    const TableKind* kind = find_table_kind(layout.kind);
    if (!kind)
        qFatal("%s: no table kind %.*s", layout.form_name, static_cast<int>(layout.kind.size()), layout.kind.data());
    return *kind;
}

const char* icon_of(const EditorButton& button)
{
    const std::string_view name(button.name);
    if (name == "Btn_SelectAll")
        return ":/icons/select_all.png";
    if (name == "Btn_ClearAll")
        return ":/icons/clear_all.png";
    if (name == "Btn_TestPolls")
        return ":/icons/test_polls.png";
    switch (button.action) {
    case EditorAction::ok:
        return ":/icons/ok.png";
    case EditorAction::cancel:
        return ":/icons/cancel.png";
    case EditorAction::delete_row:
        return ":/icons/delete_row.png";
    case EditorAction::insert_row:
        return ":/icons/insert_row.png";
    case EditorAction::copy_row:
        return ":/icons/copy_row.png";
    case EditorAction::paste_row:
        return ":/icons/paste_row.png";
    default:
        return nullptr;
    }
}

// A translation longer than the button's width keeps its text whole: the icon gives way.
void fit_icon(QPushButton* button)
{
    constexpr int kIcon = 16;
    constexpr int kSmallest = 10;
    if (button->icon().isNull())
        return;
    // Each call starts again from 16, so a shorter caption gets the full icon back. The sizes
    // tried are 16, 14, 12 and 10; at 10 it stops even if the caption is still too wide.
    int size = kIcon;
    button->setIconSize(QSize(size, size));
    while (size > kSmallest && button->sizeHint().width() > button->width()) {
        size -= 2;
        button->setIconSize(QSize(size, size));
    }
}

std::string joined(const std::vector<std::string>& texts)
{
    std::string all;
    for (const auto& t : texts)
        all += (all.empty() ? "" : "\n\n") + t;
    return all;
}

} // namespace

// m_copied is sized through m_kind, so the class must declare m_kind first. Set_Lang() here
// collects the texts only; the widgets do not exist before build(), which puts the texts in.
TFRuleTableEditor::TFRuleTableEditor(Services& services, QWidget* parent, const EditorLayout& layout)
    : TFForm(services, parent)
    , m_layout(layout)
    , m_kind(&kind_of(layout))
    , m_copied(m_kind->document->table_count())
{
    setObjectName(QString::fromLatin1(layout.form_name));
    make_resizable(layout.width, layout.height);
    Set_Lang();
}

TFRuleTableEditor::~TFRuleTableEditor() = default;

void TFRuleTableEditor::Set_Lang()
{
    const DocumentDesc& doc = *m_kind->document;
    const auto text_or_empty = [this](int index) { return index >= 0 ? qtext(index) : QString(); };
    Texts t;
    t.title = text_or_empty(m_layout.title);
    t.description = text_or_empty(m_layout.description);
    for (const auto& b : m_layout.buttons) {
        // An entry is added for every button, empty if need be, because apply_texts() pairs
        // captions with buttons by index.
        t.buttons.append(b.text >= 0 ? qtext(b.text) : QString::fromUtf8(b.fixed_text ? b.fixed_text : ""));
        t.button_hints.append(text_or_empty(b.hint));
    }
    for (const auto& table : doc.tables) {
        t.tabs.append(text_or_empty(table.tab_text));
        // The number column comes first and has no hint, so a core column's title stands one place
        // further on: core column 0 is entry 1.
        QStringList titles{text_or_empty(table.number_title)};
        QStringList hints{QString()};
        for (const auto& col : table.columns) {
            titles.append(text_or_empty(col.title));
            hints.append(text_or_empty(col.hint));
        }
        t.titles.push_back(titles);
        t.hints.push_back(hints);
    }
    t.find = {qtext(kTextFindRows), qtext(kTextUsedRowsOnly), qtext(kTextImportCsv), qtext(kTextImportCsvHint),
        qtext(kTextExportCsv), qtext(kTextExportCsvHint)};
    m_texts = std::move(t);
    update_title();
    if (built())
        apply_texts();
}

void TFRuleTableEditor::build()
{
    const DocumentDesc& doc = *m_kind->document;
    L_SW_Desc = make_title_panel(kTitleHeight);
    // All tables are made at once: each model is built over one element of this vector, and
    // FormShow() later assigns into the elements without resizing it.
    m_tables = blank_tables(doc);

    const QRect middle(0, kTitleHeight, m_layout.width, m_layout.height - kTitleHeight - kPanelHeight - kStatusHeight);
    const bool pages = doc.table_count() > 1;
    // Only a document with several tables gets tabs; elsewhere a null PageControl1 means the
    // single grid fills the middle.
    if (pages) {
        PageControl1 = new QTabWidget(this);
        PageControl1->setObjectName(QStringLiteral("PageControl1"));
        PageControl1->setGeometry(middle);
    }
    for (int t = 0; t < doc.table_count(); ++t) {
        const EditorGrid names = t < static_cast<int>(m_layout.grids.size()) ? m_layout.grids[static_cast<size_t>(t)]
                                                                             : EditorGrid{"sga"};
        auto* view = new RuleTableView(this);
        view->setObjectName(QString::fromLatin1(names.grid));
        auto* model = new RuleTableModel(m_tables[static_cast<size_t>(t)], view);
        view->set_rule_model(model);
        if (m_layout.conveniences)
            view->set_conveniences(&m_services.app.settings);
        if (pages) {
            auto* page = new QWidget;
            page->setObjectName(QString::fromLatin1(names.tab ? names.tab : ""));
            auto* box = new QVBoxLayout(page);
            box->setContentsMargins(0, 0, 0, 0);
            box->addWidget(view);
            PageControl1->addTab(page, QString());
            m_tabs.push_back(page);
        } else {
            view->setGeometry(middle);
        }
        m_grids.push_back(view);
        m_models.push_back(model);
        connect(model, &QAbstractItemModel::dataChanged, this, &TFRuleTableEditor::tables_changed);
        connect(model, &QAbstractItemModel::modelReset, this, &TFRuleTableEditor::tables_changed);
    }
    m_find = new EditorFindBar(this);
    connect(m_find, &EditorFindBar::filter_changed, this, &TFRuleTableEditor::apply_filter);
    connect(m_find->import_button(), &QPushButton::clicked, this, &TFRuleTableEditor::Import_CSV_Click);
    connect(m_find->export_button(), &QPushButton::clicked, this, &TFRuleTableEditor::Export_CSV_Click);

    auto* panel = P_Button = new QWidget(this);
    panel->setObjectName(QStringLiteral("P_Button"));
    panel->setGeometry(0, m_layout.height - kPanelHeight, m_layout.width, kPanelHeight);
    for (size_t i = 0; i < m_layout.buttons.size(); ++i) {
        const EditorButton& b = m_layout.buttons[i];
        // Each place is 118 wide and holds a button of 110: the third, i = 2, starts at 16 + 236 =
        // 252 and leaves a gap of 8 to the next at 370.
        auto* button = make_button(panel, QString::fromLatin1(b.name),
            QRect(kButtonLeft + kButtonPitch * static_cast<int>(i), 6, 110, 28), icon_of(b));
        // Enter belongs to the grid: no button of the panel takes it from there.
        button->setAutoDefault(false);
        // The slot keeps a reference into the layout's list of buttons, so that list must stay as
        // it is while the window lives.
        connect(button, &QPushButton::clicked, this, [this, &b] { act(b); });
        if (b.action == EditorAction::ok)
            add_ok_keys(this, button);
        m_buttons.push_back(button);
    }
    // The order counts from here: GridEditing looks up grids and buttons made above, and
    // apply_texts() uses m_live.
    m_editing = new GridEditing(*this, m_services);
    m_live = new EditorLiveCheck(*this);
    apply_texts();
    lay_out();
    build_more();
}

void TFRuleTableEditor::apply_texts()
{
    m_live->set_texts();
    L_SW_Desc->setText(m_texts.description);
    L_SW_Desc->adjustSize();
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i]->setText(m_texts.buttons[static_cast<qsizetype>(i)]);
        // A button without a hint of its own says what it does by its caption.
        const QString& hint = m_texts.button_hints[static_cast<qsizetype>(i)];
        m_buttons[i]->setToolTip(hint.isEmpty() ? m_texts.buttons[static_cast<qsizetype>(i)] : hint);
        fit_icon(m_buttons[i]);
    }
    m_find->set_texts(m_texts.find[0], m_texts.find[1], m_texts.find[2], m_texts.find[3], m_texts.find[4],
        m_texts.find[5]);
    for (size_t t = 0; t < m_models.size(); ++t) {
        if (PageControl1)
            PageControl1->setTabText(static_cast<int>(t), m_texts.tabs[static_cast<qsizetype>(t)]);
        m_models[t]->set_headers(m_texts.titles[t], m_texts.hints[t]);
    }
}

RuleTableView* TFRuleTableEditor::grid(int t) const
{
    // Null past the last table is part of the contract: loops over the grids, as in GridEditing,
    // stop at it.
    return t >= 0 && t < static_cast<int>(m_grids.size()) ? m_grids[static_cast<size_t>(t)] : nullptr;
}

RuleTableModel* TFRuleTableEditor::model(int t) const
{
    return t >= 0 && t < static_cast<int>(m_models.size()) ? m_models[static_cast<size_t>(t)] : nullptr;
}

int TFRuleTableEditor::active_table() const
{
    return PageControl1 ? std::max(PageControl1->currentIndex(), 0) : 0;
}

void TFRuleTableEditor::open_at(int table, int row, int column)
{
    // Only remembered here; the next showing goes there and forgets it. The row counts from 1, and
    // a negative column means the table's key column.
    m_open_at = Place{table, row, column};
}

void TFRuleTableEditor::showEvent(QShowEvent* event)
{
    // A window restored after being minimised keeps what it holds.
    if (event->spontaneous()) {
        TFForm::showEvent(event);
        return;
    }
    FormShow();
    // Taken after FormShow(), which moves every grid to row 0 and brings the first page to the
    // front. exchange() empties m_open_at even when the table number is out of range, so a place
    // is tried once only.
    if (const auto place = std::exchange(m_open_at, std::nullopt);
        place && place->table >= 0 && place->table < static_cast<int>(m_tables.size())) {
        // Row 5 becomes index 4 and row 0 stays at 0; a table without a key column uses column 0.
        const int key = std::max(m_tables[static_cast<size_t>(place->table)].desc().key_column, 0);
        go_to_cell(place->table, std::max(place->row - 1, 0), place->column >= 0 ? place->column : key);
    }
    show_at_remembered_size();
    TFForm::showEvent(event);
    // Put off to the event loop, so that the window is on screen before a message box blocks.
    if (!m_load_messages.empty())
        QTimer::singleShot(0, this, &TFRuleTableEditor::show_load_messages);
}

void TFRuleTableEditor::FormShow()
{
    ensure_built();
    const auto& ws = m_services.app.ws;
    if (PageControl1)
        PageControl1->setCurrentIndex(0);

    OpenTable opened = open_table(ws, *m_kind, m_services.app.lang);
    m_bounds = std::move(opened.bounds);
    m_loaded = std::move(opened.loaded);
    m_load_messages = opened.messages();
    // One check once every table is in, not one per table on the way.
    m_live->hold();
    for (size_t t = 0; t < m_tables.size(); ++t) {
        m_tables[t] = std::move(opened.tables()[t]);
        m_models[t]->set_bound(m_bounds[t]);
        m_models[t]->reload();
        m_grids[t]->go_to(0);
    }
    m_live->release();
    m_copied.clear();
    // Cleared after the load, so that nothing from the document shown before, nor the loading
    // itself, can be undone.
    m_editing->clear();
    m_find->close_bar();
    m_shown = m_tables;
    tables_changed();
    m_grids.front()->setFocus();
}

void TFRuleTableEditor::keyPressEvent(QKeyEvent* event)
{
    // Accepting a key here keeps it from going on to the parent; only keys that neither test
    // claims reach TFForm.
    if (is_focus_key(*event)) {
        focusNextPrevChild(!is_backward_key(*event));
        event->accept();
        return;
    }
    if (workbench_key(*event)) {
        event->accept();
        return;
    }
    TFForm::keyPressEvent(event);
}

void TFRuleTableEditor::show_load_messages()
{
    // Checked again, as the window may be gone from the screen by the time the timer fires.
    if (isVisible() && !m_load_messages.empty())
        m_services.prompt.error(joined(m_load_messages));
}

void TFRuleTableEditor::act(const EditorButton& button)
{
    // An edit still open in a cell is not yet in the tables, so the handler would work without it.
    for (auto* g : m_grids)
        g->commit_edit();
    switch (button.action) {
    case EditorAction::ok:
        Btn_OKClick();
        break;
    case EditorAction::cancel:
        reject();
        break;
    case EditorAction::delete_row:
        Btn_DelRowClick();
        break;
    case EditorAction::insert_row:
        Btn_InsRowClick();
        break;
    case EditorAction::copy_row:
        Btn_CopyRowClick();
        break;
    case EditorAction::paste_row:
        Btn_PasteRowClick();
        break;
    case EditorAction::custom:
        button_clicked(button);
        break;
    }
}

bool TFRuleTableEditor::Controllo_dati()
{
    // Only the first failure is reported, and its row counts from 1: row 12 is shown at index 11.
    const auto failure = first_failure(m_kind->check, m_tables, m_bounds);
    if (!failure)
        return true;
    // The failing row stands behind the message.
    go_to_cell(failure->table, failure->row - 1, failure_column(*failure, m_tables));
    m_services.prompt.error(render_failure(m_services.app.lang, *failure));
    // The keys go where the fault is, not back to the button that found it.
    if (RuleTableView* g = grid(failure->table))
        g->setFocus(Qt::OtherFocusReason);
    return false;
}

void TFRuleTableEditor::go_to_cell(int t, int row, int column)
{
    ensure_built();
    RuleTableView* g = grid(t);
    if (!g)
        return;
    if (PageControl1)
        PageControl1->setCurrentIndex(t);
    g->go_to(row, RuleTableModel::model_column(column));
    g->setFocus(Qt::OtherFocusReason);
}

const LangTable& TFRuleTableEditor::lang() const
{
    return m_services.app.lang;
}

// Returns true when saving may go on. With rows left out from row 8 and the table ending at row 5,
// the question is asked with index 7 in view; a refusal moves to the key cell at index 4.
bool TFRuleTableEditor::ask_before_save()
{
    const auto left_out = rows_left_out(m_tables);
    if (!left_out)
        return true;
    const int t = left_out->table;
    if (PageControl1)
        PageControl1->setCurrentIndex(t);
    RuleTableView* g = grid(t);
    g->go_to(left_out->first - 1);
    const RuleTable& table = m_tables[static_cast<size_t>(t)];
    if (m_services.prompt.ask(render_message(m_services.app.lang, rows_left_out_question(table, *left_out))))
        return true;
    // Filling the key of the row where the table ends keeps the rows after it.
    g->go_to(left_out->end - 1, RuleTableModel::model_column(table.desc().key_column));
    g->setFocus(Qt::OtherFocusReason);
    return false;
}

void TFRuleTableEditor::Btn_OKClick()
{
    ensure_built();
    for (auto* g : m_grids)
        g->commit_edit();
    // The question comes only after the check has passed; when either stops the save, it has
    // already moved the grid to the row concerned.
    if (!Controllo_dati() || !ask_before_save())
        return;
    const auto file = table_document_file(m_services.app.ws, *m_kind);
    std::string error;
    if (file.empty()) {
        m_services.prompt.error(text(18));
        return;
    }
    // A failed write leaves the old document and the window with the entries.
    const GuardedSave outcome = save_table_unless_changed(file, *m_kind->document, m_tables, m_loaded,
        m_services.prompt, m_services.app.lang, kTextChangedOnDisk, &error);
    // The callback loads the document again and drops the entries and their history. It bypasses
    // showEvent(), so the load messages have to be shown here.
    finish_guarded_save(outcome, *this, m_services.prompt, error, [this] {
        FormShow();
        show_load_messages();
    });
}

void TFRuleTableEditor::Btn_InsRowClick()
{
    ensure_built();
    const int t = active_table();
    m_models[static_cast<size_t>(t)]->Insert_Row(m_grids[static_cast<size_t>(t)]->current_row());
}

void TFRuleTableEditor::Btn_DelRowClick()
{
    ensure_built();
    const int t = active_table();
    // Read once, before the question, so the row named is the row deleted; index 3 is shown as 4.
    const int row = m_grids[static_cast<size_t>(t)]->current_row();
    if (!m_services.prompt.ask(text(m_layout.delete_question) + std::to_string(row + 1)))
        return;
    m_models[static_cast<size_t>(t)]->Delete_Row(row);
}

RowClipboard& TFRuleTableEditor::Copy_Row_List()
{
    // One clipboard for all editor windows, kept until the program ends, while m_copied belongs to
    // a window and is emptied at each load.
    static RowClipboard clipboard;
    return clipboard;
}

void TFRuleTableEditor::Btn_CopyRowClick()
{
    ensure_built();
    const int t = active_table();
    Copy_Row(m_tables[static_cast<size_t>(t)], m_grids[static_cast<size_t>(t)]->current_row(), Copy_Row_List());
    m_copied.copied_in(t);
}

void TFRuleTableEditor::Btn_PasteRowClick()
{
    ensure_built();
    const int t = active_table();
    const int row = m_grids[static_cast<size_t>(t)]->current_row();
    const RowClipboard& clipboard = Copy_Row_List();
    // The outcome's value is also the number of the text to show, so the refusal and question
    // values of PasteOutcome must keep matching the texts.
    switch (
        const auto outcome = paste_row_outcome(m_tables[static_cast<size_t>(t)], row, m_copied.copied(t), clipboard)) {
    case PasteOutcome::refused_no_copy:
    case PasteOutcome::refused_shape:
        m_services.prompt.error(text(static_cast<int>(outcome)));
        return;
    case PasteOutcome::ask_overwrite:
        if (!m_services.prompt.ask(text(static_cast<int>(outcome))))
            return;
        break;
    case PasteOutcome::ready:
        break;
    }
    m_models[static_cast<size_t>(t)]->Paste_Row(row, clipboard);
}

} // namespace trelmar
