// NetworkInterfaces from the system's list of interfaces (QNetworkInterface).
#pragma once

#include "core/ports/network_interfaces.h"

namespace trelmar {

class QtNetworkInterfaces : public NetworkInterfaces
{
public:
    std::vector<Network> networks() const override;
};

} // namespace trelmar
