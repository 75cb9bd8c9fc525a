#pragma once

#include "platform/Colors.h"

#include <QComboBox>

// A colour list: the fifty named colours of the watermark editor in their order, each
// with a swatch of the colour it stands for now (system colours follow the palette). A
// value the list does not hold is shown as an extra entry of its own, so that an item
// keeps its colour.
class TWmColorBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TWmColorBox(QWidget *parent = nullptr);

    TColor Value() const;
    void SetValue(TColor value);
};
