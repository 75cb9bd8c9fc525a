#pragma once

class QWidget;

// Enter in a box a value is typed into (a QLineEdit or a spin box) takes the value and
// stays in the window: without this a dialog's default button (Ok) takes the key too and
// closes the window while the user only meant to enter the number.
void KeepEnterInside(QWidget *box);
