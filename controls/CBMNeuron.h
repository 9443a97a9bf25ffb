// The face of one voice's neuron: a hexagon whose middle ring shows threshold and input count,
// an accent outline that flashes when the voice fires and fades on its own 25 ms timer, and
// marks for the editor's selection and connection editing. Dragging edits the threshold / 6.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "controls/CBMVKnob.h"

class CDrawLayer;
class CTypogridResource;
class CVSTGUITimer;

class CBMNeuron : public CBMVKnob {
public:
    static constexpr int32_t kMaxLevel = 7;       // vertices stored for the middle ring
    static constexpr uint8_t kFlashFloor = 15;    // the fade rests here
    static constexpr uint8_t kFlashStep = 15;     // per tick
    static constexpr int32_t kFlashPeriodMs = 25;

    // Takes a reference to font (which may be null); starts fully flashed, its timer running.
    CBMNeuron(const CRect& size, CBMControlListener* listener, int32_t tag, CTypogridResource* font);
    ~CBMNeuron() override;

    // Fills the hexagon with vertices at top and bottom around (cx, cy), clockwise from the
    // bottom, the seventh repeating the first; the right-hand pair one pixel further right.
    virtual void makeHexagon(float cx, float cy, double radius);

    // Editor thread: a tick of the flash timer lowers the flash by 15 down to 15, marking the
    // neuron dirty whenever it lowered it. Answers kMessageNotified for every message.
    CMessageResult notify(CBaseObject* sender, const char* message) override;
    void draw(CDrawContext* context) override;
    // The listener's selectVoiceOfNeuron first (enabled or not), then the knob's press.
    CMouseEventResult onMouseDown(const CPoint& where, int32_t buttons) override;
    bool isTypeOf(const char* name) const override;

    // Any thread: the alpha of the accent outline; 255 when the voice fires.
    void setFlashLevel(uint8_t level) { flashLevel.store(level, std::memory_order_relaxed); }
    uint8_t getFlashLevel() const { return flashLevel.load(std::memory_order_relaxed); }

    const std::array<CPoint, 7>& getHexagon() const { return hexagon; }
    CTypogridResource* getFont() const { return font; }
    CVSTGUITimer* getFlashTimer() const { return flashTimer; }

    // Display state, written by the editor on the editor thread, each write followed by
    // marking the neuron dirty. The levels count middle-ring vertices (count + 1) and are
    // drawn clamped to 0 .. 7.
    int32_t inputLevel = 0;
    int32_t thresholdLevel = 0;
    bool selected = false;       // the editor's selected neuron
    bool targeted = false;       // the selected neuron connects to this one
    bool feedsSelected = false;  // this one connects to the selected neuron
    bool connectMode = false;    // the editor is editing connections

private:
    // What the face (everything but the accent outline) was drawn from. The outline fades on
    // every tick; the face changes only with these, so it is drawn once into a layer.
    struct Face {
        CRect size;
        int32_t inputLevel;
        int32_t thresholdLevel;
        bool selected;
        bool wideOutline;
        bool operator==(const Face& o) const
        {
            return size == o.size && inputLevel == o.inputLevel && thresholdLevel == o.thresholdLevel &&
                   selected == o.selected && wideOutline == o.wideOutline;
        }
    };
    Face currentFace() const;
    float centreX() const;
    float centreY() const;
    // True when layer is there and was drawn for the current size; else makes a new one (null
    // where the context makes none), to be drawn.
    bool prepareLayer(CDrawContext* context, std::unique_ptr<CDrawLayer>& layer, const CRect& drawnFor);
    // Clears the layer and answers its context, placed so the view's own coordinates draw there.
    CDrawContext& beginLayer(CDrawLayer& layer) const;
    // Copies the face from its layer, drawing it there first if it changed; false where the
    // context makes no layers.
    bool drawFaceFromLayer(CDrawContext* context);
    void drawFace(CDrawContext* context);
    void drawFlash(CDrawContext* context);
    void strokeOutline(CDrawContext* context, uint8_t alpha);

    CTypogridResource* font;
    std::array<CPoint, 7> hexagon{};
    std::atomic<uint8_t> flashLevel{255};
    CVSTGUITimer* flashTimer;
    std::unique_ptr<CDrawLayer> faceLayer;
    Face layerFace{};
    std::unique_ptr<CDrawLayer> flashLayer;  // the accent outline at full strength
    CRect flashLayerSize;
};
