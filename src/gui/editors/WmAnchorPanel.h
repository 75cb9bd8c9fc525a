#pragma once

#include "editing/WaterMark.h"

#include <QWidget>

class QButtonGroup;
class QSpinBox;

// Nine buttons that hold the selected watermark at a place of the picture (corners, edge
// middles, centre) and the margin in pixels it keeps from the edges. A click on the button
// already down lets the item go free again; so does moving it by hand (the editor calls
// Show with None).
class TWmAnchorPanel : public QWidget
{
    Q_OBJECT
public:
    explicit TWmAnchorPanel(QWidget *parent = nullptr);

    // Shows an item's anchor and margin without saying so.
    void Show(TWmAnchor anchor, int margin);
    TWmAnchor Anchor() const { return m_anchor; }
    int Margin() const;

signals:
    // The user chose an anchor or changed the margin.
    void anchorChanged(TWmAnchor anchor, int margin);

private:
    void Clicked(int id);

    TWmAnchor m_anchor = TWmAnchor::None;
    QButtonGroup *m_buttons;
    QSpinBox *m_margin;
};
