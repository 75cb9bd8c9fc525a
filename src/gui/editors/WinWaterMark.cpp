/*
 * Edits one conversion item's watermark list over the item's own video. Once the preview opens the
 * file, FileOpened sizes the position sliders to the picture and loads each stored watermark as a
 * row of m_rows with its own layer in m_ImgView. The highlighted list row drives the side controls
 * through SelectRow, which sets them under m_syncing so that the change handlers do not write
 * back. Otherwise each handler writes into the highlighted row and rebuilds its text layer.
 * Adding, removing and moving rows, and changing a row's time window, happen under m_busy, because
 * the preview's frame hook reads the rows. Ok and every other way out end in Finish, which stops
 * the preview and deletes the layers.
 */
#include "gui/editors/WinWaterMark.h"

#include "gui/editors/WmAnchorPanel.h"
#include "gui/editors/WmFontSize.h"
#include "gui/widgets/EnterStays.h"

#include "core/GlobalUnit.h"
#include "editing/PlaybackRules.h"
#include "editing/WmPreviewRules.h"
#include "gui/editors/WmColorBox.h"
#include "gui/editors/WmLayer.h"
#include "gui/editors/WmLayerView.h"
#include "gui/editors/WmRowDelegate.h"
#include "gui/editors/WmTimeWindow.h"
#include "gui/widgets/ErrorBox.h"
#include "gui/widgets/Skin.h"
#include "gui/widgets/TrackBar2.h"
#include "jobs/ConversionItem.h"
#include "platform/Shell.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

namespace {

// These are indexes into the colour boxes' lists, which FormShow sets before any row is chosen.
constexpr int kDefaultFontColor = 12; // clBlue
constexpr int kDefaultBackColor = 2;  // clGreen
// This is a position on the opacity slider. New rows take the slider's value, so this is their
// default opacity.
constexpr int kDefaultOpacity = 125;
// The size a placeholder takes when the item stored none.
const QSizeF kPlaceholderSize(96, 32);

// Sets a slider without emitting its change signal. Callers then run the matching handler once
// themselves, reading value() back so that a clamped value is used.
void SetPlainly(QSlider *slider, int value)
{
    const QSignalBlocker quiet(slider);
    slider->setValue(value);
}

} // namespace

// BuildControls has to come first, because the preview is handed pointers to the controls it
// creates.
TfrmWaterMark::TfrmWaterMark(TlvFilesRecord &item, QWidget *parent)
    : QDialog(parent)
    , m_item(item)
{
    setObjectName(QStringLiteral("frmWaterMark"));
    setWindowTitle(tr("Water Mark"));
    setModal(true);
    BuildControls();
    m_preview = std::make_unique<TWmPreview>(
        TWmPreview::Controls{m_ImgView, m_trcPreview, m_lblTime, m_lblPTS, m_imgbtnPlay, m_imgbtnpause}, m_player,
        m_rows, m_busy, m_item);
    // The preview reports the opened file through this callback, which sizes the controls and
    // loads the stored items.
    m_preview->SetFileOpened([this](int64_t duration, int w, int h) { FileOpened(duration, w, h); });
}

// m_rows is destroyed before the QDialog base deletes its child widgets, so the list view is
// detached from the model first.
TfrmWaterMark::~TfrmWaterMark()
{
    if (!m_finished)
        Finish(TWmPreview::Finish::Closed);
    m_lsbox->setModel(nullptr);
}

// --- opening -------------------------------------------------------------------------

void TfrmWaterMark::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // std::exchange returns the old flag, so FormShow runs on the first show only.
    if (!std::exchange(m_shown, true))
        FormShow();
}

void TfrmWaterMark::FormShow()
{
    // Nothing is selected here, so the handler calls below fill their edit boxes without moving
    // any layer.
    m_ImgView->Select(nullptr);
    {
        const QSignalBlocker a(m_suiFontCmb), b(m_fontSize), c(m_fontColorBox), d(m_suiColorBoxbackground);
        // findText gives -1 when the face is missing, and std::max turns that into the first
        // entry.
        m_suiFontCmb->setCurrentIndex(std::max(0, m_suiFontCmb->findText(FirstFontFace(), Qt::MatchFixedString)));
        m_fontSize->ShowDefault();
        m_fontColorBox->setCurrentIndex(kDefaultFontColor);
        m_suiColorBoxbackground->setCurrentIndex(kDefaultBackColor);
    }
    m_trcTextTran->setValue(kDefaultOpacity);
    // The opacity slider was set with its signal live, but the handler is still run here to fill
    // the edit box and keep FormShow self-contained.
    trcTextTranChange(m_trcTextTran->value());
    trcTextHorizChange(m_trcTextHoriz->value());
    trcTextVertChange(m_trcTextVert->value());
    {
        const QSignalBlocker a(m_opaqueBackground);
        m_opaqueBackground->setChecked(true);
    }
    m_timeWindow->Show(TWmWindow{});
    // The item controls stay off until rows exist; LoadItems enables them when there are any.
    SetItemControlsEnabled(false);
    if (!m_preview->Start()) {
        // Without a picture the stored items are still shown, on the bare stage, so
        // that "Ok" cannot lose them.
        LoadItems();
    }
}

void TfrmWaterMark::FileOpened(int64_t duration, int frameWidth, int frameHeight)
{
    // The window range comes from the duration, and the window shown covers all of it.
    m_timeWindow->SetMaximum(WindowRangeMaximum(duration));
    m_timeWindow->Show(TWmWindow{0, m_timeWindow->Maximum()});
    // A sound file has nothing to place watermarks on: its stored items stay (Ok keeps
    // them), but nothing can be added or moved.
    m_hasPicture = frameWidth > 0 && frameHeight > 0;
    m_btnAddText->setEnabled(m_hasPicture);
    m_btnAddImage->setEnabled(m_hasPicture);
    // The sliders count picture pixels. For a 1920x1080 picture, the horizontal range is 0..1920
    // and the vertical one 0..1080.
    if (frameWidth > 0 && frameHeight > 0) { // a sound file keeps the sliders as they were
        m_trcTextHoriz->setRange(0, frameWidth);
        m_trcTextVert->setRange(0, frameHeight);
        m_fontSize->SetPictureHeight(frameHeight);
    }
    LoadItems();
    // Anchored rows need the picture size, which is known only now, so they are placed after
    // loading.
    PlaceAnchoredRows();
}

// Turns one stored watermark into a row and its layer. The layer's first argument is 0 for text
// layers and 1 for image layers.
std::unique_ptr<TWmItemRec> TfrmWaterMark::RowForItem(const TWmRec &item)
{
    const TWmRowData data = RowFromItem(item);
    auto rec = std::make_unique<TWmItemRec>();
    rec->Kind = data.Kind;
    rec->StartSec = data.StartSec;
    rec->EndSec = data.EndSec;
    rec->Anchor = data.Anchor;
    rec->AnchorMargin = data.AnchorMargin;
    // A stored rectangle with no size gives placeholders 96 by 32.
    const QSizeF storedSize = data.Layer.size().isEmpty() ? kPlaceholderSize : data.Layer.size();
    TWmLayer *layer = nullptr;
    if (data.Kind == TWmKind::Text) {
        rec->Text = data.Text;
        rec->Font = data.Font;
        rec->BackColor = data.BackColor;
        rec->OpaqueBack = data.OpaqueBack;
        // An empty text cannot be drawn, so it gets a labelled placeholder at the stored size.
        if (!data.Text.isEmpty())
            layer = new TWmLayer(0, WmTextLayerImage(data.Text, data.Font, data.OpaqueBack, data.BackColor));
        else
            layer = TWmLayer::Placeholder(0, storedSize, tr("(empty text)"));
    } else {
        rec->Text = data.ImageFile;
        rec->ImageFile = data.ImageFile;
        // This default reason is shown when no file is stored. ReadWmImage replaces it when
        // reading fails.
        QString reason = tr("no picture was chosen");
        const QImage picture = data.ImageFile.isEmpty() ? QImage() : ReadWmImage(data.ImageFile, &reason);
        if (!picture.isNull()) {
            layer = new TWmLayer(1, picture);
        } else {
            // The row keeps its reason and stored file, so a picture that fails to load is still
            // written back on Ok.
            rec->Problem = reason;
            layer = TWmLayer::Placeholder(1, storedSize, reason);
        }
    }
    // The stored rectangle gives only the place; the layer's size comes from its own image.
    layer->setPos(data.Layer.topLeft());
    layer->SetLayerOpacity(data.Opacity);
    rec->Layer = layer;
    return rec;
}

// Stored entries that are null are skipped. Each layer is selected as it is added, so the last row
// ends up highlighted and selected.
void TfrmWaterMark::LoadItems()
{
    for (const std::unique_ptr<TWmRec> &item : m_item.WaterMarks) {
        if (!item)
            continue;
        std::unique_ptr<TWmItemRec> rec = RowForItem(*item);
        TWmLayer *layer = rec->Layer;
        m_ImgView->AddLayer(layer);
        {
            // The frame hook walks the rows, so appending to them is done under the lock.
            std::lock_guard busy(m_busy);
            m_rows.Append(std::move(rec));
        }
        m_ImgView->Select(layer);
    }
    // The layers follow the list order, with the first row lowest.
    RestackLayers();
    if (m_rows.Count() > 0) {
        HighlightRow(m_rows.Count() - 1);
        SelectRow(m_rows.Count() - 1);
    }
    SetItemControlsEnabled(m_rows.Count() > 0);
}

// --- the item controls ---------------------------------------------------------------

void TfrmWaterMark::SetItemControlsEnabled(bool enabled)
{
    m_itemControlsOn = enabled;
    UpdateItemControls();
}

void TfrmWaterMark::UpdateItemControls()
{
    // Both flags are needed. On a sound file, rows can exist while every item control stays off.
    const bool on = m_itemControlsOn && m_hasPicture;
    for (QWidget *w : std::initializer_list<QWidget *>{m_trcTextHoriz, m_edtTextHoriz, m_trcTextVert, m_edtTextVert,
                                                       m_trcTextTran, m_edtTextTran, m_anchorPanel})
        w->setEnabled(on);
    // The time controls wait for a duration: without one every window is 0..0.
    const bool timed = on && m_preview->DurationKnown();
    m_timeWindow->setEnabled(timed);
    // The text controls belong to text rows: on an image row they would turn the picture
    // into a text of its path.
    const TWmItemRec *row = HighlightedRec();
    // When text is true, row is not null, so the background check below can read it.
    const bool text = on && row && row->Kind == TWmKind::Text;
    for (QWidget *w : std::initializer_list<QWidget *>{m_opaqueBackground, m_transparentBackground, m_fontColorBox,
                                                       m_suiFontCmb, m_fontSize, m_suiChkBold, m_suiChkItalic,
                                                       m_suiChkUnderline, m_suiChkStrikeOut})
        w->setEnabled(text);
    // The background colour applies only to an opaque background.
    m_suiColorBoxbackground->setEnabled(text && row->OpaqueBack);
}

TWmFont TfrmWaterMark::ControlsFont() const
{
    // Builds the font for a new text row from the current control values.
    TWmFont font;
    font.Name = m_suiFontCmb->currentText();
    m_fontSize->Apply(font);
    font.Bold = m_suiChkBold->isChecked();
    font.Italic = m_suiChkItalic->isChecked();
    font.Underline = m_suiChkUnderline->isChecked();
    font.StrikeOut = m_suiChkStrikeOut->isChecked();
    font.Color = m_fontColorBox->Value();
    return font;
}

// --- rows and layers -----------------------------------------------------------------

int TfrmWaterMark::HighlightedRow() const
{
    // The view gives -1 with no current row. Rows at or past the count also give -1.
    const int row = m_lsbox->currentIndex().row();
    return row < m_rows.Count() ? row : -1;
}

TWmItemRec *TfrmWaterMark::HighlightedRec()
{
    const int row = HighlightedRow();
    return row >= 0 ? &m_rows.Row(row) : nullptr;
}

void TfrmWaterMark::HighlightRow(int row)
{
    // Moving the current index emits the list's change, and m_syncing makes lsboxCurrentChanged
    // ignore it. The old value is restored rather than false, so a caller that is already syncing
    // stays syncing.
    const bool was = std::exchange(m_syncing, true);
    m_lsbox->selectionModel()->setCurrentIndex(m_rows.index(row), QItemSelectionModel::ClearAndSelect);
    m_syncing = was;
    m_lsbox->viewport()->update();
}

void TfrmWaterMark::RestackLayers()
{
    // Row 0 lowest: the stack follows the list.
    for (int i = 0; i < m_rows.Count(); ++i)
        if (TWmLayer *layer = m_rows.Row(i).Layer)
            layer->setZValue(i);
}

void TfrmWaterMark::SelectRow(int row)
{
    // -1 from a missing layer or an empty list is ignored here.
    if (row < 0 || row >= m_rows.Count())
        return;
    HighlightRow(row);
    TWmItemRec &r = m_rows.Row(row);
    m_ImgView->Select(r.Layer);
    ShowLayerPlace();
    // The handler then applies the slider's value to the newly selected layer and fills the edit
    // box.
    SetPlainly(m_trcTextTran, r.Layer->LayerOpacity());
    trcTextTranChange(m_trcTextTran->value());
    m_timeWindow->Show(TWmWindow{r.StartSec, r.EndSec});
    m_anchorPanel->Show(r.Anchor, r.AnchorMargin);
    m_trcTextHoriz->setEnabled(m_hasPicture);
    m_trcTextVert->setEnabled(m_hasPicture);
    if (r.Kind == TWmKind::Text) {
        // While m_syncing is set, ChangedTextRow returns null, so setting these controls does not
        // rebuild the layer.
        const bool was = std::exchange(m_syncing, true);
        m_suiColorBoxbackground->SetValue(r.BackColor);
        m_fontColorBox->SetValue(r.Font.Color);
        m_fontSize->Show(r.Font);
        const QString face = r.Font.Name.isEmpty() ? FirstFontFace() : r.Font.Name;
        int at = m_suiFontCmb->findText(face, Qt::MatchFixedString);
        if (at < 0) {
            // A face this machine lacks stays the item's own.
            m_suiFontCmb->insertItem(0, face);
            at = 0;
        }
        m_suiFontCmb->setCurrentIndex(at);
        m_suiChkBold->setChecked(r.Font.Bold);
        m_suiChkItalic->setChecked(r.Font.Italic);
        m_suiChkUnderline->setChecked(r.Font.Underline);
        m_suiChkStrikeOut->setChecked(r.Font.StrikeOut);
        (r.OpaqueBack ? m_opaqueBackground : m_transparentBackground)->setChecked(true);
        m_syncing = was;
    }
    // The enabled state is worked out last, so it reflects the newly highlighted row's kind and
    // background.
    UpdateItemControls();
}

void TfrmWaterMark::lsboxCurrentChanged()
{
    // This skips the change that HighlightRow itself causes.
    if (m_syncing)
        return;
    HideInPlaceEditor();
    SelectRow(HighlightedRow());
}

void TfrmWaterMark::ImgViewLayerPressed(TWmLayer *layer)
{
    HideInPlaceEditor();
    // A layer that is not in the rows gives -1, which SelectRow ignores.
    SelectRow(m_rows.IndexOfLayer(layer));
}

void TfrmWaterMark::ImgViewMouseMove()
{
    if (m_ImgView->Selected())
        ShowLayerPlace();
}

void TfrmWaterMark::ShowLayerPlace()
{
    const TWmLayer *layer = m_ImgView->Selected();
    if (!layer)
        return;
    // The sliders show the rounded place; inside the picture the layer then snaps to it.
    const QRectF at = layer->Location();
    // For example, a layer at x 101.3 shows the slider value RoundEven returns for it, and the
    // handler then moves the layer to that value.
    SetPlainly(m_trcTextHoriz, RoundEven(at.left()));
    trcTextHorizChange(m_trcTextHoriz->value());
    SetPlainly(m_trcTextVert, RoundEven(at.top()));
    trcTextVertChange(m_trcTextVert->value());
}

void TfrmWaterMark::trcTextHorizChange(int value)
{
    m_edtTextHoriz->setText(QString::number(value));
    // EdgeFromSlider gives the new left edge from the current x, the slider value and its maximum.
    // With no value, the layer stays where it is.
    if (TWmLayer *layer = m_ImgView->Selected())
        if (const std::optional<double> left = EdgeFromSlider(layer->x(), value, m_trcTextHoriz->maximum()))
            m_ImgView->MoveLayer(layer, QPointF(*left, layer->y()));
}

void TfrmWaterMark::trcTextVertChange(int value)
{
    m_edtTextVert->setText(QString::number(value));
    if (TWmLayer *layer = m_ImgView->Selected())
        if (const std::optional<double> top = EdgeFromSlider(layer->y(), value, m_trcTextVert->maximum()))
            m_ImgView->MoveLayer(layer, QPointF(layer->x(), *top));
}

void TfrmWaterMark::trcTextTranChange(int value)
{
    m_edtTextTran->setText(QString::number(value));
    // The opacity is applied only to the selected layer. The row reads it back from the layer on
    // Ok.
    if (TWmLayer *layer = m_ImgView->Selected())
        layer->SetLayerOpacity(value);
}

// --- the time window -----------------------------------------------------------------

void TfrmWaterMark::WindowChanged(const TWmWindow &window)
{
    // With no highlighted row, the window change is dropped.
    const int row = HighlightedRow();
    if (row < 0)
        return;
    {
        // The frame hook reads the time windows, so they change under the lock before visibility
        // is refreshed.
        std::lock_guard busy(m_busy);
        m_rows.Row(row).StartSec = window.Start;
        m_rows.Row(row).EndSec = window.End;
    }
    m_preview->RefreshVisibility();
}

// --- adding, deleting, reordering ----------------------------------------------------

void TfrmWaterMark::btnAddTextClick()
{
    // The frame hook stays off while a row is being added. AddRow turns it back on.
    m_preview->HookOff();
    HideInPlaceEditor();
    auto rec = std::make_unique<TWmItemRec>();
    rec->Text = tr("Add Text", "the text a new watermark row starts with");
    rec->Font = ControlsFont();
    rec->BackColor = m_suiColorBoxbackground->Value();
    rec->OpaqueBack = false; // every new text starts on a transparent background
    rec->Kind = TWmKind::Text;
    // The new layer is drawn with the same font and background that the row stores.
    auto *layer = new TWmLayer(0, WmTextLayerImage(rec->Text, rec->Font, rec->OpaqueBack, rec->BackColor));
    const int row = AddRow(std::move(rec), layer);
    // The user types the text at once.
    lsboxDblClick(m_rows.index(row));
}

void TfrmWaterMark::btnAddImageClick()
{
    // The hook is off for the time of the modal file dialog and is back on at each exit: cancel,
    // unreadable file, or AddRow.
    m_preview->HookOff();
    HideInPlaceEditor();
    // The filter string gives a description and a pattern separated by '|'.
    const QStringList chosen = platform::CurrentShell().openFiles(platform::FileOpenRequest{
        tr("Open"), QString(), tr("Bitmap files (*.bmp)") + QStringLiteral("|*.bmp"), false, QString(), nullptr});
    if (chosen.isEmpty()) {
        m_preview->HookOn();
        return;
    }
    // The row keeps an absolute path, so the picture can be found again later.
    const QString path = QFileInfo(chosen.first()).absoluteFilePath();
    QString reason;
    const QImage picture = ReadWmImage(path, &reason);
    if (picture.isNull()) {
        m_preview->HookOn();
        // To the error box; nothing was added.
        ShowApplicationError(std::make_exception_ptr(
            EWatermarkError(tr("Cannot use \"%1\" as a watermark picture: %2").arg(path, reason).toStdString())));
        return;
    }
    auto rec = std::make_unique<TWmItemRec>();
    rec->Text = path;
    rec->ImageFile = path;
    rec->Kind = TWmKind::Image;
    AddRow(std::move(rec), new TWmLayer(1, picture));
}

int TfrmWaterMark::AddRow(std::unique_ptr<TWmItemRec> rec, TWmLayer *layer)
{
    // The new row's time window comes from NewItemWindow and the preview's duration.
    const TWmWindow window = NewItemWindow(m_preview->Duration());
    rec->StartSec = window.Start;
    rec->EndSec = window.End;
    // The layer's top-left is set so that its centre lands on the picture's centre.
    layer->setPos(CenteredLayer(m_ImgView->PictureCentre(), layer->Location().size()).topLeft());
    layer->SetLayerOpacity(m_trcTextTran->value());
    rec->Layer = layer;
    m_ImgView->AddLayer(layer);
    int row;
    {
        // The lock guards the append, since the frame hook reads the rows.
        std::lock_guard busy(m_busy);
        row = m_rows.Append(std::move(rec));
    }
    // The new row is last, so restacking puts its layer on top.
    RestackLayers();
    m_ImgView->Select(layer);
    HighlightRow(row);
    m_lsbox->setFocus();
    // The hook comes back on only after the row and layer are both in place.
    m_preview->HookOn();
    SetItemControlsEnabled(true);
    // SelectRow fills the side controls from the new row.
    SelectRow(row);
    return row;
}

void TfrmWaterMark::btnDeleteClick()
{
    HideInPlaceEditor();
    int next = -1;
    {
        // The lock is held over both taking the row and deleting its layer, so the frame hook
        // never sees a row whose layer is gone.
        std::lock_guard busy(m_busy);
        const int row = HighlightedRow();
        if (row >= 0) {
            m_ImgView->Select(nullptr);
            const bool was = std::exchange(m_syncing, true); // the list moves its current row itself
            std::unique_ptr<TWmItemRec> gone = m_rows.Take(row);
            m_syncing = was;
            m_ImgView->DeleteLayer(gone->Layer);
            // For example, deleting row 2 of 3 moves to row 1, and deleting row 0 moves to the new
            // row 0.
            if (m_rows.Count() > 0)
                next = std::max(row - 1, 0);
        }
    }
    if (next >= 0) {
        SelectRow(next);
    } else {
        const bool was = std::exchange(m_syncing, true);
        // When the last row goes, the current index is cleared quietly, leaving no row
        // highlighted.
        m_lsbox->selectionModel()->clearCurrentIndex();
        m_syncing = was;
    }
    RestackLayers();
    m_lsbox->setFocus();
    SetItemControlsEnabled(m_rows.Count() > 0);
}

void TfrmWaterMark::btnUpClick()
{
    const int row = HighlightedRow();
    // Moving up needs a selected layer and a row that is not the first.
    if (!m_ImgView->Selected() || row <= 0)
        return;
    HideInPlaceEditor();
    {
        std::lock_guard busy(m_busy);
        m_rows.Move(row, row - 1);
    }
    // The z order follows the new list order, and the highlight follows the moved row.
    RestackLayers();
    HighlightRow(row - 1);
    m_lsbox->setFocus();
}

void TfrmWaterMark::btnDownClick()
{
    const int row = HighlightedRow();
    // The last row cannot move down.
    if (!m_ImgView->Selected() || row < 0 || row >= m_rows.Count() - 1)
        return;
    HideInPlaceEditor();
    {
        std::lock_guard busy(m_busy);
        m_rows.Move(row, row + 1);
    }
    RestackLayers();
    HighlightRow(row + 1);
    m_lsbox->setFocus();
}

// --- text, font and background -------------------------------------------------------

void TfrmWaterMark::RebuildSelectedTextLayer()
{
    // The row is found from the selected layer, not from the list highlight, and then highlighted.
    TWmLayer *old = m_ImgView->Selected();
    const int row = m_rows.IndexOfLayer(old);
    if (row < 0)
        return;
    HighlightRow(row);
    TWmItemRec &r = m_rows.Row(row);
    // Image rows and empty texts keep the layer they have.
    if (r.Kind != TWmKind::Text || r.Text.isEmpty())
        return;
    // The style flags come from the row, which the style handler has just set. The face, size and
    // colour come from the controls.
    TWmFont font = r.Font;
    font.Name = m_suiFontCmb->currentText();
    m_fontSize->Apply(font);
    font.Color = m_fontColorBox->Value();
    // The new layer takes the old one's place and opacity before replacing it in the view.
    auto *layer = new TWmLayer(0, WmTextLayerImage(r.Text, font, r.OpaqueBack, m_suiColorBoxbackground->Value()));
    layer->setPos(old->pos());
    layer->SetLayerOpacity(old->LayerOpacity());
    m_ImgView->ReplaceLayer(old, layer);
    m_ImgView->Select(layer);
    r.Layer = layer;
    r.Kind = TWmKind::Text;
    r.Font.Name = font.Name;
    r.Font.Size = font.Size;
    r.Font.HeightPercent = font.HeightPercent;
    // A text that draws has no problem to report.
    r.Problem.clear();
    PlaceAnchored(r); // a held text stays held as its size changes
}

void TfrmWaterMark::PlaceAnchored(TWmItemRec &r)
{
    // Rows that are not anchored are left alone.
    if (r.Anchor == TWmAnchor::None || !r.Layer)
        return;
    const QSize picture = m_ImgView->PictureSize();
    // With no picture opened, there is nothing to place the row against.
    if (picture.isEmpty())
        return;
    const QSize layer = r.Layer->Location().size().toSize();
    // AnchoredPlace works out the top-left from the anchor, the margin and both sizes.
    m_ImgView->MoveLayer(r.Layer, QPointF(AnchoredPlace(r.Anchor, r.AnchorMargin, picture, layer)));
    // The position sliders follow only when the moved layer is the selected one.
    if (r.Layer == m_ImgView->Selected())
        ShowLayerPlace();
}

void TfrmWaterMark::PlaceAnchoredRows()
{
    for (int i = 0; i < m_rows.Count(); ++i)
        PlaceAnchored(m_rows.Row(i));
}

void TfrmWaterMark::AnchorChanged(TWmAnchor anchor, int margin)
{
    TWmItemRec *r = HighlightedRec();
    if (!r)
        return;
    // The new anchor is stored before placing the layer, so PlaceAnchored uses it.
    r->Anchor = anchor;
    r->AnchorMargin = margin;
    PlaceAnchored(*r);
}

// A place typed by hand stops the row being held. The panel shows no anchor but keeps the margin.
void TfrmWaterMark::LetGoOfAnchor()
{
    TWmItemRec *r = HighlightedRec();
    if (!r || r->Anchor == TWmAnchor::None)
        return;
    r->Anchor = TWmAnchor::None;
    m_anchorPanel->Show(TWmAnchor::None, r->AnchorMargin);
}

void TfrmWaterMark::PlaceTyped(QLineEdit *box, QSlider *slider)
{
    bool ok = false;
    const int value = box->text().trimmed().toInt(&ok);
    // For example, on a 0..1920 slider, typing 2000 or "abc" puts the slider's current value back
    // in the box.
    if (!ok || value < slider->minimum() || value > slider->maximum()) {
        box->setText(QString::number(slider->value())); // back to the place it has
        return;
    }
    LetGoOfAnchor();
    // Unlike SetPlainly, this lets the slider's change signal through.
    slider->setValue(value);
}

TWmItemRec *TfrmWaterMark::ChangedTextRow()
{
    TWmItemRec *r = HighlightedRec();
    return m_syncing || !r || r->Kind != TWmKind::Text ? nullptr : r;
}

void TfrmWaterMark::FontStyleChanged()
{
    TWmItemRec *r = ChangedTextRow();
    if (!r)
        return;
    // The flags go into the row first, because RebuildSelectedTextLayer takes the style from the
    // row.
    r->Font.Bold = m_suiChkBold->isChecked();
    r->Font.Italic = m_suiChkItalic->isChecked();
    r->Font.Underline = m_suiChkUnderline->isChecked();
    r->Font.StrikeOut = m_suiChkStrikeOut->isChecked();
    RebuildSelectedTextLayer();
}

void TfrmWaterMark::suiFontCmbChange()
{
    TWmItemRec *r = ChangedTextRow();
    if (!r)
        return;
    r->Font.Name = m_suiFontCmb->currentText();
    RebuildSelectedTextLayer();
}

void TfrmWaterMark::suiFontSizeCmbChange()
{
    TWmItemRec *r = ChangedTextRow();
    if (!r)
        return;
    m_fontSize->Apply(r->Font);
    RebuildSelectedTextLayer();
    // The rebuilt layer has a new width, so the horizontal slider place is applied to it again.
    trcTextHorizChange(m_trcTextHoriz->value());
}

void TfrmWaterMark::suiColorBoxcmbChange()
{
    TWmItemRec *r = ChangedTextRow();
    if (!r)
        return;
    r->Font.Color = m_fontColorBox->Value();
    RebuildSelectedTextLayer();
}

void TfrmWaterMark::suiColorBoxbackgroundChange()
{
    TWmItemRec *r = ChangedTextRow();
    if (!r)
        return;
    r->BackColor = m_suiColorBoxbackground->Value();
    RebuildSelectedTextLayer();
}

void TfrmWaterMark::BackgroundModeChanged(bool opaque)
{
    TWmItemRec *r = ChangedTextRow();
    if (!r)
        return;
    r->OpaqueBack = opaque;
    RebuildSelectedTextLayer();
    // The background colour box is usable only with an opaque background.
    m_suiColorBoxbackground->setEnabled(opaque);
}

// --- in-place editing ----------------------------------------------------------------

void TfrmWaterMark::lsboxDblClick(const QModelIndex &index)
{
    // Only text rows can be edited in place.
    if (!index.isValid() || m_rows.Row(index.row()).Kind != TWmKind::Text)
        return;
    // m_editRow ties the editor's keystrokes to this row until the editor is hidden.
    m_editRow = index.row();
    const QRect rowRect = m_lsbox->visualRect(index);
    m_inPlaceEditor->setGeometry(21, rowRect.top() + 2, m_lsbox->width() - 25, 20);
    m_inPlaceEditor->setText(m_rows.Row(m_editRow).Text);
    // All the text is selected, so typing replaces the starting text.
    m_inPlaceEditor->selectAll();
    m_inPlaceEditor->show();
    m_inPlaceEditor->setFocus();
}

void TfrmWaterMark::edt1Change(const QString &text)
{
    // Once the editor is hidden, m_editRow is -1 and changes are ignored.
    if (m_editRow < 0 || m_editRow >= m_rows.Count())
        return;
    m_rows.Row(m_editRow).Text = text;
    // The model is told the row changed, so the list repaints its text.
    m_rows.RowChanged(m_editRow);
    // An empty text leaves the layer as it was, because the rebuild skips empty texts.
    RebuildSelectedTextLayer();
}

void TfrmWaterMark::edt1Exit()
{
    HideInPlaceEditor();
}

void TfrmWaterMark::HideInPlaceEditor()
{
    if (!m_inPlaceEditor->isVisible())
        return;
    m_inPlaceEditor->move(m_inPlaceEditor->x(), 200);
    m_inPlaceEditor->hide();
    // Resetting this stops later text changes from reaching a row.
    m_editRow = -1;
}

bool TfrmWaterMark::eventFilter(QObject *watched, QEvent *event)
{
    // Esc in the in-place editor ends the editing, not the window.
    if (watched == m_inPlaceEditor && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        HideInPlaceEditor();
        m_lsbox->setFocus();
        return true;
    }
    // Other events go on to the dialog's normal filtering.
    return QDialog::eventFilter(watched, event);
}

// --- finishing -----------------------------------------------------------------------

void TfrmWaterMark::btnOkClick()
{
    // Hiding the editor first ends any in-place edit before the rows are read.
    HideInPlaceEditor();
    std::vector<TWmRowData> rows;
    rows.reserve(size_t(m_rows.Count()));
    for (int i = 0; i < m_rows.Count(); ++i) {
        const TWmItemRec &r = m_rows.Row(i);
        TWmRowData data;
        data.Kind = r.Kind;
        data.Text = r.Text;
        data.Font = r.Font;
        data.BackColor = r.BackColor;
        data.OpaqueBack = r.OpaqueBack;
        data.ImageFile = r.ImageFile;
        // The place and opacity are read from the live layer, since dragging and the opacity
        // slider change the layer, not the row.
        data.Layer = r.Layer->Location();
        data.Opacity = r.Layer->LayerOpacity();
        data.Anchor = r.Anchor;
        data.AnchorMargin = r.AnchorMargin;
        data.StartSec = r.StartSec;
        data.EndSec = r.EndSec;
        rows.push_back(std::move(data));
    }
    // The rows replace the item's list only here. Every other way out leaves the item as it was.
    WriteWaterMarks(m_item.WaterMarks, rows);
    Finish(TWmPreview::Finish::Ok);
    // Finish has set m_finished, so the destructor does not finish a second time.
    accept();
}

void TfrmWaterMark::reject()
{
    // Cancel and Esc stop the preview with their own kind unless a finish has already run.
    if (!m_finished)
        Finish(TWmPreview::Finish::Cancel);
    QDialog::reject();
}

void TfrmWaterMark::closeEvent(QCloseEvent *event)
{
    // Closing the window finishes as Closed, unless Ok or Cancel got there first.
    if (!m_finished)
        Finish(TWmPreview::Finish::Closed);
    QDialog::closeEvent(event);
}

void TfrmWaterMark::btnHelpClick()
{
    platform::CurrentShell().openUrl(GlobalObject->HelpUrl() + QStringLiteral("watermark.html"));
}

void TfrmWaterMark::Finish(TWmPreview::Finish how)
{
    // The flag is set first, so the other exit paths and the destructor skip finishing again.
    m_finished = true;
    HideInPlaceEditor();
    // The preview stops before any layer is deleted.
    m_preview->Stop(how);
    m_ImgView->Select(nullptr);
    // The lock keeps the frame hook out while layers are deleted and the rows cleared.
    std::lock_guard busy(m_busy);
    for (int i = 0; i < m_rows.Count(); ++i)
        m_ImgView->DeleteLayer(m_rows.Row(i).Layer);
    m_rows.Clear();
}
