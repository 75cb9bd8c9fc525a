/*
 * Draws and drives the batch list. It is a single-selection tree view without a tree that paints
 * each row itself and shows a picture with a hint while the model has no rows. Column widths are
 * refitted whenever the model resets or the view resizes. The fit uses caption and time widths,
 * the widths stored in the settings and the viewport's width. A user's drag of a column edge
 * restarts a single-shot timer, which writes the widths once the dragging pauses, and the
 * destructor flushes a pending write. Mouse, key and drop events become the view's signals for the
 * window to act on.
 */
#include "gui/widgets/FileListView.h"

#include "core/AppSettings.h"
#include "core/GlobalUnit.h"
#include "core/SettingsKeys.h"
#include "editing/TimeText.h"
#include "gui/widgets/FileListModel.h"
#include "gui/widgets/Skin.h"
#include "windowlogic/ListColumns.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Row colours, stored as $00BBGGRR.
constexpr TColor kOddRow = 16180962;
constexpr TColor kSelectedFocused = 15518905;
constexpr TColor kSelected = 16313573;
constexpr TColor kFrameFocused = 14327930;
constexpr TColor kFrame = 14857624;
constexpr int kCheckColumnWidth = 16; // the state picture's strip before the caption
constexpr int kMinSourceWidth = 100;
constexpr int kSaveColumnsDelay = 400; // ms after the last move of a column's edge

// Row height is the font's height plus 5 pixels, never below 18. The width of 40 is only nominal,
// because the header sets the column widths.
class TRowHeightDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return QSize(40, std::max(18, option.fontMetrics.height() + 5));
    }
    // The view toggles the check boxes itself, on the press.
    bool editorEvent(QEvent *, QAbstractItemModel *, const QStyleOptionViewItem &, const QModelIndex &) override
    {
        // Returning false leaves the model alone, so a click is not toggled twice (once here and
        // once in mousePressEvent).
        return false;
    }
};

} // namespace

// Addresses that are not local files are skipped. An empty result means the drag is refused.
QStringList LocalPaths(const QList<QUrl> &urls)
{
    QStringList paths;
    for (const QUrl &url : urls)
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    return paths;
}

TFileListView::TFileListView(QWidget *parent)
    : QTreeView(parent)
{
    setObjectName(QStringLiteral("lvFIles"));
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setItemsExpandable(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAllColumnsShowFocus(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    // Accepts external drops only, without an indicator: the view never starts a drag and never
    // reorders rows.
    setDragDropMode(QAbstractItemView::DropOnly);
    // Right clicks emit customContextMenuRequested for the window to build its menu.
    setContextMenuPolicy(Qt::CustomContextMenu);
    setItemDelegate(new TRowHeightDelegate(this));
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setHighlightSections(false);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    header()->setMinimumSectionSize(kMinColumnWidth);
    // Hidden until ApplyColumns finds columns, so an empty list shows only its picture.
    header()->hide();
    m_saveColumns.setSingleShot(true);
    m_saveColumns.setInterval(kSaveColumnsDelay);
    connect(&m_saveColumns, &QTimer::timeout, this, &TFileListView::SaveColumnWidths);
    // Every edge move reaches ColumnResized, including the view's own resizeSection calls, which
    // are filtered out there.
    connect(header(), &QHeaderView::sectionResized, this, &TFileListView::ColumnResized);
}

TFileListView::~TFileListView()
{
    FlushColumnWidths();
}

void TFileListView::setModel(QAbstractItemModel *model)
{
    QTreeView::setModel(model);
    // A reset is when columns appear or vanish (first row added, last row removed), so the widths
    // are fitted again then.
    connect(model, &QAbstractItemModel::modelReset, this, &TFileListView::ApplyColumns);
    ApplyColumns();
}

void TFileListView::ApplyColumns()
{
    // Report view with its five columns while there are rows; the picture otherwise.
    const bool rows = model() && model()->columnCount() > 0;
    header()->setVisible(rows);
    if (rows) {
        // Each column is at least as wide as its caption needs in this font; the source
        // path (and, until the user sets widths, the destination) takes what is left.
        // The two lengths are at least as wide as a time needs.
        const QFontMetrics metrics(header()->font());
        // The width of a zero time in the list's font plus 16 pixels of padding; the two length
        // columns are never narrower than this.
        const int timeWidth = QFontMetrics(font()).horizontalAdvance(TimeText(0)) + 16;
        std::vector<int> defaults;
        for (int c = 0; c < TFileListModel::ColumnCount; ++c) {
            const QString caption = model()->headerData(c, Qt::Horizontal).toString();
            // For example, a caption 50 pixels wide gives max(the table's width, 66).
            int width = std::max(TFileListModel::ColumnWidth(c), metrics.horizontalAdvance(caption) + 16);
            if (c == TFileListModel::Length || c == TFileListModel::TrimmedLength)
                width = std::max(width, timeWidth);
            defaults.push_back(width);
        }
        std::vector<int> stored;
        // Without GlobalObject, stored stays empty and only the defaults count.
        if (GlobalObject)
            stored = ParseColumnWidths(ReadSetting(GlobalObject->Settings(), Setting::ListColumnWidths),
                                       TFileListModel::ColumnCount);
        // Widths stored while the lengths were plain seconds would cut the times short.
        for (const int c : {int(TFileListModel::Length), int(TFileListModel::TrimmedLength)})
            if (size_t(c) < stored.size())
                stored[size_t(c)] = std::max(stored[size_t(c)], timeWidth);
        // Gets the viewport width, the defaults, the stored widths, the Destination column and the
        // source's minimum. It gives one width for each column.
        const std::vector<int> widths =
            FitColumnWidths(viewport()->width(), defaults, stored, TFileListModel::Destination, kMinSourceWidth);
        // resizeSection emits sectionResized at once, and this flag keeps those widths from being
        // taken as the user's.
        m_applyingColumns = true;
        for (int c = 0; c < TFileListModel::ColumnCount; ++c)
            header()->resizeSection(c, widths[size_t(c)]);
        m_applyingColumns = false;
    }
    // Repaints in both cases, since the empty picture appears or goes with the columns.
    viewport()->update();
}

void TFileListView::ColumnResized(int column)
{
    // Each accepted move restarts the 400 ms timer, so the widths are saved only after dragging
    // has paused that long.
    if (m_applyingColumns || column < 0 || !header()->isVisible())
        return;
    m_saveColumns.start();
}

void TFileListView::FlushColumnWidths()
{
    // Only a pending save is written. Once the timer has fired, nothing is left to do.
    if (m_saveColumns.isActive()) {
        m_saveColumns.stop();
        SaveColumnWidths();
    }
}

void TFileListView::SaveColumnWidths()
{
    // Only a full five-column model is saved, so an empty list (zero columns) never overwrites the
    // stored widths.
    if (!GlobalObject || !model() || model()->columnCount() != TFileListModel::ColumnCount)
        return;
    std::vector<int> widths;
    for (int c = 0; c < TFileListModel::ColumnCount; ++c)
        widths.push_back(std::clamp(header()->sectionSize(c), kMinColumnWidth, kMaxColumnWidth));
    try {
        WriteSetting(GlobalObject->Settings(), Setting::ListColumnWidths, ColumnWidthsText(widths));
    } catch (const std::exception &) {
        // Widths that cannot be stored are the only loss: the list goes on as it is.
    }
}

int TFileListView::SelectedRow() const
{
    if (!selectionModel())
        return -1;
    const QModelIndexList rows = selectionModel()->selectedRows();
    // With single selection at most one row is selected; the first entry is taken.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TFileListView::SelectRow(int row)
{
    if (!model() || row < 0 || row >= model()->rowCount())
        return;
    const QModelIndex index = model()->index(row, 0);
    // Makes the row current as well as selected, so keyboard movement continues from it.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

QRect TFileListView::CheckBoxRect(int row) const
{
    const QRect cell = visualRect(model()->index(row, 0));
    // The same square drawRow draws: from (left+2, top+2) to (left+14, bottom-2) of the row's
    // first cell.
    return QRect(QPoint(cell.left() + 2, cell.top() + 2), QPoint(cell.left() + 14, cell.bottom() - 2));
}

// Paints the whole row without calling the base class, so the delegate paints nothing. Texts,
// check state and alignment come from the model's roles.
void TFileListView::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int row = index.row();
    const bool selected = selectionModel() && selectionModel()->isRowSelected(row, QModelIndex());
    const bool focused = hasFocus();
    // One pixel in from each side, so the selection frame drawn last fits inside the row.
    const QRect rowRect = option.rect.adjusted(1, 0, -1, 0);

    painter->save();
    // Odd rows get the tinted colour and even rows white. Selection overrides both, with a
    // different colour when the list lacks focus.
    QColor back = (row % 2) ? skin::FromBgr(kOddRow) : QColor(Qt::white);
    if (selected)
        back = skin::FromBgr(focused ? kSelectedFocused : kSelected);
    painter->fillRect(rowRect, back);

    painter->setPen(QColor(Qt::black));
    const QFontMetrics metrics(option.font);
    // Walks the model's columns and places each cell by the header's position and width, so the
    // cells scroll with the header.
    for (int column = 0; column < model()->columnCount(); ++column) {
        const QModelIndex cellIndex = model()->index(row, column);
        QRect cell(columnViewportPosition(column), rowRect.top(), columnWidth(column), rowRect.height());
        if (column == 0) {
            // A black square with a 2-pixel pen; a checked row gets a three-point tick inside it.
            const QRect box(QPoint(cell.left() + 2, cell.top() + 2), QPoint(cell.left() + 14, cell.bottom() - 2));
            painter->setPen(QPen(Qt::black, 2));
            painter->drawRect(box);
            if (cellIndex.data(Qt::CheckStateRole).toInt() == Qt::Checked) {
                const QPoint tick[] = {QPoint(cell.left() + 4, cell.top() + 6),
                                       QPoint(cell.left() + 6, cell.top() + 11),
                                       QPoint(cell.left() + 11, cell.top() + 5)};
                painter->drawPolyline(tick, 3);
            }
            painter->setPen(QPen(Qt::black, 1));
            // The text starts after the 16-pixel strip that the mouse handlers treat as the check
            // box.
            cell.setLeft(cell.left() + kCheckColumnWidth);
        }
        const QRect label = cell.adjusted(3, 0, -3, 0);
        const Qt::Alignment align = Qt::Alignment(cellIndex.data(Qt::TextAlignmentRole).toInt());
        // A path keeps its file name in sight: it is cut at its start, other texts at the end.
        // The destination's name is cut in its middle, so that its numbering and its
        // extension stay readable.
        const Qt::TextElideMode elide = column == TFileListModel::Source        ? Qt::ElideLeft
                                        : column == TFileListModel::Destination ? Qt::ElideMiddle
                                                                                : Qt::ElideRight;
        const QString text = metrics.elidedText(cellIndex.data().toString(), elide, label.width());
        // AlignVCenter is added to whatever alignment the model returns, and the text stays on one
        // line.
        painter->drawText(label, int(align | Qt::AlignVCenter) | Qt::TextSingleLine, text);
    }

    if (selected) {
        painter->setPen(skin::FromBgr(focused ? kFrameFocused : kFrame));
        painter->setBrush(Qt::NoBrush);
        // The -1 adjustment keeps the frame's right and bottom edges inside rowRect.
        painter->drawRect(rowRect.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

void TFileListView::resizeEvent(QResizeEvent *event)
{
    QTreeView::resizeEvent(event);
    // The viewport's width changes what FitColumnWidths hands out, so the widths are refitted on
    // every resize.
    ApplyColumns();
}

void TFileListView::paintEvent(QPaintEvent *event)
{
    QTreeView::paintEvent(event);
    // With rows, the base paint is all. Otherwise the picture and the hint are drawn centred on
    // the viewport.
    if (model() && model()->rowCount() > 0)
        return;
    QPainter painter(viewport());
    const QRect area = viewport()->rect();
    const QSize picture(120, 90);
    const QString text = tr("Add files or drop them here");
    const int textHeight = painter.fontMetrics().height();
    // Centres the picture, an 8-pixel gap and one line of text as a block. For example, a viewport
    // 400 high with 16-pixel text gives top = 200 - (90 + 8 + 16) / 2 = 143.
    const int top = area.center().y() - (picture.height() + 8 + textHeight) / 2;
    painter.drawPixmap(area.center().x() - picture.width() / 2, top,
                       skin::Pixmap(QStringLiteral("emptylist"), picture));
    painter.setPen(QColor(0x55, 0x61, 0x73));
    painter.drawText(QRect(area.left(), top + picture.height() + 8, area.width(), textHeight), Qt::AlignHCenter, text);
}

void TFileListView::ToggleCheck(int row)
{
    // Works only with a TFileListModel; with any other model the toggle does nothing.
    if (auto *files = qobject_cast<TFileListModel *>(model()))
        files->SetChecked(row, !files->List().row(row).Checked);
}

void TFileListView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // The base class runs first so the selection follows the press. Then a left press within the
    // first 16 pixels of the row's first cell toggles its box.
    QTreeView::mousePressEvent(event);
    if (index.isValid() && event->button() == Qt::LeftButton) {
        const int x = event->position().toPoint().x();
        const QRect cell = visualRect(model()->index(index.row(), 0));
        if (x >= cell.left() && x < cell.left() + kCheckColumnWidth)
            ToggleCheck(index.row());
    }
}

void TFileListView::mouseReleaseEvent(QMouseEvent *event)
{
    QTreeView::mouseReleaseEvent(event);
    // Emitted after every release on the view, whether or not it was over a row.
    emit listClicked();
}

void TFileListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // A double click on the check box is two clicks on it, not a request to play.
    if (index.isValid() &&
        event->position().toPoint().x() < visualRect(model()->index(index.row(), 0)).left() + kCheckColumnWidth) {
        // The first press of the double click already toggled the box through mousePressEvent;
        // this second toggle completes the pair. Returning early skips the base class and
        // rowDoubleClicked.
        ToggleCheck(index.row());
        return;
    }
    QTreeView::mouseDoubleClickEvent(event);
    // Emitted only when a row is selected after the base class has handled the double click.
    if (SelectedRow() >= 0)
        emit rowDoubleClicked();
}

void TFileListView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    // Delete, Space and Enter are handled here entirely. The base class never sees them, and no
    // listClicked follows.
    case Qt::Key_Delete:
        emit deletePressed();
        return;
    case Qt::Key_Space:
        // Toggles the selected row's box, and does nothing when no row is selected.
        if (SelectedRow() >= 0)
            ToggleCheck(SelectedRow());
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit enterPressed();
        return;
    default:
        QTreeView::keyPressEvent(event);
        // Moving the selection with the keys is a click for the buttons that follow it.
        emit listClicked();
    }
}

void TFileListView::dragEnterEvent(QDragEnterEvent *event)
{
    // Accepts only if at least one address is a local file; otherwise the drag is refused.
    if (!LocalPaths(event->mimeData()->urls()).isEmpty())
        event->acceptProposedAction();
}

void TFileListView::dragMoveEvent(QDragMoveEvent *event)
{
    if (!LocalPaths(event->mimeData()->urls()).isEmpty())
        event->acceptProposedAction();
}

void TFileListView::dropEvent(QDropEvent *event)
{
    const QStringList paths = LocalPaths(event->mimeData()->urls());
    // A drop with no local path is left unaccepted and emits nothing.
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    emit filesDropped(paths);
}
