#pragma once

#include "editing/WaterMark.h"

#include <QAbstractListModel>
#include <memory>
#include <vector>

class TWmLayer;

// The editor's working copy of one watermark item: its row text (the item's text, or the
// image's full path), its layer (position, size and opacity live there) and the rest of
// the item's fields.
struct TWmItemRec
{
    TWmLayer *Layer = nullptr; // held by the view; released with the row
    QString Text;
    TWmFont Font;
    TColor BackColor = 0;
    bool OpaqueBack = false;
    QString ImageFile;
    TWmKind Kind = TWmKind::Text;
    int32_t StartSec = 0;
    int32_t EndSec = 0;
    TWmAnchor Anchor = TWmAnchor::None; // held at a place of the picture
    int32_t AnchorMargin = 0;
    QString Problem;     // why the item cannot be laid out; empty when it can
    bool ShowNow = true; // the frame hook's word on the layer for the latest frame
};

// The rows of the editor's list (lsbox), row 0 lowest in the stack of layers.
//
// Threads: the rows live on the user-interface thread. The preview's frame hook reads
// the list and each row's StartSec and EndSec, and writes ShowNow, under the editor's
// lock (TWmBusy); so the list and the windows change only under that lock, and ShowNow
// is read only under it.
class TWmRowModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Roles { KindRole = Qt::UserRole, ProblemRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    int Count() const { return int(m_rows.size()); }
    TWmItemRec &Row(int row) { return *m_rows.at(size_t(row)); }
    const TWmItemRec &Row(int row) const { return *m_rows.at(size_t(row)); }
    int IndexOfLayer(const TWmLayer *layer) const;

    // Changes of the list (under the editor's lock).
    int Append(std::unique_ptr<TWmItemRec> row);
    std::unique_ptr<TWmItemRec> Take(int row);
    void Move(int from, int to);
    void Clear();
    // The row's text or problem changed.
    void RowChanged(int row);

private:
    std::vector<std::unique_ptr<TWmItemRec>> m_rows;
};
