// A picture from a PNG resource of type "DATA"; a picture that fails to load draws nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/gui/CBaseObject.h"
#include "platform/gui/CPoint.h"
#include "platform/gui/CRect.h"
#include "platform/gui/CResourceDescription.h"

class CDrawContext;
class IPlatformBitmap;

class CBitmap : public CBaseObject {
public:
    // Editor thread: decodes the "DATA" resource with this id.
    explicit CBitmap(const CResourceDescription& description);
    // Editor thread: decodes PNG bytes held by the caller (copied; the caller keeps them).
    CBitmap(const void* pngData, size_t size);
    ~CBitmap() override;

    // Each draw copies the picture part that starts at offset into rect (clipped to the
    // picture), blending by the picture's own per-pixel alpha.
    virtual void draw(CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint(0, 0));
    virtual void drawTransparent(CDrawContext* context, const CRect& rect,
                                 const CPoint& offset = CPoint(0, 0));
    // As draw, with the whole picture's opacity scaled by alpha (255 = as draw).
    virtual void drawAlphaBlend(CDrawContext* context, const CRect& rect,
                                const CPoint& offset = CPoint(0, 0), uint8_t alpha = 128);

    // 0 when the picture did not load.
    int32_t getWidth() const;
    int32_t getHeight() const;
    bool isLoaded() const { return platformBitmap != nullptr; }
    const CResourceDescription& getResourceDescription() const { return description; }

private:
    void paint(CDrawContext* context, const CRect& rect, const CPoint& offset, uint8_t alpha);

    CResourceDescription description;
    std::unique_ptr<IPlatformBitmap> platformBitmap;
};
