// The window both CAN byte maps are: the frames listed by Cob-ID and Mnemonic, and for the
// selected frame where each of its eight data bytes goes in the EtherNet/IP data (receive) or
// comes from (send).
#pragma once

#include "core/tables/byte_map.h"
#include "gui/common/tf_form.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QKeyEvent;
class QLabel;
class QMenu;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace trelmar {

struct TableKind;

class TFByteMapEditor : public TFForm
{
    Q_OBJECT
public:
    static constexpr int kBytes = can_info::kBytes;

    // receive: TF_Rec_Info, else TF_Sen_Info; form_name is the window's object name.
    TFByteMapEditor(Services& services, QWidget* parent, bool receive, const char* form_name);

    void Set_Lang() override;

    // Each showing: the frames, their positions and Num_Byte_Max afresh; the first frame shown.
    // What loading had to report is shown once the window is up.
    void FormShow();
    // Shows the selected frame's eight bytes; without a selection nothing changes.
    void ListBox1Click();
    // Leaving the edit box of byte k (1 .. 8): stores what it holds, or shows why it cannot and
    // puts the focus back into it. True when stored.
    bool EditExit(int k);
    // The map's check; the first failure in one error box, its frame and byte shown.
    bool Controlla_dati();
    void Btn_OKClick();
    // Cancel, Escape and the close box: with entries changed since the showing, only when the
    // user agrees to lose them.
    void reject() override;

    // While the positions differ from what the showing loaded, the title ends in kModifiedMark.
    static constexpr const char* kModifiedMark = " *";
    bool modified() const;
    // Ctrl+Z, and Ctrl+Y or Ctrl+Shift+Z: one stored entry each, its frame shown and its box
    // focused. False when there was nothing to undo or redo.
    bool undo();
    bool redo();
    const ByteMapHistory& history() const { return m_history; }

    // Ctrl+I and Ctrl+E: a CSV of the map's columns (as trelmar-cli table import|export gives
    // them). An import goes into the window as one step of undo, never to disk: OK saves it. A
    // refused one says every problem in one message and changes nothing. Export writes the
    // positions the window shows. False when refused or not written.
    void Import_CSV_Click();
    void Export_CSV_Click();
    bool import_csv_file(const std::filesystem::path& file);
    bool export_csv_file(const std::filesystem::path& file) const;

    // Ctrl+F: the line above the list, which leaves in it only the frames whose Cob-ID or
    // Mnemonic holds its text; Escape closes it and lists every frame again.
    void open_find();
    void close_find();
    bool find_open() const;

    // Ctrl+C and Ctrl+X in the list: the selected frames' positions as a spreadsheet's cells, a
    // frame's row as far as its bytes are in use; a cut then sets them to none, as one step of
    // undo. Ctrl+V: a block of cells from the clipboard at byte k of the current frame (byte 1
    // from the list; a box takes a block of more than one cell, else pastes its own text),
    // spreading over the bytes and frames after it, every cell taken as its box would take it,
    // as one step of undo; with any cell refused, nothing is pasted and one message names each.
    void copy_frames();
    void cut_frames();
    bool paste_block(int k = 1);
    // The list's right-click menu: undo, redo, the clipboard, find and CSV, each with its key.
    QMenu* context_menu(QWidget* parent);

    // After every change the map is checked again: each failing frame is tinted in the list
    // and the failing byte's box when the frame is shown, their tooltips saying what OK would.
    // F8 and Shift+F8 go to the next and the previous failing frame, round at the end; false
    // when none fails.
    const std::vector<CheckFailure>& failures() const { return m_failures; }
    bool Next_Problem(bool forward);

    // The frame table's window, which Btn_Define_Frames opens while the map has no frame; the
    // map is read again when it closes. Without one the button is disabled.
    void set_frame_table_opener(std::function<void()> open);
    void Btn_Define_FramesClick();

    const TableKind& kind() const { return m_kind; }
    // The map loaded by the last showing.
    const ByteMap& map() const { return *m_map; }
    // The frame whose bytes the panels show, from 0; -1 for none.
    int shown_frame() const { return m_frame; }
    // What the last loading reported, as shown.
    const std::vector<std::string>& load_messages() const { return m_load_messages; }

protected:
    void build() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int text_index(int offset) const;
    // A box holds text it has not stored (refused, or typed and not yet left): the frame stays.
    bool refusal_pending() const;
    // A box holds text other than its byte's position, typed and not stored.
    bool text_pending() const;
    void show_frame(int f);
    void select_frame(int f);
    // The byte that a failure of the check is about, 0 when it names none.
    int failing_byte(const CheckFailure& failure) const;
    void show_load_messages();
    void fill_list();
    // The items' texts as the list's width lets them be.
    void label_items();
    // The list and its find line take the room the window is given, the panels keep their
    // size beside it, the buttons stay at the bottom.
    void lay_out();
    // Ctrl+C, Ctrl+X and Ctrl+V in the list; Ctrl+V of a block in a box.
    bool clipboard_key(QObject* watched, const QKeyEvent& key);
    // Stores what the boxes hold typed; false when one refuses it.
    bool take_typed();
    std::vector<int> selected_frames() const;
    void recheck();
    // The tint and tooltip of list item f and, for the frame shown, of the boxes.
    void mark_item(int f);
    void mark_boxes();
    const CheckFailure* failure_of(int f) const;
    void show_no_frames_hint(bool shown);
    void update_title();
    bool step_done(const std::optional<ByteMapHistory::Step>& step);
    // Ctrl+Z or a redo key, seen by the window rather than by a box's own undo.
    bool history_key(const QKeyEvent& key);
    // Ctrl+I, Ctrl+E, Ctrl+F, and Escape while the find line is open.
    bool window_key(const QKeyEvent& key);
    void apply_find();
    bool frame_listed(int f) const;

    const bool m_receive;
    const TableKind& m_kind;
    // Made when shown: a window nobody opens holds no table.
    std::optional<ByteMap> m_map;
    std::vector<std::uint16_t> m_loaded;
    ByteMapHistory m_history;
    int m_frame = -1;
    // Typed into since the frame was shown or the box last stored: its exit has work to do.
    std::array<bool, kBytes> m_typed{};
    std::vector<std::string> m_load_messages;
    std::vector<CheckFailure> m_failures;
    std::function<void()> m_open_frame_table;

    QLabel* L_SW_Desc = nullptr;
    QLabel* ST_Title_Cob = nullptr;
    QLabel* ST_Title_Bytes = nullptr;
    QListWidget* ListBox1 = nullptr;
    std::array<QWidget*, kBytes> Panel{};
    std::array<QLabel*, kBytes> L_Byte{};
    std::array<QLineEdit*, kBytes> Edit{};
    std::array<QLabel*, kBytes> L_Of_EtherNetIP{};
    std::array<QLabel*, kBytes> L_Not_In_Use{};
    QWidget* P_No_Frames = nullptr;
    QLabel* L_No_Frames = nullptr;
    QPushButton* Btn_Define_Frames = nullptr;
    QWidget* P_Button = nullptr;
    QLineEdit* E_Find = nullptr;
    QPushButton* Btn_Import_CSV = nullptr;
    QPushButton* Btn_Export_CSV = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;
};

} // namespace trelmar
