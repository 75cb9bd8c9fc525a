#pragma once

class QDialog;
class QPushButton;

// The editors' closing buttons: "&Default" (objectName btnDefault), "Ok" (btnOk, the
// dialog's default button) and "Cancel" (btnCancel, which rejects the dialog). The
// editor connects Default and Ok and lays the three out.
struct TEditorButtons
{
    QPushButton *defaults = nullptr;
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;
};
TEditorButtons MakeEditorButtons(QDialog *dialog);
