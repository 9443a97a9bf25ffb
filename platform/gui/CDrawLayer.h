// A transparent picture in the backend of the context that made it: a view draws the parts of
// its face that rarely change into it once, then copies it with drawBitmap on every redraw.
#pragma once

class CDrawContext;
class IPlatformBitmap;

class CDrawLayer {
public:
    virtual ~CDrawLayer() = default;
    CDrawLayer(const CDrawLayer&) = delete;
    CDrawLayer& operator=(const CDrawLayer&) = delete;

    // Draws into the layer: pixel (0, 0) is the layer's top left before the context's offset.
    virtual CDrawContext& getContext() = 0;
    // What drawBitmap copies, on a context of the same backend.
    virtual const IPlatformBitmap& getPicture() const = 0;
    // Every pixel back to transparent, the context's state as it was.
    virtual void clear() = 0;

protected:
    CDrawLayer() = default;
};
