// The watermark editor's controls and layout.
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

// Both time labels of the playback row start with this text.
const QString kZeroTime = PlayerTimeText(0);
// Used both as the font grid's column spacing and in the width sum that decides whether the four
// style boxes fit on one row, so the test and the layout agree.
constexpr int kFontRowSpacing = 6;

// Creates a named push button owned by parent; every push button built below comes from here, so
// none of them is an auto-default button.
QPushButton *Button(const char *name, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    // Enter in the in-place editor must not finish the window.
    button->setAutoDefault(false);
    return button;
}

// A horizontal slider from 0 to maximum; the position sliders below use 100 and the transparency
// slider 255.
QSlider *Slider(const char *name, int maximum, QWidget *parent)
{
    auto *slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QString::fromLatin1(name));
    slider->setRange(0, maximum);
    return slider;
}

// A 52-pixel, right-aligned number box to stand beside a slider: read-only by default, or editable
// with KeepEnterInside applied when typed is true.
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

// A label tagged with the dynamic property role = caption, the same tag the anchor panel gives its
// own captions.
QLabel *Caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setProperty("role", QStringLiteral("caption"));
    return label;
}

} // namespace

// --- building the window -------------------------------------------------------------

void TfrmWaterMark::BuildControls()
{
    // Lays out the window from top to bottom: a heading row with the close button, then the
    // preview and playback row beside the item panel, then Help, Ok and Cancel. The signal
    // connections come last, once every widget exists.
    auto *heading = new QLabel(tr("Watermark"), this);
    heading->setObjectName(QStringLiteral("lbl_appname"));
    m_btnClose = new QToolButton(this);
    m_btnClose->setObjectName(QStringLiteral("btnClose"));
    skin::SetupImageButton(m_btnClose, QStringLiteral("close"), tr("Close"), 14);
    auto *top = new QHBoxLayout;
    top->addWidget(heading);
    top->addStretch(1);
    top->addWidget(m_btnClose);

    // The preview is the part that grows with the window; 560 by 400 is the least room it is
    // given.
    m_ImgView = new TWmLayerView(this);
    m_ImgView->setMinimumSize(560, 400);
    m_ImgView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    m_imgbtnPlay = new QToolButton(this);
    m_imgbtnPlay->setObjectName(QStringLiteral("imgbtnPlay"));
    skin::SetupImageButton(m_imgbtnPlay, QStringLiteral("play"), tr("Play"), 20);
    m_imgbtnpause = new QToolButton(this);
    m_imgbtnpause->setObjectName(QStringLiteral("imgbtnpause"));
    skin::SetupImageButton(m_imgbtnpause, QStringLiteral("pause"), tr("Pause"), 20);
    // The seek bar takes the playback row's spare width (stretch 1 below), between the play and
    // pause buttons and the two time labels.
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

    // In the left column the preview takes all extra height, and the playback row keeps its
    // natural height.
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

    // The left column takes all extra width; the item panel keeps the fixed width that
    // BuildItemPanel gives it.
    auto *middle = new QHBoxLayout;
    middle->setSpacing(12);
    middle->addLayout(left, 1);
    middle->addWidget(BuildItemPanel());

    // Giving this layout the window as parent installs it on the window; only the middle row grows
    // in height.
    auto *all = new QVBoxLayout(this);
    all->setContentsMargins(10, 6, 10, 10);
    all->addLayout(top);
    all->addLayout(middle, 1);
    all->addLayout(bottom);

    // The close button and Cancel take different routes: close() first delivers a close event to
    // the window, while Cancel calls reject directly.
    connect(m_btnClose, &QToolButton::clicked, this, &QWidget::close);
    connect(m_btnOk, &QPushButton::clicked, this, &TfrmWaterMark::btnOkClick);
    connect(m_btnCancel, &QPushButton::clicked, this, &TfrmWaterMark::reject);
    connect(m_btnHelp, &QPushButton::clicked, this, &TfrmWaterMark::btnHelpClick);
    // Presses, hovering and drags in the preview come back as the view's own signals; a drag lets
    // go of the anchor, just as moving a position slider by hand does.
    connect(m_ImgView, &TWmLayerView::layerPressed, this, &TfrmWaterMark::ImgViewLayerPressed);
    connect(m_ImgView, &TWmLayerView::mouseMovedOver, this, &TfrmWaterMark::ImgViewMouseMove);
    connect(m_ImgView, &TWmLayerView::layerDragged, this, [this] { LetGoOfAnchor(); });
}

QWidget *TfrmWaterMark::BuildItemPanel()
{
    // The panel is fixed at 340 pixels before its contents are built, which also gives it that
    // width at once; the style-row fit test below reads it through panel->width().
    auto *panel = new QWidget(this);
    panel->setFixedWidth(340);

    m_btnAddText = Button("btnAddText", tr("Add Text"), panel);
    m_btnAddImage = Button("btnAddImage", tr("Add Image"), panel);
    m_btnDelete = Button("btnDelete", tr("Delete"), panel);
    m_btnUp = Button("btnUp", tr("Up"), panel);
    m_btnDown = Button("btnDown", tr("Down"), panel);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    // All five list buttons are tagged role = compact and share one row.
    for (QPushButton *b : {m_btnAddText, m_btnAddImage, m_btnDelete, m_btnUp, m_btnDown}) {
        b->setProperty("role", QStringLiteral("compact"));
        buttons->addWidget(b);
    }

    // The list shows m_rows with the view's own editors switched off; a row's text is edited
    // through the hidden line edit below, wired to lsboxDblClick, edt1Change and edt1Exit.
    m_lsbox = new QListView(panel);
    m_lsbox->setObjectName(QStringLiteral("lsbox"));
    m_lsbox->setModel(&m_rows);
    m_lsbox->setItemDelegate(new TWmRowDelegate(m_lsbox));
    m_lsbox->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lsbox->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lsbox->setUniformItemSizes(true);
    // Five uniform rows of 24 pixels plus 4: 24 * 5 + 4 = 124 pixels.
    m_lsbox->setFixedHeight(24 * 5 + 4);
    // As a child of the list's viewport it can be laid over a row in the viewport's coordinates.
    // It stays hidden until needed, and the event filter lets this window see its events before
    // the line edit does.
    m_inPlaceEditor = new QLineEdit(m_lsbox->viewport());
    m_inPlaceEditor->setObjectName(QStringLiteral("edt1"));
    QFont editFont = m_inPlaceEditor->font();
    editFont.setPointSize(11);
    m_inPlaceEditor->setFont(editFont);
    m_inPlaceEditor->hide();
    m_inPlaceEditor->installEventFilter(this);

    // Positions run from 0 to 100 and transparency from 0 to 255.
    m_trcTextHoriz = Slider("trcTextHoriz", 100, panel);
    m_trcTextVert = Slider("trcTextVert", 100, panel);
    m_trcTextTran = Slider("trcTextTran", 255, panel);
    // Only the two position boxes take typed numbers; editingFinished on either passes the box and
    // its slider to PlaceTyped. The transparency box only shows a value.
    m_edtTextHoriz = NumberBox("edtTextHoriz", panel, true);
    m_edtTextHoriz->setToolTip(tr("The left edge in picture pixels: type a number and press Enter"));
    m_edtTextVert = NumberBox("edtTextVert", panel, true);
    m_edtTextVert->setToolTip(tr("The top edge in picture pixels: type a number and press Enter"));
    m_anchorPanel = new TWmAnchorPanel(panel);
    m_anchorPanel->setObjectName(QStringLiteral("anchorPanel"));
    m_edtTextTran = NumberBox("edtTextTran", panel);
    // Each caption spans both columns above its slider and box; the anchor panel takes the whole
    // last row.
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

    // The two radio buttons share the group box as parent, so choosing one clears the other; the
    // background colour box stands beside the opaque choice.
    auto *background = new QGroupBox(tr("Font background color"), panel);
    m_opaqueBackground = new QRadioButton(tr("Background color"), background);
    m_opaqueBackground->setObjectName(QStringLiteral("rb1"));
    m_transparentBackground = new QRadioButton(tr("Transparent"), background);
    m_transparentBackground->setObjectName(QStringLiteral("rb2"));
    m_suiColorBoxbackground = new TWmColorBox(background);
    m_suiColorBoxbackground->setObjectName(QStringLiteral("suiColorBoxbackground"));
    auto *backgroundRows = new QGridLayout(background);
    backgroundRows->setContentsMargins(8, 4, 8, 4);
    backgroundRows->addWidget(m_opaqueBackground, 0, 0);
    backgroundRows->addWidget(m_suiColorBoxbackground, 0, 1);
    backgroundRows->addWidget(m_transparentBackground, 1, 0);

    m_fontColorBox = new TWmColorBox(panel);
    m_fontColorBox->setObjectName(QStringLiteral("suiColorBoxcmb"));
    m_suiFontCmb = new QComboBox(panel);
    m_suiFontCmb->setObjectName(QStringLiteral("suiFontCmb"));
    m_suiFontCmb->setMaxVisibleItems(20);
    // The family list is filtered through WmFontFamilies; if that leaves nothing, FirstFontFace is
    // added so the box is never empty.
    m_suiFontCmb->addItems(WmFontFamilies(QFontDatabase::families()));
    if (m_suiFontCmb->count() == 0)
        m_suiFontCmb->addItem(FirstFontFace());
    m_fontSize = new TWmFontSize(panel);
    // m_suiFontSizeCmb points at the number box inside m_fontSize; the unit box beside it is
    // reached only through TWmFontSize.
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
    // There are four captions but only three fields, because the style row's field is the
    // check-box layout added further down.
    const std::array<QLabel *, 4> captions = {Caption(tr("Font Color:"), panel), Caption(tr("Font:"), panel),
                                              Caption(tr("Font Size:"), panel), Caption(tr("Font Style:"), panel)};
    const std::array<QWidget *, 3> fields = {m_fontColorBox, m_suiFontCmb, m_fontSize};
    // captionWidth ends as the widest caption's size hint, the least width column 0 can take.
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
    // Three gaps between four boxes. For example, captions at most 80 wide and boxes summing to
    // 230 give 80 + 6 + 18 + 230 = 334, which fits in 340, so the boxes go on one row.
    int stylesWidth = 3 * kFontRowSpacing;
    for (QCheckBox *c : styleChecks)
        stylesWidth += c->sizeHint().width();
    const bool oneRow = captionWidth + kFontRowSpacing + stylesWidth <= panel->width();
    auto *styles = new QGridLayout;
    styles->setHorizontalSpacing(kFontRowSpacing);
    styles->setVerticalSpacing(2);
    // One row puts box i at row 0, column i. Otherwise i / 2 and i % 2 place Bold and Italic on
    // the first row and Underline and Strikeout on the second.
    for (int i = 0; i < 4; ++i)
        styles->addWidget(styleChecks[size_t(i)], oneRow ? 0 : i / 2, oneRow ? i : i % 2);
    font->addLayout(styles, 3, 1);
    // Column 1, which holds the fields, takes the spare width.
    font->setColumnStretch(1, 1);

    // From the top: list buttons, list, sliders and anchor, time window, background, font
    // settings; the closing stretch keeps them packed at the top.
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
    // The selection model is asked for only after setModel above, because setting a model gives
    // the view a new selection model.
    connect(m_lsbox->selectionModel(), &QItemSelectionModel::currentChanged, this, &TfrmWaterMark::lsboxCurrentChanged);
    connect(m_lsbox, &QListView::doubleClicked, this, &TfrmWaterMark::lsboxDblClick);
    // textEdited fires only for the user's typing, not for setText, so filling the editor from
    // code does not call edt1Change.
    connect(m_inPlaceEditor, &QLineEdit::textEdited, this, &TfrmWaterMark::edt1Change);
    connect(m_inPlaceEditor, &QLineEdit::editingFinished, this, &TfrmWaterMark::edt1Exit);
    // valueChanged fires both for moves by hand and for moves from code.
    connect(m_trcTextHoriz, &QSlider::valueChanged, this, &TfrmWaterMark::trcTextHorizChange);
    connect(m_trcTextVert, &QSlider::valueChanged, this, &TfrmWaterMark::trcTextVertChange);
    connect(m_trcTextTran, &QSlider::valueChanged, this, &TfrmWaterMark::trcTextTranChange);
    connect(m_edtTextHoriz, &QLineEdit::editingFinished, this, [this] { PlaceTyped(m_edtTextHoriz, m_trcTextHoriz); });
    connect(m_edtTextVert, &QLineEdit::editingFinished, this, [this] { PlaceTyped(m_edtTextVert, m_trcTextVert); });
    connect(m_anchorPanel, &TWmAnchorPanel::anchorChanged, this, &TfrmWaterMark::AnchorChanged);
    // Moved by hand, a held watermark goes free.
    for (QSlider *slider : {m_trcTextHoriz, m_trcTextVert})
        connect(slider, &QSlider::actionTriggered, this, [this] { LetGoOfAnchor(); });
    // The callback reads m_player.Position() at the moment it is called, so the time window always
    // gets the player's current position.
    m_timeWindow->SetPlayhead([this] { return m_player.Position(); });
    connect(m_timeWindow, &TWmTimeWindow::windowChanged, this, &TfrmWaterMark::WindowChanged);
    // Each switch toggles both buttons, one off and one on; reacting only to on calls
    // BackgroundModeChanged once per switch.
    connect(m_opaqueBackground, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            BackgroundModeChanged(true);
    });
    connect(m_transparentBackground, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            BackgroundModeChanged(false);
    });
    // The colour boxes report by index; TWmColorBox::SetValue also moves the index, so it reaches
    // these slots too whenever the index changes.
    connect(m_suiColorBoxbackground, &QComboBox::currentIndexChanged, this,
            &TfrmWaterMark::suiColorBoxbackgroundChange);
    connect(m_fontColorBox, &QComboBox::currentIndexChanged, this, &TfrmWaterMark::suiColorBoxcmbChange);
    connect(m_suiFontCmb, &QComboBox::currentIndexChanged, this, &TfrmWaterMark::suiFontCmbChange);
    // sizeChanged comes from the user's size pick or unit change; TWmFontSize blocks it while
    // showing a font.
    connect(m_fontSize, &TWmFontSize::sizeChanged, this, &TfrmWaterMark::suiFontSizeCmbChange);
    // All four style boxes share one slot.
    for (QCheckBox *c : {m_suiChkBold, m_suiChkItalic, m_suiChkUnderline, m_suiChkStrikeOut})
        connect(c, &QCheckBox::toggled, this, &TfrmWaterMark::FontStyleChanged);
    return panel;
}
