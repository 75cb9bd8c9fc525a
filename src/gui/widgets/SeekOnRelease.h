#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

class QWidget;

// Seeking with a player's slider: a left press on a watched slider raises the seek-drag
// flag, and the next left release anywhere in the application, while the flag is up,
// seeks once (through the owner's function). The flag comes down 300 ms later on a
// timer, so that position reports still on their way cannot move the slider back in
// between, and the window never waits. A flag raised again meanwhile (by the owner)
// stays up.
//
// While the flag is up, the owner keeps position reports from moving the slider.
class TSeekOnRelease : public QObject
{
    Q_OBJECT
public:
    explicit TSeekOnRelease(std::function<void()> seek, QObject *parent = nullptr);
    ~TSeekOnRelease() override;

    void Watch(QWidget *slider);
    bool Raised() const { return m_raised; }
    void Raise();
    void Clear();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool IsWatched(const QObject *object) const;

    std::function<void()> m_seek;
    QList<QPointer<QWidget>> m_sliders;
    bool m_raised = false;
    uint64_t m_generation = 0;
    bool m_releaseTaken = false;
};
