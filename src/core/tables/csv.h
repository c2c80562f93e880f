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

} // namespace trelmar
