// TF_Rec_Info and TF_Sen_Info without their windows: the frames listed by Cob-ID, the eight
// byte positions of each, the check of a typed position, the check on OK, the save.
#pragma once

#include "core/app/guarded_save.h"
#include "core/app/undo_stack.h"
#include "core/tables/can_info.h"
#include "core/tables/cell_block.h"
#include "core/tables/check_failure.h"
#include "core/tables/csv_import.h"
#include "core/tables/table_document.h"
#include "core/tables/table_session.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trelmar {

class LangTable;
class ParGenReader;
class Prompt;

class ByteMap
{
public:
    static constexpr std::uint16_t kNone = can_info::kNone;

    // The receive map (TF_Rec_Info) or the send map (TF_Sen_Info), empty until loaded.
    explicit ByteMap(bool receive);

    // FormShow: Num_Byte_Max from pargen; the frames from the frame document beside info_file,
    // their positions from info_file. What could not be read as it stands is in issues().
    void load(const std::filesystem::path& info_file, const ParGenReader& pargen);
    // The same from an opening of the map's kind (can-rx-info, can-tx-info) in a project.
    void open(OpenTable opened);

    bool receive() const { return m_receive; }
    // The first text of the window's block: caption, then the texts by their offsets.
    int text_base() const { return m_receive ? 2000 : 2200; }
    const DocumentDesc& document() const;

    // The info document's parser message when it exists but is not XML; its load issues.
    const std::string& error() const { return m_load.error; }
    const std::vector<TextMessage>& issues() const { return m_load.issues; }

    int Num_Byte_Max() const { return m_bound; }
    int frames() const;
    // What ListBox1 shows for frame f (from 0): its Cob_Id, then its Mnemonic (empty for none).
    const std::string& Cob_Id(int f) const;
    const std::string& Mnemonic(int f) const;
    int Dim(int f) const;
    // Byte k (1 .. 8) of frame f: its panel is enabled; its position (kNone: none); the text
    // of its edit box, the position or "none".
    bool in_use(int f, int k) const;
    std::uint16_t position(int f, int k) const;
    std::string shown(int f, int k) const;

    // Leaving the edit box of byte k of frame f: empty or "none" in any letter case stores
    // none, a number from 0 to Num_Byte_Max - 1 that position; anything else is refused with
    // the failure to show, and nothing is stored. A byte not in use takes nothing.
    std::optional<CheckFailure> store(int f, int k, std::string_view text);
    // Puts back a position store() took before (undo, redo): unchecked, since Num_Byte_Max may
    // not hold what the document held. A byte not in use takes nothing.
    void put(int f, int k, std::uint16_t position);
    // Every frame's eight positions, frame by frame: what the window shows, to tell a change.
    std::vector<std::uint16_t> positions() const;

    // The map as CSV, as the window shows it (the columns export_csv gives its document).
    std::string export_csv() const;
    // The CSV's positions into the map, nothing else of it: the frames follow the frame
    // document. Refused, nothing changes; taken, each byte whose position changed is one
    // change, in frame order.
    struct Change
    {
        int frame = 0; // from 0
        int byte = 1;  // 1 .. 8
        std::uint16_t before = kNone, after = kNone;
        friend bool operator==(const Change&, const Change&) = default;
    };
    struct Import
    {
        CsvImport csv;
        std::vector<Change> changes;
    };
    Import import_csv(std::string_view csv);

    // Frames first_frame .. last_frame (from 0), bytes first_byte .. last_byte (1 .. 8), as a
    // spreadsheet's block of cells, each as its box shows it; a frame's row ends with its last
    // byte in use.
    CellBlock copy_block(int first_frame, int last_frame, int first_byte = 1, int last_byte = can_info::kBytes) const;
    // What block pasted with its first cell at byte k of frame f would change: each cell taken
    // as store() takes it, an empty one as none; a field short of the block's width leaves the
    // bytes after it, and a byte not in use takes only an empty cell or none. A cell refused, or
    // a block reaching past the last frame or byte 8, is a problem, and then nothing changes.
    struct Paste : ProblemList
    {
        std::vector<Change> changes; // the bytes whose position the paste changes
    };
    Paste take_block(const CellBlock& block, int f, int k) const;
    // Every byte in use of frames first_frame .. last_frame to none (a cut): the changes made.
    std::vector<Change> clear_frames(int first_frame, int last_frame);
    // Puts each change's after position (a paste taken); unchecked, as put() is.
    void apply(const std::vector<Change>& changes);

    // OK's check: every position in range, and in the receive map each used once. row is the
    // frame (from 1); the byte is in the message.
    std::optional<CheckFailure> Controlla_dati() const;
    // The same check through every frame: each failing frame's first failure, in frame order.
    std::vector<CheckFailure> failures() const;

    // The info document rebuilt whole under its lock: one row per frame, B1 .. B8, 65535 for none.
    bool save(const std::filesystem::path& info_file, std::string* error = nullptr) const;
    // OK's save: as save() when the info and frame documents are as load() found them, else
    // asks whether to overwrite, to reload or to go back.
    GuardedSave save_unless_changed(const std::filesystem::path& info_file, Prompt& prompt, const LangTable& lang,
        std::string* error = nullptr) const;

private:
    bool m_receive;
    TableLoad m_load;
    LoadedFiles m_loaded;
    int m_bound = 0;
};

// Undo and redo of a byte map's entries: each position stored is one step, an import another.
class ByteMapHistory
{
public:
    static constexpr std::size_t kMaxSteps = kUndoStepsKept;

    using Step = ByteMap::Change;

    // A step that changes nothing is none; the steps undone before are then gone.
    void record(const Step& step);
    // Several changes as one step (an import); none of them changing anything is no step.
    void record(std::vector<Step> steps);
    // Puts the last step's positions back as before it (undo) or after it (redo) into map;
    // none when there is nothing to undo or redo, else its first change.
    std::optional<Step> undo(ByteMap& map);
    std::optional<Step> redo(ByteMap& map);

    bool can_undo() const { return m_steps.can_undo(); }
    bool can_redo() const { return m_steps.can_redo(); }
    std::size_t steps() const { return m_steps.size(); }
    void clear() { m_steps.clear(); }

private:
    UndoStack<std::vector<Step>> m_steps;
};

} // namespace trelmar
