// The EDS writer: any PDO or SDO server document gives either a refusal that writes nothing or
// a whole file of CR LF lines in plain ASCII that describes at most 30 PDOs of each kind.
#include "core/descriptors/eds_file.h"
#include "fuzz_file.h"

#include <fstream>
#include <iterator>

namespace {

using namespace trelmar;

class FixedClock : public WallClock
{
public:
    LocalDateTime now() const override { return {2024, 7, 3, 0, 5, 0}; }
    LocalDateTime utc_now() const override { return now(); }
};

std::string read_all(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const FixedClock clock;
    // The same bytes as either document, so one corpus serves both readers.
    const auto input = fuzz::write_input("Document.xml", data, size);
    const auto none = fuzz::scratch_dir() / "None.xml";
    const auto out = fuzz::scratch_dir() / "Out.eds";
    std::error_code ignore;
    std::filesystem::remove(out, ignore);
    const bool as_pdo = size % 2 == 0;
    const EdsRun run = Write_EDS_File(out, as_pdo ? input : none, as_pdo ? none : input, clock);

    if (!run.written) {
        fuzz::require(run.refusal.has_value() && run.write_error.empty(), "only a refusal stops a run here");
        fuzz::require(!std::filesystem::exists(out), "a refusal writes nothing");
        fuzz::require(run.notes.empty(), "a refused run has no notes");
        return 0;
    }
    const std::string text = read_all(out);
    fuzz::require(text.starts_with("[FileInfo]\r\n") && text.ends_with("\r\n\r\n\r\n"), "the file's frame");
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        fuzz::require(c == '\r' ? i + 1 < text.size() && text[i + 1] == '\n'
                : c == '\n'     ? text[i - 1] == '\r'
                                : c >= 0x20 && c < 0x7F,
            "plain ASCII in CR LF lines");
    }
    fuzz::require(count(text, "ParameterName=Receive PDO Communication Parameter ") <= kEdsPdoMax
            && count(text, "ParameterName=Transmit PDO Communication Parameter ") <= kEdsPdoMax,
        "at most 30 PDOs of each kind");
    fuzz::require(count(text, "\r\n[") + 1 == count(text, "]\r\n"), "one name line per section");
    return 0;
}
