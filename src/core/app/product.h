// Product constants fixed at build time.
#pragma once

namespace trelmar::product {

inline constexpr const char* SW_Code = "PX4821";
inline constexpr const char* SW_Desc = "EtherNet/IP / Serial - Converter";
inline constexpr const char* SW_Title = "Vantrel - Trelmar PX4821 - EtherNet/IP / Serial ";
inline constexpr const char* SW_Version = "1.203";
inline constexpr const char* Document_Code = "MX4821";
inline constexpr const char* Device_Code = "GX4821";

inline constexpr const char* Maker_Server = TRELMAR_MAKER_SERVER;
inline constexpr const char* Maker_Web_Address = TRELMAR_MAKER_WEB_ADDRESS;
// The home page carries the software code so the maker can tell where visitors come from.
inline constexpr const char* Home_Page_Path = "/HOME/default.asp";
inline constexpr const char* Home_Page_Query = "frompg=PX4821";

inline constexpr const char* Settings_File = "Trelmar.xml";
inline constexpr const char* Firmware_File = "Sim4821.sim";
#ifdef _WIN32
inline constexpr const char* Updater_File = "Ethernet_Update.exe";
#else
inline constexpr const char* Updater_File = "Ethernet_Update";
#endif
inline constexpr const char* Job_File = "Ethernet_Update.xml";

// How long Start_Program waits for a started program.
inline constexpr int Start_Program_Limit_Ms = 150000;

} // namespace trelmar::product

#include <string>

namespace trelmar::product {

inline std::string home_page_url()
{
    return std::string(Maker_Server) + Home_Page_Path + "?" + Home_Page_Query;
}

} // namespace trelmar::product
