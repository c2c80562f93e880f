#include "core/app/product.h"
#include "core/webcheck/version_check.h"
#include "support/fake_ports.h"

#include <gtest/gtest.h>

namespace trelmar {
namespace {

TEST(ConvVersion, Texts)
{
    const struct
    {
        const char* text;
        int number;
    } cases[] = {
        {"1.203", 1203},
        {"VER. 1.204", 1204},
        {"VER.   1.204  ", 1204}, // trimmed after the first space
        {"ver. 1.204", 1204},     // the prefix is not looked at
        {"1x203", 1203},          // the second character is skipped whatever it is
        {"1\xC3\xA9"
         "203",
            1203},        // also when it is not a one-byte character
        {"1.2034", 1203}, // only the first five characters count
        {"9.999", 9999},
        {"0.000", 0},
        {"VER. 2", -1}, // fewer than five characters after the space
        {"VER.", -1},
        {"VER. ", -1},
        {"", -1},
        {"1.20", -1},
        {"1.2x3", -1},
        {"1.2 3", -1},
        {"A B 1.204", -1}, // only the part after the first space is read
        {"VER. a.bcd", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Conv_Version(c.text), c.number) << '"' << c.text << '"';
}

TEST(IsNewerVersion, AnswersAgainstOwnVersion)
{
    const struct
    {
        const char* answer;
        bool newer;
    } cases[] = {
        {"VER. 1.204", true},
        {"VER. 1.204\r\n", true},
        {"  ver. 1.300 ", true},
        {"1.300", true}, // the version alone, without the prefix
        {"VER. 1.203", false},
        {"VER. 1.202", false},
        {"VER. 0.000", false},
        {"ver. 0.000", false},
        {" \t Ver. 0.000 \r\n", false},
        {"VER. 2", false},
        {"VER.", false},
        {"", false},
        {" \r\n", false},
        {"<html><body>Not here</body></html>", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_newer_version(c.answer, "1.203"), c.newer) << '"' << c.answer << '"';
    // An own version that cannot be read never reports a newer one.
    EXPECT_FALSE(is_newer_version("VER. 9.999", "1.2"));
    EXPECT_EQ(Conv_Version(product::SW_Version), 1203);
}

TEST(CheckVersion, RequestAndDecision)
{
    testing::FakeHttp http;
    http.response = {true, 200, "VER. 1.204", {}};
    EXPECT_TRUE(Check_Version(http, "https://mirror.test/v.asp"));
    ASSERT_EQ(http.urls.size(), 1u);
    EXPECT_EQ(http.urls[0], "https://mirror.test/v.asp?nomesw=PX4821");
    const HttpClient::Headers accept{{"Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"}};
    EXPECT_EQ(http.last_headers, accept);

    // A failed request counts as no answer, whatever body came with it.
    http.response = {false, 500, "VER. 9.999", "HTTP status 500"};
    EXPECT_FALSE(Check_Version(http, "https://mirror.test/v.asp"));
    http.response = {false, 302, "VER. 9.999", "HTTP status 302"};
    EXPECT_FALSE(Check_Version(http, "https://mirror.test/v.asp"));

    http.response = {true, 200, "VER. 1.203", {}};
    bool answered = false;
    check_version_async(
        http,
        [&](bool newer) {
            answered = true;
            EXPECT_FALSE(newer);
        },
        "https://mirror.test/v.asp?lang=en");
    EXPECT_TRUE(answered);
    EXPECT_EQ(http.urls.back(), "https://mirror.test/v.asp?lang=en&nomesw=PX4821");
}

TEST(CheckVersion, BuildAddresses)
{
    const std::string server = product::kMakerServer;
    EXPECT_EQ(version_request_url(version_endpoint()), server + "/home/download/GetversionSW.asp?nomesw=PX4821");
    EXPECT_EQ(download_page_url(), server + "/Home/download/download.asp#GX4821");
    EXPECT_EQ(server.rfind("https://", 0), 0u);
}

} // namespace
} // namespace trelmar
