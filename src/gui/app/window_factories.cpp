/*
 * Turns the name of a window class into a function that builds that window. A constant table pairs
 * each name with a plain function pointer, so a lookup builds nothing: the window comes into being
 * when the caller calls the pointer with the services and a parent. The entries share one
 * template, except the options window, which gets a helper object beside it.
 */
#include "gui/app/window_factories.h"

#include "gui/app/UAbout.h"
#include "gui/app/UHistory.h"
#include "gui/app/UNew_Project.h"
#include "gui/app/UOpenConf.h"
#include "gui/comm/UParGen.h"
#include "gui/lang/USoftOptions.h"
#include "gui/project/UProblems.h"
#include "gui/service/UAdvanceFunctions.h"
#include "gui/tables/UCAN_Rec_Frames.h"
#include "gui/tables/UCAN_Send_Frame.h"
#include "gui/tables/UDMXDefVal.h"
#include "gui/tables/UModbus_TCP_Master_Set_Access.h"
#include "gui/tables/UNodeGuard.h"
#include "gui/tables/UReStart_Devices.h"
#include "gui/tables/UReceiveJ1939.h"
#include "gui/tables/UReceiveNMEA.h"
#include "gui/tables/USetAccess.h"
#include "gui/tables/USet_PDO_Access.h"
#include "gui/tables/USet_SDO_Client_Access.h"
#include "gui/tables/USet_SDO_Server_Access.h"
#include "gui/tables/UTransmitJ1939.h"
#include "gui/tables/UTransmitNMEA.h"
#include "gui/tables/U_Rec_Info.h"
#include "gui/tables/U_Sen_Info.h"
#include "gui/update/UBootTCP.h"
#include "gui/webcheck/options_update_check.h"

#include <utility>

namespace trelmar {

namespace {

// Has the exact signature of WindowFactory, so each instance can stand in the constexpr table.
// Window must derive from TFForm and be constructible from the services and a parent.
template <class Window> TFForm* make(Services& services, QWidget* parent)
{
    return new Window(services, parent);
}

TFForm* make_soft_options(Services& services, QWidget* parent)
{
    // Held by its own type, as the update check is given the TFSoftOptions itself and not its
    // base.
    auto* options = new TFSoftOptions(services, parent);
    // The check on demand lives with the window it serves.
    new OptionsUpdateCheck(*options, services);
    return options;
}

constexpr std::pair<std::string_view, WindowFactory> kFactories[] = {
    {"TFNew_Project", make<TFNew_Project>},
    {"TFOpenConf", make<TFOpenConf>},
    {"TFAbout", make<TFAbout>},
    {"TFHistory", make<TFHistory>},
    {"TFParGen", make<TFParGen>},
    {"TFProblems", make<TFProblems>},
    {"TFSoftOptions", make_soft_options},
    {"TFBootTCP", make<TFBootTCP>},
    {"TFAdvanceFunctions", make<TFAdvanceFunctions>},
    {"TFSetAccess", make<TFSetAccess>},
    {"TFModbus_TCP_Master_Set_Access", make<TFModbus_TCP_Master_Set_Access>},
    {"TFReceiveNMEA", make<TFReceiveNMEA>},
    {"TFTransmitNMEA", make<TFTransmitNMEA>},
    {"TFReceiveJ1939", make<TFReceiveJ1939>},
    {"TFTransmitJ1939", make<TFTransmitJ1939>},
    {"TFSet_SDO_Server_Access", make<TFSet_SDO_Server_Access>},
    {"TFSet_SDO_Client_Access", make<TFSet_SDO_Client_Access>},
    {"TFSet_PDO_Access", make<TFSet_PDO_Access>},
    {"TFNodeGuard", make<TFNodeGuard>},
    {"TFReStart_Devices", make<TFReStart_Devices>},
    {"TFDMXDefVal", make<TFDMXDefVal>},
    {"TFCAN_Rec_Frames", make<TFCAN_Rec_Frames>},
    {"TF_Rec_Info", make<TF_Rec_Info>},
    {"TFCAN_Send_Frame", make<TFCAN_Send_Frame>},
    {"TF_Sen_Info", make<TF_Sen_Info>},
};

} // namespace

WindowFactory window_factory(std::string_view window_class)
{
    // The comparison is exact and case-sensitive, and the first match wins: "TFAbout" is found at
    // the third entry, while "tfabout" runs through the table and ends in nullptr, which a caller
    // must test for before calling.
    for (const auto& [name, factory] : kFactories)
        if (name == window_class)
            return factory;
    return nullptr;
}

} // namespace trelmar
