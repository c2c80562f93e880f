// Comma-separated values as spreadsheets exchange them (RFC 4180): quoted fields may hold
// commas, doubled quotes and line breaks.
#pragma once

#include "core/lang/text_message.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trelmar {

struct CsvRecord
{
    int line = 0; // where the record begins, from 1
    std::vector<std::string> fields;
};

struct CsvText
{
    std::vector<CsvRecord> records;
    std::optional<TextMessage> error; // malformed text, naming the line
};

// Records end at CR LF, LF or CR; an empty line is no record; a leading UTF-8 byte-order mark
// is skipped. A quote may only open a field and, doubled, stand for itself inside one.
CsvText parse_csv(std::string_view text);

// One record with its CR LF; fields quoted where a reader could otherwise mistake them.
std::string csv_line(const std::vector<std::string>& fields);

// A spreadsheet runs a cell that begins with =, +, -, @, a tab or a carriage return as a
// formula (=cmd|' /C calc'!A0). Such a cell, unless it is a plain number, goes out with a
// leading ', which the spreadsheet takes for "text" and hides; so that a cell that really
// begins with quotes comes back as it was, one quote more is added to those it already has.
std::string guard_formula(std::string_view cell);
// The reverse of guard_formula, for a field read back: one of the leading quotes goes when what
// follows them would have been guarded; every other field stays as it is.
std::string unguard_formula(std::string_view field);

} // namespace trelmar
