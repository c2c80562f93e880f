// Product constants fixed at build time.
#pragma once

namespace trelmar::product {

// Product codes, names and file names live here only; everything else takes them from here.
inline constexpr const char* kProgramName = "Trelmar";
inline constexpr const char* kMakerName = "Vantrel";

inline constexpr const char* SW_Code = "PX4821";
inline constexpr const char* SW_Desc = "EtherNet/IP / Serial - Converter";
inline constexpr const char* SW_Title = "Vantrel - Trelmar PX4821 - EtherNet/IP / Serial ";
inline constexpr const char* SW_Version = "1.203";
inline constexpr const char* kDocumentCode = "MX4821";
inline constexpr const char* kDeviceCode = "GX4821";
// The product key the maker's server knows this program by.
inline constexpr const char* SW_Update_Code = SW_Code;

inline constexpr const char* kMakerServer = TRELMAR_MAKER_SERVER;
inline constexpr const char* kMakerWebAddress = TRELMAR_MAKER_WEB_ADDRESS;
inline constexpr const char* kHomePagePath = "/HOME/default.asp";

inline constexpr const char* kSettingsFile = "Trelmar.xml";
// The windows' last sizes, apart so that the settings file keeps only its own four groups.
inline constexpr const char* kWindowSizesFile = "Trelmar_windows.xml";
// The project's communication document; the rule tables' documents are their table kinds'.
inline constexpr const char* kParGenFile = "ParGen.xml";
inline constexpr const char* kFirmwareFile = "Sim4821.sim";
#ifdef _WIN32
inline constexpr const char* kUpdaterFile = "Ethernet_Update.exe";
#else
inline constexpr const char* kUpdaterFile = "Ethernet_Update";
#endif
inline constexpr const char* kJobFile = "Ethernet_Update.xml";
// Where the updater's output goes, so that an updater still running when the wait ends
// writes nowhere else.
inline constexpr const char* kUpdaterLogFile = "Ethernet_Update.log";

// The family's EtherNet/IP to CANopen converter, as its EDS file names it.
inline constexpr const char* kEdsFileName = "EtherNetIP_CANopen.eds";
inline constexpr const char* kEdsDescription = "Converter EtherNet/IP / CANopen";
inline constexpr const char* kEdsProductNumber = "827";
inline constexpr const char* kEdsOrderCode = "GX4827";

// How long a started updater is waited for.
inline constexpr int kStartProgramLimitMs = 150000;

} // namespace trelmar::product

#include <string>

namespace trelmar::product {

// The home page carries the software code so the maker can tell where visitors come from.
inline std::string home_page_url()
{
    return std::string(kMakerServer) + kHomePagePath + "?frompg=" + SW_Code;
}

} // namespace trelmar::product
