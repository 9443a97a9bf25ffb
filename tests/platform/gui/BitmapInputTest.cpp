// Pictures from bad bytes and missing resources: nothing loads, nothing draws, nothing breaks.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/gui/CBitmap.h"
#include "platform/gui/cairo/COffscreenContext.h"
#include "platform/os/ResourceLoader.h"
#include "tests/platform/gui/TestPictures.h"

namespace {

// Builds bitmaps from PNG bytes and from resource ids, then checks the loaded flag, the size and
// the effect of drawing. The broken files are all derived from one small valid picture, except the
// empty and the non-PNG case. Drawing is judged by filling an image with this marker color and
// looking for any pixel that changed. The test with the intact picture also expects a change,
// which proves that the marker check is able to fail.
constexpr CColor kMarker{10, 20, 30, 255};

// Draws the bitmap over a marked image; true when the marker survived everywhere.
bool drawsNothing(CBitmap& bitmap)
{
    COffscreenContext image(16, 16);
    image.setFillColor(kMarker);
    image.fillRect(CRect(0, 0, 16, 16));
    // Both drawing paths run before the pixels are read, so a mark left by either one makes the
    // result false.
    bitmap.draw(&image, CRect(0, 0, 16, 16));
    bitmap.drawAlphaBlend(&image, CRect(0, 0, 16, 16), CPoint(), 200);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (image.getPixel(x, y) != kMarker)
                return false;
    return true;
}

std::vector<uint8_t> goodPng() { return testpictures::stripPng(8, 8, {CColor{255, 0, 0, 255}}); }

// Each case hands the decoder exactly these bytes, in a buffer of exactly this size, so
// AddressSanitizer sees any read past the end.
struct BadBytes {
    const char* what;
    std::vector<uint8_t> bytes;
};

std::vector<BadBytes> badInputs()
{
    std::vector<BadBytes> cases;
    const std::vector<uint8_t> png = goodPng();
    cases.push_back({"empty", {}});
    // The PNG signature is 8 bytes long, so the decoder meets the end of the data where the first
    // chunk should begin.
    cases.push_back({"signature only", std::vector<uint8_t>(png.begin(), png.begin() + 8)});
    // Signature and header chunk together take 33 bytes; a cut at 30 falls inside the header's
    // checksum.
    cases.push_back({"header cut", std::vector<uint8_t>(png.begin(), png.begin() + 30)});
    cases.push_back({"half the file", std::vector<uint8_t>(png.begin(), png.begin() + long(png.size() / 2))});
    cases.push_back({"all but the last byte", std::vector<uint8_t>(png.begin(), png.end() - 1)});
    cases.push_back({"not a png", std::vector<uint8_t>(200, 0x41)});
    std::vector<uint8_t> garbled(png);
    // Starting at 40 leaves the 33 bytes of signature and header intact, so the size still reads
    // as 8 x 8 and only later data is damaged.
    for (size_t i = 40; i < garbled.size(); i += 3)
        garbled[i] ^= 0x5a;
    cases.push_back({"garbled data", garbled});
    std::vector<uint8_t> huge(png);
    huge[16] = 0x7f;  // width 0x7f000008: refused before any pixel memory is asked for
    cases.push_back({"huge width", huge});
    std::vector<uint8_t> zero(png);
    // The width occupies bytes 16..19, after the signature and the length and type of the header
    // chunk.
    std::memset(zero.data() + 16, 0, 4);
    cases.push_back({"zero width", zero});
    return cases;
}

TEST(BitmapInput, GoodBytesLoad)
{
    const std::vector<uint8_t> png = goodPng();
    CBitmap bitmap(png.data(), png.size());
    EXPECT_TRUE(bitmap.isLoaded());
    EXPECT_EQ(bitmap.getWidth(), 8);
    EXPECT_EQ(bitmap.getHeight(), 8);
    EXPECT_FALSE(drawsNothing(bitmap));
}

TEST(BitmapInput, BadBytesGiveAnEmptyPictureThatDrawsNothing)
{
    for (const BadBytes& bad : badInputs()) {
        auto* exact = new uint8_t[bad.bytes.size() + 1];  // +1: new[0] would be legal but useless
        if (!bad.bytes.empty())
            std::memcpy(exact, bad.bytes.data(), bad.bytes.size());
        CBitmap* bitmap = new CBitmap(exact, bad.bytes.size());
        EXPECT_FALSE(bitmap->isLoaded()) << bad.what;
        EXPECT_EQ(bitmap->getWidth(), 0) << bad.what;
        EXPECT_EQ(bitmap->getHeight(), 0) << bad.what;
        EXPECT_TRUE(drawsNothing(*bitmap)) << bad.what;
        // The bytes are freed only after the bitmap is released, so the test holds whether or not
        // the bitmap keeps a pointer to them.
        bitmap->forget();
        delete[] exact;
    }
    // A null pointer has to count as no data even when the length says otherwise.
    CBitmap fromNull(nullptr, 100);
    EXPECT_FALSE(fromNull.isLoaded());
    EXPECT_TRUE(drawsNothing(fromNull));
}

TEST(BitmapInput, ResourceIdsThatDoNotExistGiveEmptyPictures)
{
    // A failed load must still leave the requested id readable through the resource description.
    for (const int32_t id : {-1, 0, 9999, 10001, 10015, 20002, 65536, INT32_MAX}) {
        CBitmap bitmap(id);
        EXPECT_FALSE(bitmap.isLoaded()) << id;
        EXPECT_TRUE(drawsNothing(bitmap)) << id;
        EXPECT_EQ(bitmap.getResourceDescription().id, id);
    }
    // Id 10000 belongs to the background picture, so these lookups vary only the type: a different
    // one, null and an empty string each have to come back empty.
    EXPECT_TRUE(ResourceLoader::find(10000, "TYPOGRID_MAP").empty()) << "the type is part of the key";
    EXPECT_TRUE(ResourceLoader::find(10000, nullptr).empty());
    EXPECT_TRUE(ResourceLoader::find(10000, "").empty());
}

TEST(BitmapInput, DrawingIntoNoContextIsIgnored)
{
    // The picture is a valid one, so the null context is the only reason for not drawing. There is
    // nothing to compare; the test passes by reaching its end.
    const std::vector<uint8_t> png = goodPng();
    CBitmap bitmap(png.data(), png.size());
    bitmap.draw(nullptr, CRect(0, 0, 8, 8));
    bitmap.drawAlphaBlend(nullptr, CRect(0, 0, 8, 8));
}

}  // namespace
