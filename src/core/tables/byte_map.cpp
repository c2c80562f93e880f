/*
 * Holds a table of frames with up to eight byte positions each, and lets a caller edit, check,
 * copy, import and save it. load() or open() fills the tables, the bound for positions and the
 * record of the files read, which save_unless_changed() uses later. Reading or writing a byte goes
 * through in_use(), so one out of range reads as none and takes nothing. store() checks typed
 * text, while put() and apply() write positions as given. ByteMapHistory does not watch the map:
 * the caller records changes, and undo and redo write them back through put().
 */
#include "core/tables/byte_map.h"

#include "core/app/text_convert.h"
#include "core/app/text_util.h"
#include "core/tables/table_bounds.h"
#include "core/tables/table_kind.h"
#include "core/tables/table_project.h"

#include <algorithm>

namespace trelmar {

using namespace can_info;

namespace {

const MapTexts& texts_of(bool receive)
{
    return receive ? rec_info::Texts() : sen_info::Texts();
}

} // namespace

// m_receive has to be set first, since document() picks the receive or the send description by it.
// The blank tables let the accessors use table 0 before anything is loaded.
ByteMap::ByteMap(bool receive)
    : m_receive(receive)
{
    m_load.tables = blank_tables(document());
}

const DocumentDesc& ByteMap::document() const
{
    return m_receive ? rec_info::document() : sen_info::document();
}

void ByteMap::load(const std::filesystem::path& info_file, const ParGenReader& pargen)
{
    m_bound = read_bounds(document(), pargen).at(0);
    // Taken before the tables are read, so that a file rewritten between the two calls still
    // differs from this record at the save.
    m_loaded = loaded_table_files(info_file, document());
    m_load = load_table_document(info_file, document());
}

void ByteMap::open(OpenTable opened)
{
    m_bound = opened.bounds.at(0);
    m_loaded = std::move(opened.loaded);
    m_load = std::move(opened.load);
}

int ByteMap::frames() const
{
    return m_load.tables.at(0).used_rows();
}

const std::string& ByteMap::Cob_Id(int f) const
{
    return m_load.tables.at(0).cell(f, kCobIdColumn);
}

const std::string& ByteMap::Mnemonic(int f) const
{
    // Only the list shows it, so it stays out of the map's own columns (and its CSV): it is the
    // frame document's, as the loading read it for the map's derived columns.
    static const std::string none;
    // The frame document may be absent, lack the column or have fewer rows than the map; each of
    // these gives the empty text.
    if (f < 0 || f >= frames() || m_load.followed.empty() || !m_load.followed.front())
        return none;
    const RuleTable& source = *m_load.followed.front();
    const int column = source.desc().column_of("Mnemonic");
    return column >= 0 && f < source.used_rows() ? source.cell(f, column) : none;
}

int ByteMap::Dim(int f) const
{
    // Loading settled it to a number from 0 to 8.
    return std::max(frame_dimension(m_load.tables.at(0).cell(f, kDimensionColumn)), 0);
}

bool ByteMap::in_use(int f, int k) const
{
    return f >= 0 && f < frames() && k >= 1 && k <= Dim(f);
}

// kNone covers three cases alike: a byte not in use, a stored 65535 and a cell that holds no
// position.
std::uint16_t ByteMap::position(int f, int k) const
{
    if (!in_use(f, k))
        return kNone;
    const auto value = position_value(m_load.tables.at(0).cell(f, kFirstByteColumn + k - 1));
    return static_cast<std::uint16_t>(value.value_or(kNone));
}

std::string ByteMap::shown(int f, int k) const
{
    const auto p = position(f, k);
    return p == kNone ? "none" : std::to_string(p);
}

// An empty result means there is no failure to show, not that something was stored: a byte not in
// use gives it too.
std::optional<CheckFailure> ByteMap::store(int f, int k, std::string_view text)
{
    if (!in_use(f, k))
        return std::nullopt;
    // 65535 stands for none in the document, so it is never a position.
    const int limit = std::min(m_bound, static_cast<int>(kNone));
    const std::string_view t = trim(text);
    int value = kNone;
    if (!t.empty() && ascii_upper(t) != "NONE") {
        // Text that is no number becomes -1 and fails the same test as a number too large. With a
        // bound of 100, 99 is taken, 100 is refused, and the message names 99 as the highest.
        value = decimal_or_hex_or(t, -1);
        if (value < 0 || value >= limit) {
            // The byte messages are consecutive texts, so byte 3 uses the one at byte_error + 2.
            const MapTexts& texts = texts_of(m_receive);
            return CheckFailure{0, f + 1, -1, texts.byte_error + k - 1, limit - 1, {{texts.or_none, ""}}};
        }
    }
    m_load.tables.at(0).set_cell(f, kFirstByteColumn + k - 1, std::to_string(value));
    return std::nullopt;
}

void ByteMap::put(int f, int k, std::uint16_t position)
{
    if (in_use(f, k))
        m_load.tables.at(0).set_cell(f, kFirstByteColumn + k - 1, std::to_string(position));
}

// The list has eight entries for each frame, whatever its Dim, so byte k of frame f is at f * 8 +
// k - 1: byte 3 of frame 2 is entry 18.
std::vector<std::uint16_t> ByteMap::positions() const
{
    std::vector<std::uint16_t> all;
    all.reserve(static_cast<size_t>(frames()) * kBytes);
    for (int f = 0; f < frames(); ++f)
        for (int k = 1; k <= kBytes; ++k)
            all.push_back(position(f, k));
    return all;
}

std::string ByteMap::export_csv() const
{
    // The qualifier is needed because the member of the same name hides the free function.
    return trelmar::export_csv(m_load.tables.at(0));
}

ByteMap::Import ByteMap::import_csv(std::string_view csv)
{
    Import out;
    // The CSV is read into tables of its own in out.csv, which are then compared with the map byte
    // by byte.
    out.csv = trelmar::import_csv(document(), m_load.tables, 0, csv);
    if (!out.csv.ok())
        return out;
    // Rows the CSV leaves out keep none; rows past the frames have no frame to go with.
    const RuleTable& imported = out.csv.tables.at(0);
    // The map's own Dim decides which bytes are compared, so a position the CSV gives for a byte
    // not in use is ignored.
    for (int f = 0; f < frames(); ++f)
        for (int k = 1; k <= Dim(f); ++k) {
            std::uint16_t after = kNone;
            if (f < imported.used_rows())
                after = static_cast<std::uint16_t>(
                    position_value(imported.cell(f, kFirstByteColumn + k - 1)).value_or(kNone));
            if (const std::uint16_t before = position(f, k); before != after)
                out.changes.push_back({f, k, before, after});
        }
    apply(out.changes);
    return out;
}

CellBlock ByteMap::copy_block(int first_frame, int last_frame, int first_byte, int last_byte) const
{
    CellBlock block;
    // Ranges are cut to the map instead of being refused; a frame range wholly outside it gives a
    // block without rows.
    first_frame = std::max(first_frame, 0);
    last_frame = std::min(last_frame, frames() - 1);
    first_byte = std::max(first_byte, 1);
    last_byte = std::min(last_byte, static_cast<int>(kBytes));
    for (int f = first_frame; f <= last_frame; ++f) {
        // Added even when the frame has no byte in the range, so that the block's rows stay in
        // step with the frames.
        auto& row = block.rows.emplace_back();
        for (int k = first_byte; k <= std::min(last_byte, Dim(f)); ++k)
            row.push_back(shown(f, k));
    }
    return block;
}

// Only works out the changes: the caller hands them to apply() and can record them as one step.
// The cells are all examined, so the problems list names each refused one, not just the first.
ByteMap::Paste ByteMap::take_block(const CellBlock& block, int f, int k) const
{
    Paste out;
    const int height = block.height();
    const int width = block.width();
    if (height == 0 || width == 0)
        return out;
    const MapTexts& texts = texts_of(m_receive);
    // k counts from 1, hence k - 1: a block three wide fits at byte 6 (5 + 3 = 8) but not at byte
    // 7 (6 + 3 = 9).
    if (f < 0 || k < 1 || f + height > frames() || k - 1 + width > kBytes) {
        out.add({texts.paste_outside,
            {std::to_string(height), std::to_string(width), std::to_string(f + 1), std::to_string(k),
                std::to_string(frames())}});
        return out;
    }
    const int limit = std::min(m_bound, static_cast<int>(kNone));
    for (int r = 0; r < height; ++r) {
        const int frame = f + r;
        const auto& fields = block.rows[static_cast<std::size_t>(r)];
        for (std::size_t c = 0; c < fields.size(); ++c) {
            const int byte = k + static_cast<int>(c);
            const std::string_view t = trim(fields[c]);
            const bool none = t.empty() || ascii_upper(t) == "NONE";
            // The arguments both cell messages share, in their order; each message appends one of
            // its own, the frame's Dim or the highest position.
            const std::vector<std::string> where{std::to_string(frame + 1), Cob_Id(frame), std::to_string(byte),
                fields[c]};
            if (!in_use(frame, byte)) {
                if (!none) {
                    auto args = where;
                    args.push_back(std::to_string(Dim(frame)));
                    out.add({texts.paste_not_in_use, std::move(args)});
                }
                continue;
            }
            const int value = none ? static_cast<int>(kNone) : decimal_or_hex_or(t, -1);
            if (!none && (value < 0 || value >= limit)) {
                auto args = where;
                args.push_back(std::to_string(limit - 1));
                out.add({texts.paste_not_position, std::move(args)});
                continue;
            }
            // A cell equal to what the map holds is no change, so pasting the same block again
            // yields an empty list without being a problem.
            if (const auto before = position(frame, byte); before != value)
                out.changes.push_back({frame, byte, before, static_cast<std::uint16_t>(value)});
        }
    }
    if (!out.ok())
        out.changes.clear();
    return out;
}

// The result carries each position as it was before the cut, which is what ByteMapHistory needs to
// undo it.
std::vector<ByteMap::Change> ByteMap::clear_frames(int first_frame, int last_frame)
{
    std::vector<Change> changes;
    for (int f = std::max(first_frame, 0); f <= std::min(last_frame, frames() - 1); ++f)
        for (int k = 1; k <= Dim(f); ++k)
            if (const auto before = position(f, k); before != kNone)
                changes.push_back({f, k, before, kNone});
    apply(changes);
    return changes;
}

void ByteMap::apply(const std::vector<Change>& changes)
{
    for (const auto& c : changes)
        put(c.frame, c.byte, c.after);
}

std::optional<CheckFailure> ByteMap::Controlla_dati() const
{
    std::optional<CheckFailure> first;
    // Returning false ends the walk at the first failure; failures() returns true to be given the
    // rest.
    walk_map(m_load.tables.at(0), m_bound, texts_of(m_receive), [&first](const CheckFailure& f) {
        first = f;
        return false;
    });
    return first;
}

std::vector<CheckFailure> ByteMap::failures() const
{
    std::vector<CheckFailure> all;
    walk_map(m_load.tables.at(0), m_bound, texts_of(m_receive), [&all](const CheckFailure& f) {
        all.push_back(f);
        return true;
    });
    return all;
}

bool ByteMap::save(const std::filesystem::path& info_file, std::string* error) const
{
    return save_table_file(info_file, document(), m_load.tables, error);
}

GuardedSave ByteMap::save_unless_changed(const std::filesystem::path& info_file, Prompt& prompt, const LangTable& lang,
    std::string* error) const
{
    return save_table_unless_changed(info_file, document(), m_load.tables, m_loaded, prompt, lang,
        m_receive ? kTextRecInfoChangedOnDisk : kTextSenInfoChangedOnDisk, error);
}

void ByteMapHistory::record(const Step& step)
{
    record(std::vector<Step>{step});
}

void ByteMapHistory::record(std::vector<Step> steps)
{
    // Entries without effect are dropped first. An empty list is never pushed, so steps already
    // undone can still be redone, and undo() and redo() can rely on front().
    std::erase_if(steps, [](const Step& s) { return s.before == s.after; });
    if (steps.empty())
        return;
    m_steps.push(std::move(steps));
}

std::optional<ByteMapHistory::Step> ByteMapHistory::undo(ByteMap& map)
{
    const auto* steps = m_steps.undo();
    if (!steps)
        return std::nullopt;
    // Backwards, in case a step holds the same byte twice: after 5 to 7 and then 7 to 9, this
    // writes 7 and then 5, while forward order would end at 7.
    for (auto s = steps->rbegin(); s != steps->rend(); ++s)
        map.put(s->frame, s->byte, s->before);
    return steps->front();
}

std::optional<ByteMapHistory::Step> ByteMapHistory::redo(ByteMap& map)
{
    const auto* steps = m_steps.redo();
    if (!steps)
        return std::nullopt;
    // Forwards, so that a byte listed twice ends at its last position, 9 in the case 5 to 7 to 9.
    for (const auto& s : *steps)
        map.put(s.frame, s.byte, s.after);
    return steps->front();
}

} // namespace trelmar
