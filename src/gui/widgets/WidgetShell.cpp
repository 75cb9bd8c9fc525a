/*
 * Implements the windowed shell on top of the headless one. messageBox maps the platform's icon
 * and button choices onto a modal QMessageBox. openFiles turns a "|"-joined filter string into
 * file dialog name filters and reports back which entry was picked. confirmShutDown runs the
 * countdown dialog. Both filter helpers walk the same string in the same pairs, so entry i of one
 * list belongs to entry i of the other.
 */
#include "gui/widgets/WidgetShell.h"

#include "gui/widgets/ShutDownBox.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

using namespace platform;

QStringList DialogNameFilters(const QString &filter)
{
    // The parts come in pairs: "Video|*.mp4;*.mkv|All|*.*" gives two entries. A trailing part
    // without a pattern part is dropped by the i + 1 bound.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        // Each pattern adds its lower-case and then its upper-case form, each only once. "*.Mp4"
        // gives "*.mp4 *.MP4", while "*.*" is added once because both forms are the same.
        for (const QString &pattern : parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            for (const QString &form : {pattern.toLower(), pattern.toUpper()})
                if (!patterns.contains(form))
                    patterns.append(form);
        }
        QString description = parts.at(i);
        // Qt reads the patterns from the last brackets of a filter: the description's
        // own brackets, if any, must not be taken for them.
        description.replace(QLatin1Char('('), QLatin1Char('[')).replace(QLatin1Char(')'), QLatin1Char(']'));
        // For example, this gives "Video (*.mp4 *.MP4 *.mkv *.MKV)".
        filters.append(description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    return filters;
}

QStringList FilterPatterns(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList patterns;
    // The patterns are kept raw and unsplit, so they compare directly with the request's
    // selectedFilter and chosenFilter strings.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        patterns.append(parts.at(i + 1));
    return patterns;
}

MsgAnswer TWidgetShell::messageBox(const QString &text, const QString &caption, MsgButtons buttons, MsgIcon icon)
{
    // The box is parented to the active window, which may be null.
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(caption);
    box.setText(text);
    // MsgIcon::None leaves the box without an icon.
    switch (icon) {
    case MsgIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MsgIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MsgIcon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case MsgIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case MsgIcon::None:
        break;
    }
    switch (buttons) {
    case MsgButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MsgButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case MsgButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case MsgButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return MsgAnswer::Yes;
    case QMessageBox::No:
        return MsgAnswer::No;
    case QMessageBox::Cancel:
        return MsgAnswer::Cancel;
    default:
        // Closing a box without Cancel through its title bar counts as its first button's
        // opposite only where there is one to choose.
        return buttons == MsgButtons::Ok ? MsgAnswer::Ok
                                         : (buttons == MsgButtons::OkCancel ? MsgAnswer::Cancel : MsgAnswer::No);
    }
}

QStringList TWidgetShell::openFiles(const FileOpenRequest &request)
{
    QFileDialog dialog(QApplication::activeWindow(), request.caption, request.directory);
    dialog.setFileMode(request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    const QStringList filters = DialogNameFilters(request.filter);
    const QStringList patterns = FilterPatterns(request.filter);
    dialog.setNameFilters(filters);
    // The preselected entry is found by its raw pattern text and then selected by the formatted
    // string at the same index. A selectedFilter that matches no entry leaves the dialog's own
    // choice.
    if (const qsizetype start = patterns.indexOf(request.selectedFilter); start >= 0 && start < filters.size())
        dialog.selectNameFilter(filters.at(start));
    dialog.setSizeGripEnabled(true);
    // A cancelled dialog returns an empty list and leaves chosenFilter untouched.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // The chosen formatted filter is mapped back to its raw pattern text through the shared index,
    // and written only when the caller gave a place for it.
    if (const qsizetype chosen = filters.indexOf(dialog.selectedNameFilter());
        request.chosenFilter && chosen >= 0 && chosen < patterns.size())
        *request.chosenFilter = patterns.at(chosen);
    return dialog.selectedFiles();
}

void TWidgetShell::beep()
{
    QApplication::beep();
}

bool TWidgetShell::confirmShutDown(int seconds)
{
    // Accepted covers both the countdown reaching zero and the Shut down now button.
    TShutDownBox box(seconds, QApplication::activeWindow());
    return box.exec() == QDialog::Accepted;
}
