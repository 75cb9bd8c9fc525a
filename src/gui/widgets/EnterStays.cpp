/*
 * Installs a key filter on a box that takes typed values, so that Return and Enter end the box's
 * editing and are swallowed there. The key never reaches the window's default button. A spin box
 * first takes its typed text as the value.
 */
#include "gui/widgets/EnterStays.h"

#include <QAbstractSpinBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

class EnterFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        if (auto *edit = qobject_cast<QLineEdit *>(watched)) {
            emit edit->editingFinished();
            return true;
        }
        if (auto *box = qobject_cast<QAbstractSpinBox *>(watched)) {
            box->interpretText();
            emit box->editingFinished();
            return true;
        }
        return false;
    }
};

} // namespace

void KeepEnterInside(QWidget *box)
{
    // The filter is a child of the box, so Qt deletes it together with the box.
    box->installEventFilter(new EnterFilter(box));
}
