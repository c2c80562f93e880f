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

    // Each opening: every write status "Enable", the descriptions cleared; what answers put
    // in the grids stays.
    void FormShow();
    // Read status into write status where one was read; the other rows keep theirs.
    void Copy_Status();
    // Exactly "Disable" disables; anything else, even empty, enables.
    PollFlags write_disabled() const;
    // An answer's rows; rows it does not reach keep their texts.
    void apply(const StatusAnswer& answer);
    void apply(const ErrorsAnswer& answer);
};

} // namespace trelmar::service
