// Every port to the outside world, as both front ends are given them by their main.cpp.
#pragma once

#include "core/ports/clock.h"
#include "core/ports/http_client.h"
#include "core/ports/modbus_master.h"
#include "core/ports/network_interfaces.h"
#include "core/ports/pinger.h"
#include "core/ports/process_launcher.h"
#include "core/ports/prompt.h"
#include "core/ports/text_normalizer.h"
#include "core/ports/udp_endpoint.h"
#include "core/ports/wall_clock.h"
#include "core/ports/zip_codec.h"

namespace trelmar {

struct Ports
{
    Prompt& prompt;
    ProcessLauncher& launcher;
    Pinger& pinger;
    HttpClient& http;
    const Clock& clock;
    const WallClock& wall_clock;
    const TextNormalizer& normalizer;
    UdpEndpoint& udp;
    ModbusMaster& modbus;
    // Last, with defaults, so that callers that need none need not name them.
    const NetworkInterfaces& interfaces = no_network_interfaces();
    const ZipCodec& zip = libarchive_zip_codec();
};

} // namespace trelmar
