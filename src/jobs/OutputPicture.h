#pragma once

#include "engine/EngineTypes.h"
#include "engine/TAVProbe.h"

#include <QSize>

struct TlvFilesRecord;

// The size of the picture the engine will write for a task's options and its source, in
// the engine's order: the crop, the scale to the frame size, the filter chain's crop,
// scale and pad steps, a disc target's size, whole chroma samples.
QSize OutputPictureSize(const TOutputOptions &out, const TVideoStreamInfo &source);

// The same for an item with its crop in the chosen format, the options made as the batch
// makes them. Empty when no picture is written. The probe is open on the item's source.
QSize ConvertedPictureSize(const TlvFilesRecord &item, const TAVProbe &probe);

// The picture size after a chain of filter steps ("crop=L:T:W:H", "scale=W:H",
// "pad=W:H:…"; other steps keep the size).
QSize SizeAfterFilters(QSize size, const QString &chain);
