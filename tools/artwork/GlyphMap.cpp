// Byte-exact packing of glyph maps; no struct is ever dumped, so layout and endianness are fixed.
#include "tools/artwork/GlyphMap.h"

#include <cstdio>
#include <cstring>

namespace {

// Converts a glyph map to bytes and back, and moves such buffers to and from disk. The header is
// the 8-byte magic and six 16-bit fields, followed by one fixed-size record per glyph. encode and
// decode each spell out this layout, so a change to one needs the same change in the other and in
// these sizes.
constexpr size_t headerSize = 20;
constexpr size_t recordSize = 16;
constexpr char magic[8] = {'T', 'Y', 'P', 'O', 'G', 'R', 'I', 'D'};

// Low byte first, whatever the machine: 0x1234 is stored as 34 12.
void put16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v & 0xff));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// Does no bounds check; decode compares the buffer's size with the count before reading records.
uint16_t get16(const std::vector<uint8_t>& in, size_t at)
{
    return static_cast<uint16_t>(in[at] | (in[at + 1] << 8));
}

} // namespace

std::vector<uint8_t> GlyphMap::encode() const
{
    std::vector<uint8_t> out(magic, magic + sizeof magic);
    put16(out, 1); // version
    put16(out, static_cast<uint16_t>(glyphs.size()));
    put16(out, 1);
    put16(out, firstCode);
    put16(out, lastCode);
    put16(out, lineHeight);
    for (const GlyphRecord& g : glyphs) {
        put16(out, g.code);
        // Fills bytes 2 and 3 of the record, which decode skips.
        put16(out, 0);
        put16(out, g.x);
        put16(out, g.y);
        put16(out, g.width);
        put16(out, g.height);
        put16(out, g.bearing);
        put16(out, g.advance);
    }
    return out;
}

// All checks come before the first write, so a rejected buffer leaves out unchanged. Bytes after
// the last record are ignored.
bool GlyphMap::decode(const std::vector<uint8_t>& bytes, GlyphMap& out)
{
    if (bytes.size() < headerSize || std::memcmp(bytes.data(), magic, sizeof magic) != 0)
        return false;
    const size_t count = get16(bytes, 10);
    // 95 glyphs need 20 + 95 * 16 = 1540 bytes.
    if (bytes.size() < headerSize + count * recordSize)
        return false;
    out.firstCode = get16(bytes, 14);
    out.lastCode = get16(bytes, 16);
    out.lineHeight = get16(bytes, 18);
    out.glyphs.clear();
    for (size_t i = 0; i < count; ++i) {
        const size_t at = headerSize + i * recordSize;
        GlyphRecord g;
        g.code = get16(bytes, at);
        g.x = get16(bytes, at + 4);
        g.y = get16(bytes, at + 6);
        g.width = get16(bytes, at + 8);
        g.height = get16(bytes, at + 10);
        g.bearing = get16(bytes, at + 12);
        g.advance = get16(bytes, at + 14);
        out.glyphs.push_back(g);
    }
    return true;
}

// Compares low bytes only, so a sign-extended character such as 0xFFA3 still finds 163. The first
// match wins, and the pointer is valid only while glyphs is unchanged.
const GlyphRecord* GlyphMap::find(uint16_t code) const
{
    for (const GlyphRecord& g : glyphs)
        if ((g.code & 0xff) == (code & 0xff))
            return &g;
    return nullptr;
}

bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first so that the file is closed even after a short write; it can also report a
    // failed flush.
    return std::fclose(f) == 0 && ok;
}

bool readBytes(const std::string& path, std::vector<uint8_t>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    // Cleared only once the file is open, so a failed open keeps the caller's data.
    bytes.clear();
    uint8_t buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
    return true;
}
