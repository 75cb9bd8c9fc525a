#pragma once

#include "editing/WaterMarkEdit.h"

#include <QWidget>

class QLineEdit;
class QToolButton;
class TTrackBar2;

// The time window of the selected watermark: the two-thumb slider trcRange over 0 to the
// duration in whole seconds, the start and end as h:mm:ss in edtStart and edtEnd, and an
// arrow pair for each that moves it by one second. The start stays below the end and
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
};
