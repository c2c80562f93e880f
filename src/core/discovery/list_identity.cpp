/*
 * Encodes and decodes ListIdentity datagrams for both sides, the one that searches and the one
 * that answers. The parsers check lengths first and then walk the bytes with Reader in wire order;
 * the builders append the same fields in the same order with Writer. Both directions share the
 * 24-byte header and the fixed item size, so a change to the layout has to be made in the parser
 * and the builder alike. Text is converted between Latin-1 and UTF-8 at this border, and the
 * dotted address helpers use host order.
 */
#include "core/discovery/list_identity.h"

#include "core/app/ipv4_address.h"

namespace trelmar::discovery {

namespace {

// The encapsulation header and the CIP fields are little-endian; only the socket address is
// in network order.
class Reader
{
public:
    explicit Reader(std::span<const std::uint8_t> bytes)
        : m_bytes(bytes)
    {
    }
    // The reads below do not test for the end of the data. A caller has to make sure, by left() or
    // by the datagram's size, that enough bytes remain.
    std::size_t left() const { return m_bytes.size() - m_at; }
    std::uint8_t u8() { return m_bytes[m_at++]; }
    std::uint16_t le16()
    {
        const auto v = static_cast<std::uint16_t>(m_bytes[m_at] | m_bytes[m_at + 1] << 8);
        m_at += 2;
        return v;
    }
    std::uint32_t le32() { return le16() | static_cast<std::uint32_t>(le16()) << 16; }
    std::uint16_t be16()
    {
        const auto v = static_cast<std::uint16_t>(m_bytes[m_at] << 8 | m_bytes[m_at + 1]);
        m_at += 2;
        return v;
    }
    std::uint32_t be32() { return static_cast<std::uint32_t>(be16()) << 16 | be16(); }
    std::span<const std::uint8_t> take(std::size_t n)
    {
        const auto s = m_bytes.subspan(m_at, n);
        m_at += n;
        return s;
    }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_at = 0;
};

class Writer
{
public:
    void u8(std::uint8_t v) { bytes.push_back(v); }
    void le16(std::uint16_t v)
    {
        u8(static_cast<std::uint8_t>(v));
        u8(static_cast<std::uint8_t>(v >> 8));
    }
    void le32(std::uint32_t v)
    {
        le16(static_cast<std::uint16_t>(v));
        le16(static_cast<std::uint16_t>(v >> 16));
    }
    void be16(std::uint16_t v)
    {
        u8(static_cast<std::uint8_t>(v >> 8));
        u8(static_cast<std::uint8_t>(v));
    }
    void be32(std::uint32_t v)
    {
        be16(static_cast<std::uint16_t>(v >> 16));
        be16(static_cast<std::uint16_t>(v));
    }
    std::vector<std::uint8_t> bytes;
};

// Writes 2 + 2 + 4 + 4 + 8 + 4 = 24 bytes, which is kHeaderSize; length counts only what follows
// them.
void header(Writer& w, std::uint16_t length, const SenderContext& context)
{
    w.le16(kListIdentity);
    w.le16(length);
    w.le32(0); // session
    w.le32(0); // status
    for (const auto b : context)
        w.u8(b);
    w.le32(0); // options
}

// Fields before the name, the name's length byte and the state after it.
constexpr std::size_t kFixedItemSize = 2 + 16 + 2 + 2 + 2 + 2 + 2 + 4 + 1 + 1;

// Control codes, 0x7F to 0x9F included, become "?". From 0xA0 on a byte turns into two: 0xE9 gives
// 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
std::string latin1_to_utf8(std::span<const std::uint8_t> bytes)
{
    std::string s;
    for (const auto b : bytes) {
        if (b < 0x20 || (b >= 0x7F && b < 0xA0)) {
            s += '?';
        } else if (b < 0x80) {
            s += static_cast<char>(b);
        } else {
            s += static_cast<char>(0xC0 | b >> 6);
            s += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return s;
}

// Back to Latin-1 for the wire; a character beyond it becomes "?".
std::vector<std::uint8_t> utf8_to_latin1(const std::string& text)
{
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<std::uint8_t>(text[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        // The lead byte tells how many bytes the character takes, so one beyond Latin-1 yields a
        // single "?": E2 82 AC is skipped as three bytes.
        const std::size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        // Lead bytes up to C3 cover the characters up to 0xFF: C3 A9 gives 3 << 6 | 0x29 = 0xE9. A
        // sequence cut off by the end of the text becomes "?".
        if (n == 2 && c <= 0xC3 && i + 1 < text.size())
            out.push_back(static_cast<std::uint8_t>((c & 0x03) << 6 | (static_cast<std::uint8_t>(text[i + 1]) & 0x3F)));
        else
            out.push_back('?');
        i += n;
    }
    return out;
}

} // namespace

std::vector<std::uint8_t> list_identity_request(const SenderContext& context)
{
    Writer w;
    header(w, 0, context);
    return w.bytes;
}

// The checks follow the wire order, because each one consumes the bytes it tests. The first
// mismatch decides the refusal, and identity is set only when every check has passed.
Answer parse_list_identity_answer(std::span<const std::uint8_t> datagram, const SenderContext& context)
{
    if (datagram.size() < kHeaderSize)
        return {{}, Refusal::ShortHeader};
    Reader r(datagram);
    if (r.le16() != kListIdentity)
        return {{}, Refusal::OtherCommand};
    if (r.le16() != datagram.size() - kHeaderSize)
        return {{}, Refusal::LengthMismatch};
    r.le32(); // session: none for this command
    if (r.le32() != 0)
        return {{}, Refusal::ErrorStatus};
    const auto sent = r.take(context.size());
    if (!std::equal(sent.begin(), sent.end(), context.begin()))
        return {{}, Refusal::OtherContext};
    r.le32(); // options
    // A header with nothing after it is still a well-formed datagram, so the size is tested again
    // before the item count, and once more before the item's type and length.
    if (r.left() < 2 || r.le16() != 1)
        return {{}, Refusal::NoSingleItem};
    if (r.left() < 4)
        return {{}, Refusal::ItemLength};
    if (r.le16() != kIdentityItem)
        return {{}, Refusal::OtherItem};
    const std::size_t item_length = r.le16();
    if (item_length != r.left())
        return {{}, Refusal::ItemLength};
    // From here at least 34 bytes remain, which covers the reads up to and including the name's
    // length byte.
    if (item_length < kFixedItemSize)
        return {{}, Refusal::ShortItem};

    Identity id;
    id.encapsulation_version = r.le16();
    id.socket_family = r.be16();
    id.socket_port = r.be16();
    id.socket_address = r.be32();
    r.take(8); // sin_zero
    id.vendor = r.le16();
    id.device_type = r.le16();
    id.product_code = r.le16();
    id.revision_major = r.u8();
    id.revision_minor = r.u8();
    id.status = r.le16();
    id.serial = r.le32();
    // The name and the state byte must fill the rest exactly. An item of 44 bytes leaves 11 after
    // the length byte, so only a name of 10 fits; a shorter one is refused with the same reason.
    const std::size_t name_length = r.u8();
    // The state byte follows the name.
    if (name_length + 1 != r.left())
        return {{}, Refusal::NameTooLong};
    id.product_name = latin1_to_utf8(r.take(name_length));
    id.state = r.u8();
    return {id, Refusal::None};
}

std::optional<SenderContext> parse_list_identity_request(std::span<const std::uint8_t> datagram)
{
    // A request is a bare header, so anything longer is refused as well. The session is skipped
    // unread, and the options are not looked at.
    if (datagram.size() != kHeaderSize)
        return std::nullopt;
    Reader r(datagram);
    if (r.le16() != kListIdentity || r.le16() != 0)
        return std::nullopt;
    r.le32();
    if (r.le32() != 0)
        return std::nullopt;
    SenderContext context{};
    const auto bytes = r.take(context.size());
    std::copy(bytes.begin(), bytes.end(), context.begin());
    return context;
}

std::vector<std::uint8_t> list_identity_answer(const Identity& identity, const SenderContext& context)
{
    // Converted before it is cut, so the limit counts wire bytes, one per character, and the
    // length fits its single byte.
    auto name = utf8_to_latin1(identity.product_name);
    if (name.size() > 255)
        name.resize(255);
    const auto item_length = static_cast<std::uint16_t>(kFixedItemSize + name.size());
    Writer w;
    // The header's length covers the item count (2), the item's type and length (4) and the item.
    // A name of 10 bytes gives an item of 44, a length of 50 and a datagram of 74 bytes.
    header(w, static_cast<std::uint16_t>(2 + 4 + item_length), context);
    w.le16(1);
    w.le16(kIdentityItem);
    w.le16(item_length);
    w.le16(identity.encapsulation_version);
    w.be16(identity.socket_family);
    w.be16(identity.socket_port);
    w.be32(identity.socket_address);
    for (int i = 0; i < 8; ++i)
        w.u8(0);
    w.le16(identity.vendor);
    w.le16(identity.device_type);
    w.le16(identity.product_code);
    w.u8(identity.revision_major);
    w.u8(identity.revision_minor);
    w.le16(identity.status);
    w.le32(identity.serial);
    w.u8(static_cast<std::uint8_t>(name.size()));
    for (const auto c : name)
        w.u8(c);
    w.u8(identity.state);
    return w.bytes;
}

std::string dotted(std::uint32_t address)
{
    return std::to_string(address >> 24) + '.' + std::to_string(address >> 16 & 0xFF) + '.'
        + std::to_string(address >> 8 & 0xFF) + '.' + std::to_string(address & 0xFF);
}

std::optional<std::uint32_t> parse_dotted(const std::string& text)
{
    const auto bytes = ipv4_bytes(text);
    if (!bytes)
        return std::nullopt;
    std::uint32_t value = 0;
    for (const auto b : *bytes)
        value = value << 8 | b;
    return value;
}

} // namespace trelmar::discovery
