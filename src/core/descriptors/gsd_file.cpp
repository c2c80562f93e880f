/*
 * Builds the text of a PROFIBUS device description (GSD) for the converter and writes it to disk.
 * Two byte counts, input and output, drive the computed parts; the rest comes from constant line
 * tables. The counts are read from a ParGen document, checked against the module limit and handed
 * to the text builder, which interleaves the tables with computed lines in a fixed order. Module
 * count, module entries and slot list all derive from the same rounding rule, so they have to
 * change together. The limit is checked on reading and again on writing, while the text builder
 * itself checks nothing.
 */
#include "core/descriptors/gsd_file.h"

#include "core/app/atomic_file.h"
#include "core/app/text_convert.h"
#include "core/app/text_util.h"
#include "core/comm/pargen_reader.h"
#include "core/lang/lang_builtin.h"
#include "core/lang/lang_table.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace trelmar {

namespace {

// The text the file carries whatever the sizes, in the pieces between the computed lines.
constexpr const char* kHead[] = {
    ";",
    ";******************** EtherNet/IP / PROFIBUS Slave - Converter **********************",
    ";* ================================================================================ *",
    ";*                                                                                  *",
};

// Inside the frame of the head: ";*", the text, "*" in the frame's last column.
constexpr const char* kContact[] = {
    " Vantrel",
    " 12 Foundry Lane",
    " Riverside Business Park",
    " 00000 Example Town",
    " Phone: +00 000 000 0000",
    " Fax:   +00 000 000 0001",
    " E-mail: support@vantrel.example",
};
// Total width including the closing star. A contact line is padded to 84 characters and the star
// becomes the 85th, matching the ready-made frame lines in the tables.
constexpr size_t kFrameWidth = 85;

// Begins by closing the comment frame that the contact lines leave open, so it has to follow them
// directly. The numbers are cross-references: each Prm_Text_Ref names a PrmText block above it,
// and the value ranges match the texts there, as with 1-5 for the five entries of PrmText 3.
// Renumbering or extending one side means changing the other.
constexpr const char* kKeywords[] = {
    ";*                                                                                  *",
    ";* ================================================================================ *",
    ";*                                                                                  *",
    ";* Function:       EtherNet/IP / PROFIBUS Slave - Converter                         *",
    ";*                                                                                  *",
    ";*                                                                                  *",
    ";* Order Number : GX48253-A1                                                        *",
    ";*                                                                                  *",
    ";*                                                                                  *",
    ";************************************************************************************",
    "",
    "",
    "#Profibus_DP",
    "",
    "",
    ";====================================================================================",
    ";==== Prm-Text-Def-List =============================================================",
    ";====================================================================================",
    "",
    "PrmText=1",
    "Text(0)=\"disable\"",
    "Text(1)=\"enable\"",
    "EndPrmText",
    "",
    "PrmText  = 2",
    "Text(0)  = \"clock up\"",
    "Text(1)  = \"clock down\"",
    "EndPrmText",
    "",
    "PrmText  = 3",
    "Text(1)  = \"10\"",
    "Text(2)  = \"20\"",
    "Text(3)  = \"30\"",
    "Text(4)  = \"40\"",
    "Text(5)  = \"50\"",
    "EndPrmText",
    "",
    "",
    ";=====================================================================================",
    ";==== Ext-User-Prm-Data-Def-List =====================================================",
    ";=====================================================================================",
    "",
    "ExtUserPrmData=1 \"[SlotNumber]\"",
    "Unsigned8 0 0-32",
    "EndExtUserPrmData",
    "",
    "ExtUserPrmData=2 \"Diagnostic Alarm\"",
    "Bit(0) 0 0-1",
    "Prm_Text_Ref=1",
    "EndExtUserPrmData",
    "",
    "ExtUserPrmData=3 \"Process Alarm\"",
    "Bit(1) 0 0-1",
    "Prm_Text_Ref=1",
    "EndExtUserPrmData",
    "",
    "ExtUserPrmData=4 \"Counter mode\"",
    "Unsigned8 0 0-1",
    "Prm_Text_Ref=2",
    "EndExtUserPrmData",
    "",
    "ExtUserPrmData=5 \"Counter timebase (ms)\"",
    "Unsigned8 1 1-5",
    "Prm_Text_Ref=3",
    "EndExtUserPrmData",
    "",
    "ExtUserPrmData=6 \"Counter high-limit\"",
    "Unsigned16 65535 0-65535",
    "EndExtUserPrmData",
    "",
    "ExtUserPrmData=7 \"Counter low-limit\"",
    "Unsigned16 0 0-65535",
    "EndExtUserPrmData",
    "",
    "",
    ";=====================================================================================",
    ";==== General DP Keywords ============================================================",
    ";=====================================================================================",
    "",
    "GSD_Revision = 5",
    "Vendor_Name = \"Vantrel\"",
    "Model_Name = \"GX48253\"",
    "Revision = \"1.00\"",
    "Ident_Number = 0xAFEF",
    "Protocol_Ident = 0",
    "Station_Type = 0",
    "FMS_supp = 0",
    "Hardware_Release = \"V1.00\"",
    "Software_Release = \"V1.00\"",
    "Redundancy = 0",
    "Repeater_Ctrl_Sig = 2",
    "24V_Pins = 0",
    "",
    "",
    ";==============================================================================",
    ";==== Supported baudrates =====================================================",
    ";==============================================================================",
    "",
    "9.6_supp = 1",
    "19.2_supp = 1",
    "45.45_supp = 1",
    "93.75_supp = 1",
    "187.5_supp = 1",
    "500_supp = 1",
    "1.5M_supp = 1",
    "3M_supp = 1",
    "6M_supp = 1",
    "12M_supp = 1",
    "",
    "MaxTsdr_9.6=15",
    "MaxTsdr_19.2=15",
    "MaxTsdr_45.45=15",
    "MaxTsdr_93.75=15",
    "MaxTsdr_187.5=15",
    "MaxTsdr_500=15",
    "MaxTsdr_1.5M=20",
    "MaxTsdr_3M=35",
    "MaxTsdr_6M=50",
    "MaxTsdr_12M=95",
    "",
    "",
    ";==============================================================================",
    ";==== Slave specific values ===================================================",
    ";==============================================================================",
    "",
    "OrderNumber=\"GX48253\"",
};

// Continues after the computed Slave_Family line and ends just before the computed module and
// length limits.
constexpr const char* kStation[] = {
    "Implementation_Type = \"VPC3+\"",
    "Info_Text=\"Vantrel: EtherNet/IP / PROFIBUS Slave - Converter\"",
    "Bitmap_Device = \"DPV0_1N\"",
    "Bitmap_SF=\"DPV0_1S\"",
    "",
    "Freeze_Mode_supp=1",
    "Sync_Mode_supp=1",
    "Fail_Safe=1",
    "Auto_Baud_supp=1",
    "Set_Slave_Add_supp=0",
    "",
    "Min_Slave_Intervall=6",
    "",
    "Modular_Station=1",
};

// Ends with the heading of the module list, so the generated Module entries have to come straight
// after it.
constexpr const char* kModuleList[] = {
    "Max_Diag_Data_Len=15",
    "",
    "WD_Base_1ms_supp = 1",
    "Publisher_supp = 1",
    "",
    ";==============================================================================",
    ";==== User-Prm-Data ===========================================================",
    ";==============================================================================",
    "",
    "Max_User_Prm_Data_Len = 12",
    "Ext_User_Prm_Data_Const(0)= 0x00,0x00,0x00",
    "",
    ";==============================================================================",
    ";==== Modulstatus =============================================================",
    ";==============================================================================",
    "",
    "Unit_Diag_Area = 24 - 25",
    "Value(1)= \"Slot 1: Module error\"",
    "Value(2)= \"Slot 1: Wrong module\"",
    "Value(3)= \"Slot 1: No module\"",
    "Unit_Diag_Area_End",
    "Unit_Diag_Area = 26 - 27",
    "Value(1)= \"Slot 2: Module error\"",
    "Value(2)= \"Slot 2: Wrong module\"",
    "Value(3)= \"Slot 2: No module\"",
    "Unit_Diag_Area_End",
    "",
    "",
    ";==============================================================================",
    ";==== Module-Definition-List ==================================================",
    ";==============================================================================",
};

// Collects the output in one string, so that every line gets the same ending in a single place.
class Lines
{
public:
    // Takes a whole table by reference, which lets the compiler deduce its length. A string
    // literal is an array of char, not of pointers, so it goes to the other overload, as does each
    // element in the loop.
    template <size_t N> void add(const char* const (&lines)[N])
    {
        for (const char* line : lines)
            add(line);
    }
    // An empty argument adds a bare line end, which is how blank lines are made.
    void add(std::string_view line)
    {
        m_text.append(line);
        m_text.append("\r\n");
    }
    // Moves the text out, so it has to be the last call on the object.
    std::string take() { return std::move(m_text); }

private:
    std::string m_text;
};

// Pads to at least two upper-case digits: 7 gives 07, 15 gives 0F. Two is a minimum, so a value
// above 255 would come out longer.
std::string hex2(long long value)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02llX", value);
    return buf;
}

// Each module three lines: its name, type and length bytes, its slot; then the counter moves on.
void add_modules(Lines& out, int length, const char* name, const char* identifier, long long& slot)
{
    // Zero for an empty direction, in which case nothing is written and the slot number stays
    // where it was.
    const long long count = gsd_module_count(length);
    for (long long m = 0; m < count; ++m, ++slot) {
        // All modules are full except the last, which takes what remains. If kGsdModuleBytes were
        // 16, a length of 40 would give modules of 16, 16 and 8 bytes; a length of 32 would give
        // two full ones, never an empty third.
        const long long bytes = m + 1 < count ? kGsdModuleBytes : length - (count - 1) * kGsdModuleBytes;
        const std::string s = std::to_string(slot);
        // The length byte holds the size minus one, so 16 bytes are written as 0x0F. Such an input
        // module in slot 3 reads: Module="DI  (PORT3)    " 0x42,0x0F,0x00,0x03.
        out.add(std::string("Module=\"") + name + "  (PORT" + s + ")    \" " + identifier + ",0x" + hex2(bytes - 1)
            + ",0x00,0x" + hex2(slot));
        out.add(s);
        out.add("EndModule");
    }
}

// The values go in as input bytes, output bytes, then modules needed; the language text has to
// expect them in that order.
std::string too_many_modules(const LangTable& lang, const GsdSizes& sizes, long long modules)
{
    return fill_in(lang[kTextGsdTooManyModules],
        {std::to_string(sizes.GSD_Input_Len), std::to_string(sizes.GSD_Output_Len), std::to_string(modules)});
}

// Each direction is rounded up by itself because a module carries either inputs or outputs: one
// byte of each needs two modules, not one.
long long total_modules(const GsdSizes& sizes)
{
    return gsd_module_count(sizes.GSD_Input_Len) + gsd_module_count(sizes.GSD_Output_Len);
}

} // namespace

// Division rounded up, with nothing for zero or negative lengths. Widening before the addition
// keeps a length near the int maximum from overflowing.
long long gsd_module_count(int length)
{
    return length <= 0 ? 0 : (static_cast<long long>(length) + kGsdModuleBytes - 1) / kGsdModuleBytes;
}

// Returns sizes that are non-negative and fit the module limit, or nullopt with the reason in
// message, which may be null.
std::optional<GsdSizes> read_gsd_sizes(const std::filesystem::path& pargen_file, const LangTable& lang,
    std::string* message)
{
    const ParGenReader doc(pargen_file);
    // A missing document gets a fixed text, while one that exists but cannot be used reports the
    // reader's own error.
    if (!doc.exists() || !doc.usable()) {
        if (message)
            *message = doc.exists() ? doc.error() : kGsdNoParGen;
        return std::nullopt;
    }
    // A negative size has no modules, and a negative length would make the file contradict itself.
    // A text that is no integer is refused rather than read as 0: the file would describe no
    // data at all. The form is the tables' own, leading blanks and all.
    GsdSizes sizes;
    // Pairing each key with a pointer into sizes lets both values pass through the same checks and
    // be stored directly.
    for (const auto& [key, length] : {std::pair{"EtherNetIP_NB_Input", &sizes.GSD_Input_Len},
             std::pair{"EtherNetIP_NB_Output", &sizes.GSD_Output_Len}}) {
        const auto text = doc.find(key);
        // An absent key is not an error; the size keeps the value GsdSizes starts with.
        if (!text)
            continue;
        const auto value = parse_decimal_or_hex(*text);
        if (!value) {
            if (message)
                *message = fill_in(lang[kTextGsdBadByteCount], {key, pargen_file.filename().string(), *text});
            return std::nullopt;
        }
        *length = std::max(*value, 0);
    }
    // Runs after both sizes are clamped, since the limit applies to their modules together.
    // Exactly kGsdMaxModules is still accepted.
    if (const long long modules = total_modules(sizes); modules > kGsdMaxModules) {
        if (message)
            *message = too_many_modules(lang, sizes, modules);
        return std::nullopt;
    }
    return sizes;
}

// The comparison ignores case and leaves the name as typed: "plant.Gsd" stays, "plant.gsd.bak"
// becomes "plant.gsd.bak.gsd".
std::string gsd_file_name(std::string chosen)
{
    // The whole ending counts: a name holding ".gsd" earlier still gets its extension.
    if (!ascii_upper(chosen).ends_with(".GSD"))
        chosen += ".gsd";
    return chosen;
}

// Prints the sizes as given, so callers have to pass non-negative ones that are within the module
// limit.
std::string gsd_text(const GsdSizes& sizes)
{
    Lines out;
    out.add(kHead);
    for (const char* text : kContact) {
        std::string line = std::string(";*") + text;
        // Pads short texts with blanks, but would also cut one longer than 82 characters.
        line.resize(kFrameWidth - 1, ' ');
        out.add(line + "*");
    }
    out.add(kKeywords);
    out.add(std::string("Slave_Family = 9@") + kGsdVendorName + "@" + kGsdModelCode);
    out.add(kStation);
    // Held as long long so that the sum for Max_Data_Len cannot overflow int.
    const long long in = sizes.GSD_Input_Len, output = sizes.GSD_Output_Len;
    out.add("Max_Module=" + std::to_string(total_modules(sizes)));
    out.add("Modul_Offset=1");
    out.add("Max_Input_Len=" + std::to_string(in));
    out.add("Max_Output_Len=" + std::to_string(output));
    out.add("Max_Data_Len=" + std::to_string(in + output));
    out.add(kModuleList);
    out.add("");
    // Shared by both calls below, so output modules are numbered on from the last input module.
    // Swapping the calls would change every slot assignment.
    long long slot = 1;
    add_modules(out, sizes.GSD_Input_Len, "DI", "0x42", slot);
    add_modules(out, sizes.GSD_Output_Len, "DO", "0x82", slot);
    for (int i = 0; i < 3; ++i)
        out.add("");
    out.add("SlotDefinition");
    // The counter now stands one past the last module, so three modules leave it at 4 and give
    // Slot(1) to Slot(3). Each slot accepts just the module of its own number. Without modules the
    // list is empty but its frame remains.
    for (long long f = 1; f < slot; ++f) {
        const std::string s = std::to_string(f);
        out.add("Slot(" + s + ") = \"Slot " + s + "\" " + s + " " + s);
    }
    out.add("EndSlotDefinition");
    for (int i = 0; i < 4; ++i)
        out.add("");
    return out.take();
}

// Returns false with the reason in error, which may be null, either for too many modules or when
// the file write fails.
bool Write_GSD_File(const std::filesystem::path& path, const GsdSizes& sizes, std::string* error)
{
    // Repeated here because sizes may not have come from read_gsd_sizes. It runs before the write,
    // so a refusal leaves path untouched. With no language passed in, the message uses a
    // default-constructed LangTable.
    if (const long long modules = total_modules(sizes); modules > kGsdMaxModules) {
        if (error)
            *error = too_many_modules(LangTable(), sizes, modules);
        return false;
    }
    return write_file_atomic(path, gsd_text(sizes), error);
}

} // namespace trelmar
