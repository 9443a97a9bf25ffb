// What the cairo context puts on the pixel grid: figures, pies, clips, offsets and pictures,
// and a whole frame with a background and stock controls. Saves PNGs for a look.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/gui/CBitmap.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/CMovieBitmap.h"
#include "platform/gui/CMovieButton.h"
#include "platform/gui/CVerticalSlider.h"
#include "platform/gui/cairo/COffscreenContext.h"
#include "tests/platform/gui/FrameFixture.h"
#include "tests/platform/gui/TestPictures.h"

namespace {

// Draws figures and pictures into offscreen images and compares single pixels with the expected
// colors. The Drawing tests call the context directly on a 100 x 100 surface filled with the dark
// color, while the FramePixels test goes through a frame with a background and controls. Most
// checks come in pairs, one pixel just inside a shape and one just outside, so a shift by one
// pixel shows up. Blended colors are compared with a tolerance of one step for rounding.
constexpr CColor kWhite{255, 255, 255, 255};
constexpr CColor kDark{36, 36, 36, 255};
constexpr CColor kAccent{65, 122, 163, 255};

// The output folder is a macro that has to expand to a string, defined outside this code, and the
// name is appended after a slash.
std::string outputPath(const char* name) { return std::string(OSTIN_TEST_OUTPUT_DIR) + "/" + name; }

// GoogleTest builds a new fixture for each test, so offsets, clips and colors set in one test do
// not reach the next.
class Drawing : public ::testing::Test {
protected:
    Drawing() : image(100, 100)
    {
        image.setFillColor(kDark);
        image.fillRect(CRect(0, 0, 100, 100));
    }
    COffscreenContext image;
};

TEST_F(Drawing, FilledAndStrokedRectanglesCoverTheirOwnPixels)
{
    image.setFillColor(kAccent);
    image.fillRect(CRect(10, 10, 20, 20));
    image.setFrameColor(kWhite);
    image.drawRect(CRect(30, 10, 40, 20));

    // Right and bottom edges are exclusive: a rectangle from 10 to 20 covers pixels 10..19, so 19
    // is filled while 20 and 9 keep the dark color.
    EXPECT_TRUE(sameColor(image.getPixel(10, 10), kAccent));
    EXPECT_TRUE(sameColor(image.getPixel(19, 19), kAccent));
    EXPECT_TRUE(sameColor(image.getPixel(20, 20), kDark));
    EXPECT_TRUE(sameColor(image.getPixel(9, 10), kDark));

    // A one-pixel outline through columns 30 and 39 and rows 10 and 19.
    for (const CPoint p : {CPoint(30, 10), CPoint(39, 10), CPoint(30, 19), CPoint(39, 19), CPoint(35, 10), CPoint(39, 15)})
        EXPECT_TRUE(sameColor(image.getPixel(p.h, p.v), kWhite)) << p.h << "," << p.v;
    for (const CPoint p : {CPoint(35, 15), CPoint(40, 15), CPoint(29, 15), CPoint(35, 20)})
        EXPECT_TRUE(sameColor(image.getPixel(p.h, p.v), kDark)) << p.h << "," << p.v;
}

TEST_F(Drawing, LinesAndPolylinesIncludeBothEndPixels)
{
    image.setFrameColor(kWhite);
    // A line includes its end point, unlike a rectangle: from 10 to 20 it paints eleven pixels,
    // and 21 is the first one left dark.
    image.drawLine(CPoint(10, 50), CPoint(20, 50));
    // An open bracket facing right. The check at (32, 65) shows that the polyline does not fill
    // the area between its arms.
    const CPoint bracket[] = {{34, 60}, {30, 60}, {30, 70}, {34, 70}};
    image.drawPolyline(bracket, 4);

    EXPECT_TRUE(sameColor(image.getPixel(10, 50), kWhite));
    EXPECT_TRUE(sameColor(image.getPixel(20, 50), kWhite));
    EXPECT_TRUE(sameColor(image.getPixel(21, 50), kDark));
    EXPECT_TRUE(sameColor(image.getPixel(15, 51), kDark));
    for (int y = 60; y <= 70; ++y)
        EXPECT_TRUE(sameColor(image.getPixel(30, y), kWhite)) << y;
    EXPECT_TRUE(sameColor(image.getPixel(34, 60), kWhite));
    EXPECT_TRUE(sameColor(image.getPixel(34, 70), kWhite));
    EXPECT_TRUE(sameColor(image.getPixel(32, 65), kDark));
}

TEST_F(Drawing, PieWedgeRunsClockwiseFromItsStartAngle)
{
    // The knob's pie at 0.5: from 129 degrees through 6 + 135 = 141 degrees, to 270 (twelve o'clock).
    image.setFillColor(kAccent);
    image.setDrawMode(kAntialias);
    // The third argument is the sweep and not the end angle: 129 + 141 = 270. Angles grow
    // clockwise from the right-hand side because y points down.
    image.drawPie(CRect(20, 20, 80, 80), 129.0f, 141.0f);
    image.flush();

    // The center is (50, 50), so (30, 60) is 20 to the left and 10 below, which is about 153
    // degrees. The distance of about 22 is inside the radius of 30, and the other sample points
    // are also within it, so only their angle decides the color.
    const CColor insideLowerLeft = image.getPixel(30, 60);   // about 150 degrees
    const CColor insideUpperLeft = image.getPixel(30, 40);   // about 210 degrees
    const CColor outsideRight = image.getPixel(70, 50);      // 0 degrees
    const CColor outsideBottom = image.getPixel(50, 72);     // 90 degrees
    const CColor outsideUpperRight = image.getPixel(62, 30); // about 300 degrees
    EXPECT_TRUE(sameColor(insideLowerLeft, kAccent));
    EXPECT_TRUE(sameColor(insideUpperLeft, kAccent));
    EXPECT_TRUE(sameColor(outsideRight, kDark));
    EXPECT_TRUE(sameColor(outsideBottom, kDark));
    EXPECT_TRUE(sameColor(outsideUpperRight, kDark));
    EXPECT_TRUE(sameColor(image.getPixel(5, 5), kDark)) << "outside the ellipse";
    image.savePng(outputPath("pie.png").c_str());
}

TEST_F(Drawing, PolygonFillAndOutline)
{
    // The apex is at the top and the base runs along row 90. (50, 60) lies well inside, and (15,
    // 20) is left of the slanted side.
    const CPoint triangle[] = {{50, 10}, {90, 90}, {10, 90}};
    image.setFillColor(kAccent);
    image.setFrameColor(kWhite);
    image.drawPolygon(triangle, 3, kDrawFilledAndStroked);
    EXPECT_TRUE(sameColor(image.getPixel(50, 60), kAccent));
    EXPECT_TRUE(sameColor(image.getPixel(50, 90), kWhite)) << "the closing edge is stroked";
    EXPECT_TRUE(sameColor(image.getPixel(15, 20), kDark));
}

TEST_F(Drawing, ClipAndOffsetApplyToEveryFigure)
{
    image.setOffset(CPoint(10, 20));
    image.setClipRect(CRect(0, 0, 10, 10));  // surface 10..20, 20..30
    CRect clip;
    // getClipRect answers in the shifted coordinates in which the clip was set, whereas getPixel
    // takes surface coordinates.
    EXPECT_EQ(image.getClipRect(clip), CRect(0, 0, 10, 10));
    image.setFillColor(kAccent);
    // With the offset this fill would span 40 pixels left of the surface to 110, so the clip alone
    // limits it to columns 10..19 and rows 20..29.
    image.fillRect(CRect(-50, -50, 100, 100));
    EXPECT_TRUE(sameColor(image.getPixel(10, 20), kAccent));
    EXPECT_TRUE(sameColor(image.getPixel(19, 29), kAccent));
    EXPECT_TRUE(sameColor(image.getPixel(20, 29), kDark));
    EXPECT_TRUE(sameColor(image.getPixel(9, 25), kDark));

    // The update rectangle bounds every clip, and reset returns to it.
    image.setOffset(CPoint());
    image.setUpdateRect(CRect(60, 60, 70, 70));
    // The clip asks for the whole surface, but the update rectangle cuts it down to 60..70, so 65
    // is painted and 75 is not. The fill color is still the accent set above.
    image.setClipRect(CRect(0, 0, 100, 100));
    image.fillRect(CRect(0, 0, 100, 100));
    EXPECT_TRUE(sameColor(image.getPixel(65, 65), kAccent));
    EXPECT_TRUE(sameColor(image.getPixel(75, 65), kDark));
}

TEST_F(Drawing, DegenerateFiguresDrawNothingAndBreakNothing)
{
    image.setFillColor(kAccent);
    image.setFrameColor(kWhite);
    // A box without width, a NaN start, an infinite sweep, a null point array and a polyline of
    // one point: each has no shape that could be drawn.
    image.drawEllipse(CRect(10, 10, 10, 40), kDrawFilledAndStroked);
    image.drawPie(CRect(10, 10, 40, 40), std::numeric_limits<float>::quiet_NaN(), 90.0f);
    image.drawPie(CRect(10, 10, 40, 40), 0.0f, std::numeric_limits<float>::infinity());
    image.drawPolygon(nullptr, 5, kDrawFilled);
    const CPoint single[] = {{12, 12}};
    image.drawPolyline(single, 1);
    // This pixel lies on the line into which the ellipse of zero width collapses.
    EXPECT_TRUE(sameColor(image.getPixel(10, 20), kDark));
    // The context still works afterwards.
    image.fillRect(CRect(0, 0, 5, 5));
    // A cairo context that has entered an error state ignores later drawing, so this pixel proves
    // that none of the calls above left it in one.
    EXPECT_TRUE(sameColor(image.getPixel(2, 2), kAccent));
}

TEST_F(Drawing, AlphaBlendedPictureMixesWithWhatIsBelow)
{
    // A half-transparent white picture, and an opaque one drawn at alpha 128.
    CBitmap* translucent = testpictures::stripBitmap(10, 10, {CColor{255, 255, 255, 128}});
    CBitmap* opaque = testpictures::stripBitmap(10, 10, {kWhite});
    translucent->draw(&image, CRect(10, 10, 20, 20));
    // Half transparency comes from the pixels in the first picture and from the alpha argument
    // here; both ways have to give the same mix. Alpha 0 in the next call must leave the surface
    // as it was.
    opaque->drawAlphaBlend(&image, CRect(30, 10, 40, 20), CPoint(), 128);
    opaque->drawAlphaBlend(&image, CRect(50, 10, 60, 20), CPoint(), 0);

    // 36 + (255 - 36) * 128 / 255 = 146 (one step of rounding either way).
    for (const int x : {15, 35}) {
        const CColor mixed = image.getPixel(x, 15);
        EXPECT_NEAR(mixed.red, 146, 1) << x;
        // White over a neutral dark gray stays neutral, and the opaque surface below keeps the
        // result opaque.
        EXPECT_EQ(mixed.red, mixed.green);
        EXPECT_EQ(mixed.alpha, 255);
    }
    EXPECT_TRUE(sameColor(image.getPixel(55, 15), kDark));
    translucent->forget();
    opaque->forget();
}

TEST_F(Drawing, PictureDrawsOnlyWhereItHasPixels)
{
    // Two bands of five rows: accent in rows 0..4 and white in rows 5..9.
    CBitmap* picture = testpictures::stripBitmap(10, 5, {kAccent, kWhite});  // 10 x 10
    // Starting at row 5 leaves 10 x 5 pixels of picture for a 40 x 40 rectangle. Only columns 0..9
    // and rows 0..4 are painted; the picture is neither stretched nor repeated.
    picture->draw(&image, CRect(0, 0, 40, 40), CPoint(0, 5));  // from the second band, larger rect
    EXPECT_TRUE(sameColor(image.getPixel(5, 2), kWhite));
    EXPECT_TRUE(sameColor(image.getPixel(5, 7), kDark)) << "below the picture's last row";
    EXPECT_TRUE(sameColor(image.getPixel(15, 2), kDark)) << "right of the picture";
    picture->forget();
}

// Uses the 120 x 120 frame of the shared fixture instead of the bare surface.
class FramePixels : public FrameFixture {};

TEST_F(FramePixels, BackgroundAndControlsShowAtTheirPlaces)
{
    // A background split left accent / right dark, a two-state button, a handle over it.
    CBitmap* background = testpictures::stripBitmap(kWidth, kHeight, {kDark});
    CBitmap* button = testpictures::stripBitmap(20, 10, {CColor{200, 0, 0, 255}, CColor{0, 200, 0, 255}});
    CBitmap* handle = testpictures::stripBitmap(20, 8, {CColor{255, 255, 255, 160}});
    CBitmap* page = testpictures::stripBitmap(60, 40, {CColor{65, 122, 163, 75}});
    frame->setBackground(background);
    // Views are drawn in the order they are added, so the page lies below the slider where their
    // rectangles overlap, in columns 60..79 and rows 60..67.
    frame->addView(new CMovieBitmap(CRect(50, 60, 110, 100), nullptr, 221, page));
    auto* mute = new CMovieButton(CRect(10, 10, 30, 20), nullptr, 143, button);
    frame->addView(mute);
    auto* level = new CVerticalSlider(CRect(60, 10, 80, 68), nullptr, 142, CPoint(), 58, handle, nullptr);
    frame->addView(level);
    // The pictures are still drawn after this loop, so the frame and the controls must hold
    // references of their own; the loop gives up only those of the test.
    for (CBitmap* b : {background, button, handle, page})
        b->forget();

    // Value 1 selects the button's second band, the green one, and moves the slider handle to the
    // top of its track. The handle is 8 high, so it covers row 12 but not row 40.
    mute->setValue(1.0f);
    level->setValue(1.0f);
    frame->idle();
    EXPECT_TRUE(sameColor(drawnPixel(0, 119), kDark));
    EXPECT_TRUE(sameColor(drawnPixel(20, 15), (CColor{0, 200, 0, 255})));
    const CColor handlePixel = drawnPixel(70, 12);  // white at 160 over dark
    // 219 * 160 / 255 is 137 in integer division, so about 173 is expected. The tolerance of 1
    // covers the dropped fraction.
    EXPECT_NEAR(handlePixel.red, 36 + (255 - 36) * 160 / 255, 1);
    EXPECT_TRUE(sameColor(drawnPixel(70, 40), kDark)) << "nothing below the handle";
    const CColor wash = drawnPixel(55, 95);  // accent at 75 over dark
    // The wash gives 36 + 8 = 44 for red and 36 + 37 = 73 for blue.
    EXPECT_NEAR(wash.red, 36 + (65 - 36) * 75 / 255, 1);
    EXPECT_NEAR(wash.blue, 36 + (163 - 36) * 75 / 255, 1);
    EXPECT_TRUE(image.savePng(outputPath("frame-pixels.png").c_str()));
}

}  // namespace
