// The window every rule-table editor is: title panel, one grid or a page control with one grid
// per table, and the button panel. An editor declares its layout (EditorLayout); its columns,
// document and check come from its core TableKind.
#pragma once

#include "core/app/guarded_save.h"
#include "core/tables/copy_flags.h"
#include "core/tables/row_clipboard.h"
#include "core/tables/table_kind.h"
#include "gui/common/tf_form.h"

#include <QStringList>

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class QKeyEvent;
class QLabel;
class QPushButton;
class QTabWidget;

namespace trelmar {

class GridEditing;
class EditorFindBar;
class EditorLiveCheck;
class LangTable;
class RuleTableModel;
class RuleTableView;

enum class EditorAction {
    ok,         // check, save, close
    cancel,     // close at once, nothing saved
    delete_row, // asks the editor's delete question with the row number
    insert_row,
    copy_row,
    paste_row,
    custom, // the editor's own: button_clicked()
};

struct EditorButton
{
    const char* name; // Btn_OK, Btn_DelRow, ...
    EditorAction action;
    int text = -1; // caption's language text; -1: fixed_text, which never changes
    const char* fixed_text = nullptr;
    int hint = -1; // tooltip's language text; -1 none
};

// Object names of one table's grid and of the tab sheet that holds it (none for one grid).
struct EditorGrid
{
    const char* grid;
    const char* tab = nullptr;
};

struct EditorLayout
{
    const char* form_name;             // object name of the window, FSetAccess, ...
    std::string_view kind;             // the core TableKind: columns, document, check
    int width = 0, height = 0;         // client area
    int title = -1, description = -1;  // window title and L_SW_Desc
    std::vector<EditorButton> buttons; // in the bottom panel, from the left
    std::vector<EditorGrid> grids;     // one per table of the document, in its order
    int delete_question = -1;          // followed by the row number
    bool conveniences = false;         // Enter jump and title double click, behind the user's settings
};

class TFRuleTableEditor : public TFForm
{
    Q_OBJECT
public:
    // layout must outlive the window; its kind must exist.
    TFRuleTableEditor(Services& services, QWidget* parent, const EditorLayout& layout);
    ~TFRuleTableEditor() override;

    // Takes the window's texts from the language table now. They reach the controls when the
    // window is built, and at once when it already is: a window that Change_Language does not
    // call keeps the texts of its creation.
    void Set_Lang() override;

    // Each showing: cleared tables, first tab, bounds and lists, the document, copy flags
    // cleared; what loading had to report is shown once the window is up.
    virtual void FormShow();
    void open_at(int table, int row, int column) override;
    // The first failing row in one error box; true when every row passes.
    bool Controllo_dati();
    void Btn_OKClick();
    void Btn_InsRowClick();
    void Btn_DelRowClick();
    void Btn_CopyRowClick();
    void Btn_PasteRowClick();

    // The row clipboard, one for all the table editors as long as the program runs; each
    // editor's copy flags say whether a row was copied in its showing.
    static RowClipboard& Copy_Row_List();

    const EditorLayout& layout() const { return m_layout; }
    const TableKind& kind() const { return *m_kind; }
    std::vector<RuleTable>& tables() { return m_tables; }
    const std::vector<int>& bounds() const { return m_bounds; }
    // The grid of table t, and the one on the active tab; null before the window is built.
    RuleTableView* grid(int t) const;
    RuleTableModel* model(int t) const;
    int active_table() const;
    // Undo, redo, the cell clipboard and the grids' menu; null before the window is built.
    GridEditing* editing() const { return m_editing; }
    // The page control of a two-table editor; null for one grid or before the window is built.
    QTabWidget* pages() const { return PageControl1; }
    // Shows table t's page and makes the cell (row from 0, core column) current, the keys in it.
    void go_to_cell(int t, int row, int column);
    // The check run after each change, the failing cells and the line under the grid; null
    // before the window is built.
    EditorLiveCheck* live_check() const { return m_live; }
    const LangTable& lang() const;
    // What the last loading reported, as shown.
    const std::vector<std::string>& load_messages() const { return m_load_messages; }

    // While the tables differ from what the showing loaded, the title ends in kModifiedMark.
    static constexpr const char* kModifiedMark = " *";
    bool modified() const;
    // Cancel, Escape and the close box: with changes, Set Communication's question first.
    void reject() override;
    // Ctrl+F: the find line above the grids, whose text and switch leave only the rows that
    // match in view (their numbers stay theirs); Escape there closes it.
    void Find_Click();
    // Ctrl+I and Ctrl+E: the active table from and to a CSV file the user chooses, read and
    // written as trelmar-cli table import and export do. An import goes into the grid, not to
    // the disk: OK saves it. False when refused or nothing was done.
    void Import_CSV_Click();
    void Export_CSV_Click();
    bool import_csv_file(const std::filesystem::path& file);
    bool export_csv_file(const std::filesystem::path& file);

protected:
    void build() override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Ctrl+Tab and Ctrl+Shift+Tab outside the grids move on as Tab and Shift+Tab do.
    void keyPressEvent(QKeyEvent* event) override;
    // A button of EditorAction::custom.
    virtual void button_clicked(const EditorButton& button) { (void)button; }
    // Called at the end of build(), for controls an editor adds.
    virtual void build_more() {}

private:
    struct Texts
    {
        QString title, description;
        QStringList buttons, button_hints, tabs;
        std::vector<QStringList> titles, hints; // per table, the number column's first
        QStringList find;                       // the find line, its switch, the CSV buttons and their hints
    };

    void apply_texts();
    void act(const EditorButton& button);
    void show_load_messages();
    // OK's questions before the save: rows the save would leave out. False when the user goes
    // back to the grid, the cursor then on the empty key where the table ends.
    bool ask_before_save();
    // The mark in the title and the find line's rows, after any change of the tables.
    void tables_changed();
    void apply_filter();
    // Ctrl+F, Escape with the find line open, Ctrl+I and Ctrl+E; true when the key was one.
    bool workbench_key(const QKeyEvent& key);
    void update_title();
    // The grids take the room between the title panel (and the find line) and the button panel,
    // the check's line just above that.
    void lay_out();

    static constexpr int kTitleHeight = 69;
    static constexpr int kPanelHeight = 40;
    static constexpr int kStatusHeight = 20; // the check's line under the grid

    const EditorLayout& m_layout;
    const TableKind* m_kind;
    std::vector<RuleTable> m_tables;
    // The files as they stood when the tables were loaded; OK compares them with the disk.
    LoadedFiles m_loaded;
    std::vector<int> m_bounds;
    CopyFlags m_copied;
    Texts m_texts;
    std::vector<std::string> m_load_messages;
    struct Place
    {
        int table, row, column;
    };
    std::optional<Place> m_open_at;
    std::vector<RuleTable> m_shown; // the tables as the showing loaded them
    bool m_filtered = false;        // some row of a grid is hidden

    QLabel* L_SW_Desc = nullptr;
    QTabWidget* PageControl1 = nullptr;
    EditorFindBar* m_find = nullptr;
    QWidget* P_Button = nullptr;
    std::vector<QWidget*> m_tabs;
    std::vector<RuleTableView*> m_grids;
    std::vector<RuleTableModel*> m_models;
    std::vector<QPushButton*> m_buttons;
    GridEditing* m_editing = nullptr;
    EditorLiveCheck* m_live = nullptr;
};

} // namespace trelmar
