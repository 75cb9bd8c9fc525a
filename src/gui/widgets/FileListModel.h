#pragma once

#include "jobs/FileList.h"

#include <QAbstractTableModel>

// The batch's rows for the file list view. The columns exist only while there are
// rows: they appear with the first row and go with the last.
class TFileListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Source, Length, TrimmedLength, Destination, Progress, ColumnCount };

    explicit TFileListModel(TFileList &list, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    TFileList &List() { return m_list; }
    const TFileList &List() const { return m_list; }

    void AppendRow(TFileRow row);
    void RemoveRowAt(int row);
    void Clear();
    void SetChecked(int row, bool checked);
    // A sub-item (column 1 to 4); the hint is the Progress column's tooltip.
    void SetSubItem(int row, int column, const QString &text, const QString &hint = QString());

    static const char *ColumnCaption(int column);
    static int ColumnWidth(int column);

private:
    TFileList &m_list;
};
