#pragma once

#include "engine/EngineTypes.h"
#include "jobs/ConversionItem.h"
#include "jobs/FormatChoices.h"

#include <QSize>
#include <QString>

class TAVProbe;

// What converting a file with the settings dialog's values would give, in one plain line:
// "H.264 1280×720 2000 kbit/s, AAC 44.1 kHz stereo 128 kbit/s, about 45 MB". The job is
// built as Start builds it (trim, crop, zoom, the job builder), from the values OK would
// write for the boxes over the settings file; nothing is written and nobody is asked.
// The probe is open on the item's source. A value that OK or the job builder cannot use
// gives a line that says so.
QString SettingsPreviewText(const TlvFilesRecord &item, const TAVProbe &probe, const TFormatChoices &choices,
                            const QString &formatCode, const QString &formatName);

// What the trim editor says when the format copies the picture: a copy starts at a key
// frame, so the converted part starts at the key frame at or before Trim Start. Empty
// when the format's video encoder is not Copy.
QString CopyTrimNoteText(int formatCode);

// The line for values the job builder refuses (its message given): what the boxes need,
// in the user's words rather than the builder's.
QString PreviewProblemText(const QString &error);

// The line for a job built from the probe's source.
QString DescribeJob(const TInputOptions &in, const TOutputOptions &out, const TAVProbe &probe);
