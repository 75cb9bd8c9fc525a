#pragma once

#include <Qt>
#include <functional>

class QWidget;

// The players' keys: Space plays and pauses; comma and full stop step one picture back and
// forward (pausing first); Left and Right go to Arrow, which steps while paused.
struct TPlaybackKeyActions
{
    std::function<void()> TogglePlay;
    std::function<void(int)> Step;  // pictures: -1 back, 1 forward
    std::function<void(int)> Arrow; // direction: -1 left, 1 right
};

// Makes the keys shortcuts of scope, in context: in an editor the whole window
// (Qt::WindowShortcut), where a focused text box still keeps the keys it types; in the
// main window the preview and its controls (Qt::WidgetWithChildrenShortcut), so that the
// file list keeps Space for its check boxes.
void MakePlaybackKeys(QWidget *scope, Qt::ShortcutContext context, TPlaybackKeyActions actions);
