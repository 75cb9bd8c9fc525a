/*
 * A hidden caption that, each time its window shows, takes its text from the current format code
 * and appears only when that text is non-empty.
 */
#include "gui/editors/CopyTrimNote.h"

#include "core/FormatCatalog.h"
#include "windowlogic/SettingsPreview.h"

#include <QEvent>

TCopyTrimNote::TCopyTrimNote(QWidget *window)
    : QLabel(window)
{
    setObjectName(QStringLiteral("lblCopyTrimNote"));
    setWordWrap(true);
    setProperty("role", QStringLiteral("caption"));
    hide();
    window->installEventFilter(this);
}

bool TCopyTrimNote::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched == parent()) {
        const QString note = CopyTrimNoteText(ReadFormatCode());
        setText(note);
        setVisible(!note.isEmpty());
    }
    // The window still gets the event.
    return QLabel::eventFilter(watched, event);
}
