/*
 * Pairs a size combo box with a unit box (points, or per cent of the picture height) for one
 * watermark font. Show and ShowDefault load a size without signalling, and Apply writes the shown
 * size back into a TWmFont. A unit change converts the shown number through PointsForHeightPercent
 * or HeightPercentForPoints, using the last height given to SetPictureHeight.
 */
#include "gui/editors/WmFontSize.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <algorithm>

namespace {

constexpr int kDefaultPoints = 26;
// The sizes offered: points as the editor has always offered them, and shares of the
// picture's height from a caption's 2 % to a title's 30 %.
constexpr int kFirstPoints = 7, kLastPoints = 70;
constexpr int kFirstPercent = 1, kLastPercent = 30;

} // namespace

TWmFontSize::TWmFontSize(QWidget *parent)
    : QWidget(parent)
    , m_size(new QComboBox(this))
    , m_unit(new QComboBox(this))
{
    m_size->setObjectName(QStringLiteral("suiFontSizeCmb"));
    m_unit->setObjectName(QStringLiteral("cmbFontUnit"));
    m_unit->addItems({tr("points"), tr("% of picture height")});
    m_unit->setToolTip(tr("Points keep the text one size; a share of the picture's height makes it as "
                          "tall on every picture size"));
    // The unit box starts on points, so the list starts with the point sizes 7 to 70.
    FillSizes(false);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_size);
    row->addWidget(m_unit, 1);
    // FillSizes and Select block the size box, so only the user's picks reach sizeChanged.
    connect(m_size, &QComboBox::currentIndexChanged, this, &TWmFontSize::sizeChanged);
    connect(m_unit, &QComboBox::currentIndexChanged, this, &TWmFontSize::UnitChosen);
}

void TWmFontSize::FillSizes(bool percent)
{
    const QSignalBlocker quiet(m_size);
    m_size->clear();
    const int first = percent ? kFirstPercent : kFirstPoints;
    const int last = percent ? kLastPercent : kLastPoints;
    for (int value = first; value <= last; ++value)
        m_size->addItem(QString::number(value), value);
}

void TWmFontSize::Select(int value)
{
    const QSignalBlocker quiet(m_size);
    // Sizes are found by item data; a stored 80 points, beyond the list, is appended after 70.
    int at = m_size->findData(value);
    if (at < 0) { // a size of a stored item outside the list stays its own
        m_size->addItem(QString::number(value), value);
        at = m_size->count() - 1;
    }
    m_size->setCurrentIndex(at);
}

void TWmFontSize::SetPictureHeight(int height)
{
    // A negative height counts as 0, which means no picture.
    m_pictureHeight = std::max(height, 0);
}

void TWmFontSize::Show(const TWmFont &font)
{
    const bool percent = font.HeightPercent > 0;
    {
        const QSignalBlocker quiet(m_unit);
        // The unit box is switched with its signals blocked, so UnitChosen does not convert or
        // emit; the list is refilled only when the unit actually changes.
        if (m_unit->currentIndex() != int(percent)) {
            m_unit->setCurrentIndex(int(percent));
            FillSizes(percent);
        }
    }
    Select(percent ? font.HeightPercent : font.Size);
}

void TWmFontSize::ShowDefault()
{
    TWmFont font;
    font.Size = kDefaultPoints;
    Show(font);
}

void TWmFontSize::Apply(TWmFont &font) const
{
    const int value = m_size->currentData().toInt();
    // Index 1 is per cent. Clearing HeightPercent in the points case makes Show read the font back
    // in points.
    if (m_unit->currentIndex() == 1) {
        font.HeightPercent = value;
        if (m_pictureHeight > 0) // without a picture the points stay what they were
            font.Size = PointsForHeightPercent(value, m_pictureHeight);
    } else {
        font.HeightPercent = 0;
        font.Size = value;
    }
}

void TWmFontSize::UnitChosen()
{
    // The text keeps its size as far as the new unit's steps allow.
    const bool percent = m_unit->currentIndex() == 1;
    const int value = m_size->currentData().toInt();
    FillSizes(percent);
    // The converted number is clamped to the new list: a conversion giving 45 per cent shows 30,
    // and one giving 3 points shows 7.
    Select(percent ? std::clamp(HeightPercentForPoints(value, m_pictureHeight), kFirstPercent, kLastPercent)
                   : std::clamp(PointsForHeightPercent(value, m_pictureHeight), kFirstPoints, kLastPoints));
    emit sizeChanged();
}
