#pragma once

#include "editing/WaterMarkEdit.h"
#include "engine/TFFPlayer.h"
#include "gui/editors/WmBusy.h"
#include "gui/editors/WmPreview.h"
#include "gui/editors/WmRows.h"

#include <QDialog>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QRadioButton;
class QSlider;
class QToolButton;
class TTrackBar2;
class TWmAnchorPanel;
class TWmFontSize;
class TWmColorBox;
class TWmLayer;
class TWmLayerView;
class TWmTimeWindow;
struct TlvFilesRecord;

// The watermark editor ("Water Mark"): builds one conversion item's watermark list over
// the item's own video. Each row of the list is one item and one layer on the picture;
// the layer is moved with the mouse or the position sliders, and the side controls set
// its opacity, its time window and, for texts, the text, font and background. "Ok"
// writes the rows back into the item's list; every other way of closing leaves the
// item as it was. A new window is made for every use.
//
// Threads: everything here runs on the user-interface thread; the preview's frame hook
// shares the rows under m_busy (see TWmPreview).
class TfrmWaterMark : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmWaterMark(TlvFilesRecord &item, QWidget *parent = nullptr);
    ~TfrmWaterMark() override;

    TWmLayerView *ImgView() const { return m_ImgView; }
    TWmRowModel &Rows() { return m_rows; }
    TWmPreview &Preview() { return *m_preview; }
    TFFPlayer &Player() { return m_player; }
    QListView *List() const { return m_lsbox; }
    QLineEdit *InPlaceEditor() const { return m_inPlaceEditor; }
    int HighlightedRow() const;
    TWmTimeWindow *TimeWindow() const { return m_timeWindow; }

public slots:
    void btnAddTextClick();
    void btnAddImageClick();
    void btnDeleteClick();
    void btnUpClick();
    void btnDownClick();
    void btnOkClick();
    void btnHelpClick();
    void reject() override; // "Cancel", Esc
    // Rebuilds the selected text item's layer from the controls.
    void RebuildSelectedTextLayer();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildControls();
    QWidget *BuildItemPanel();
    void FormShow();
    void FileOpened(int64_t duration, int frameWidth, int frameHeight);
    void LoadItems();
    std::unique_ptr<TWmItemRec> RowForItem(const TWmRec &item);
    // A new item's row and layer: centred on the view, at the opacity slider's value,
    // shown the whole duration; returns its row, highlighted and selected.
    int AddRow(std::unique_ptr<TWmItemRec> rec, TWmLayer *layer);
    void SetItemControlsEnabled(bool enabled);
    void UpdateItemControls();
    void Finish(TWmPreview::Finish how);

    // Rows and layers.
    void SelectRow(int row); // a click on the row
    void HighlightRow(int row);
    void RestackLayers();
    TWmItemRec *HighlightedRec();
    TWmFont ControlsFont() const;

    void lsboxCurrentChanged();
    void lsboxDblClick(const QModelIndex &index);
    void edt1Change(const QString &text);
    void edt1Exit();
    void HideInPlaceEditor();
    void ImgViewLayerPressed(TWmLayer *layer);
    void ImgViewMouseMove();
    void ShowLayerPlace();

    void trcTextHorizChange(int value);
    void trcTextVertChange(int value);
    void trcTextTranChange(int value);

    void WindowChanged(const TWmWindow &window);

    // Anchors and typed places.
    void PlaceAnchored(TWmItemRec &row);
    void PlaceAnchoredRows();
    void AnchorChanged(TWmAnchor anchor, int margin);
    void LetGoOfAnchor();
    void PlaceTyped(QLineEdit *box, QSlider *slider);

    // The text row a font or background control changed, or null (an image row, or the
    // controls being set from a row).
    TWmItemRec *ChangedTextRow();
    void FontStyleChanged();
    void suiFontCmbChange();
    void suiFontSizeCmbChange();
    void suiColorBoxcmbChange();
    void suiColorBoxbackgroundChange();
    void BackgroundModeChanged(bool opaque);

    TlvFilesRecord &m_item;
    // Declared before the preview: the preview's end detaches the hook from them.
    TFFPlayer m_player;
    TWmBusy m_busy; // taken by the preview's frame hook and by every change of the rows
    TWmRowModel m_rows;
    std::unique_ptr<TWmPreview> m_preview;

    int m_editRow = -1; // the row whose text the in-place editor is changing
    bool m_shown = false;
    bool m_finished = false;
    bool m_syncing = false; // the controls are being set from a row
    bool m_itemControlsOn = false;
    bool m_hasPicture = true; // until the file says it has none

    TWmLayerView *m_ImgView = nullptr;
    QToolButton *m_imgbtnPlay = nullptr;
    QToolButton *m_imgbtnpause = nullptr;
    TTrackBar2 *m_trcPreview = nullptr;
    QLabel *m_lblTime = nullptr;
    QLabel *m_lblPTS = nullptr;
    QToolButton *m_btnClose = nullptr;

    QPushButton *m_btnAddText = nullptr;
    QPushButton *m_btnAddImage = nullptr;
    QPushButton *m_btnDelete = nullptr;
    QPushButton *m_btnUp = nullptr;
    QPushButton *m_btnDown = nullptr;
    QListView *m_lsbox = nullptr;
    QLineEdit *m_inPlaceEditor = nullptr;
    QSlider *m_trcTextHoriz = nullptr;
    QSlider *m_trcTextVert = nullptr;
    QSlider *m_trcTextTran = nullptr;
    QLineEdit *m_edtTextHoriz = nullptr;
    QLineEdit *m_edtTextVert = nullptr;
    QLineEdit *m_edtTextTran = nullptr;
    TWmTimeWindow *m_timeWindow = nullptr;
    TWmAnchorPanel *m_anchorPanel = nullptr;
    QRadioButton *m_opaqueBackground = nullptr;
    QRadioButton *m_transparentBackground = nullptr;
    TWmColorBox *m_suiColorBoxbackground = nullptr;
    TWmColorBox *m_fontColorBox = nullptr;
    QComboBox *m_suiFontCmb = nullptr;
    QComboBox *m_suiFontSizeCmb = nullptr; // inside m_fontSize
    TWmFontSize *m_fontSize = nullptr;
    QCheckBox *m_suiChkBold = nullptr;
    QCheckBox *m_suiChkItalic = nullptr;
    QCheckBox *m_suiChkUnderline = nullptr;
    QCheckBox *m_suiChkStrikeOut = nullptr;
    QPushButton *m_btnOk = nullptr;
    QPushButton *m_btnCancel = nullptr;
    QPushButton *m_btnHelp = nullptr;
};
