#pragma once

#include <QDialog>
#include <QTimer>

class QLabel;

// The last chance before the machine is powered off: it counts the seconds down and
// accepts at zero unless the user cancels.
class TShutDownBox : public QDialog
{
    Q_OBJECT
public:
    explicit TShutDownBox(int seconds, QWidget *parent = nullptr);

private slots:
    void onTick();

private:
    void ShowLeft();

    int m_left;
    QLabel *m_text;
    QTimer m_timer;
};

// "The computer will shut down in 30 seconds."
QString ShutDownCountdownText(int seconds);
