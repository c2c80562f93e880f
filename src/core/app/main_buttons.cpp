#include "core/app/main_buttons.h"

#include "core/lang/lang_builtin.h"

#include <array>

namespace trelmar {

namespace {

// The family's buttons beyond this product's four steps stand in rows 4 to 9 by subject;
// their layout is only ever seen where the whole family is shown.
constexpr MainButton kButtons[] = {
    {"Btn_New", 15, 30, false, 1, 0, true, "Create_New_Project"},
    {"Btn_Open", 16, 31, false, 1, 1, true, "Open_Project"},
    {"Btn_Close", -1, 14, false, 0, 2, true, "Close"},
    {"Btn_Info", -1, 12, false, 0, 0, true, "TFAbout"},
    // Left of the three icons, so that the product's steps stay as they are (keys F7 and F8).
    {"Btn_Problems", -1, kTextProblemsHint, true, 0, -2, true, "TFProblems"},
    {"Btn_Report", -1, kTextReportHint, true, 0, -1, true, "Build_Report"},
    {"Btn_Opz", -1, 13, false, 0, 1, true, "Software_Options"},
    {"Btn_Prm_Gen", 20, 32, true, 2, 0, true, "TFParGen"},
    {"Btn_Set_Access", 21, 35, true, 4, 0, false, "TFSetAccess"},
    {"Btn_Receive_NMEA", 22, 36, true, 4, 2, false, "TFReceiveNMEA"},
    {"Btn_Transmit_NMEA", 23, 37, true, 4, 3, false, "TFTransmitNMEA"},
    {"Btn_SDO_Server_CANopen", 24, 39, true, 5, 0, false, "TFSet_SDO_Server_Access"},
    {"Btn_SDO_Client_CANopen", 25, 40, true, 5, 1, false, "TFSet_SDO_Client_Access"},
    {"Btn_PDO_CANopen", 26, 41, true, 5, 2, false, "TFSet_PDO_Access"},
    {"Btn_ReStart_Devices_CANopen", 58, 59, true, 6, 1, false, "TFReStart_Devices"},
    {"Btn_NodeGuard_CANopen", 56, 57, true, 6, 0, false, "TFNodeGuard"},
    {"Btn_CANopen_EDS", 29, 42, true, 9, 0, false, "Build_EDS_File"},
    {"Btn_PROFIBUS_GSD", 27, 38, true, 9, 1, false, "Build_GSD_File"},
    {"Btn_DMX_Default", 28, 43, true, 7, 2, false, "TFDMXDefVal"},
    {"Btn_J1939_Rec_Frame", 44, 46, true, 7, 0, false, "TFReceiveJ1939"},
    {"Btn_J1939_Send_Frame", 45, 47, true, 7, 1, false, "TFTransmitJ1939"},
    {"Btn_CAN_Rec_Frame", 48, 52, true, 8, 0, false, "TFCAN_Rec_Frames"},
    {"Btn_CAN_Rec_Info", 49, 53, true, 8, 1, false, "TF_Rec_Info"},
    {"Btn_CAN_Send_Frame", 50, 54, true, 8, 2, false, "TFCAN_Send_Frame"},
    {"Btn_CAN_Send_Info", 51, 55, true, 8, 3, false, "TF_Sen_Info"},
    {"Btn_CreateBin", 17, 33, true, 3, 0, true, "Update_Device"},
    // No button of the product's layout opens the Modbus TCP master table; its hint names that table.
    {"Btn_Modbus_TCP_Master", kTextFamilyTcpMaster, 35, true, 4, 1, false, "TFModbus_TCP_Master_Set_Access", true},
};

constexpr std::array<const char*, 26> kCreationOrder = {"TFTrelmareFirmWare", "TFNew_Project", "TFOpenConf", "TFAbout",
    "TFParGen", "TFSetAccess", "TFReceiveNMEA", "TFTransmitNMEA", "TFSet_SDO_Server_Access", "TFSet_SDO_Client_Access",
    "TFSet_PDO_Access", "TFSoftOptions", "TFBootTCP", "TFAdvanceFunctions", "TFModbus_TCP_Master_Set_Access",
    "TFDMXDefVal", "TFReceiveJ1939", "TFTransmitJ1939", "TFCAN_Rec_Frames", "TF_Rec_Info", "TFCAN_Send_Frame",
    "TF_Sen_Info", "TFNodeGuard", "TFReStart_Devices", "TFHistory", "TFProblems"};

// The J1939 tables follow a change as well, after the windows the main window has always renewed.
constexpr std::array<const char*, 18> kChangeLanguageOrder = {"TFBootTCP", "TFNew_Project", "TFOpenConf", "TFParGen",
    "TFSoftOptions", "TFReceiveNMEA", "TFTransmitNMEA", "TFSet_PDO_Access", "TFSet_SDO_Client_Access", "TFDMXDefVal",
    "TFCAN_Rec_Frames", "TF_Rec_Info", "TFCAN_Send_Frame", "TF_Sen_Info", "TFReceiveJ1939", "TFTransmitJ1939",
    "TFHistory", "TFProblems"};

} // namespace

std::span<const MainButton> main_buttons()
{
    return kButtons;
}

// Compares byte for byte, letter case included, from the top of the table. An unknown name gives
// null, so the result must be tested before use.
const MainButton* find_main_button(std::string_view name)
{
    for (const auto& b : kButtons)
        if (name == b.name)
            return &b;
    return nullptr;
}

// Rows 1 to 8 use their own number as the text index and row 9 uses 60. The range is not checked:
// step 0 would simply give 0.
int step_caption(int step)
{
    // Step 9 came after the block's other texts.
    return step == 9 ? 60 : step;
}

std::span<const char* const> window_creation_order()
{
    return kCreationOrder;
}

std::span<const char* const> change_language_order()
{
    return kChangeLanguageOrder;
}

} // namespace trelmar
