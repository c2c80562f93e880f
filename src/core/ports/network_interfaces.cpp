/*
 * Answers with an empty list from one function-local static, so the reference outlives the call
 * and needs no null test.
 */
#include "core/ports/network_interfaces.h"

namespace trelmar {

namespace {

class NoNetworkInterfaces : public NetworkInterfaces
{
public:
    std::vector<Network> networks() const override { return {}; }
};

} // namespace

const NetworkInterfaces& no_network_interfaces()
{
    static const NoNetworkInterfaces none;
    return none;
}

} // namespace trelmar
