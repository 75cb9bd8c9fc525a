#pragma once

#include "editing/WaterMarkEdit.h"

#include <QWidget>
#include <functional>

class QLineEdit;
class QPushButton;
class QToolButton;
class TTrackBar2;

// The time window of the selected watermark: the two-thumb slider trcRange over 0 to the
// duration in whole seconds, the start and end in edtStart and edtEnd (written as the
// trim editor writes times, and typed the same way), an arrow pair for each that moves it
// by one second, and a button for each that sets it at the playhead. The start stays below the end and
// both inside the range; what the user changes comes out of windowChanged.
class TWmTimeWindow : public QWidget
{
    Q_OBJECT
public:
    explicit TWmTimeWindow(QWidget *parent = nullptr);

    void SetMaximum(int maximum);
    int Maximum() const { return m_maximum; }
    // Shows a window as it is (a stored one may lie beyond the range: the thumbs then
    // stop at the ends, the boxes say what it is).
    void Show(const TWmWindow &window);
    const TWmWindow &Window() const { return m_window; }
    // Where the picture shown is, in µs (for the buttons that set an end there).
    void SetPlayhead(std::function<int64_t()> playhead) { m_playhead = std::move(playhead); }
    // Where a thumb is drawn, in pixels from the slider's left.
    int ThumbX(bool upper) const;

signals:
    void windowChanged(const TWmWindow &window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Change(const TWmWindow &window);
    void PlaceThumbs();
    void trcRangePressed(int x);
    void trcRangeMoved(int x);
    void Typed(bool end);
    void AtPlayhead(bool end);
    void SetEndAt(bool end, int second);

    int m_maximum = 0;
    TWmWindow m_window;
    int m_dragged = -1; // 0 the start thumb, 1 the end thumb

    TTrackBar2 *m_trcRange;
    QLineEdit *m_edtStart;
    QLineEdit *m_edtEnd;
    QToolButton *m_btnStartUp1;
    QToolButton *m_btnStartUpStartDown;
    QToolButton *m_btnStartUpEndUp;
    QToolButton *m_btnStartUpEndDown;
    QPushButton *m_btnSetStart;
    QPushButton *m_btnSetEnd;
    std::function<int64_t()> m_playhead;
};
