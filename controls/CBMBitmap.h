// A toolkit picture that always draws alpha-blended, with an opacity of its own.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gui/CBitmap.h"

class CBMBitmap : public CBitmap {
public:
    explicit CBMBitmap(const CResourceDescription& resource) : CBitmap(resource) {}
    // From PNG bytes held by the caller (copied).
    CBMBitmap(const void* pngData, size_t size) : CBitmap(pngData, size) {}

    // Both draw through drawAlphaBlend with the bitmap's own opacity.
    void draw(CDrawContext* context, const CRect& rect,
              const CPoint& offset = CPoint(0, 0)) override;
    void drawTransparent(CDrawContext* context, const CRect& rect,
                         const CPoint& offset = CPoint(0, 0)) override;

    virtual void setAlpha(uint8_t value) { alpha = value; }
    virtual uint8_t getAlpha() const { return alpha; }

private:
    uint8_t alpha = 255;
};
