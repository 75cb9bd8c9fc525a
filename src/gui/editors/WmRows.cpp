/*
 * Serves the watermark rows to a list view and wraps each change of the row vector in the matching
 * begin and end notifications, so attached views stay in step. Rows are owned through unique_ptr,
 * and Take hands one back to the caller. data maps the display, tooltip, kind and problem roles
 * onto a row's fields.
 */
#include "gui/editors/WmRows.h"

int TWmRowModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Count();
}

QVariant TWmRowModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= Count())
        return QVariant();
    const TWmItemRec &row = Row(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return row.Text;
    case Qt::ToolTipRole:
        // With a problem, the tooltip joins both: text Logo and problem No font give "Logo: No
        // font".
        return row.Problem.isEmpty() ? row.Text : row.Text + QStringLiteral(": ") + row.Problem;
    case KindRole:
        return int(row.Kind);
    case ProblemRole:
        return row.Problem;
    default:
        return QVariant();
    }
}

// Searches by pointer, one row after another; the result is -1 for a null layer or for one that no
// row holds.
int TWmRowModel::IndexOfLayer(const TWmLayer *layer) const
{
    if (!layer)
        return -1;
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i]->Layer == layer)
            return int(i);
    return -1;
}

int TWmRowModel::Append(std::unique_ptr<TWmItemRec> row)
{
    const int at = Count();
    beginInsertRows(QModelIndex(), at, at);
    m_rows.push_back(std::move(row));
    endInsertRows();
    return at;
}

std::unique_ptr<TWmItemRec> TWmRowModel::Take(int row)
{
    beginRemoveRows(QModelIndex(), row, row);
    std::unique_ptr<TWmItemRec> taken = std::move(m_rows.at(size_t(row)));
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
    return taken;
}

void TWmRowModel::Move(int from, int to)
{
    // Equal or out-of-range indices change nothing. Moving row 1 to 3 passes 4 to Qt; the erase
    // and insert then leave the row at index 3.
    if (from == to || from < 0 || to < 0 || from >= Count() || to >= Count())
        return;
    // Qt counts the destination before the move: one further when moving down.
    beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
    std::unique_ptr<TWmItemRec> row = std::move(m_rows[size_t(from)]);
    m_rows.erase(m_rows.begin() + from);
    m_rows.insert(m_rows.begin() + to, std::move(row));
    endMoveRows();
}

void TWmRowModel::Clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

// Only the display and tooltip roles and the problem role carry text, and views repaint the row
// from them.
void TWmRowModel::RowChanged(int row)
{
    const QModelIndex at = index(row);
    emit dataChanged(at, at);
}
