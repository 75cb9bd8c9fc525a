#pragma once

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

    void setModel(QAbstractItemModel *model) override;
    // The selected row, -1 when none.
    int SelectedRow() const;
    void SelectRow(int row);
    // Where a row's check box is drawn, in viewport coordinates.
    QRect CheckBoxRect(int row) const;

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
};

// The local paths among dropped addresses.
QStringList LocalPaths(const QList<QUrl> &urls);
