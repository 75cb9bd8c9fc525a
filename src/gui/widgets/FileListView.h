#pragma once

#include <QTimer>
#include <QTreeView>

class TFileListModel;

// The batch list: check boxes, alternating rows and the selection drawn as the program
// wants them, a picture telling a new user what to do while the list is empty, files
// and folders dropped onto it, and keys for the common actions.
class TFileListView : public QTreeView
{
    Q_OBJECT
public:
    explicit TFileListView(QWidget *parent = nullptr);
    ~TFileListView() override;

    void setModel(QAbstractItemModel *model) override;
    // The selected row, -1 when none.
    int SelectedRow() const;
    void SelectRow(int row);
    // Where a row's check box is drawn, in viewport coordinates.
    QRect CheckBoxRect(int row) const;
    // The column widths the user set, stored now instead of a moment later.
    void FlushColumnWidths();

signals:
    void filesDropped(const QStringList &paths);
    void deletePressed();
    void enterPressed();
    void rowDoubleClicked();
    // Any click on the list, on a row or not.
    void listClicked();

protected:
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void ApplyColumns();
    void ToggleCheck(int row);
    void ColumnResized(int column);
    void SaveColumnWidths();

    // Set while the list sets its own widths, so that only the user's are remembered.
    bool m_applyingColumns = false;
    // The user's widths reach the settings file once the dragging has stopped.
    QTimer m_saveColumns;
};

// The local paths among dropped addresses.
QStringList LocalPaths(const QList<QUrl> &urls);
