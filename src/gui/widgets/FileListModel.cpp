/*
 * Presents a TFileList as a flat table of five columns, reading captions, length texts, sub-items
 * and check states from the list's rows. Column captions and default widths come from one static
 * table indexed by the Column enum. AppendRow, RemoveRowAt, Clear and the two setters wrap each
 * change in the matching insert, remove, reset or dataChanged notification. Going from no rows to
 * one, or back, resets the whole model, because columnCount depends on whether any row exists.
 */
#include "gui/widgets/FileListModel.h"

namespace {

struct ColumnInfo
{
    const char *caption;
    int width;
};
// Indexed by the Column enum, so the order must stay Source, Length, TrimmedLength, Destination,
// Progress. Captions are only marked here and are translated in headerData under the
// TFileListModel context.
const ColumnInfo kColumns[] = {
    {QT_TRANSLATE_NOOP("TFileListModel", "Source"), 140},
    {QT_TRANSLATE_NOOP("TFileListModel", "Length"), 65},
    {QT_TRANSLATE_NOOP("TFileListModel", "Trimmed Length"), 90},
    {QT_TRANSLATE_NOOP("TFileListModel", "Destination File"), 120},
    {QT_TRANSLATE_NOOP("TFileListModel", "Progress"), 60},
};

} // namespace

TFileListModel::TFileListModel(TFileList &list, QObject *parent)
    : QAbstractTableModel(parent)
    , m_list(list)
{}

// There is no range check here: the column must be 0 to ColumnCount-1.
const char *TFileListModel::ColumnCaption(int column)
{
    return kColumns[column].caption;
}

int TFileListModel::ColumnWidth(int column)
{
    return kColumns[column].width;
}

int TFileListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_list.count();
}

int TFileListModel::columnCount(const QModelIndex &parent) const
{
    // Zero columns while the list is empty. This makes the view hide its header and draw its empty
    // picture instead.
    return parent.isValid() || m_list.count() == 0 ? 0 : ColumnCount;
}

QVariant TFileListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_list.count())
        return QVariant();
    const TFileRow &row = m_list.row(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        if (column == Source)
            return row.Caption;
        if (column == Length)
            return LengthColumnText(row);
        if (column == TrimmedLength)
            return TrimmedLengthColumnText(row);
        // Destination and Progress read SubItems at column-1, so Destination is SubItems[2] and
        // Progress is SubItems[3]. A shorter list gives an empty text.
        return column - 1 < row.SubItems.size() ? row.SubItems.at(column - 1) : QString();
    case Qt::CheckStateRole:
        if (column == Source)
            return row.Checked ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    case Qt::ToolTipRole:
        // An empty hint falls through the checks below and gives no tooltip for Progress.
        if (column == Progress && !row.ProgressHint.isEmpty())
            return row.ProgressHint;
        if (column == Source)
            return row.Caption;
        // The name in the column is often cut: the whole destination is under the pointer.
        if (column == Destination && row.Record)
            return row.Record->DestFile;
        return QVariant();
    case Qt::TextAlignmentRole:
        if (column == Length || column == TrimmedLength)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (column == Progress)
            return int(Qt::AlignHCenter | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

bool TFileListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() != Source || role != Qt::CheckStateRole)
        return false;
    // Any value other than Qt::Checked unchecks. The call reports success even when SetChecked
    // ignores it because nothing changed.
    SetChecked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

QVariant TFileListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QVariant();
    if (role == Qt::DisplayRole)
        return tr(ColumnCaption(section));
    return QVariant();
}

Qt::ItemFlags TFileListModel::flags(const QModelIndex &index) const
{
    // The invalid index stands for the empty area of the view, so drops are accepted there too.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == Source)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

void TFileListModel::AppendRow(TFileRow row)
{
    // A reset rather than an insert: columnCount goes from 0 to 5 together with the row.
    if (m_list.count() == 0) {
        // The first row brings the columns.
        beginResetModel();
        m_list.append(std::move(row));
        endResetModel();
        return;
    }
    beginInsertRows(QModelIndex(), m_list.count(), m_list.count());
    m_list.append(std::move(row));
    endInsertRows();
}

void TFileListModel::RemoveRowAt(int row)
{
    if (row < 0 || row >= m_list.count())
        return;
    // Removing the only row resets the model instead, because the columns go with it.
    if (m_list.count() == 1) {
        Clear();
        return;
    }
    beginRemoveRows(QModelIndex(), row, row);
    m_list.remove(row);
    endRemoveRows();
}

void TFileListModel::Clear()
{
    beginResetModel();
    m_list.clear();
    endResetModel();
}

void TFileListModel::SetChecked(int row, bool checked)
{
    // An unchanged state emits nothing, so repeated calls cause no repaint.
    if (row < 0 || row >= m_list.count() || m_list.row(row).Checked == checked)
        return;
    m_list.row(row).Checked = checked;
    emit dataChanged(index(row, Source), index(row, Source), {Qt::CheckStateRole});
}

void TFileListModel::SetSubItem(int row, int column, const QString &text, const QString &hint)
{
    // Column 0 (Source) is the caption rather than a sub-item, so it is refused, as is anything
    // past Progress.
    if (row < 0 || row >= m_list.count() || column < Length || column > Progress)
        return;
    TFileRow &r = m_list.row(row);
    // Pads SubItems so that index column-1 exists. For example, column 4 on an empty list appends
    // four empty strings, then sets SubItems[3].
    while (r.SubItems.size() < column)
        r.SubItems.append(QString());
    r.SubItems[column - 1] = text;
    if (column == Progress)
        r.ProgressHint = hint;
    emit dataChanged(index(row, column), index(row, column));
}
