#pragma once
// A picture or a coloured box. A filled image draws only part of itself, for progress bars and
// round timers: fillAmount 0..1 of the rectangle along the fill method, starting at fillOrigin.
#include <string>

#include "platform/engine/ui/Graphic.h"

namespace engine::ui {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
/// fillOrigin values per method.
enum class OriginHorizontal { Left = 0, Right = 1 };
enum class OriginVertical { Bottom = 0, Top = 1 };
enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

class Image final : public Graphic {
public:
    /// Name of the picture; empty draws a plain box of the colour.
    std::string sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// Where the fill starts (see the Origin enums above).
    int fillOrigin = 0;
    /// Direction of a radial fill.
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    /// Clamped to 0..1; a value that is not a number is ignored with a log line.
    void SetFillAmount(float v);

    /// For horizontal and vertical fills: the drawn part of the rectangle, as fractions of it
    /// (0..1 in both axes). The whole rectangle for other types.
    Rect FilledFraction() const;

private:
    float fillAmount_ = 1.f;
};

}  // namespace engine::ui
