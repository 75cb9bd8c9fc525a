/*
 * Binds the five playback keys as shortcuts on scope, each calling one of the given actions; the
 * step and arrow keys pass -1 or 1.
 */
#include "gui/widgets/PlaybackKeys.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

void MakePlaybackKeys(QWidget *scope, Qt::ShortcutContext context, TPlaybackKeyActions actions)
{
    // Both the shortcut's parent and its connection's context are scope, so the shortcut and its
    // handler go away with scope.
    const auto key = [scope, context](Qt::Key code, std::function<void()> handler) {
        auto *shortcut = new QShortcut(QKeySequence(code), scope);
        shortcut->setContext(context);
        QObject::connect(shortcut, &QShortcut::activated, scope, std::move(handler));
    };
    key(Qt::Key_Space, actions.TogglePlay);
    key(Qt::Key_Comma, [step = actions.Step] { step(-1); });
    key(Qt::Key_Period, [step = actions.Step] { step(1); });
    key(Qt::Key_Left, [arrow = actions.Arrow] { arrow(-1); });
    key(Qt::Key_Right, [arrow = actions.Arrow] { arrow(1); });
}
