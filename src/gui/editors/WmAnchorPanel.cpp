/*
 * Shows a three-by-three grid of checkable arrow buttons and a margin spin box, and turns the
 * user's clicks and margin edits into anchorChanged. The held place lives in m_anchor, and button
 * ids 1 to 9 are cast to and from TWmAnchor, row by row from the top left. Clicked works out the
 * new anchor, shows it through Show and then emits. Show on its own only updates m_anchor, the
 * buttons and the margin, and sends nothing.
 */
#include "gui/editors/WmAnchorPanel.h"

#include "gui/widgets/EnterStays.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>

namespace {

// The buttons' marks and tooltips, row by row from the top left.
const char *const kArrows[9] = {"\u2196", "\u2191", "\u2197", "\u2190", "\u25cf",
                                "\u2192", "\u2199", "\u2193", "\u2198"};
// The hints are marked for translation in the class's context and translated where the tooltips
// are set, so tr finds them.
const char *const kHints[9] = {
    QT_TRANSLATE_NOOP("TWmAnchorPanel", "Hold the watermark at the top left of the picture, the margin away from the "
                                        "edges (click again to let it go)"),
    QT_TRANSLATE_NOOP("TWmAnchorPanel", "Hold the watermark at the top of the picture, the margin away from the "
                                        "edges (click again to let it go)"),
    QT_TRANSLATE_NOOP("TWmAnchorPanel", "Hold the watermark at the top right of the picture, the margin away from the "
                                        "edges (click again to let it go)"),
    QT_TRANSLATE_NOOP("TWmAnchorPanel", "Hold the watermark at the left of the picture, the margin away from the "
                                        "edges (click again to let it go)"),
    QT_TRANSLATE_NOOP("TWmAnchorPanel", "Hold the watermark at the centre of the picture, the margin away from the "
                                        "edges (click again to let it go)"),
    QT_TRANSLATE_NOOP("TWmAnchorPanel", "Hold the watermark at the right of the picture, the margin away from the "
                                        "edges (click again to let it go)"),
    QT_TRANSLATE_NOOP("TWmAnchorPanel",
                      "Hold the watermark at the bottom left of the picture, the margin away from the "
                      "edges (click again to let it go)"),
    QT_TRANSLATE_NOOP("TWmAnchorPanel", "Hold the watermark at the bottom of the picture, the margin away from the "
                                        "edges (click again to let it go)"),
    QT_TRANSLATE_NOOP("TWmAnchorPanel",
                      "Hold the watermark at the bottom right of the picture, the margin away from the "
                      "edges (click again to let it go)"),
};

} // namespace

TWmAnchorPanel::TWmAnchorPanel(QWidget *parent)
    : QWidget(parent)
    , m_buttons(new QButtonGroup(this))
    , m_margin(new QSpinBox(this))
{
    // Because the group is not exclusive, Show is what keeps at most one button down, checking
    // only the one whose id matches.
    m_buttons->setExclusive(false); // none down is a choice too
    auto *grid = new QGridLayout;
    grid->setSpacing(1);
    // Button i goes to row i / 3, column i % 3, with id i + 1: i = 5 is the right arrow at row 1,
    // column 2, with id 6.
    for (int i = 0; i < 9; ++i) {
        auto *button = new QToolButton(this);
        button->setObjectName(QStringLiteral("btnAnchor%1").arg(i + 1));
        button->setText(QString::fromUtf8(kArrows[i]));
        button->setCheckable(true);
        button->setFixedSize(22, 20);
        button->setToolTip(tr(kHints[i]));
        m_buttons->addButton(button, i + 1);
        grid->addWidget(button, i / 3, i % 3);
    }
    m_margin->setObjectName(QStringLiteral("spedAnchorMargin"));
    // The margin runs from 0 to 4000 pixels and starts at 20. With keyboard tracking off, a typed
    // number is reported once when confirmed, not on each keystroke.
    m_margin->setRange(0, 4000);
    m_margin->setSuffix(tr(" px"));
    m_margin->setValue(20);
    m_margin->setKeyboardTracking(false);
    KeepEnterInside(m_margin);
    m_margin->setToolTip(tr("Pixels of the picture between a held watermark and the edges"));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto *caption = new QLabel(tr("Anchor:"), this);
    caption->setProperty("role", QStringLiteral("caption"));
    row->addWidget(caption);
    row->addLayout(grid);
    row->addSpacing(8);
    auto *marginCaption = new QLabel(tr("Margin:"), this);
    marginCaption->setProperty("role", QStringLiteral("caption"));
    row->addWidget(marginCaption);
    row->addWidget(m_margin);
    row->addStretch(1);

    connect(m_buttons, &QButtonGroup::idClicked, this, &TWmAnchorPanel::Clicked);
    // With no anchor held, the margin is only kept for the next click.
    connect(m_margin, &QSpinBox::valueChanged, this, [this](int margin) {
        if (m_anchor != TWmAnchor::None)
            emit anchorChanged(m_anchor, margin);
    });
}

int TWmAnchorPanel::Margin() const
{
    return m_margin->value();
}

// Checks the button whose id equals the anchor and clears the rest. The margin is set with its
// signals blocked so that showing an item sends no anchorChanged; for None the margin keeps its
// current value.
void TWmAnchorPanel::Show(TWmAnchor anchor, int margin)
{
    m_anchor = anchor;
    for (QAbstractButton *button : m_buttons->buttons())
        button->setChecked(m_buttons->id(button) == int(anchor));
    if (anchor != TWmAnchor::None) {
        const QSignalBlocker quiet(m_margin);
        m_margin->setValue(margin);
    }
}

void TWmAnchorPanel::Clicked(int id)
{
    // Clicking the held place again releases it (None), and any other button holds that place.
    // Show then clears the previously checked button, which the non-exclusive group leaves down,
    // and the signal carries the current margin.
    const TWmAnchor anchor = id == int(m_anchor) ? TWmAnchor::None : TWmAnchor(id);
    Show(anchor, Margin());
    emit anchorChanged(anchor, Margin());
}
