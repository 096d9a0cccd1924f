// The colours a shape's look asks for: its border's, and the one that fills
// it solidly, if any.
#pragma once

#include "qt/render/color_conversion.h"
#include "shell/controls.h"

#include <optional>

namespace rollumo {

inline std::optional<QColor> borderColor(const ShapeLook& look)
{
    switch (look.border) {
    case Border::None: return std::nullopt;
    case Border::Default: return toQColor(kWindowText);
    case Border::Colored: return toQColor(look.borderColor);
    }
    return std::nullopt;
}

inline std::optional<QColor> solidFill(const Shape& shape)
{
    switch (shape.look.fill) {
    case Fill::Opaque: return toQColor(shape.BackColor);
    case Fill::Solid: return toQColor(shape.look.fillColor);
    case Fill::VerticalLines:
    case Fill::None: return std::nullopt;
    }
    return std::nullopt;
}

} // namespace rollumo
