// What the Advanced Functions window's two grids show, row r standing for poll r + 1.
#pragma once

#include "core/service/service_protocol.h"

#include <string>
#include <vector>

namespace trelmar::service {

struct PollGrids
{
    // ACG: "Enable" or "Disable" as last read (empty before), the state B1 will send, the
    // poll's description. ACG2: the counter as last read, the same description.
    std::vector<std::string> read_status = std::vector<std::string>(kPolls);
    std::vector<std::string> write_status = std::vector<std::string>(kPolls);
    std::vector<std::string> description = std::vector<std::string>(kPolls);
    std::vector<std::string> errors = std::vector<std::string>(kPolls);

    // How many polls the project's table describes: rows 1 to this one.
    int project_polls = 0;

    // Each opening: every write status "Enable", the descriptions cleared; what answers put
    // in the grids stays.
    void FormShow();
    // The project's table's descriptions, poll 1 first; those past the last row are dropped.
    void describe(const std::vector<std::string>& descriptions);
    // The rows a grid shows, from poll 1 on: those of the project's table, or every poll.
    int rows_shown(bool project_only) const { return project_only ? project_polls : kPolls; }
    // Read status into write status where one was read; the other rows keep theirs.
    void Copy_Status();
    // Exactly "Disable" disables; anything else, even empty, enables.
    PollFlags write_disabled() const;
    // An answer's rows; rows it does not reach keep their texts.
    void apply(const StatusAnswer& answer);
    void apply(const ErrorsAnswer& answer);
};

} // namespace trelmar::service
