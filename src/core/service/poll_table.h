// The polls of the Modbus master access table document as the service functions see them:
// read polls, then write polls, numbered from 1 in that order.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace trelmar {
class LangTable;
}

namespace trelmar::service {

struct PollRow
{
    bool write = false;
    // The attributes as they stand; a missing one is empty.
    std::string slave_id, type, address, npoint, mnemonic;
};

struct PollTable
{
    bool exists = false;
    // Why an existing file gave no rows, naming the file: it cannot be read, is not
    // well-formed (line and column), or does not begin with its root element.
    std::string error;
    std::vector<PollRow> rows;
};

// The rows of Modbus_Read, then of Modbus_Write, as the table editor reads them (every row it
// reads, up to the rows a table holds), except that a row lacking an attribute is still a poll.
PollTable load_poll_table(const std::filesystem::path& file);

// "Read; Slave ID = 1; Type = Holding Register; Address = 0; NPoint = 2; Mnemonic = T1; " in
// the texts of the language table (1235, 1241-1245 or 1236, 1246-1250).
std::string poll_description(const PollRow& row, const LangTable& lang);

// One description per poll, at most as many as the grids have rows.
std::vector<std::string> poll_descriptions(const std::vector<PollRow>& rows, const LangTable& lang);

} // namespace trelmar::service
