#pragma once

#include <QSize>

class TAVProbe;
struct TlvFilesRecord;

// The size of the picture the conversion will write for an item with its crop, in the
// chosen format: the job builder makes the options exactly as the batch does, and the
// size follows the engine's order (crop, scale to the frame size, the filter chain's
// crop, scale and pad steps, whole chroma samples). Empty when no picture is written.
// The probe is open on the item's source.
QSize ConvertedPictureSize(const TlvFilesRecord &item, const TAVProbe &probe);

// The picture size after a chain of filter steps ("crop=L:T:W:H", "scale=W:H",
// "pad=W:H:…"; other steps keep the size).
QSize SizeAfterFilters(QSize size, const QString &chain);
