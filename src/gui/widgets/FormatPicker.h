#pragma once

#include "core/FormatList.h"

#include <QAbstractListModel>
#include <QListView>
#include <QPointer>
#include <QWidget>
#include <functional>

class QLineEdit;
class QToolButton;
class TFormatPicker;

// Where a picker sits and how its list opens.
struct TPickerConfig
{
    int MemoWidth = 334;
    int ButtonWidth = 16;
    bool OpensUpwards = true; // the main window's list opens above the memo
    int HeightCap = 422;
    // The main window's openers read the chosen format from the settings file, and a
    // click on the memo puts the pointer on the chosen row.
    bool MainWindow = true;
};

// The picker's rows for the list view.
class TFormatListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit TFormatListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    const TFormatList &rows() const { return m_rows; }
    // Rebuilds the rows from the catalog and the stored category state.
    void Build();
    void Expand(int categoryRow);
    void Collapse(int categoryRow);

private:
    TFormatList m_rows;
    TFormatNames m_names;
};

// The list part of the picker: it hands its mouse to the picker's handlers.
class TFormatListView : public QListView
{
    Q_OBJECT
public:
    explicit TFormatListView(TFormatPicker &picker, QWidget *parent);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    // Escape closes the open list; Enter picks the current format or opens or closes
    // the current category.
    void keyPressEvent(QKeyEvent *event) override;

private:
    TFormatPicker &m_picker;
};

// The output format chooser: a read-only one-line memo with the chosen format's name,
// a small button, and a list of the catalog (categories that expand and collapse)
// that opens over the window when either is clicked and closes on a pick, a second
// click, a press anywhere else or when the application loses the focus.
//
// The list lives on the overlay widget (normally the window's central widget) so that
// it can cover the controls around the picker.
class TFormatPicker : public QWidget
{
    Q_OBJECT
public:
    TFormatPicker(const TPickerConfig &config, QWidget *overlay, QWidget *parent = nullptr);
    ~TFormatPicker() override;

    // Builds the list from the catalog, shows the stored format in the memo and makes its
    // row current. The list stays closed.
    void BuildList();
    // The name the settings dialog's openers make current (the format being edited).
    void SetCurrentNameSource(std::function<QString()> source) { m_currentName = std::move(source); }

    QLineEdit *Memo() const { return m_memo; }
    QToolButton *Button() const { return m_button; }
    TFormatListView *List() const { return m_list; }
    const TFormatList &Rows() const { return m_model.rows(); }
    bool IsOpen() const;
    void Close();
    // The row drawn as current, -1 when none.
    int CurrentRow() const;

    // The handlers of the picker's controls.
    void edt1Click();
    void imgbtn1Click();
    void edt1DblClick();
    void lst1Click();
    void lst1MouseMove(const QPoint &pos);
    void lst1MouseDown(const QPoint &pos);
    void lst1DblClick();

signals:
    // A format row was picked (any mouse button).
    void formatPicked(const QString &name, int code);
    // The memo shows another text.
    void memoTextChanged(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Open(const QString &name, bool place);
    // The openers' common part: a second click closes; otherwise the list opens (on the
    // main window with the stored format, written into the memo when asked). True when
    // the main window's list opened.
    bool Toggle(bool showStoredInMemo, bool place);
    void MakeCurrent(const QString &name);
    bool OwnsWidget(const QWidget *widget) const;

    const TPickerConfig m_config;
    QWidget *m_overlay;
    QLineEdit *m_memo;
    QToolButton *m_button;
    TFormatListModel m_model;
    TFormatListView *m_list;
    QPointer<TFormatListView> m_listGuard;
    std::function<QString()> m_currentName;
    bool m_memoDoubleClicked = false;
};
