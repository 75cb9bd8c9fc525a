#pragma once

#include <QLabel>

// A line under the trim marks, shown while the chosen format copies the picture: the
// copy cannot start between key frames. It checks the format each time its window shows.
class TCopyTrimNote : public QLabel
{
    Q_OBJECT
public:
    explicit TCopyTrimNote(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
