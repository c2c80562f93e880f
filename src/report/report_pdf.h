// The commissioning report's HTML drawn onto A4 pages of a PDF file, each page with the
// report's title at its head and its number at its foot. Needs a QGuiApplication.
#pragma once

#include <filesystem>
#include <string>

namespace trelmar {

// page_number is the language's "Page %1 of %2". Replaces file whole; false with error set
// when nothing was written.
bool write_report_pdf(const std::string& html, const std::string& title, const std::string& page_number,
    const std::filesystem::path& file, std::string* error = nullptr);

} // namespace trelmar
