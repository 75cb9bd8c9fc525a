/*
 * Builds the dialog that asks before powering off. A label shows the seconds left, and a
 * one-second timer counts down. The dialog accepts itself when the count reaches zero unless the
 * user rejects it first, so Accepted means go ahead, whether it came from the timer or from the
 * Shut down now button.
 */
#include "gui/widgets/ShutDownBox.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Only exactly 1 takes the singular sentence; 0 or a negative count takes the plural form with the
// number filled in.
QString ShutDownCountdownText(int seconds)
{
    return seconds == 1
               ? QCoreApplication::translate("TShutDownBox", "The computer will shut down in 1 second.")
               : QCoreApplication::translate("TShutDownBox", "The computer will shut down in %1 seconds.").arg(seconds);
}

TShutDownBox::TShutDownBox(int seconds, QWidget *parent)
    : QDialog(parent)
    , m_left(seconds)
    , m_text(new QLabel(this))
{
    setWindowTitle(tr("Shut down"));
    auto *layout = new QVBoxLayout(this);
    auto *note = new QLabel(tr("The conversion has finished. Other programs will be asked to close."), this);
    note->setWordWrap(true);
    layout->addWidget(m_text);
    layout->addWidget(note);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *now = buttons->addButton(tr("Shut down now"), QDialogButtonBox::AcceptRole);
    QPushButton *cancel = buttons->addButton(QDialogButtonBox::Cancel);
    // With Cancel as the default and auto-default off on the other button, pressing Enter rejects
    // the dialog.
    cancel->setDefault(true);
    now->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // The label shows the starting count at once, because the first tick comes a second later.
    ShowLeft();
    connect(&m_timer, &QTimer::timeout, this, &TShutDownBox::onTick);
    m_timer.start(1000);
}

void TShutDownBox::onTick()
{
    // The count is decremented before the test: starting at 3, the ticks show 2 and then 1, and
    // the third tick accepts. A start of 0 or less accepts on the first tick. The timer is stopped
    // so that no further ticks reach the closed dialog.
    if (--m_left <= 0) {
        m_timer.stop();
        accept();
        return;
    }
    ShowLeft();
}

void TShutDownBox::ShowLeft()
{
    m_text->setText(ShutDownCountdownText(m_left));
}
