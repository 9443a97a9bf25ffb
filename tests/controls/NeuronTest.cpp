// The neuron control: hexagon geometry, the ring of threshold and input edges, the flash fade
// on its own timer, connection-edit marks, and the press that selects its voice.
#include "controls/CBMNeuron.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iterator>
#include <cmath>

#include "controls/CTypogridResource.h"
#include "platform/gui/CDrawLayer.h"
#include "platform/gui/CVSTGUITimer.h"
#include "platform/gui/linux/TimerPump.h"
#include "tests/controls/ControlTestSupport.h"

namespace {

constexpr int32_t kThresholdTag = 21;  // voice 1's threshold

struct HexagonCase {
    float cx, cy;
    double radius;
    CPoint expected[7];
};

TEST(NeuronHexagon, VerticesTopAndBottomClockwiseFromTheBottomTruncatedTowardZero)
{
    const HexagonCase cases[] = {
        // w = 18 * sqrt(3) / 2 = 15.588, h = 9.
        {22, 24, 18, {{22, 42}, {6, 33}, {6, 15}, {22, 6}, {38, 15}, {38, 33}, {22, 42}}},
        // w = 10.392, h = 6: the middle ring of a neuron at the frame's corner.
        {22, 24, 12, {{22, 36}, {11, 30}, {11, 18}, {22, 12}, {33, 18}, {33, 30}, {22, 36}}},
        {22, 24, 8, {{22, 32}, {15, 28}, {15, 20}, {22, 16}, {29, 20}, {29, 28}, {22, 32}}},
        // Around the origin, truncation goes toward zero: -15.588 gives -15, not -16.
        {0, 0, 18, {{0, 18}, {-15, 9}, {-15, -9}, {0, -18}, {16, -9}, {16, 9}, {0, 18}}},
        {0.5f, 0.5f, 1, {{0, 1}, {0, 1}, {0, 0}, {0, 0}, {2, 0}, {2, 1}, {0, 1}}},
    };
    CBMNeuron* neuron = new CBMNeuron(CRect(0, 0, 46, 46), nullptr, kThresholdTag, nullptr);
    for (const HexagonCase& c : cases) {
        neuron->makeHexagon(c.cx, c.cy, c.radius);
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(neuron->getHexagon()[i], c.expected[i])
                << "(" << c.cx << ", " << c.cy << ") r " << c.radius << " vertex " << i << ": "
                << neuron->getHexagon()[i].h << ", " << neuron->getHexagon()[i].v;
        }
    }
    neuron->forget();
}

TEST(NeuronHexagon, OutlandishInputsStayDefined)
{
    CBMNeuron* neuron = new CBMNeuron(CRect(0, 0, 46, 46), nullptr, kThresholdTag, nullptr);
    neuron->makeHexagon(std::nanf(""), 1e30f, 1e300);
    EXPECT_EQ(neuron->getHexagon()[0].h, 0);
    EXPECT_EQ(neuron->getHexagon()[3].v, INT32_MIN);
    neuron->forget();
}

TEST(NeuronLife, HoldsItsFontAndRunsItsTimerUntilDestroyed)
{
    CTypogridResource* font = new CTypogridResource(20001, 4);
    const size_t timersBefore = TimerPump::runningCount();
    CBMNeuron* neuron = new CBMNeuron(CRect(0, 0, 46, 46), nullptr, kThresholdTag, font);
    EXPECT_EQ(font->getNbReference(), 2);
    EXPECT_EQ(neuron->getFlashLevel(), 255);
    ASSERT_NE(neuron->getFlashTimer(), nullptr);
    EXPECT_TRUE(neuron->getFlashTimer()->isRunning());
    EXPECT_EQ(neuron->getFlashTimer()->getFireTime(), 25);
    EXPECT_EQ(TimerPump::runningCount(), timersBefore + 1);
    for (const char* name : {"CBMNeuron", "CBMVKnob", "CKnob", "CControl", "CView"})
        EXPECT_TRUE(neuron->isTypeOf(name)) << name;
    neuron->forget();
    EXPECT_EQ(font->getNbReference(), 1);
    EXPECT_EQ(TimerPump::runningCount(), timersBefore);
    font->forget();
}

struct FlashTick {
    uint8_t before;
    uint8_t after;
    bool marksDirty;
};

TEST(NeuronFlash, EachTickLowersByFifteenAndRestsAtFifteen)
{
    const FlashTick cases[] = {
        {255, 240, true}, {30, 15, true}, {16, 1, true}, {15, 15, false}, {1, 1, false}, {0, 0, false},
    };
    CBMNeuron* neuron = new CBMNeuron(CRect(0, 0, 46, 46), nullptr, kThresholdTag, nullptr);
    for (const FlashTick& c : cases) {
        neuron->setFlashLevel(c.before);
        neuron->setDirty(false);
        EXPECT_EQ(neuron->notify(neuron->getFlashTimer(), CVSTGUITimer::kMsgTimer), kMessageNotified);
        EXPECT_EQ(neuron->getFlashLevel(), c.after) << int(c.before);
        EXPECT_EQ(neuron->isDirty(), c.marksDirty) << int(c.before);
    }
    // Messages from anyone else are answered and change nothing.
    neuron->setFlashLevel(200);
    neuron->setDirty(false);
    EXPECT_EQ(neuron->notify(nullptr, CVSTGUITimer::kMsgTimer), kMessageNotified);
    EXPECT_EQ(neuron->notify(neuron, "something else"), kMessageNotified);
    EXPECT_EQ(neuron->getFlashLevel(), 200);
    EXPECT_FALSE(neuron->isDirty());
    neuron->forget();
}

TEST(NeuronFlash, ItsOwnTimerFadesAFiringIn16TicksOf25Ms)
{
    CBMNeuron* neuron = new CBMNeuron(CRect(0, 0, 46, 46), nullptr, kThresholdTag, nullptr);
    neuron->setFlashLevel(255);
    auto now = TimerPump::Clock::now();
    std::vector<int> levels;
    for (int tick = 0; tick < 18; ++tick) {
        now += std::chrono::milliseconds(26);
        TimerPump::fireDue(now);
        levels.push_back(neuron->getFlashLevel());
    }
    EXPECT_EQ(levels[0], 240);
    EXPECT_EQ(levels[14], 30);
    EXPECT_EQ(levels[15], 15);
    EXPECT_EQ(levels[17], 15);
    neuron->forget();
}

class NeuronInFrame : public OffscreenFrameTest {
protected:
    NeuronInFrame() : OffscreenFrameTest(60, 60) { frame->addView(neuron); }

    EditorSideListener listener;
    CBMNeuron* neuron = new CBMNeuron(CRect(0, 0, 46, 46), &listener, kThresholdTag, nullptr);
};

TEST_F(NeuronInFrame, APressSelectsItsVoiceFirstThenEditsTheThreshold)
{
    neuron->setStepCount(7);
    neuron->setValue(2.0f / 6.0f);
    press(CPoint(22, 24));
    move(CPoint(22, 24 - 40));
    release(CPoint(22, 24 - 40));
    ASSERT_EQ(listener.selectedNeurons.size(), 1u);
    EXPECT_EQ(listener.selectedNeurons[0], neuron);
    ASSERT_GE(listener.events.size(), 3u);
    EXPECT_EQ(listener.events[0], "select");
    EXPECT_EQ(listener.events[1], "begin");
    EXPECT_FLOAT_EQ(neuron->getValue(), 3.0f / 6.0f);
}

TEST_F(NeuronInFrame, ADisabledNeuronStillBecomesTheSelectedOne)
{
    neuron->setValue(0.5f);
    neuron->setEnabled(false);
    EXPECT_EQ(neuron->onMouseDown(CPoint(22, 24), kLButton), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    press(CPoint(22, 24));
    move(CPoint(22, 0));
    release(CPoint(22, 0));
    EXPECT_EQ(listener.selectedNeurons.size(), 2u);
    EXPECT_FLOAT_EQ(neuron->getValue(), 0.5f);
    EXPECT_EQ(listener.begins, 0);
    EXPECT_TRUE(listener.values.empty());
}

TEST_F(NeuronInFrame, WithoutAnEditorListenerThePressIsTheKnobsAlone)
{
    CBMNeuron* lonely = new CBMNeuron(CRect(0, 0, 46, 46), nullptr, kThresholdTag, nullptr);
    EXPECT_EQ(lonely->onMouseDown(CPoint(22, 24), kLButton), kMouseEventHandled);
    lonely->onMouseUp(CPoint(22, 24), kLButton);
    lonely->forget();
}

// Sample pixels at the middle of each edge of the middle ring (radius 12 around (22, 24)),
// from the bottom vertex clockwise: lower left, left, upper left, upper right, right, lower right.
constexpr CPoint kEdgeMiddles[6] = {{16, 33}, {11, 24}, {16, 15}, {27, 15}, {33, 24}, {27, 33}};

enum Shade { kNone, kDim, kBright };

Shade shadeOf(const CColor& c)
{
    // Over the dark fill (36), one layer of white at alpha 100 gives about 122, two about 174.
    if (c.red <= 40)
        return kNone;
    if (c.red >= 105 && c.red <= 140)
        return kDim;
    if (c.red >= 160 && c.red <= 190)
        return kBright;
    return static_cast<Shade>(-1);
}

struct LevelCase {
    int32_t thresholdLevel;
    int32_t inputLevel;
    Shade edges[6];
};

TEST_F(NeuronInFrame, TheMiddleRingShowsThresholdEdgesDimAndInputEdgesBright)
{
    const LevelCase cases[] = {
        {0, 0, {kNone, kNone, kNone, kNone, kNone, kNone}},
        {1, 1, {kNone, kNone, kNone, kNone, kNone, kNone}},
        {2, 1, {kDim, kNone, kNone, kNone, kNone, kNone}},
        {4, 0, {kDim, kDim, kDim, kNone, kNone, kNone}},
        {7, 4, {kBright, kBright, kBright, kDim, kDim, kDim}},
        {7, 7, {kBright, kBright, kBright, kBright, kBright, kBright}},
        // Out of range: drawn as 7 and 0.
        {12, -3, {kDim, kDim, kDim, kDim, kDim, kDim}},
    };
    neuron->setFlashLevel(0);
    for (const LevelCase& c : cases) {
        neuron->thresholdLevel = c.thresholdLevel;
        neuron->inputLevel = c.inputLevel;
        drawFrame();
        for (int e = 0; e < 6; ++e) {
            const CColor drawn = image.getPixel(kEdgeMiddles[e].h, kEdgeMiddles[e].v);
            EXPECT_EQ(shadeOf(drawn), c.edges[e]) << "threshold " << c.thresholdLevel << ", input "
                                                   << c.inputLevel << ", edge " << e << ": red " << int(drawn.red);
        }
    }
}

TEST_F(NeuronInFrame, ConnectModeRedrawsTheAccentFromTargetedEveryTick)
{
    neuron->connectMode = true;
    neuron->targeted = true;
    neuron->setFlashLevel(0);
    drawFrame();
    EXPECT_EQ(neuron->getFlashLevel(), 255);
    // Outer edge on the left at x = 22 - 15.588: the accent outline, opaque.
    const CColor outline = image.getPixel(6, 24);
    EXPECT_NEAR(outline.red, 65, 4);
    EXPECT_NEAR(outline.blue, 163, 4);

    neuron->setDirty(false);
    neuron->notify(neuron->getFlashTimer(), CVSTGUITimer::kMsgTimer);
    EXPECT_EQ(neuron->getFlashLevel(), 240);
    EXPECT_TRUE(neuron->isDirty());
    drawFrame();
    EXPECT_EQ(neuron->getFlashLevel(), 255);

    // Not a target: no outline at all, and the ticks leave it be.
    neuron->targeted = false;
    drawFrame();
    EXPECT_EQ(neuron->getFlashLevel(), 0);
    neuron->setDirty(false);
    neuron->notify(neuron->getFlashTimer(), CVSTGUITimer::kMsgTimer);
    EXPECT_FALSE(neuron->isDirty());
}

TEST_F(NeuronInFrame, TheSelectedNeuronHasAnAccentCore)
{
    neuron->setFlashLevel(0);
    drawFrame();
    EXPECT_EQ(image.getPixel(22, 24).red, 36);
    neuron->selected = true;
    drawFrame();
    const CColor core = image.getPixel(22, 24);
    EXPECT_EQ(core.red, 65);
    EXPECT_EQ(core.green, 122);
    EXPECT_EQ(core.blue, 163);
}

// A context of the same backend that makes no layers: the neuron then draws its whole face on
// every redraw, as before it kept one.
class LayerlessContext : public COffscreenContext {
public:
    using COffscreenContext::COffscreenContext;
    std::unique_ptr<CDrawLayer> createLayer(int32_t, int32_t) override { return nullptr; }
};

struct FaceState {
    int32_t thresholdLevel, inputLevel;
    bool selected, connectMode, feedsSelected, targeted;
    uint8_t flash;
};

// One neuron kept through a run of states, its face and outline copied from its layers, against
// a neuron drawn whole for each state: a layer left stale by any of the state's fields shows here.
TEST(NeuronFace, TheLayeredFaceFollowsEveryChangeOfState)
{
    const FaceState states[] = {
        {0, 0, false, false, false, false, 255}, {0, 0, false, false, false, false, 90},
        {4, 0, false, false, false, false, 90},  {4, 3, false, false, false, false, 15},
        {4, 3, true, false, false, false, 15},   {4, 3, true, true, true, false, 15},
        {4, 3, true, true, false, true, 15},     {4, 3, false, false, false, false, 15},
        {7, 7, false, false, false, false, 200}, {0, 0, false, false, false, false, 15},
    };
    constexpr CRect kPlace(7, 5, 53, 51);
    auto draw = [&](COffscreenContext& image, CBMNeuron* neuron, const FaceState& s) {
        neuron->thresholdLevel = s.thresholdLevel;
        neuron->inputLevel = s.inputLevel;
        neuron->selected = s.selected;
        neuron->connectMode = s.connectMode;
        neuron->feedsSelected = s.feedsSelected;
        neuron->targeted = s.targeted;
        neuron->setFlashLevel(s.flash);
        image.restoreDefaults();
        image.setUpdateRect(image.getSurfaceRect());
        image.setFillColor(CColor{60, 60, 60, 255});
        image.drawRect(image.getSurfaceRect(), kDrawFilled);
        neuron->draw(&image);
        image.flush();
    };
    CBMNeuron* kept = new CBMNeuron(kPlace, nullptr, kThresholdTag, nullptr);
    COffscreenContext layered(60, 60);
    for (size_t i = 0; i < std::size(states); ++i) {
        CBMNeuron* whole = new CBMNeuron(kPlace, nullptr, kThresholdTag, nullptr);
        LayerlessContext direct(60, 60);
        draw(layered, kept, states[i]);
        draw(direct, whole, states[i]);
        int worst = 0;
        for (int32_t y = 0; y < 60; ++y)
            for (int32_t x = 0; x < 60; ++x) {
                const CColor a = layered.getPixel(x, y);
                const CColor b = direct.getPixel(x, y);
                worst = std::max({worst, std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue)});
            }
        // Layers round the blended edges once more: the face before it is laid on the
        // background, the outline before it is faded.
        EXPECT_LE(worst, 2) << "state " << i;
        whole->forget();
    }
    kept->forget();
}

// One neuron per state, side by side, for a person to look at.
class NeuronGallery : public OffscreenFrameTest {
protected:
    NeuronGallery() : OffscreenFrameTest(8 * 50, 50) {}

    CBMNeuron* add(int slot)
    {
        auto* n = new CBMNeuron(CRect(2 + slot * 50, 2, 48 + slot * 50, 48), nullptr, kThresholdTag, nullptr);
        n->setFlashLevel(0);
        frame->addView(n);
        return n;
    }
};

TEST_F(NeuronGallery, SavesEveryState)
{
    add(0);                                 // resting: nothing but the hexagon
    add(1)->selected = true;                // the editor's selected neuron
    CBMNeuron* target = add(2);             // connect mode, targeted by the selected one
    target->connectMode = true;
    target->targeted = true;
    CBMNeuron* feeder = add(3);             // connect mode, feeding the selected one
    feeder->connectMode = true;
    feeder->feedsSelected = true;
    add(4)->setFlashLevel(255);             // just fired
    add(5)->setFlashLevel(15);              // faded to rest
    CBMNeuron* levels = add(6);             // threshold 6, input 3
    levels->thresholdLevel = 7;
    levels->inputLevel = 4;
    CBMNeuron* all = add(7);                // selected, levels, flashing
    all->selected = true;
    all->thresholdLevel = 5;
    all->inputLevel = 2;
    all->setFlashLevel(180);
    drawFrame();
    EXPECT_TRUE(image.savePng(outputPath("neuron-states.png").c_str()));
}

}  // namespace
