/*
 * A read-only memo and a dropdown button that open a collapsible list of formats grouped under
 * categories. The list floats on an overlay widget above the window. TFormatListModel holds the
 * visible rows, which are built by BuildFormatList and changed by Expand and Collapse;
 * TFormatRowDelegate paints them. TFormatListView forwards its mouse and key events to the
 * picker's lst1 handlers. The picker places the list below or above the memo and keeps the row
 * under the pointer current. A press on a format emits formatPicked, puts the name in the memo and
 * closes the list. Escape, a left press outside the picker's widgets and the application losing
 * activation also close the list.
 */
#include "gui/widgets/FormatPicker.h"

#include "core/AppSettings.h"
#include "core/FormatCatalog.h"
#include "core/GlobalUnit.h"
#include "gui/widgets/Skin.h"

#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <utility>

namespace {

// Handed to skin::PaintListRow as the background of the rows.
const QColor kListBack(246, 247, 248);
const QColor kFormatText(0, 0, 128);
// Presses left of this x in the viewport toggle a category; the expander glyph is drawn at x+1 and
// is 16 pixels wide.
constexpr int kExpanderWidth = 20;
// Formats from this code on (the modern category) draw a badge of their own.
constexpr int kFirstBadgedFormat = 300;

// Draws a row as the picker wants it: the current row filled and framed, categories
// bold with their expander glyph and icon, formats in navy and indented.
class TFormatRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The model's roles are used here: UserRole marks a category, UserRole+1 its collapsed state
    // and UserRole+2 its code. The current row comes from the view's current index, because the
    // list has no selection.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
        const bool current = view && view->currentIndex() == index;
        painter->save();
        // Returns the rectangle whose left, top and right edges place the row's contents.
        const QRect r = skin::PaintListRow(*painter, option.rect, current, kListBack);
        const int L = r.left();
        const int T = r.top();
        const int rowHeight = option.rect.height();
        const QString text = index.data(Qt::DisplayRole).toString();
        QFont font = option.font;
        if (index.data(Qt::UserRole).toBool()) { // category
            const bool collapsed = index.data(Qt::UserRole + 1).toBool();
            const int code = index.data(Qt::UserRole + 2).toInt();
            // The glyph and the icon are centred against a 20-pixel box. For example, a row 24
            // high puts the expander at top+3 and the icon at top+1.
            painter->drawPixmap(
                L + 1, T + 1 + (rowHeight - 20) / 2,
                skin::Pixmap(collapsed ? QStringLiteral("expander-closed") : QStringLiteral("expander-open"),
                             QSize(16, 16)));
            painter->drawPixmap(L + 20, T - 1 + (rowHeight - 20) / 2,
                                skin::Pixmap(QStringLiteral("category") + QString::number(code), QSize(20, 20)));
            font.setBold(true);
            painter->setFont(font);
            painter->setPen(Qt::black);
            // Category text starts at 45, after the expander and the icon. Format text starts at
            // 25, which leaves room for a badge at 5.
            painter->drawText(QRect(L + 45, T + 2, r.right() - L - 45, rowHeight - 2), Qt::AlignLeft | Qt::AlignTop,
                              text);
        } else {
            // The modern formats carry a badge of their own before the name.
            if (const int code = index.data(Qt::UserRole + 2).toInt(); code >= kFirstBadgedFormat)
                painter->drawPixmap(L + 5, T + (rowHeight - 16) / 2,
                                    skin::Pixmap(QStringLiteral("format") + QString::number(code), QSize(16, 16)));
            painter->setFont(font);
            // The current row's format is black; all others are navy.
            painter->setPen(current ? QColor(Qt::black) : kFormatText);
            painter->drawText(QRect(L + 25, T + 2, r.right() - L - 25, rowHeight - 2), Qt::AlignLeft | Qt::AlignTop,
                              text);
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Every row is PickerRowHeight high whatever the font, which setUniformItemSizes depends
        // on.
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), PickerRowHeight);
    }
};

} // namespace

// --- model ---------------------------------------------------------------------------

TFormatListModel::TFormatListModel(QObject *parent)
    : QAbstractListModel(parent)
{}

int TFormatListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.count();
}

QVariant TFormatListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.count())
        return QVariant();
    const TItemInfo &info = m_rows.info(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return m_rows.text(index.row());
    case Qt::UserRole:
        return info.IsCategory;
    case Qt::UserRole + 1:
        return info.Collapsed;
    case Qt::UserRole + 2:
        return info.Code;
    default:
        return QVariant();
    }
}

// A full reset, since BuildFormatList refills both the rows and the name table.
void TFormatListModel::Build()
{
    beginResetModel();
    BuildFormatList(m_rows, m_names);
    endResetModel();
}

void TFormatListModel::Expand(int categoryRow)
{
    // The category's code indexes m_names, which holds 50 name slots per category; empty slots are
    // not counted. The count sets the range announced before ExpandCategory changes the rows. For
    // example, three names announce rows categoryRow+1 to categoryRow+3.
    const int category = m_rows.info(categoryRow).Code;
    int formats = 0;
    for (int pos = 0; pos < 50; ++pos)
        formats += !m_names[size_t(category)][size_t(pos)].isEmpty();
    // No begin/end pair when nothing is inserted, but the category row is still repainted below.
    if (formats > 0)
        beginInsertRows(QModelIndex(), categoryRow + 1, categoryRow + formats);
    m_rows.ExpandCategory(categoryRow, m_names);
    if (formats > 0)
        endInsertRows();
    // The category's collapsed flag changed, so its expander glyph must be redrawn.
    emit dataChanged(index(categoryRow), index(categoryRow));
}

void TFormatListModel::Collapse(int categoryRow)
{
    int formats = 0;
    // Counts the format rows directly below the category, up to the next non-format row or the
    // end; these are announced as removed.
    while (categoryRow + 1 + formats < m_rows.count() && m_rows.info(categoryRow + 1 + formats).IsFormat)
        ++formats;
    if (formats > 0)
        beginRemoveRows(QModelIndex(), categoryRow + 1, categoryRow + formats);
    m_rows.CollapseCategory(categoryRow);
    if (formats > 0)
        endRemoveRows();
    emit dataChanged(index(categoryRow), index(categoryRow));
}

// --- list view -----------------------------------------------------------------------

TFormatListView::TFormatListView(TFormatPicker &picker, QWidget *parent)
    : QListView(parent)
    , m_picker(picker)
{
    setObjectName(QStringLiteral("lst1"));
    // Mouse tracking lets moves without a button make the row under the pointer current.
    setMouseTracking(true);
    setUniformItemSizes(true);
    // With no selection, the current index alone marks the highlighted row.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::Box);
}

// The view's own mouse handling is replaced without a base call, so Qt never moves the current
// index by itself.
void TFormatListView::mouseMoveEvent(QMouseEvent *event)
{
    m_picker.lst1MouseMove(event->position().toPoint());
}

void TFormatListView::mousePressEvent(QMouseEvent *event)
{
    m_picker.lst1MouseDown(event->position().toPoint());
}

void TFormatListView::mouseReleaseEvent(QMouseEvent *)
{
    // Every release runs the list's placement again; a release picks nothing.
    m_picker.lst1Click();
}

void TFormatListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click is a press like the first.
    m_picker.lst1MouseDown(event->position().toPoint());
    m_picker.lst1DblClick();
}

void TFormatListView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        // Only the list closes, not the window it opened over.
        m_picker.Close();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const QModelIndex current = currentIndex();
        if (!current.isValid())
            return;
        // Enter on a category toggles it. On a format it acts as a press in the row's middle,
        // which picks the format.
        if (current.data(Qt::UserRole).toBool())
            m_picker.lst1DblClick();
        else
            m_picker.lst1MouseDown(visualRect(current).center()); // right of the expander strip
        return;
    }
    default:
        // Other keys, such as the arrows, move the current index through the base class.
        QListView::keyPressEvent(event);
    }
}

// --- picker --------------------------------------------------------------------------

TFormatPicker::TFormatPicker(const TPickerConfig &config, QWidget *overlay, QWidget *parent)
    : QWidget(parent)
    , m_config(config)
    , m_overlay(overlay)
    , m_memo(new QLineEdit(this))
    , m_button(new QToolButton(this))
    , m_list(new TFormatListView(*this, overlay))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_memo);
    layout->addWidget(m_button);
    // The stretch keeps the memo and the button at their fixed widths on the left.
    layout->addStretch(1);

    m_memo->setObjectName(QStringLiteral("edt1"));
    // Read-only and without focus; its clicks are handled in eventFilter instead.
    m_memo->setReadOnly(true);
    m_memo->setFocusPolicy(Qt::NoFocus); // never a caret
    m_memo->setCursor(Qt::ArrowCursor);
    m_memo->setTextMargins(4, 2, 0, 0);
    m_memo->setFixedWidth(config.MemoWidth);
    m_memo->installEventFilter(this);
    connect(m_memo, &QLineEdit::textChanged, this, &TFormatPicker::memoTextChanged);

    m_button->setObjectName(QStringLiteral("imgbtn1"));
    m_button->setIcon(skin::Icon(QStringLiteral("dropdown")));
    m_button->setIconSize(QSize(12, 12));
    m_button->setFixedWidth(config.ButtonWidth);
    m_button->setProperty("role", QStringLiteral("image"));
    m_button->setFocusPolicy(Qt::NoFocus);
    connect(m_button, &QToolButton::clicked, this, &TFormatPicker::imgbtn1Click);

    // Kept apart from m_list so that the destructor can tell whether the list still exists.
    m_listGuard = m_list;
    m_list->setModel(&m_model);
    m_list->setItemDelegate(new TFormatRowDelegate(m_list));
    // Hidden until it is opened. Its parent is the overlay, so it can reach beyond the picker's
    // own bounds.
    m_list->hide();

    // An application-wide filter, so that presses anywhere and the application's deactivation
    // reach eventFilter.
    qApp->installEventFilter(this);
}

TFormatPicker::~TFormatPicker()
{
    qApp->removeEventFilter(this);
    // The list lives on the overlay, which may have been destroyed (and the list with it)
    // before the picker.
    delete m_listGuard.data();
}

void TFormatPicker::BuildList()
{
    m_model.Build();
    // Reads GlobalObject's settings without a null check, so this must run after they exist.
    m_memo->setText(ReadSetting(GlobalObject->Settings(), Setting::FormatNameInPicker));
    MakeCurrent(m_memo->text());
    m_list->hide();
    // The memo and the picker's height follow the memo's font.
    m_button->setFixedHeight(m_memo->sizeHint().height());
}

bool TFormatPicker::IsOpen() const
{
    return m_list->isVisible();
}

void TFormatPicker::Close()
{
    m_list->hide();
}

int TFormatPicker::CurrentRow() const
{
    const QModelIndex current = m_list->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TFormatPicker::MakeCurrent(const QString &name)
{
    // Matches on the trimmed name. A name not among the visible rows, for example under a
    // collapsed category, leaves no current row.
    const int row = m_model.rows().indexOf(name.trimmed());
    m_list->setCurrentIndex(row >= 0 ? m_model.index(row) : QModelIndex());
    m_list->viewport()->update();
}

void TFormatPicker::Open(const QString &name, bool place)
{
    MakeCurrent(name);
    m_list->show();
    m_list->raise();
    m_list->setFocus();
    // With place false, the list keeps the geometry it was last given.
    if (place)
        lst1Click();
}

// Returns true only when the main window's picker opens; closing, and opening in the settings
// dialog, both return false.
bool TFormatPicker::Toggle(bool showStoredInMemo, bool place)
{
    if (IsOpen()) {
        Close();
        return false;
    }
    // The settings dialog opens on the format it edits; the main window on the stored one.
    if (!m_config.MainWindow) {
        // The owner's callback, when set, gives the name of the format being edited; otherwise the
        // memo's text is used.
        Open(m_currentName ? m_currentName() : m_memo->text(), place);
        return false;
    }
    const QString stored = ReadSetting(GlobalObject->Settings(), Setting::FormatNameInPicker);
    if (showStoredInMemo)
        m_memo->setText(stored);
    Open(stored, place);
    return true;
}

void TFormatPicker::edt1Click()
{
    if (!Toggle(false, true))
        return;
    const int row = CurrentRow();
    // After the main window's list opens, the pointer is moved onto the current row, so mouse
    // moves start from there.
    if (row >= 0)
        QCursor::setPos(m_list->viewport()->mapToGlobal(m_list->visualRect(m_model.index(row)).center()));
}

void TFormatPicker::imgbtn1Click()
{
    // The button also puts the stored name back into the memo before opening.
    Toggle(true, true);
}

void TFormatPicker::edt1DblClick()
{
    // Toggles like the button, but without placing the list again.
    Toggle(true, false);
}

void TFormatPicker::lst1Click()
{
    // Height for the current row count, capped by the configuration. Opening upwards puts the
    // list's bottom at the memo's top; opening downwards overlaps the memo's bottom pixel by one.
    const int height = PickerListHeight(m_model.rowCount(), m_config.HeightCap);
    // The memo's position in overlay coordinates, since the list is a child of the overlay.
    const QPoint memoAt = m_memo->mapTo(m_overlay, QPoint(0, 0));
    const int top = m_config.OpensUpwards ? memoAt.y() - height : memoAt.y() + m_memo->height() - 1;
    // As wide as the memo alone, without the button.
    m_list->setGeometry(memoAt.x(), top, m_memo->width(), height);
}

void TFormatPicker::lst1MouseMove(const QPoint &pos)
{
    const QModelIndex under = m_list->indexAt(pos);
    // Only a move onto a different valid row changes the current index and repaints.
    if (under.isValid() && under != m_list->currentIndex()) {
        m_list->setCurrentIndex(under);
        m_list->viewport()->update();
    }
}

void TFormatPicker::lst1MouseDown(const QPoint &pos)
{
    const QModelIndex under = m_list->indexAt(pos);
    if (!under.isValid())
        return;
    const int row = under.row();
    // A press makes its row the current one, as the keyboard's would.
    m_list->setCurrentIndex(under);
    const QRect rect = m_list->visualRect(under);
    const TItemInfo &info = m_model.rows().info(row);
    // x is in viewport coordinates, so only the list's first 20 pixels toggle a category. The y
    // test admits the whole row.
    if (info.IsCategory && pos.x() < kExpanderWidth && pos.y() < rect.bottom() + 1) {
        if (info.Collapsed)
            m_model.Expand(row);
        else
            m_model.Collapse(row);
        // The category stays the current row after the rows below it change.
        m_list->setCurrentIndex(m_model.index(row));
    }
    // Read again rather than reusing info, since an expand or collapse changed the rows. A
    // category stops here, so a press on its text does nothing more.
    const TItemInfo &now = m_model.rows().info(row);
    if (!now.IsFormat)
        return;
    const QString name = m_model.rows().text(row);
    const int code = now.Code;
    // The owner takes the pick before the memo changes: the settings dialog reloads its
    // boxes for the new format when the memo's text changes.
    emit formatPicked(name, code);
    m_memo->setText(name);
    // Picking a format closes the list.
    Close();
}

void TFormatPicker::lst1DblClick()
{
    const int row = CurrentRow();
    // Only categories react. On a format, the press sent before this call has already picked it.
    if (row < 0 || !m_model.rows().info(row).IsCategory)
        return;
    if (m_model.rows().info(row).Collapsed)
        m_model.Expand(row);
    else
        m_model.Collapse(row);
    m_list->setCurrentIndex(m_model.index(row));
}

bool TFormatPicker::OwnsWidget(const QWidget *widget) const
{
    // Walks up the parent chain, so the list's viewport and scroll bars count as part of it.
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (w == m_list || w == m_memo || w == m_button)
            return true;
    return false;
}

bool TFormatPicker::eventFilter(QObject *watched, QEvent *event)
{
    // Only the memo's double clicks and releases are consumed; its other events pass on.
    if (watched == m_memo) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            m_memoDoubleClicked = true;
            edt1DblClick();
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            // The release that ends a double click is not a click of its own.
            if (!std::exchange(m_memoDoubleClicked, false))
                edt1Click();
            return true;
        }
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (IsOpen() && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            const QWidget *target = qobject_cast<QWidget *>(watched);
            // A left press on any widget outside the list, memo and button closes the list. The
            // press itself still goes through, because false is returned.
            if (target && !OwnsWidget(target))
                Close();
        }
        break;
    case QEvent::ApplicationDeactivate:
        // Switching to another application closes the list.
        Close();
        break;
    default:
        break;
    }
    return false;
}
