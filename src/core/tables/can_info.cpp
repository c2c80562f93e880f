/*
 * Describes the two byte maps, for received and for sent CAN frames, and settles and checks their
 * positions. map_table gives both the same shape, and each namespace adds its titles, bound and
 * texts. settle_row brings a row into its stored form, with a number in every byte cell, and notes
 * what it had to replace. walk_map tests the positions against the bound and, for received frames,
 * against each other. Both read cells through frame_dimension and position_value, so they agree on
 * what a cell means.
 */
#include "core/tables/can_info.h"

#include "core/app/text_convert.h"
#include "core/app/text_util.h"
#include "core/lang/lang_builtin.h"
#include "core/lang/text_message.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace trelmar::can_info {

namespace {

std::string byte_attribute(int k)
{
    return "B" + std::to_string(k);
}

// Bytes beyond the Dimension are not in use and stored as none; a Dimension or position that
// is not a number cannot be shown, so it is taken as the default and said.
void settle_row(RuleTable& table, int row, std::vector<TextMessage>* issues, const MapTexts& texts)
{
    const std::string frame = std::to_string(row + 1);
    const std::string& cob_id = table.cell(row, kCobIdColumn);
    int dim = frame_dimension(table.cell(row, kDimensionColumn));
    if (dim < 0) {
        if (issues)
            issues->push_back({texts.bad_dimension, {frame, cob_id, table.cell(row, kDimensionColumn)}});
        // Taking all eight bytes keeps every readable position of the row; a smaller number would
        // overwrite some with none.
        dim = kBytes;
    }
    table.set_cell(row, kDimensionColumn, std::to_string(dim));
    for (int k = 1; k <= kBytes; ++k) {
        const int column = kFirstByteColumn + k - 1;
        const std::string text = table.cell(row, column);
        // A byte past the Dimension is not even parsed, so bad text there raises no issue. With
        // Dimension 3, B1 to B3 keep their positions and B4 to B8 become 65535.
        std::optional<int> value = k <= dim ? position_value(text) : kNone;
        if (!value) {
            if (issues)
                issues->push_back({texts.bad_position, {frame, cob_id, std::to_string(k), text}});
            value = kNone;
        }
        table.set_cell(row, column, std::to_string(*value));
    }
}

TableDesc map_table(int number_title, int cob_id_title, int dimension_title, int first_byte_text, BoundSource bound,
    FollowedRows follows)
{
    TableDesc t;
    t.capacity = 500;
    t.key_column = kCobIdColumn;
    t.key_trimmed = false; // as the frame table ends its rows
    t.number_title = number_title;
    t.bound = std::move(bound);
    t.follows = std::move(follows);
    t.columns = {
        derived(text_column(cob_id_title, 169, "Cob_Id")),
        derived(text_column(dimension_title, 75, "Dimension")),
    };
    // The titles of B1 to B8 must be consecutive text numbers: starting from 2006, B8 gets 2013.
    for (int k = 1; k <= kBytes; ++k)
        t.columns.push_back(Optional(text_column(first_byte_text + k - 1, 57, byte_attribute(k)), ""));
    return t;
}

} // namespace

int frame_dimension(std::string_view text)
{
    // Text that is no number and a number out of range, such as 9, both end as -1. Zero is a valid
    // Dimension, so callers must test for below zero.
    const int dim = decimal_or_hex_or(text, -1);
    return dim >= 0 && dim <= kBytes ? dim : -1;
}

std::optional<int> position_value(std::string_view text)
{
    text = trim(text);
    if (text.empty() || ascii_upper(text) == "NONE")
        return kNone;
    const auto value = parse_decimal_or_hex(text);
    // 65535 passes and so comes out equal to kNone; 65536 is refused.
    if (!value || *value < 0 || *value > kNone)
        return std::nullopt;
    return *value;
}

void walk_map(const RuleTable& table, int bound, const MapTexts& texts, const ReportFailure& report)
{
    // 65535 stands for none, so it is never a position, whatever the data's size.
    const int limit = std::min(bound, kNone);
    struct First
    {
        int frame, byte;
    };
    // Holds, for each position, the frame (from 0) and byte (from 1) that used it first.
    std::unordered_map<int, First> first_use;
    const int frames = table.used_rows();
    for (int f = 0; f < frames; ++f) {
        int dim = frame_dimension(table.cell(f, kDimensionColumn));
        if (dim < 0)
            dim = kBytes;
        for (int k = 1; k <= dim; ++k) {
            const auto value = position_value(table.cell(f, kFirstByteColumn + k - 1));
            // Unreadable text gives nullopt, which does not equal kNone, so it goes on to be
            // reported below.
            if (value == kNone)
                continue;
            std::optional<CheckFailure> failure;
            // With a bound of 496, position 495 is the last one accepted and also the limit handed
            // to the message.
            if (!value || *value >= limit) {
                failure = CheckFailure{0, f + 1, -1, texts.byte_error + k - 1, limit - 1, {{texts.or_none, ""}}};
            } else if (texts.duplicate >= 0) {
                // try_emplace leaves an existing entry alone, so each repeat is reported against
                // the first user. If frame 1 has position 10 in B2 and frame 3 has it in B1, row 3
                // fails, and the texts name byte 1 of frame 3, then byte 2 of frame 1.
                const auto [it, fresh] = first_use.try_emplace(*value, First{f, k});
                if (!fresh)
                    failure = CheckFailure{0, f + 1, -1, texts.duplicate, *value,
                        {{texts.duplicate + 1, table.cell(f, kCobIdColumn)}, {texts.duplicate + 2, std::to_string(k)},
                            {texts.duplicate + 3, table.cell(it->second.frame, kCobIdColumn)},
                            {texts.duplicate + 4, std::to_string(it->second.byte)}}};
            }
            if (failure) {
                // A false return from report ends the whole walk. Otherwise the next frame
                // follows, and the failed frame's later bytes are neither checked nor entered in
                // first_use.
                if (!report(*failure))
                    return;
                break;
            }
        }
    }
}

} // namespace trelmar::can_info

namespace trelmar::rec_info {

using namespace can_info;

namespace {

void settle(RuleTable& table, int row, std::vector<TextMessage>* issues)
{
    can_info::settle_row(table, row, issues, Texts());
}

DocumentDesc make_document()
{
    DocumentDesc d;
    d.root = "Receive_Frames_Info";
    d.comment = "SW_VERSION = 1.100";
    TableDesc t = map_table(1906, 2004, 1909, 2006, {"Eth_NumByte_IN", 496},
        {"can-rx", 0, kTextRecInfoMismatch, kTextRecInfoNoFrames, kTextRecInfoImportNoFrames});
    t.settle = &settle;
    d.tables = {std::move(t)};
    return d;
}

} // namespace

const MapTexts& Texts()
{
    // The values go in by member order. 2016 starts the eight byte messages, up to 2023; 2025
    // starts the duplicate message and its four followers, up to 2029.
    static const MapTexts texts{2016, 2024, 2025, kTextRecInfoBadDimension, kTextRecInfoBadPosition,
        kTextRecInfoPasteOutside, kTextRecInfoPasteNotPosition, kTextRecInfoPasteNotInUse};
    return texts;
}

const DocumentDesc& document()
{
    static const DocumentDesc d = make_document();
    return d;
}

void check_walk(const std::vector<RuleTable>& tables, const std::vector<int>& bounds, const ReportFailure& report)
{
    walk_map(tables.at(0), bounds.at(0), Texts(), report);
}

} // namespace trelmar::rec_info

namespace trelmar::sen_info {

using namespace can_info;

namespace {

void settle(RuleTable& table, int row, std::vector<TextMessage>* issues)
{
    can_info::settle_row(table, row, issues, Texts());
}

DocumentDesc make_document()
{
    DocumentDesc d;
    d.root = "Send_Frames_Info";
    d.comment = "SW_VERSION = 1.100";
    TableDesc t = map_table(2106, 2204, 2109, 2206, {"Eth_NumByte_OUT", 500},
        {"can-tx", 0, kTextSenInfoMismatch, kTextSenInfoNoFrames, kTextSenInfoImportNoFrames});
    t.settle = &settle;
    d.tables = {std::move(t)};
    return d;
}

} // namespace

const MapTexts& Texts()
{
    // The -1 switches off the duplicate test in walk_map, so several sent bytes may take the same
    // position.
    static const MapTexts texts{2216, 2224, -1, kTextSenInfoBadDimension, kTextSenInfoBadPosition,
        kTextSenInfoPasteOutside, kTextSenInfoPasteNotPosition, kTextSenInfoPasteNotInUse};
    return texts;
}

const DocumentDesc& document()
{
    static const DocumentDesc d = make_document();
    return d;
}

void check_walk(const std::vector<RuleTable>& tables, const std::vector<int>& bounds, const ReportFailure& report)
{
    walk_map(tables.at(0), bounds.at(0), Texts(), report);
}

} // namespace trelmar::sen_info
