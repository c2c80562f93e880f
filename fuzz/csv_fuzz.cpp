// CSV: any bytes are read or refused with a line; what is read is written back and read the
// same; an import either refuses with its reasons or gives a table that exports and imports
// unchanged.
#include "core/tables/csv.h"
#include "core/tables/csv_import.h"
#include "core/tables/table_document.h"
#include "core/tables/table_kind.h"
#include "fuzz_file.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace trelmar;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const CsvText parsed = parse_csv(text);
    if (parsed.error) {
        fuzz::require(parsed.error->text == kTextCsvOpenQuote || parsed.error->text == kTextCsvStrayQuote,
            "malformed text is one of two faults");
        fuzz::require(!parsed.error->args.empty() && std::stoi(parsed.error->args[0]) >= 1, "the fault names a line");
    } else {
        std::string written;
        for (const auto& r : parsed.records)
            written += csv_line(r.fields);
        const CsvText again = parse_csv(written);
        fuzz::require(!again.error && again.records.size() == parsed.records.size(), "written records read back");
        int line = 0;
        for (size_t i = 0; i < parsed.records.size(); ++i) {
            fuzz::require(again.records[i].fields == parsed.records[i].fields, "written fields read back");
            fuzz::require(parsed.records[i].line > line, "records begin on later lines");
            line = parsed.records[i].line;
        }
    }

    // Into one table of the serial Modbus document, chosen by the input.
    const DocumentDesc& doc = *find_table_kind("modbus")->document;
    static const auto blank = blank_tables(doc);
    const int t = static_cast<int>(size % static_cast<size_t>(doc.table_count()));
    const auto imported = import_csv(doc, blank, t, text);
    if (!imported.ok()) {
        fuzz::require(imported.tables == blank, "a refused import replaces nothing");
        return 0;
    }
    const auto& table = imported.tables[static_cast<size_t>(t)];
    fuzz::require(table_document_xml(doc, imported.tables).size() > 0, "an imported table can be written");
    const auto again = import_csv(doc, blank, t, export_csv(table));
    fuzz::require(again.ok() && again.tables == imported.tables, "an imported table exports and imports unchanged");
    return 0;
}
