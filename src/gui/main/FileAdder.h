#pragma once

#include "jobs/DurationReader.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <cstdint>

class QProgressBar;
class QProgressDialog;
class QWidget;

// One Add under way: the files are opened on worker threads, several at once, and handed
// over in the order of the selection as soon as the files before them are known. A box
// with Cancel shows up over the window only when this takes longer than half a second.
//
// Threads: lives on the user-interface thread; the reader's workers only write their
// results, which a timer here collects a slice at a time, so the window answers between
// slices. Nothing here waits, except the destructor, which cancels the reading and joins
// the workers (each ends after the file it is opening).
class TFileAdder : public QObject
{
    Q_OBJECT
public:
    // This object and its box are children of window, so that neither outlives it (the
    // owner deletes this object once finished, later, from the event loop).
    TFileAdder(const QStringList &candidates, QWidget *window);
    ~TFileAdder() override;

    // Begins collecting, from the event loop: no signal comes before this returns.
    void Start();

signals:
    void fileOpened(const QString &path, int64_t duration);
    void fileNotOpened(const QString &path);
    // Every file has been handed over, or Cancel was pressed and the files being opened
    // then are done. The receiver may delete this object (later, not in the slot).
    void finished();

private:
    void CollectReadFiles();

    TDurationReader m_reader;
    QPointer<QProgressDialog> m_progress; // a child of the window, removed with this object
    QProgressBar *m_bar;                  // the box's bar, set directly: the box's own setValue
                                          // would run the event loop from inside this object
    QTimer m_poll;
    int m_next = 0;
    bool m_done = false;
};
