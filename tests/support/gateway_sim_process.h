// trelmar-gatewaysim (or another of our programs) run for a test: started with its arguments,
// its output collected, stopped and reaped when the object goes.
#pragma once

#include "support/child_process.h"

#include <string>
#include <vector>

namespace trelmar::testing {

class GatewaySimProcess : public ChildProcess
{
public:
    explicit GatewaySimProcess(const std::vector<std::string>& args, const char* program = TRELMAR_SIM)
        : ChildProcess(with_program(program, args))
    {
    }

    // Whether it has said that it answers; waits up to ten seconds for that line.
    bool ready() { return printed("answering on"); }

private:
    static std::vector<std::string> with_program(const char* program, const std::vector<std::string>& args)
    {
        std::vector<std::string> all = {program};
        all.insert(all.end(), args.begin(), args.end());
        return all;
    }
};

} // namespace trelmar::testing
