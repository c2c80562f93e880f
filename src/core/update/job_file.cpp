#include "core/update/job_file.h"

#include "core/app/atomic_file.h"
#include "core/app/product.h"
#include "core/app/workspace.h"
#include "core/app/xml_read.h"

#include <pugixml.hpp>

namespace trelmar {

namespace {

// Empty text still creates the element, just without content, so the job keeps the same set of
// elements.
void add(pugi::xml_node parent, const char* name, const std::string& text)
{
    auto el = parent.append_child(name);
    if (!text.empty())
        el.text().set(text.c_str());
}

// The updater opens the file names as they are, so they are given in this system's own form.
std::string native(const std::filesystem::path& p)
{
    // make_preferred changes a path in place, so it works on a copy.
    return std::filesystem::path(p).make_preferred().string();
}

// The values that differ between the firmware and configuration operations; the rest is fixed in
// add_operation. The char pointers are not owned and are given string literals.
struct OperationValues
{
    std::string file_name;
    const char* start_address;
    const char* bank_type;
    bool read_back;
    const char* write_css;
    const char* address_css;
    bool go_to_app_after;
};

void add_operation(pugi::xml_node operations, const OperationValues& v)
{
    auto op = operations.append_child("Operation");
    add(op, "Ope_Protection_Enabled", "");
    add(op, "Ope_GoToBoot_Before", "0");
    add(op, "Ope_GoToApp_Before", "0");
    add(op, "Ope_IP_Address", "");
    add(op, "Ope_Port", "2008");
    add(op, "Ope_Port_Sec", "2007");
    add(op, "Ope_Erase_Memory", "0");
    add(op, "Ope_FileName", v.file_name);
    add(op, "Ope_Start_Address", v.start_address);
    add(op, "Ope_Memory_Type", "0");
    add(op, "Ope_Bank_Type", v.bank_type);
    add(op, "Ope_Read_Back", v.read_back ? "1" : "0");
    add(op, "Ope_Write_CSS", v.write_css);
    add(op, "Ope_Address_CSS", v.address_css);
    add(op, "Ope_Command_CSS", "0x0B");
    add(op, "Ope_Write_Internal_Data", "0");
    add(op, "Ope_WID_Address", "0x78200");
    add(op, "Ope_WID_Command", "0x0B");
    add(op, "Ope_WID_Data", "");
    // Only the job's last operation sends the device back to its application.
    add(op, "Ope_GoToApp_After", v.go_to_app_after ? "1" : "0");
}

} // namespace

std::filesystem::path job_file_path(const Workspace& ws)
{
    return ws.Exe_Dir / product::kJobFile;
}

std::filesystem::path updater_path(const Workspace& ws)
{
    return ws.Exe_Dir / product::kUpdaterFile;
}

std::filesystem::path updater_log_path(const Workspace& ws)
{
    return ws.Exe_Dir / product::kUpdaterLogFile;
}

std::string job_document(const Workspace& ws, const JobOptions& o)
{
    pugi::xml_document doc;
    auto root = doc.append_child("Ethernet_Update");
    add(root, "Version", "1000");
    add(root, "Title", std::string(product::kMakerName) + " - " + product::SW_Code + " Ethernet Update");
    add(root, "IP_Address_Dev", o.ip[0] + "." + o.ip[1] + "." + o.ip[2] + "." + o.ip[3]);
    add(root, "Application_Port", "10000");
    add(root, "Boot_Port", "2008");
    add(root, "Boot_Port_Sec", "2007");
    add(root, "Address_Protection", "0x78000");
    add(root.append_child("Protections"), "Protection", "0xE3");
    auto operations = root.append_child("Operations");
    if (o.firmware)
        add_operation(operations,
            {native(ws.Master_Dir / product::kFirmwareFile), "0x8000", "1", o.read_firmware, "1", "0x78100",
                !o.config});
    if (o.config)
        add_operation(operations,
            {native(ws.Proj_Path / "bin" / "bank.bin"), "0x68000", "2", o.read_config, "0", "0x50100", true});
    return xml_to_string(doc);
}

bool Compile_XML_Parameter(const Workspace& ws, const JobOptions& options, std::string* error)
{
    return write_file_atomic(job_file_path(ws), job_document(ws, options), error);
}

} // namespace trelmar
