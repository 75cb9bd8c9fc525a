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

const QString kZeroTime = PlayerTimeText(0);
constexpr int kDefaultFontColor = 12; // clBlue
constexpr int kDefaultBackColor = 2;  // clGreen
constexpr int kDefaultOpacity = 125;
constexpr int kFontRowSpacing = 6;
// The size a placeholder takes when the item stored none.
const QSizeF kPlaceholderSize(96, 32);

QPushButton *Button(const char *name, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    // Enter in the in-place editor must not finish the window.
    button->setAutoDefault(false);
    return button;
}

QSlider *Slider(const char *name, int maximum, QWidget *parent)
{
    auto *slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QString::fromLatin1(name));
    slider->setRange(0, maximum);
    return slider;
}

QLineEdit *NumberBox(const char *name, QWidget *parent, bool typed = false)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(!typed);
    if (typed)
        KeepEnterInside(box);
    box->setFixedWidth(52);
    box->setAlignment(Qt::AlignRight);
    return box;
}

QLabel *Caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setProperty("role", QStringLiteral("caption"));
    return label;
}

void SetPlainly(QSlider *slider, int value)
{
    const QSignalBlocker quiet(slider);
    slider->setValue(value);
}

} // namespace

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
    m_preview->SetFileOpened([this](int64_t duration, int w, int h) { FileOpened(duration, w, h); });
}

TfrmWaterMark::~TfrmWaterMark()
{
    if (!m_finished)
        Finish(TWmPreview::Finish::Closed);
    m_lsbox->setModel(nullptr);
}

// --- building the window -------------------------------------------------------------

void TfrmWaterMark::BuildControls()
{
    auto *heading = new QLabel(tr("Watermark"), this);
    heading->setObjectName(QStringLiteral("lbl_appname"));
    m_btnClose = new QToolButton(this);
    m_btnClose->setObjectName(QStringLiteral("btnClose"));
    skin::SetupImageButton(m_btnClose, QStringLiteral("close"), tr("Close"), 14);
    auto *top = new QHBoxLayout;
    top->addWidget(heading);
    top->addStretch(1);
    top->addWidget(m_btnClose);

    m_ImgView = new TWmLayerView(this);
    m_ImgView->setMinimumSize(560, 400);
    m_ImgView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    m_imgbtnPlay = new QToolButton(this);
    m_imgbtnPlay->setObjectName(QStringLiteral("imgbtnPlay"));
    skin::SetupImageButton(m_imgbtnPlay, QStringLiteral("play"), tr("Play"), 20);
    m_imgbtnpause = new QToolButton(this);
    m_imgbtnpause->setObjectName(QStringLiteral("imgbtnpause"));
    skin::SetupImageButton(m_imgbtnpause, QStringLiteral("pause"), tr("Pause"), 20);
    m_trcPreview = new TTrackBar2(this);
    m_trcPreview->setObjectName(QStringLiteral("trcPreview"));
    m_trcPreview->SetThumbPicture(skin::Pixmap(QStringLiteral("thumb"), QSize(13, 13)));
    m_lblTime = new QLabel(kZeroTime, this);
    m_lblTime->setObjectName(QStringLiteral("lblTime"));
    m_lblPTS = new QLabel(kZeroTime, this);
    m_lblPTS->setObjectName(QStringLiteral("lblPTS"));
    auto *playback = new QHBoxLayout;
    playback->setSpacing(4);
    playback->addWidget(m_imgbtnPlay);
    playback->addWidget(m_imgbtnpause);
    playback->addSpacing(6);
    playback->addWidget(m_trcPreview, 1);
    playback->addSpacing(6);
    playback->addWidget(m_lblTime);
    playback->addWidget(new QLabel(QStringLiteral(" / "), this));
    playback->addWidget(m_lblPTS);

    auto *left = new QVBoxLayout;
    left->addWidget(m_ImgView, 1);
    left->addLayout(playback);

    m_btnOk = Button("btnOk", tr("Ok"), this);
    m_btnCancel = Button("btnCancel", tr("Cancel"), this);
    m_btnHelp = Button("btnHelp", tr("&Help"), this);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_btnHelp);
    bottom->addStretch(1);
    bottom->addWidget(m_btnOk);
    bottom->addWidget(m_btnCancel);

    auto *middle = new QHBoxLayout;
    middle->setSpacing(12);
    middle->addLayout(left, 1);
    middle->addWidget(BuildItemPanel());

    auto *all = new QVBoxLayout(this);
    all->setContentsMargins(10, 6, 10, 10);
    all->addLayout(top);
    all->addLayout(middle, 1);
    all->addLayout(bottom);

    connect(m_btnClose, &QToolButton::clicked, this, &QWidget::close);
    connect(m_btnOk, &QPushButton::clicked, this, &TfrmWaterMark::btnOkClick);
    connect(m_btnCancel, &QPushButton::clicked, this, &TfrmWaterMark::reject);
    connect(m_btnHelp, &QPushButton::clicked, this, &TfrmWaterMark::btnHelpClick);
    connect(m_ImgView, &TWmLayerView::layerPressed, this, &TfrmWaterMark::ImgViewLayerPressed);
    connect(m_ImgView, &TWmLayerView::mouseMovedOver, this, &TfrmWaterMark::ImgViewMouseMove);
    connect(m_ImgView, &TWmLayerView::layerDragged, this, [this] { LetGoOfAnchor(); });
}

QWidget *TfrmWaterMark::BuildItemPanel()
{
    auto *panel = new QWidget(this);
    panel->setFixedWidth(340);

    m_btnAddText = Button("btnAddText", tr("Add Text"), panel);
    m_btnAddImage = Button("btnAddImage", tr("Add Image"), panel);
    m_btnDelete = Button("btnDelete", tr("Delete"), panel);
    m_btnUp = Button("btnUp", tr("Up"), panel);
    m_btnDown = Button("btnDown", tr("Down"), panel);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    for (QPushButton *b : {m_btnAddText, m_btnAddImage, m_btnDelete, m_btnUp, m_btnDown}) {
        b->setProperty("role", QStringLiteral("compact"));
        buttons->addWidget(b);
    }

    m_lsbox = new QListView(panel);
    m_lsbox->setObjectName(QStringLiteral("lsbox"));
    m_lsbox->setModel(&m_rows);
    m_lsbox->setItemDelegate(new TWmRowDelegate(m_lsbox));
    m_lsbox->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lsbox->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lsbox->setUniformItemSizes(true);
    m_lsbox->setFixedHeight(24 * 5 + 4);
    m_edt1 = new QLineEdit(m_lsbox->viewport());
    m_edt1->setObjectName(QStringLiteral("edt1"));
    QFont editFont = m_edt1->font();
    editFont.setPointSize(11);
    m_edt1->setFont(editFont);
    m_edt1->hide();
    m_edt1->installEventFilter(this);

    m_trcTextHoriz = Slider("trcTextHoriz", 100, panel);
    m_trcTextVert = Slider("trcTextVert", 100, panel);
    m_trcTextTran = Slider("trcTextTran", 255, panel);
    m_edtTextHoriz = NumberBox("edtTextHoriz", panel, true);
    m_edtTextHoriz->setToolTip(tr("The left edge in picture pixels: type a number and press Enter"));
    m_edtTextVert = NumberBox("edtTextVert", panel, true);
    m_edtTextVert->setToolTip(tr("The top edge in picture pixels: type a number and press Enter"));
    m_anchorPanel = new TWmAnchorPanel(panel);
    m_anchorPanel->setObjectName(QStringLiteral("anchorPanel"));
    m_edtTextTran = NumberBox("edtTextTran", panel);
    auto *sliders = new QGridLayout;
    sliders->setHorizontalSpacing(6);
    sliders->setVerticalSpacing(2);
    sliders->addWidget(Caption(tr("Horizontal Position:"), panel), 0, 0, 1, 2);
    sliders->addWidget(m_trcTextHoriz, 1, 0);
    sliders->addWidget(m_edtTextHoriz, 1, 1);
    sliders->addWidget(Caption(tr("Vertical Position:"), panel), 2, 0, 1, 2);
    sliders->addWidget(m_trcTextVert, 3, 0);
    sliders->addWidget(m_edtTextVert, 3, 1);
    sliders->addWidget(Caption(tr("Transparency:"), panel), 4, 0, 1, 2);
    sliders->addWidget(m_trcTextTran, 5, 0);
    sliders->addWidget(m_edtTextTran, 5, 1);
    sliders->addWidget(m_anchorPanel, 6, 0, 1, 2);

    m_timeWindow = new TWmTimeWindow(panel);

    auto *background = new QGroupBox(tr("Font background color"), panel);
    m_rb1 = new QRadioButton(tr("Background color"), background);
    m_rb1->setObjectName(QStringLiteral("rb1"));
    m_rb2 = new QRadioButton(tr("Transparent"), background);
    m_rb2->setObjectName(QStringLiteral("rb2"));
    m_suiColorBoxbackground = new TWmColorBox(background);
    m_suiColorBoxbackground->setObjectName(QStringLiteral("suiColorBoxbackground"));
    auto *backgroundRows = new QGridLayout(background);
    backgroundRows->setContentsMargins(8, 4, 8, 4);
    backgroundRows->addWidget(m_rb1, 0, 0);
    backgroundRows->addWidget(m_suiColorBoxbackground, 0, 1);
    backgroundRows->addWidget(m_rb2, 1, 0);

    m_suiColorBoxcmb = new TWmColorBox(panel);
    m_suiColorBoxcmb->setObjectName(QStringLiteral("suiColorBoxcmb"));
    m_suiFontCmb = new QComboBox(panel);
    m_suiFontCmb->setObjectName(QStringLiteral("suiFontCmb"));
    m_suiFontCmb->setMaxVisibleItems(20);
    m_suiFontCmb->addItems(WmFontFamilies(QFontDatabase::families()));
    if (m_suiFontCmb->count() == 0)
        m_suiFontCmb->addItem(FirstFontFace());
    m_fontSize = new TWmFontSize(panel);
    m_suiFontSizeCmb = m_fontSize->SizeBox();
    m_suiChkBold = new QCheckBox(tr("Bold"), panel);
    m_suiChkBold->setObjectName(QStringLiteral("suiChkBold"));
    m_suiChkItalic = new QCheckBox(tr("Italic"), panel);
    m_suiChkItalic->setObjectName(QStringLiteral("suiChkItalic"));
    m_suiChkUnderline = new QCheckBox(tr("Underline"), panel);
    m_suiChkUnderline->setObjectName(QStringLiteral("suiChkUnderline"));
    m_suiChkStrikeOut = new QCheckBox(tr("Strikeout"), panel);
    m_suiChkStrikeOut->setObjectName(QStringLiteral("suiChkStrikeOut"));
    auto *font = new QGridLayout;
    font->setVerticalSpacing(4);
    font->setHorizontalSpacing(kFontRowSpacing);
    const std::array<QLabel *, 4> captions = {Caption(tr("Font Color:"), panel), Caption(tr("Font:"), panel),
                                              Caption(tr("Font Size:"), panel), Caption(tr("Font Style:"), panel)};
    const std::array<QWidget *, 3> fields = {m_suiColorBoxcmb, m_suiFontCmb, m_fontSize};
    int captionWidth = 0;
    for (int row = 0; row < 4; ++row) {
        font->addWidget(captions[size_t(row)], row, 0);
        if (row < 3)
            font->addWidget(fields[size_t(row)], row, 1);
        captionWidth = std::max(captionWidth, captions[size_t(row)]->sizeHint().width());
    }
    // The four styles side by side where they fit beside the captions, else two by two
    // (their names are longer in some languages).
    const std::array<QCheckBox *, 4> styleChecks = {m_suiChkBold, m_suiChkItalic, m_suiChkUnderline, m_suiChkStrikeOut};
    int stylesWidth = 3 * kFontRowSpacing;
    for (QCheckBox *c : styleChecks)
        stylesWidth += c->sizeHint().width();
    const bool oneRow = captionWidth + kFontRowSpacing + stylesWidth <= panel->width();
    auto *styles = new QGridLayout;
    styles->setHorizontalSpacing(kFontRowSpacing);
    styles->setVerticalSpacing(2);
    for (int i = 0; i < 4; ++i)
        styles->addWidget(styleChecks[size_t(i)], oneRow ? 0 : i / 2, oneRow ? i : i % 2);
    font->addLayout(styles, 3, 1);
    font->setColumnStretch(1, 1);

    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addLayout(buttons);
    column->addWidget(m_lsbox);
    column->addLayout(sliders);
    column->addWidget(m_timeWindow);
    column->addWidget(background);
    column->addLayout(font);
    column->addStretch(1);

    connect(m_btnAddText, &QPushButton::clicked, this, &TfrmWaterMark::btnAddTextClick);
    connect(m_btnAddImage, &QPushButton::clicked, this, &TfrmWaterMark::btnAddImageClick);
    connect(m_btnDelete, &QPushButton::clicked, this, &TfrmWaterMark::btnDeleteClick);
    connect(m_btnUp, &QPushButton::clicked, this, &TfrmWaterMark::btnUpClick);
    connect(m_btnDown, &QPushButton::clicked, this, &TfrmWaterMark::btnDownClick);
    connect(m_lsbox->selectionModel(), &QItemSelectionModel::currentChanged, this, &TfrmWaterMark::lsboxCurrentChanged);
    connect(m_lsbox, &QListView::doubleClicked, this, &TfrmWaterMark::lsboxDblClick);
    connect(m_edt1, &QLineEdit::textEdited, this, &TfrmWaterMark::edt1Change);
    connect(m_edt1, &QLineEdit::editingFinished, this, &TfrmWaterMark::edt1Exit);
    connect(m_trcTextHoriz, &QSlider::valueChanged, this, &TfrmWaterMark::trcTextHorizChange);
    connect(m_trcTextVert, &QSlider::valueChanged, this, &TfrmWaterMark::trcTextVertChange);
    connect(m_trcTextTran, &QSlider::valueChanged, this, &TfrmWaterMark::trcTextTranChange);
    connect(m_edtTextHoriz, &QLineEdit::editingFinished, this, [this] { PlaceTyped(m_edtTextHoriz, m_trcTextHoriz); });
    connect(m_edtTextVert, &QLineEdit::editingFinished, this, [this] { PlaceTyped(m_edtTextVert, m_trcTextVert); });
    connect(m_anchorPanel, &TWmAnchorPanel::anchorChanged, this, &TfrmWaterMark::AnchorChanged);
    // Moved by hand, a held watermark goes free.
    for (QSlider *slider : {m_trcTextHoriz, m_trcTextVert})
        connect(slider, &QSlider::actionTriggered, this, [this] { LetGoOfAnchor(); });
    m_timeWindow->SetPlayhead([this] { return m_player.Position(); });
    connect(m_timeWindow, &TWmTimeWindow::windowChanged, this, &TfrmWaterMark::WindowChanged);
    connect(m_rb1, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            BackgroundModeChanged(true);
    });
    connect(m_rb2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            BackgroundModeChanged(false);
    });
    connect(m_suiColorBoxbackground, &QComboBox::currentIndexChanged, this,
            &TfrmWaterMark::suiColorBoxbackgroundChange);
    connect(m_suiColorBoxcmb, &QComboBox::currentIndexChanged, this, &TfrmWaterMark::suiColorBoxcmbChange);
    connect(m_suiFontCmb, &QComboBox::currentIndexChanged, this, &TfrmWaterMark::suiFontCmbChange);
    connect(m_fontSize, &TWmFontSize::sizeChanged, this, &TfrmWaterMark::suiFontSizeCmbChange);
    for (QCheckBox *c : {m_suiChkBold, m_suiChkItalic, m_suiChkUnderline, m_suiChkStrikeOut})
        connect(c, &QCheckBox::toggled, this, &TfrmWaterMark::FontStyleChanged);
    return panel;
}

// --- opening -------------------------------------------------------------------------

void TfrmWaterMark::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!std::exchange(m_shown, true))
        FormShow();
}

void TfrmWaterMark::FormShow()
{
    m_ImgView->Select(nullptr);
    {
        const QSignalBlocker a(m_suiFontCmb), b(m_fontSize), c(m_suiColorBoxcmb), d(m_suiColorBoxbackground);
        m_suiFontCmb->setCurrentIndex(std::max(0, m_suiFontCmb->findText(FirstFontFace(), Qt::MatchFixedString)));
        m_fontSize->ShowDefault();
        m_suiColorBoxcmb->setCurrentIndex(kDefaultFontColor);
        m_suiColorBoxbackground->setCurrentIndex(kDefaultBackColor);
    }
    m_trcTextTran->setValue(kDefaultOpacity);
    trcTextTranChange(m_trcTextTran->value());
    trcTextHorizChange(m_trcTextHoriz->value());
    trcTextVertChange(m_trcTextVert->value());
    {
        const QSignalBlocker a(m_rb1);
        m_rb1->setChecked(true);
    }
    m_timeWindow->Show(TWmWindow{});
    FormVCLEnabled(false);
    if (!m_preview->Start()) {
        // Without a picture the stored items are still shown, on the bare stage, so
        // that "Ok" cannot lose them.
        LoadItems();
    }
}

void TfrmWaterMark::FileOpened(int64_t duration, int frameWidth, int frameHeight)
{
    m_timeWindow->SetMaximum(WindowRangeMaximum(duration));
    m_timeWindow->Show(TWmWindow{0, m_timeWindow->Maximum()});
    // A sound file has nothing to place watermarks on: its stored items stay (Ok keeps
    // them), but nothing can be added or moved.
    m_hasPicture = frameWidth > 0 && frameHeight > 0;
    m_btnAddText->setEnabled(m_hasPicture);
    m_btnAddImage->setEnabled(m_hasPicture);
    if (frameWidth > 0 && frameHeight > 0) { // a sound file keeps the sliders as they were
        m_trcTextHoriz->setRange(0, frameWidth);
        m_trcTextVert->setRange(0, frameHeight);
        m_fontSize->SetPictureHeight(frameHeight);
    }
    LoadItems();
    PlaceAnchoredRows();
}

std::unique_ptr<TWmItemRec> TfrmWaterMark::RowForItem(const TWmRec &item)
{
    const TWmRowData data = RowFromItem(item);
    auto rec = std::make_unique<TWmItemRec>();
    rec->Kind = data.Kind;
    rec->StartSec = data.StartSec;
    rec->EndSec = data.EndSec;
    rec->Anchor = data.Anchor;
    rec->AnchorMargin = data.AnchorMargin;
    const QSizeF storedSize = data.Layer.size().isEmpty() ? kPlaceholderSize : data.Layer.size();
    TWmLayer *layer = nullptr;
    if (data.Kind == 0) {
        rec->Text = data.Text;
        rec->Font = data.Font;
        rec->BackColor = data.BackColor;
        rec->OpaqueBack = data.OpaqueBack;
        if (!data.Text.isEmpty())
            layer = new TWmLayer(0, WmTextLayerImage(data.Text, data.Font, data.OpaqueBack, data.BackColor));
        else
            layer = TWmLayer::Placeholder(0, storedSize, tr("(empty text)"));
    } else {
        rec->Text = data.ImageFile;
        rec->ImageFile = data.ImageFile;
        QString reason = tr("no picture was chosen");
        const QImage picture = data.ImageFile.isEmpty() ? QImage() : ReadWmImage(data.ImageFile, &reason);
        if (!picture.isNull()) {
            layer = new TWmLayer(1, picture);
        } else {
            rec->Problem = reason;
            layer = TWmLayer::Placeholder(1, storedSize, reason);
        }
    }
    layer->setPos(data.Layer.topLeft());
    layer->SetLayerOpacity(data.Opacity);
    rec->Layer = layer;
    return rec;
}

void TfrmWaterMark::LoadItems()
{
    for (const std::unique_ptr<TWmRec> &item : m_item.WaterMarks) {
        if (!item)
            continue;
        std::unique_ptr<TWmItemRec> rec = RowForItem(*item);
        TWmLayer *layer = rec->Layer;
        m_ImgView->AddLayer(layer);
        {
            std::lock_guard busy(m_busy);
            m_rows.Append(std::move(rec));
        }
        m_ImgView->Select(layer);
    }
    RestackLayers();
    if (m_rows.Count() > 0) {
        HighlightRow(m_rows.Count() - 1);
        SelectRow(m_rows.Count() - 1);
    }
    FormVCLEnabled(m_rows.Count() > 0);
}

// --- the item controls ---------------------------------------------------------------

void TfrmWaterMark::FormVCLEnabled(bool enabled)
{
    m_itemControlsOn = enabled;
    UpdateItemControls();
}

void TfrmWaterMark::UpdateItemControls()
{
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
    const bool text = on && row && row->Kind == 0;
    for (QWidget *w :
         std::initializer_list<QWidget *>{m_rb1, m_rb2, m_suiColorBoxcmb, m_suiFontCmb, m_fontSize, m_suiChkBold,
                                          m_suiChkItalic, m_suiChkUnderline, m_suiChkStrikeOut})
        w->setEnabled(text);
    m_suiColorBoxbackground->setEnabled(text && row->OpaqueBack);
}

TWmFont TfrmWaterMark::ControlsFont() const
{
    TWmFont font;
    font.Name = m_suiFontCmb->currentText();
    m_fontSize->Apply(font);
    font.Bold = m_suiChkBold->isChecked();
    font.Italic = m_suiChkItalic->isChecked();
    font.Underline = m_suiChkUnderline->isChecked();
    font.StrikeOut = m_suiChkStrikeOut->isChecked();
    font.Color = m_suiColorBoxcmb->Value();
    return font;
}

// --- rows and layers -----------------------------------------------------------------

int TfrmWaterMark::HighlightedRow() const
{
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
    if (row < 0 || row >= m_rows.Count())
        return;
    HighlightRow(row);
    TWmItemRec &r = m_rows.Row(row);
    m_ImgView->Select(r.Layer);
    ShowLayerPlace();
    SetPlainly(m_trcTextTran, r.Layer->LayerOpacity());
    trcTextTranChange(m_trcTextTran->value());
    m_timeWindow->Show(TWmWindow{r.StartSec, r.EndSec});
    m_anchorPanel->Show(r.Anchor, r.AnchorMargin);
    m_trcTextHoriz->setEnabled(m_hasPicture);
    m_trcTextVert->setEnabled(m_hasPicture);
    if (r.Kind == 0) {
        const bool was = std::exchange(m_syncing, true);
        m_suiColorBoxbackground->SetValue(r.BackColor);
        m_suiColorBoxcmb->SetValue(r.Font.Color);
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
        (r.OpaqueBack ? m_rb1 : m_rb2)->setChecked(true);
        m_syncing = was;
    }
    UpdateItemControls();
}

void TfrmWaterMark::lsboxCurrentChanged()
{
    if (m_syncing)
        return;
    HideInPlaceEditor();
    SelectRow(HighlightedRow());
}

void TfrmWaterMark::ImgViewLayerPressed(TWmLayer *layer)
{
    HideInPlaceEditor();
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
    SetPlainly(m_trcTextHoriz, RoundEven(at.left()));
    trcTextHorizChange(m_trcTextHoriz->value());
    SetPlainly(m_trcTextVert, RoundEven(at.top()));
    trcTextVertChange(m_trcTextVert->value());
}

void TfrmWaterMark::trcTextHorizChange(int value)
{
    m_edtTextHoriz->setText(QString::number(value));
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
    if (TWmLayer *layer = m_ImgView->Selected())
        layer->SetLayerOpacity(value);
}

// --- the time window -----------------------------------------------------------------

void TfrmWaterMark::WindowChanged(const TWmWindow &window)
{
    const int row = HighlightedRow();
    if (row < 0)
        return;
    {
        std::lock_guard busy(m_busy);
        m_rows.Row(row).StartSec = window.Start;
        m_rows.Row(row).EndSec = window.End;
    }
    m_preview->RefreshVisibility();
}

// --- adding, deleting, reordering ----------------------------------------------------

void TfrmWaterMark::btnAddTextClick()
{
    m_preview->HookOff();
    HideInPlaceEditor();
    auto rec = std::make_unique<TWmItemRec>();
    rec->Text = tr("Add Text", "the text a new watermark row starts with");
    rec->Font = ControlsFont();
    rec->BackColor = m_suiColorBoxbackground->Value();
    rec->OpaqueBack = false; // every new text starts on a transparent background
    rec->Kind = 0;
    auto *layer = new TWmLayer(0, WmTextLayerImage(rec->Text, rec->Font, rec->OpaqueBack, rec->BackColor));
    const int row = AddRow(std::move(rec), layer);
    // The user types the text at once.
    lsboxDblClick(m_rows.index(row));
}

void TfrmWaterMark::btnAddImageClick()
{
    m_preview->HookOff();
    HideInPlaceEditor();
    const QStringList chosen = platform::CurrentShell().openFiles(platform::FileOpenRequest{
        tr("Open"), QString(), tr("Bitmap files (*.bmp)") + QStringLiteral("|*.bmp"), false, QString(), nullptr});
    if (chosen.isEmpty()) {
        m_preview->HookOn();
        return;
    }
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
    rec->Kind = 1;
    AddRow(std::move(rec), new TWmLayer(1, picture));
}

int TfrmWaterMark::AddRow(std::unique_ptr<TWmItemRec> rec, TWmLayer *layer)
{
    const TWmWindow window = NewItemWindow(m_preview->Duration());
    rec->StartSec = window.Start;
    rec->EndSec = window.End;
    layer->setPos(CenteredLayer(m_ImgView->PictureCentre(), layer->Location().size()).topLeft());
    layer->SetLayerOpacity(m_trcTextTran->value());
    rec->Layer = layer;
    m_ImgView->AddLayer(layer);
    int row;
    {
        std::lock_guard busy(m_busy);
        row = m_rows.Append(std::move(rec));
    }
    RestackLayers();
    m_ImgView->Select(layer);
    HighlightRow(row);
    m_lsbox->setFocus();
    m_preview->HookOn();
    FormVCLEnabled(true);
    SelectRow(row);
    return row;
}

void TfrmWaterMark::btnDeleteClick()
{
    HideInPlaceEditor();
    int next = -1;
    {
        std::lock_guard busy(m_busy);
        const int row = HighlightedRow();
        if (row >= 0) {
            m_ImgView->Select(nullptr);
            const bool was = std::exchange(m_syncing, true); // the list moves its current row itself
            std::unique_ptr<TWmItemRec> gone = m_rows.Take(row);
            m_syncing = was;
            m_ImgView->DeleteLayer(gone->Layer);
            if (m_rows.Count() > 0)
                next = std::max(row - 1, 0);
        }
    }
    if (next >= 0) {
        SelectRow(next);
    } else {
        const bool was = std::exchange(m_syncing, true);
        m_lsbox->selectionModel()->clearCurrentIndex();
        m_syncing = was;
    }
    RestackLayers();
    m_lsbox->setFocus();
    FormVCLEnabled(m_rows.Count() > 0);
}

void TfrmWaterMark::btnUpClick()
{
    const int row = HighlightedRow();
    if (!m_ImgView->Selected() || row <= 0)
        return;
    HideInPlaceEditor();
    {
        std::lock_guard busy(m_busy);
        m_rows.Move(row, row - 1);
    }
    RestackLayers();
    HighlightRow(row - 1);
    m_lsbox->setFocus();
}

void TfrmWaterMark::btnDownClick()
{
    const int row = HighlightedRow();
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

void TfrmWaterMark::AddText()
{
    TWmLayer *old = m_ImgView->Selected();
    const int row = m_rows.IndexOfLayer(old);
    if (row < 0)
        return;
    HighlightRow(row);
    TWmItemRec &r = m_rows.Row(row);
    if (r.Kind != 0 || r.Text.isEmpty())
        return;
    TWmFont font = r.Font;
    font.Name = m_suiFontCmb->currentText();
    m_fontSize->Apply(font);
    font.Color = m_suiColorBoxcmb->Value();
    auto *layer = new TWmLayer(0, WmTextLayerImage(r.Text, font, r.OpaqueBack, m_suiColorBoxbackground->Value()));
    layer->setPos(old->pos());
    layer->SetLayerOpacity(old->LayerOpacity());
    m_ImgView->ReplaceLayer(old, layer);
    m_ImgView->Select(layer);
    r.Layer = layer;
    r.Kind = 0;
    r.Font.Name = font.Name;
    r.Font.Size = font.Size;
    r.Font.HeightPercent = font.HeightPercent;
    r.Problem.clear();
    PlaceAnchored(r); // a held text stays held as its size changes
}

void TfrmWaterMark::PlaceAnchored(TWmItemRec &r)
{
    if (r.Anchor == TWmAnchor::None || !r.Layer)
        return;
    const QSize picture = m_ImgView->PictureSize();
    if (picture.isEmpty())
        return;
    const QSize layer = r.Layer->Location().size().toSize();
    m_ImgView->MoveLayer(r.Layer, QPointF(AnchoredPlace(r.Anchor, r.AnchorMargin, picture, layer)));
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
    r->Anchor = anchor;
    r->AnchorMargin = margin;
    PlaceAnchored(*r);
}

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
    if (!ok || value < slider->minimum() || value > slider->maximum()) {
        box->setText(QString::number(slider->value())); // back to the place it has
        return;
    }
    LetGoOfAnchor();
    slider->setValue(value);
}

TWmItemRec *TfrmWaterMark::ChangedTextRow()
{
    TWmItemRec *r = HighlightedRec();
    return m_syncing || !r || r->Kind != 0 ? nullptr : r;
}

void TfrmWaterMark::FontStyleChanged()
{
    TWmItemRec *r = ChangedTextRow();
    if (!r)
        return;
    r->Font.Bold = m_suiChkBold->isChecked();
    r->Font.Italic = m_suiChkItalic->isChecked();
    r->Font.Underline = m_suiChkUnderline->isChecked();
    r->Font.StrikeOut = m_suiChkStrikeOut->isChecked();
    AddText();
}

void TfrmWaterMark::suiFontCmbChange()
{
    TWmItemRec *r = ChangedTextRow();
    if (!r)
        return;
    r->Font.Name = m_suiFontCmb->currentText();
    AddText();
}

void TfrmWaterMark::suiFontSizeCmbChange()
{
    TWmItemRec *r = ChangedTextRow();
    if (!r)
        return;
    m_fontSize->Apply(r->Font);
    AddText();
    trcTextHorizChange(m_trcTextHoriz->value());
}

void TfrmWaterMark::suiColorBoxcmbChange()
{
    TWmItemRec *r = ChangedTextRow();
    if (!r)
        return;
    r->Font.Color = m_suiColorBoxcmb->Value();
    AddText();
}

void TfrmWaterMark::suiColorBoxbackgroundChange()
{
    TWmItemRec *r = ChangedTextRow();
    if (!r)
        return;
    r->BackColor = m_suiColorBoxbackground->Value();
    AddText();
}

void TfrmWaterMark::BackgroundModeChanged(bool opaque)
{
    TWmItemRec *r = ChangedTextRow();
    if (!r)
        return;
    r->OpaqueBack = opaque;
    AddText();
    m_suiColorBoxbackground->setEnabled(opaque);
}

// --- in-place editing ----------------------------------------------------------------

void TfrmWaterMark::lsboxDblClick(const QModelIndex &index)
{
    if (!index.isValid() || m_rows.Row(index.row()).Kind != 0)
        return;
    m_editRow = index.row();
    const QRect rowRect = m_lsbox->visualRect(index);
    m_edt1->setGeometry(21, rowRect.top() + 2, m_lsbox->width() - 25, 20);
    m_edt1->setText(m_rows.Row(m_editRow).Text);
    m_edt1->selectAll();
    m_edt1->show();
    m_edt1->setFocus();
}

void TfrmWaterMark::edt1Change(const QString &text)
{
    if (m_editRow < 0 || m_editRow >= m_rows.Count())
        return;
    m_rows.Row(m_editRow).Text = text;
    m_rows.RowChanged(m_editRow);
    AddText();
}

void TfrmWaterMark::edt1Exit()
{
    HideInPlaceEditor();
}

void TfrmWaterMark::HideInPlaceEditor()
{
    if (!m_edt1->isVisible())
        return;
    m_edt1->move(m_edt1->x(), 200);
    m_edt1->hide();
    m_editRow = -1;
}

bool TfrmWaterMark::eventFilter(QObject *watched, QEvent *event)
{
    // Esc in the in-place editor ends the editing, not the window.
    if (watched == m_edt1 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        HideInPlaceEditor();
        m_lsbox->setFocus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// --- finishing -----------------------------------------------------------------------

void TfrmWaterMark::btnOkClick()
{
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
        data.Layer = r.Layer->Location();
        data.Opacity = r.Layer->LayerOpacity();
        data.Anchor = r.Anchor;
        data.AnchorMargin = r.AnchorMargin;
        data.StartSec = r.StartSec;
        data.EndSec = r.EndSec;
        rows.push_back(std::move(data));
    }
    WriteWaterMarks(m_item.WaterMarks, rows);
    Finish(TWmPreview::Finish::Ok);
    accept();
}

void TfrmWaterMark::reject()
{
    if (!m_finished)
        Finish(TWmPreview::Finish::Cancel);
    QDialog::reject();
}

void TfrmWaterMark::closeEvent(QCloseEvent *event)
{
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
    m_finished = true;
    HideInPlaceEditor();
    m_preview->Stop(how);
    m_ImgView->Select(nullptr);
    std::lock_guard busy(m_busy);
    for (int i = 0; i < m_rows.Count(); ++i)
        m_ImgView->DeleteLayer(m_rows.Row(i).Layer);
    m_rows.Clear();
}
