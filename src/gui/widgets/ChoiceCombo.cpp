/*
 * Builds the settings dialog's drop-down box. A delegate paints each list row with the skin's row
 * painter and makes rows at least 20 pixels tall. The combo records whether its text was typed
 * since the last choice. ShowBox, Choose and SetTypedText change the box under a signal blocker,
 * so valueChanged comes only from the user picking or typing. m_edited then decides in Box whether
 * the index is the current entry or an exact, case-sensitive match of the typed text.
 */
#include "gui/widgets/ChoiceCombo.h"

#include "gui/widgets/Skin.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

constexpr int kRowHeight = 20;
constexpr int kListTextMargin = 24; // the row's padding and the list's frame and scroll bar

class TChoiceItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->save();
        // A focused row counts as current as well as a selected one, so the row the keyboard is on
        // also gets the filled frame.
        const bool current = option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
        // The text goes into the rectangle PaintListRow hands back, not the whole row, so it stays
        // inside the painted frame.
        const QRect r = skin::PaintListRow(*painter, option.rect, current, Qt::white);
        if (index.row() >= 0) {
            painter->setFont(option.font);
            painter->setPen(option.state & QStyle::State_Enabled
                                ? QColor(Qt::black)
                                : option.palette.color(QPalette::Disabled, QPalette::Text));
            const QString text =
                option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, r.width());
            painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QSize hint = QStyledItemDelegate::sizeHint(option, index);
        // Six pixels are added to the width, and a short row is raised to kRowHeight: a natural
        // height of 16 becomes 20.
        return QSize(hint.width() + 6, std::max(hint.height(), kRowHeight));
    }
};

} // namespace

TChoiceCombo::TChoiceCombo(bool typed, QWidget *parent)
    : QComboBox(parent)
    , m_typed(typed)
{
    setEditable(typed);
    setInsertPolicy(QComboBox::NoInsert);
    setItemDelegate(new TChoiceItemDelegate(this));
    if (typed) {
        // Completing a typed value into an entry would make a choice the user did not make.
        setCompleter(nullptr);
        // textEdited fires only when the user types, not on setEditText, so text set by the
        // program never marks the box as edited.
        connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
            m_edited = true;
            emit valueChanged();
        });
    }
    connect(this, &QComboBox::activated, this, [this] {
        m_edited = false;
        emit valueChanged();
    });
}

void TChoiceCombo::ShowBox(const TChoiceBox &box)
{
    // Keeps the combo's own signals quiet while it is cleared, refilled and given its choice.
    const QSignalBlocker blocker(this);
    clear();
    addItems(box.Entries);
    // At least one row; seven entries open a list of seven rows with no scrolling.
    setMaxVisibleItems(std::max(1, int(box.Entries.size())));
    // The box itself may be narrower than its longest entry; its list never is.
    int widest = 0;
    for (const QString &entry : box.Entries)
        widest = std::max(widest, view()->fontMetrics().horizontalAdvance(entry));
    view()->setMinimumWidth(widest + kListTextMargin);
    if (box.Index >= 0 && box.Index < count()) {
        Choose(box.Index);
    } else {
        // An index outside the entries chooses nothing, and a typed box shows the stored text
        // instead.
        setCurrentIndex(-1);
        if (m_typed)
            setEditText(box.Text);
        m_edited = false;
    }
}

TChoiceBox TChoiceCombo::Box() const
{
    TChoiceBox box;
    box.Typed = m_typed;
    for (int i = 0; i < count(); ++i)
        box.Entries.append(itemText(i));
    // After typing "128" with an entry "128" at index 3 the index is 3; after typing "129" it is
    // -1.
    box.Index = m_edited ? findText(currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive) : currentIndex();
    box.Text = currentText();
    return box;
}

void TChoiceCombo::Choose(int index)
{
    const QSignalBlocker blocker(this);
    // An index outside the entries becomes -1, so no entry stays selected.
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
    m_edited = false;
}

void TChoiceCombo::SetTypedText(const QString &text)
{
    if (!m_typed)
        return;
    const QSignalBlocker blocker(this);
    setEditText(text);
    m_edited = true;
}
