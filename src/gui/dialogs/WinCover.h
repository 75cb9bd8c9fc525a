#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>

class QLabel;

// The splash window: a borderless picture in the middle of the screen while the program
// starts. Every two seconds it looks whether the main window is showing yet, and goes
// when it is.
class TfrmCover : public QWidget
{
    Q_OBJECT
public:
    // mainWindow: the window whose appearance ends the splash.
    explicit TfrmCover(QWidget *mainWindow);

    const QImage &Picture() const { return m_picture; }

public slots:
    void tmr1Timer();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *m_mainWindow;
    QImage m_picture;
    QLabel *m_imgCover;
    QTimer m_tmr1;
};

// The splash picture: the file skin/vintracover.jpg beside the program when it is there
// and readable, else the built-in one.
QImage LoadCoverPicture(const QString &programDir);
