#pragma once

#include "editing/WaterMark.h"

#include <QWidget>

class QComboBox;

// The text size of a watermark: a number in points, or in per cent of the picture's
// height (the text then grows with the picture: 5 % of a 1080-row picture is 54 pixels).
// The number box keeps the name suiFontSizeCmb; the unit is the box beside it.
class TWmFontSize : public QWidget
{
    Q_OBJECT
public:
    explicit TWmFontSize(QWidget *parent = nullptr);

    QComboBox *SizeBox() const { return m_size; }
    // The height of the item's picture, which a share is of.
    void SetPictureHeight(int height);
    // Shows a font's size (in its unit); the default is 26 points.
    void Show(const TWmFont &font);
    void ShowDefault();
    // Sets a font's size (and share) from what is shown.
    void Apply(TWmFont &font) const;

signals:
    // The user chose another size or unit.
    void sizeChanged();

private:
    void FillSizes(bool percent);
    void Select(int value);
    void UnitChosen();

    QComboBox *m_size;
    QComboBox *m_unit;
    int m_pictureHeight = 0;
};
