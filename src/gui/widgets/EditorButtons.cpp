/*
 * Creates the editors' Default, Ok and Cancel buttons as children of the dialog, with translated
 * captions and fixed object names; only Cancel is connected here.
 */
#include "gui/widgets/EditorButtons.h"

#include <QCoreApplication>
#include <QDialog>
#include <QPushButton>

TEditorButtons MakeEditorButtons(QDialog *dialog)
{
    TEditorButtons b;
    b.defaults = new QPushButton(QCoreApplication::translate("TEditorButtons", "&Default"), dialog);
    b.defaults->setObjectName(QStringLiteral("btnDefault"));
    b.ok = new QPushButton(QCoreApplication::translate("TEditorButtons", "Ok"), dialog);
    b.ok->setObjectName(QStringLiteral("btnOk"));
    b.ok->setDefault(true);
    b.cancel = new QPushButton(QCoreApplication::translate("TEditorButtons", "Cancel"), dialog);
    b.cancel->setObjectName(QStringLiteral("btnCancel"));
    // Cancel rejects the dialog directly; Default and Ok are left for the editor to connect.
    QObject::connect(b.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return b;
}
