#include "core/discovery/list_identity.h"

#include <gtest/gtest.h>

#include <functional>

namespace trelmar::discovery {
namespace {

using Bytes = std::vector<std::uint8_t>;

const SenderContext kContext{1, 2, 3, 4, 5, 6, 7, 8};

// An answer as a device sends it, field by field.
Bytes device_answer()
{
    return {
        0x63, 0x00,                                     // ListIdentity
        0x2E, 0x00,                                     // 46 bytes follow the header
        0x00, 0x00, 0x00, 0x00,                         // session
        0x00, 0x00, 0x00, 0x00,                         // status
        0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, // sender context
        0x00, 0x00, 0x00, 0x00,                         // options
        0x01, 0x00,                                     // one item
        0x0C, 0x00, 0x28, 0x00,                         // CIP Identity, 40 bytes
        0x01, 0x00,                                     // encapsulation version 1
        0x00, 0x02, 0xAF, 0x12, 0xC0, 0xA8, 0x00, 0x05, // AF_INET, port 44818, 192.168.0.5
        0, 0, 0, 0, 0, 0, 0, 0,                         // sin_zero
        0x1A, 0x2B,                                     // vendor 0x2B1A
        0x0C, 0x00,                                     // device type 12
        0xD5, 0x12,                                     // product code 4821
        0x02, 0x03,                                     // revision 2.3
        0x60, 0x00,                                     // status word
        0x21, 0x48, 0x00, 0x00,                         // serial 0x00004821
        0x06, 'G', 'X', '4', '8', '2', '1',             // product name
        0x03,                                           // state
    };
}

Identity expected_identity()
{
    Identity id;
    id.encapsulation_version = 1;
    id.socket_family = 2;
    id.socket_port = 44818;
    id.socket_address = 0xC0A80005;
    id.vendor = 0x2B1A;
    id.device_type = 12;
    id.product_code = 4821;
    id.revision_major = 2;
    id.revision_minor = 3;
    id.status = 0x0060;
    id.serial = 0x4821;
    id.product_name = "GX4821";
    id.state = 3;
    return id;
}

TEST(ListIdentity, RequestIsTheBareHeader)
{
    const Bytes expected{0x63, 0x00, 0x00, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0};
    EXPECT_EQ(list_identity_request(kContext), expected);
    EXPECT_EQ(parse_list_identity_request(expected), kContext);
}

TEST(ListIdentity, AnswerGivesEveryField)
{
    const auto answer = parse_list_identity_answer(device_answer(), kContext);
    ASSERT_TRUE(answer.identity);
    EXPECT_EQ(answer.refusal, Refusal::None);
    EXPECT_EQ(*answer.identity, expected_identity());
    EXPECT_EQ(dotted(answer.identity->socket_address), "192.168.0.5");
}

TEST(ListIdentity, AnswerWrittenIsTheOneADeviceSends)
{
    EXPECT_EQ(list_identity_answer(expected_identity(), kContext), device_answer());
}

TEST(ListIdentity, EachFaultIsRefused)
{
    const struct
    {
        const char* what;
        std::function<void(Bytes&)> spoil;
        Refusal refusal;
    } cases[] = {
        {"header cut short", [](Bytes& b) { b.resize(23); }, Refusal::ShortHeader},
        {"nothing at all", [](Bytes& b) { b.clear(); }, Refusal::ShortHeader},
        {"ListServices", [](Bytes& b) { b[0] = 0x04; }, Refusal::OtherCommand},
        {"header length one more", [](Bytes& b) { b[2] = 0x2F; }, Refusal::LengthMismatch},
        {"a byte after the answer", [](Bytes& b) { b.push_back(0); }, Refusal::LengthMismatch},
        {"datagram cut in the item", [](Bytes& b) { b.resize(60); }, Refusal::LengthMismatch},
        {"error status", [](Bytes& b) { b[8] = 0x01; }, Refusal::ErrorStatus},
        {"status in its last byte", [](Bytes& b) { b[11] = 0x80; }, Refusal::ErrorStatus},
        {"another context", [](Bytes& b) { b[19] = 0x09; }, Refusal::OtherContext},
        {"two items", [](Bytes& b) { b[24] = 0x02; }, Refusal::NoSingleItem},
        {"no item", [](Bytes& b) { b[24] = 0x00; }, Refusal::NoSingleItem},
        {"header without items",
            [](Bytes& b) {
                b.resize(24);
                b[2] = 0;
            },
            Refusal::NoSingleItem},
        {"count without an item header",
            [](Bytes& b) {
                b.resize(28);
                b[2] = 4;
            },
            Refusal::ItemLength},
        {"ListServices item",
            [](Bytes& b) {
                b[26] = 0x00;
                b[27] = 0x01;
            },
            Refusal::OtherItem},
        {"item length one more", [](Bytes& b) { b[28] = 0x29; }, Refusal::ItemLength},
        {"item length one less", [](Bytes& b) { b[28] = 0x27; }, Refusal::ItemLength},
        {"item too short for its fields",
            [](Bytes& b) {
                b.resize(24 + 6 + 20);
                b[2] = 26;
                b[28] = 20;
            },
            Refusal::ShortItem},
        {"name longer than its item", [](Bytes& b) { b[62] = 0xFF; }, Refusal::NameTooLong},
        {"name swallows the state", [](Bytes& b) { b[62] = 0x07; }, Refusal::NameTooLong},
        {"name shorter than its item", [](Bytes& b) { b[62] = 0x05; }, Refusal::NameTooLong},
    };
    for (const auto& c : cases) {
        auto bytes = device_answer();
        c.spoil(bytes);
        const auto answer = parse_list_identity_answer(bytes, kContext);
        EXPECT_FALSE(answer.identity) << c.what;
        EXPECT_EQ(answer.refusal, c.refusal) << c.what;
    }
}

TEST(ListIdentity, NameIsLatin1AndShownWithoutControls)
{
    const struct
    {
        Bytes name;
        const char* shown;
    } cases[] = {
        {{}, ""},
        {{'R', 0xE9, 's', 'e', 'a', 'u'}, "R\xC3\xA9seau"},
        {{'a', 0x07, 'b', 0x0A, 0x7F, 0x9B}, "a?b???"},
    };
    for (const auto& c : cases) {
        Identity id = expected_identity();
        id.product_name.clear();
        auto bytes = list_identity_answer(id, kContext);
        bytes.insert(bytes.end() - 1, c.name.begin(), c.name.end());
        bytes[62] = static_cast<std::uint8_t>(c.name.size());
        bytes[28] = static_cast<std::uint8_t>(34 + c.name.size());
        bytes[2] = static_cast<std::uint8_t>(40 + c.name.size());
        const auto answer = parse_list_identity_answer(bytes, kContext);
        ASSERT_TRUE(answer.identity) << c.shown;
        EXPECT_EQ(answer.identity->product_name, c.shown);
    }
}

TEST(ListIdentity, NameGoesOutAsLatin1CutAt255)
{
    Identity id = expected_identity();
    id.product_name = "R\xC3\xA9seau \xE2\x82\xAC";
    auto answer = parse_list_identity_answer(list_identity_answer(id, kContext), kContext);
    ASSERT_TRUE(answer.identity);
    EXPECT_EQ(answer.identity->product_name, "R\xC3\xA9seau ?");

    id.product_name = std::string(300, 'n');
    answer = parse_list_identity_answer(list_identity_answer(id, kContext), kContext);
    ASSERT_TRUE(answer.identity);
    EXPECT_EQ(answer.identity->product_name, std::string(255, 'n'));
}

TEST(ListIdentity, OnlyTheBareRequestIsOne)
{
    auto request = list_identity_request(kContext);
    auto longer = request;
    longer.push_back(0);
    auto with_status = request;
    with_status[8] = 1;
    auto other = request;
    other[0] = 0x04;
    for (const auto& bytes : {longer, with_status, other, Bytes(request.begin(), request.end() - 1)})
        EXPECT_FALSE(parse_list_identity_request(bytes));
}

TEST(ListIdentity, DottedAddresses)
{
    EXPECT_EQ(dotted(0x0A000107), "10.0.1.7");
    EXPECT_EQ(parse_dotted("10.0.1.7"), 0x0A000107u);
    EXPECT_EQ(parse_dotted("255.255.255.255"), 0xFFFFFFFFu);
    EXPECT_FALSE(parse_dotted("10.0.1"));
    EXPECT_FALSE(parse_dotted("host.local"));
}

} // namespace
} // namespace trelmar::discovery
