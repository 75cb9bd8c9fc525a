#include "editing/ConversionHook.h"

#include "editing/VideoEffects.h"

#include <algorithm>

bool HookFrames(const TFrameEdits &e)
{
    if (e.Brightness != 255 || e.Contrast != 0 || e.Saturation != 255 || e.Exposure != 0)
        return true;
    if (!e.WaterMarks)
        return false;
    // Every item counts, not only the first: an empty text at the top of the list must
    // not keep the items below it, which the editor shows, out of the output.
    return std::any_of(e.WaterMarks->begin(), e.WaterMarks->end(),
                       [](const auto &item) { return item && (!item->Text.isEmpty() || !item->ImageFile.isEmpty()); });
}

void ProcessHookedFrame(const TFrameEdits &e, QImage &frame, int64_t ptsUs)
{
    if (e.Brightness != 255 || e.Contrast != 0 || e.Saturation != 255)
        AdjustColor(frame, e.Brightness, e.Contrast, e.Saturation);
    if (e.Exposure != 0)
        AdjustExposure(frame, float(e.Exposure));
    if (e.WaterMarks)
        DrawWaterMarks(frame, *e.WaterMarks, ptsUs);
}
