// The numeric read-outs: formatting into bounded buffers, the digit-stepped drags, Shift
// re-basing, the delay display's two modes, note names and the pointer during a drag.
#include "controls/CBMK3DelayControl.h"
#include "controls/CBMMIDINoteNumerical.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "controls/CTypogridResource.h"
#include "tests/controls/ControlTestSupport.h"

namespace {

constexpr int32_t kTempoTag = 179;
constexpr int32_t kLeftDelayTag = 170;
constexpr int32_t kPitchTag = 187;

// The large font's digits advance 13 pixels, and its cells are 38 high: a display at x = 10
// has its first digit over 10 .. 22, the second over 23 .. 35, the third over 36 .. 48.
constexpr int32_t kLeft = 10;
constexpr int32_t kDigit = 13;
// A press height inside the 10 .. 48 rows of the displays that the tests drag.
constexpr int32_t kRow = 30;

// The middle pixel of a digit cell, so that a press falls clearly on one digit: column 0 gives 10
// + 0 + 6 = 16, column 2 gives 10 + 26 + 6 = 42.
int32_t digitX(int column) { return kLeft + column * kDigit + kDigit / 2; }

// The font and the listener belong to this class and are gone before the base destructor releases
// the frame with the controls still in it. A test must therefore not end with a drag unfinished: a
// control that leaves the frame mid-drag reports the end of its gesture to the listener.
class NumericalInFrame : public OffscreenFrameTest {
protected:
    NumericalInFrame() : OffscreenFrameTest(240, 100) {}
    ~NumericalInFrame() override { font->forget(); }

    // Leaves the tempo display in the frame, which releases it, so a caller that wants a second
    // one in the same place removes the first. The value may lie outside 20 .. 240, since setValue
    // is expected to keep it as given; it is dragging that clamps.
    CBMK3Numerical* addTempo(float value)
    {
        auto* tempo = new CBMK3Numerical(CRect(kLeft, 10, kLeft + 60, 48), &listener, kTempoTag, font, 3);
        tempo->setMin(20.0f);
        tempo->setMax(240.0f);
        tempo->setValue(value);
        frame->addView(tempo);
        drawFrame();  // what the user sees before pressing: the digits under the pointer
        return tempo;
    }

    // Presses at (x, kRow), moves through the offsets from there, releases at the last one.
    void drag(int32_t x, const std::vector<CPoint>& offsets, int32_t buttons = kLButton)
    {
        press(CPoint(x, kRow), buttons);
        CPoint last(x, kRow);
        for (const CPoint& o : offsets) {
            // Offsets count from the press, not from the previous move: {0, -5}, {0, -10} ends 10
            // pixels up, not 15.
            last = CPoint(x + o.h, kRow + o.v);
            move(last, buttons);
        }
        // With no offsets this releases where the press was.
        release(last, buttons);
    }

    CTypogridResource* font = new CTypogridResource(20000, 0);
    EditorSideListener listener;
};

// The fraction is dropped, not rounded, so 99.9 reads 099. The values 0 and 5 lie below the
// minimum of 20, and 5 is still shown as 005.
TEST_F(NumericalInFrame, TheTempoDisplayZeroFillsToThreeDigits)
{
    const struct {
        float value;
        const char* text;
    } cases[] = {{120.0f, "120"}, {20.0f, "020"}, {240.0f, "240"}, {99.9f, "099"}, {5.0f, "005"}};
    CBMK3Numerical* tempo = addTempo(0.0f);
    EXPECT_STREQ(tempo->getFormat(), "%03d");
    for (const auto& c : cases) {
        tempo->setValue(c.value);
        // The text is made from the value while drawing, so getText is read after a draw.
        drawFrame();
        EXPECT_STREQ(tempo->getText(), c.text) << c.value;
    }
}

struct DragCase {
    const char* what;
    int column;                    // digit pressed
    std::vector<CPoint> offsets;   // pointer positions relative to the press, in order
    // A move that leaves the value as it was must add nothing here, as the lists are compared
    // whole.
    std::vector<float> reported;   // values the listener heard, in order
};

TEST_F(NumericalInFrame, TheDigitUnderThePressSetsTheStepAndFivePixelsUpOrSixDownMakeOne)
{
    // From 120, the digit pressed gives a step of 100, 10 or 1. Right counts as up and left as
    // down. On the first digit, 5 up gives 220 and 10 up would give 320, which is held at 240.
    // Going down, 6 pixels reach 20, and 12 would go below the minimum, so the value stays and is
    // not reported again. With {5, 7}, 5 to the right alone would add one, but the 7 down are
    // larger and take one away.
    const DragCase cases[] = {
        {"first digit, 5 up, then 5 more: clamped", 0, {{0, -5}, {0, -10}}, {220.0f, 240.0f}},
        {"middle digit, 5 right", 1, {{5, 0}}, {130.0f}},
        {"last digit, 4 up", 2, {{0, -4}}, {}},
        {"last digit, 5 down then 6 down", 2, {{0, 5}, {0, 6}}, {119.0f}},
        {"last digit, 6 left", 2, {{-6, 0}}, {119.0f}},
        {"last digit, 5 up then 5 more", 2, {{0, -5}, {0, -10}}, {121.0f, 122.0f}},
        {"last digit, pixel by pixel 10 up", 2,
         {{0, -1}, {0, -2}, {0, -3}, {0, -4}, {0, -5}, {0, -6}, {0, -7}, {0, -8}, {0, -9}, {0, -10}},
         {121.0f, 122.0f}},
        {"first digit, down past the minimum", 0, {{0, 6}, {0, 12}}, {20.0f}},
        {"the larger axis counts", 2, {{5, 7}}, {119.0f}},
    };
    for (const DragCase& c : cases) {
        CBMK3Numerical* tempo = addTempo(120.0f);
        // The listener is shared by all cases, so what the last one reported has to go first.
        listener.values.clear();
        drag(digitX(c.column), c.offsets);
        EXPECT_EQ(listener.values, c.reported) << c.what;
        // Takes the display away so that the next case's press reaches its own new display at the
        // same place.
        frame->removeView(tempo);
    }
}

TEST_F(NumericalInFrame, ShiftRebasesTheDragWhereThePointerIsWithoutChangingTheValue)
{
    CBMK3Numerical* tempo = addTempo(120.0f);
    const int32_t x = digitX(2);
    press(CPoint(x, kRow));
    move(CPoint(x, kRow - 4));
    // The pointer stays where the last move left it, so the change of the Shift state alone must
    // set the new base.
    move(CPoint(x, kRow - 4), kLButton | kShift);  // Shift pressed: the drag starts again here
    move(CPoint(x, kRow - 5), kLButton | kShift);  // 5 from the press, but 1 from the new base
    EXPECT_FLOAT_EQ(tempo->getValue(), 120.0f);
    move(CPoint(x, kRow - 9), kLButton | kShift);  // 5 from the new base
    EXPECT_FLOAT_EQ(tempo->getValue(), 121.0f);
    move(CPoint(x, kRow - 9));                     // Shift released: re-based again, no change
    EXPECT_FLOAT_EQ(tempo->getValue(), 121.0f);
    release(CPoint(x, kRow - 9));
    // Neither re-basing may reach the listener: the one step taken between them is the whole
    // report.
    EXPECT_EQ(listener.values, std::vector<float>{121.0f});
}

TEST_F(NumericalInFrame, EachDragIsOneGestureAndMovesWithoutTheLeftButtonDoNothing)
{
    // Two drags give two begins and two ends, so the editor can treat each as one change. The
    // calls further down go straight to the control because the press helper drops the returned
    // result.
    CBMK3Numerical* tempo = addTempo(120.0f);
    drag(digitX(2), {{0, -5}});
    drag(digitX(2), {{0, -5}});
    EXPECT_EQ(listener.begins, 2);
    EXPECT_EQ(listener.ends, 2);
    EXPECT_EQ(tempo->onMouseDown(CPoint(digitX(2), kRow), kRButton), kMouseEventNotHandled);
    EXPECT_EQ(listener.begins, 2);
    // A press whose release never came is ended by the next press.
    tempo->onMouseDown(CPoint(digitX(2), kRow), kLButton);
    // This press closes the gesture left open by the one before it and opens its own. With the
    // release below, both counts go from 2 to 4.
    tempo->onMouseDown(CPoint(digitX(2), kRow), kLButton);
    tempo->onMouseUp(CPoint(digitX(2), kRow), kLButton);
    EXPECT_EQ(listener.begins, 4);
    EXPECT_EQ(listener.ends, 4);
    const float before = tempo->getValue();
    tempo->onMouseDown(CPoint(digitX(2), kRow), kLButton);
    // Twenty pixels up on the last digit would be four steps, but no button is held, so the value
    // must stay.
    tempo->onMouseMoved(CPoint(digitX(2), kRow - 20), 0);
    tempo->onMouseUp(CPoint(digitX(2), kRow - 20), 0);
    EXPECT_FLOAT_EQ(tempo->getValue(), before);
}

TEST_F(NumericalInFrame, ThePointerHidesDuringADragAndComesBackWhereItWasPressed)
{
    addTempo(120.0f);
    // The frame's pointer is put far from the event's own coordinates, (42, 30). The final check
    // can then tell that the position read at the press is restored, not the place of the press
    // event.
    frame->setPointerPosition(CPoint(700, 400));
    press(CPoint(digitX(2), kRow));
    EXPECT_TRUE(frame->isPointerHidden());
    // The real pointer wanders while hidden.
    for (int step = 1; step <= 3; ++step) {
        frame->setPointerPosition(CPoint(700, 400 - 5 * step));
        move(CPoint(digitX(2), kRow - 5 * step));
        EXPECT_TRUE(frame->isPointerHidden());
    }
    release(CPoint(digitX(2), kRow - 15));
    EXPECT_FALSE(frame->isPointerHidden());
    CPoint pointer;
    ASSERT_TRUE(frame->getPointerPosition(pointer));
    EXPECT_EQ(pointer, CPoint(700, 400));
}

TEST_F(NumericalInFrame, AControlLeavingTheWindowMidDragGivesThePointerBackAndEndsTheGesture)
{
    CBMK3Numerical* tempo = addTempo(120.0f);
    frame->setPointerPosition(CPoint(300, 200));
    press(CPoint(digitX(2), kRow));
    frame->setPointerPosition(CPoint(300, 150));
    move(CPoint(digitX(2), kRow - 50));
    ASSERT_TRUE(tempo->isDragging());
    // The frame lets go of the control here, so tempo must not be used after this line.
    frame->removeView(tempo);
    EXPECT_FALSE(frame->isPointerHidden());
    CPoint pointer;
    ASSERT_TRUE(frame->getPointerPosition(pointer));
    EXPECT_EQ(pointer, CPoint(300, 200));
    EXPECT_EQ(listener.ends, 1);

    // The editor closing mid-drag: the frame goes with the control in it.
    addTempo(120.0f);
    // Begins a second gesture, which brings begins to 2; closing the frame has to bring ends to 2
    // as well.
    press(CPoint(digitX(2), kRow));
    frame->forget();
    // Keeps the fixture's destructor from releasing the frame a second time.
    frame = nullptr;
    EXPECT_EQ(listener.begins, 2);
    EXPECT_EQ(listener.ends, 2);
}

// The steps run on one control, each starting from the state the last one left, so their order
// matters. Milliseconds hold 250 while the synchronised mode starts at 0 and is set to 5;
// switching back and forth then brings back 250 and 5. Choosing the current mode again changes
// nothing, and mode 7 leaves the value at 1234 with the range 0 .. 1999.
TEST_F(NumericalInFrame, TheDelayDisplayKeepsEachModesValueAcrossSwitches)
{
    auto* delay = new CBMK3DelayControl(CRect(kLeft, 10, kLeft + 60, 48), &listener, kLeftDelayTag, font, 0.0f, 1999.0f);
    frame->addView(delay);
    EXPECT_FALSE(delay->getAutoFormat());
    EXPECT_FLOAT_EQ(delay->getMax(), 1999.0f);
    const struct {
        int32_t mode;       // switched to, or -1 for a setValue
        float set;
        float value, minimum, maximum;
    } steps[] = {
        {-1, 250.0f, 250.0f, 0.0f, 1999.0f}, {1, 0.0f, 0.0f, 0.0f, 15.0f},     {-1, 5.0f, 5.0f, 0.0f, 15.0f},
        {0, 0.0f, 250.0f, 0.0f, 1999.0f},    {1, 0.0f, 5.0f, 0.0f, 15.0f},     {1, 0.0f, 5.0f, 0.0f, 15.0f},
        {0, 0.0f, 250.0f, 0.0f, 1999.0f},    {-1, 1234.0f, 1234.0f, 0.0f, 1999.0f},
        {7, 0.0f, 1234.0f, 0.0f, 1999.0f},   {0, 0.0f, 1234.0f, 0.0f, 1999.0f},
    };
    for (const auto& s : steps) {
        if (s.mode < 0)
            delay->setValue(s.set);
        else
            delay->setSyncMode(s.mode);
        EXPECT_FLOAT_EQ(delay->getValue(), s.value) << "mode " << s.mode << " set " << s.set;
        EXPECT_FLOAT_EQ(delay->getMin(), s.minimum);
        EXPECT_FLOAT_EQ(delay->getMax(), s.maximum);
    }
}

TEST_F(NumericalInFrame, ASynchronisedDelayStepsByOneWhereverItIsPressedWithin0To15)
{
    auto* delay = new CBMK3DelayControl(CRect(kLeft, 10, kLeft + 60, 48), &listener, kLeftDelayTag, font, 0.0f, 1999.0f);
    frame->addView(delay);
    delay->setValue(250.0f);
    delay->setText("0250");
    drawFrame();
    EXPECT_STREQ(delay->getText(), "0250");  // shows the editor's text, not the value
    // The first of the four digits in 0250 stands for thousands, so one step takes 250 to 1250.
    drag(digitX(0), {{0, -5}});
    EXPECT_EQ(listener.values, std::vector<float>{1250.0f});

    delay->setSyncMode(1);
    delay->setValue(3.0f);
    delay->setText("1/16");
    drawFrame();
    listener.values.clear();
    // The drags build on each other, 3 to 4 to 5 to 6. A step taken from the digit's place would
    // jump to the limit of 15 in the first column.
    for (int column : {0, 1, 3}) {
        drag(digitX(column), {{0, -5}});
        EXPECT_FLOAT_EQ(delay->getStepSize(), 1.0f) << column;
    }
    EXPECT_EQ(listener.values, (std::vector<float>{4.0f, 5.0f, 6.0f}));
    delay->setValue(15.0f);
    // The value is already at the top of the synchronised range, so neither move may raise it.
    drag(digitX(0), {{0, -5}, {0, -30}});
    EXPECT_FLOAT_EQ(delay->getValue(), 15.0f);
    delay->setValue(0.0f);
    drag(digitX(0), {{0, 6}});
    EXPECT_FLOAT_EQ(delay->getValue(), 0.0f);
}

// The value is cut toward zero and then split into octave and note: 61.7 becomes 61 = 5 * 12 + 1,
// which is C# in octave 5 - 2 = 3. Below zero the octave goes down, so -1 is B-3, while -0.5 is
// cut to 0 and reads C-2. The name is ready after setValue, without a draw.
TEST(NoteNames, TheNoteDisplayNamesTheTruncatedValueWithItsOctave)
{
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {61.7f, "C#3"}, {0.0f, "C-2"},  {100.0f, "E6"},  {60.0f, "C3"},  {11.99f, "B-2"},
        {12.0f, "C-1"}, {127.0f, "G8"}, {-1.0f, "B-3"}, {-0.5f, "C-2"},
    };
    auto* note = new CBMMIDINoteNumerical(CRect(0, 0, 60, 38), nullptr, kPitchTag, nullptr);
    EXPECT_FALSE(note->getAutoFormat());
    for (const auto& c : cases) {
        note->setDirty(false);
        note->setValue(c.value);
        EXPECT_STREQ(note->getText(), c.text) << c.value;
    }
    note->forget();
}

TEST_F(NumericalInFrame, TheNoteDisplayDragsContinuouslyAtPoint4NotesPerPixel)
{
    auto* note = new CBMMIDINoteNumerical(CRect(kLeft, 10, kLeft + 60, 48), &listener, kPitchTag, font);
    note->setMax(100.0f);
    note->setValue(60.0f);
    frame->addView(note);
    drawFrame();
    // Ten pixels up add 10 * 0.4 = 4 notes to 60. The drag after this asks for 120 notes down from
    // 64 and stops at 0.
    drag(digitX(0), {{0, -10}});
    EXPECT_FLOAT_EQ(note->getValue(), 64.0f);
    drag(digitX(0), {{0, 300}});
    EXPECT_FLOAT_EQ(note->getValue(), 0.0f);
    EXPECT_FALSE(note->isTypeOf("CBMK3Numerical"));
    EXPECT_TRUE(note->isTypeOf("CBMNumerical"));
}

TEST(NumericalText, SettersCutToTheirBuffers)
{
    auto* n = new CBMNumerical(CRect(0, 0, 60, 38), nullptr, 1, nullptr, 3, false);
    const std::string longText(100, 'x');
    n->setText(longText.c_str());
    // One place of each buffer is kept for the terminating null.
    EXPECT_EQ(std::strlen(n->getText()), CBMNumerical::kTextSize - 1);
    n->setSuffix(longText.c_str());
    EXPECT_EQ(std::strlen(n->getSuffix()), CBMNumerical::kSuffixSize - 1);
    n->setFormat("%0123456789d");
    // Nine characters fit, so the closing d is cut off. The drawing test below shows that such a
    // format prints nothing.
    EXPECT_STREQ(n->getFormat(), "%01234567");
    n->setText(nullptr);
    EXPECT_STREQ(n->getText(), "");
    n->forget();
}

TEST(NumericalText, DrawFormatsTheValueAndAppendsTheSuffixWithinTheBuffer)
{
    // Whole-number formats get the value cut toward zero, and 3e9 is held at the largest 32-bit
    // integer. The suffix is appended as plain text, so a lone % in it is safe from being read as
    // a conversion, whereas a percent sign in the format is written %%. A rejected format still
    // lets the suffix through, as "%s" with "!" shows.
    const struct {
        const char* format;
        const char* suffix;
        float value;
        const char* text;
    } cases[] = {
        {"%d", " ms", 12.9f, "12 ms"},
        {"%-3d", "", 7.0f, "7  "},
        {"%03d", "", -7.0f, "-07"},
        {"%5.1f", "%", 3.25f, "  3.2%"},
        {"%d%%", "", 50.0f, "50%"},
        {"%d", "", 3e9f, "2147483647"},
        {"tempo", "", 1.0f, "tempo"},
        // Formats that would read a wrong or second argument print nothing of the value.
        {"%s", "!", 1.0f, "!"},
        {"%d%d", "", 1.0f, ""},
        {"%ld", "", 1.0f, ""},
        {"%*d", "", 1.0f, ""},
        {"%01234567", "", 1.0f, ""},
        {"%", "", 1.0f, ""},
        // 45 digits leave room for 4 of the suffix's 10 characters.
        {"%045d", "abcdefghij", 1.0f, "000000000000000000000000000000000000000000001abcd"},
        {"%049d", "abcdefghij", 1.0f, "0000000000000000000000000000000000000000000000001"},
    };
    CTypogridResource* font = new CTypogridResource(20000, 0);
    COffscreenContext image(100, 50);
    for (const auto& c : cases) {
        auto* n = new CBMNumerical(CRect(0, 0, 60, 38), nullptr, 1, font, 3, false);
        n->setFormat(c.format);
        n->setSuffix(c.suffix);
        n->setValue(c.value);
        n->draw(&image);
        EXPECT_STREQ(n->getText(), c.text) << c.format;
        // Drawing also clears the mark that asks for a redraw.
        EXPECT_FALSE(n->isDirty());
        n->forget();
    }
    font->forget();
}

TEST(NumericalText, TheDefaultFormatFollowsWidthAndZeroFill)
{
    // Width 12345 with zero fill makes exactly nine characters, %-012345d, and just fits. One more
    // digit of width makes ten, and the format is left empty.
    const struct {
        int32_t width;
        bool zeroFill;
        const char* format;
    } cases[] = {{3, false, "%-3d"}, {3, true, "%-03d"}, {4, false, "%-4d"}, {12345, true, "%-012345d"},
                 // Cut to nine characters the format would have lost its conversion.
                 {123456, true, ""}};
    for (const auto& c : cases) {
        auto* n = new CBMNumerical(CRect(0, 0, 60, 38), nullptr, 1, nullptr, c.width, c.zeroFill);
        EXPECT_STREQ(n->getFormat(), c.format) << c.width;
        EXPECT_TRUE(n->getAutoFormat());
        n->forget();
    }
    auto* k3 = new CBMK3Numerical(CRect(0, 0, 60, 38), nullptr, 1, nullptr, 4);
    EXPECT_STREQ(k3->getFormat(), "%04d");
    // A placeholder, there until the first draw formats the value.
    EXPECT_STREQ(k3->getText(), "-");
    EXPECT_TRUE(k3->isDirty());
    k3->forget();
}

TEST_F(NumericalInFrame, APlainNumericalDragsAHundredthOfItsRangePerPixel)
{
    // The range is 0 .. 200, so a pixel is worth 2 and ten pixels up take 100 to 120.
    auto* n = new CBMNumerical(CRect(kLeft, 10, kLeft + 60, 48), &listener, 5, font, 3, false);
    n->setMax(200.0f);
    n->setValue(100.0f);
    frame->addView(n);
    drawFrame();
    // The drag below relies on three digits being shown, since they settle where the digits end.
    ASSERT_STREQ(n->getText(), "100");
    drag(digitX(0), {{0, -10}});
    EXPECT_FLOAT_EQ(n->getValue(), 120.0f);
    // Right of the digits: ten times finer.
    drawFrame();
    // x = 10 + 39 + 5 = 54, past the third digit's last pixel at 48. A pixel is worth 0.2 here, so
    // ten add 2.
    drag(kLeft + 3 * kDigit + 5, {{0, -10}});
    EXPECT_FLOAT_EQ(n->getValue(), 122.0f);
}

// The picture is for looking at: the test checks two of the texts and that the file was written,
// not the pixels.
TEST_F(NumericalInFrame, SavesTheDisplays)
{
    addTempo(120.0f);
    auto* low = new CBMK3Numerical(CRect(80, 10, 140, 48), nullptr, kTempoTag, font, 3);
    low->setMin(20.0f);
    low->setMax(240.0f);
    low->setValue(20.0f);
    frame->addView(low);
    auto* voice = new CBMK3Numerical(CRect(150, 10, 170, 48), nullptr, 186, font, 1);
    voice->setMax(6.0f);
    voice->setValue(3.0f);
    frame->addView(voice);
    auto* delay = new CBMK3DelayControl(CRect(10, 55, 70, 93), nullptr, kLeftDelayTag, font, 0.0f, 1999.0f);
    delay->setText("0250");
    frame->addView(delay);
    auto* synced = new CBMK3DelayControl(CRect(80, 55, 150, 93), nullptr, 171, font, 0.0f, 1999.0f);
    synced->setSyncMode(1);
    synced->setText("1/16T");
    frame->addView(synced);
    auto* note = new CBMMIDINoteNumerical(CRect(160, 55, 230, 93), nullptr, kPitchTag, font);
    note->setMax(100.0f);
    note->setValue(61.7f);
    frame->addView(note);
    drawFrame(CColor{36, 36, 36, 255});
    EXPECT_STREQ(low->getText(), "020");
    EXPECT_STREQ(voice->getText(), "3");
    EXPECT_TRUE(image.savePng(outputPath("numerical-displays.png").c_str()));
}

}  // namespace
