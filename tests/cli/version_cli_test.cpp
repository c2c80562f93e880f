#include "core/app/product.h"
#include "support/cli_run.h"
#include "support/local_http_server.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace trelmar {
namespace {

using testing::LocalHttpServer;
using testing::run_cli;
using testing::TempHome;

TEST(VersionCli, PrintsTheCheckResult)
{
    TempHome home;
    LocalHttpServer server;
    server.answer("/newer", LocalHttpServer::response(200, "OK", "VER. 1.204"));
    server.answer("/same", LocalHttpServer::response(200, "OK", "VER. 1.203"));
    server.answer("/broken", LocalHttpServer::response(503, "Service Unavailable", "VER. 9.999"));

    auto r = run_cli(home.path(), {"version", "check", "--url", server.url("/newer")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
        "New Version Available. Click Here for more Details\n" + std::string(product::kMakerServer)
            + "/Home/download/download.asp#GX4821\n");
    EXPECT_EQ(r.err, "");

    for (const char* path : {"/same", "/broken"}) {
        r = run_cli(home.path(), {"version", "check", "--url", server.url(path)});
        EXPECT_EQ(r.status, 0) << path;
        EXPECT_EQ(r.out, "No Update Available\n") << path;
        EXPECT_EQ(r.err, "") << path;
    }
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].rfind("GET /newer?nomesw=PX4821 ", 0), 0u) << requests[0];
}

TEST(VersionCli, UnreachableServerIsNoUpdate)
{
    TempHome home;
    std::string url;
    {
        // The inner block ends the server's life before the command runs; only its address is
        // kept.
        LocalHttpServer gone;
        url = gone.url("/v.asp");
    }
    const auto r = run_cli(home.path(), {"version", "check", "--url", url});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "No Update Available\n");
}

TEST(VersionCli, WrongArgumentsAreRefused)
{
    TempHome home;
    const std::initializer_list<std::string> cases[] = {
        {"version"},
        {"version", "show"},
        {"version", "check", "--url"},
        {"version", "check", "--url", ""},
        {"version", "check", "--mirror", "http://127.0.0.1:1/"},
        {"version", "check", "--url", "http://127.0.0.1:1/", "extra"},
    };
    for (const auto& args : cases) {
        const auto r = run_cli(home.path(), args);
        EXPECT_EQ(r.status, 1) << args.size();
        EXPECT_EQ(r.out, "") << args.size();
        EXPECT_NE(r.err.find("usage: trelmar-cli version check [--url URL]"), std::string::npos) << r.err;
    }
}

} // namespace
} // namespace trelmar
