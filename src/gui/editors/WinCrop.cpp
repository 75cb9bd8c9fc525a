/*
 * Edits one conversion item's crop and picture adjustments while its file plays. The player's hook
 * copies each picture into a shared frame under a lock, and a 100 ms timer copies it out to draw
 * the original box and, with the adjustments and crop applied, the output box. The crop is kept
 * twice: m_margins in preview pixels, matching the rectangle on the picture, and m_crop in video
 * pixels, matching the margin boxes. ApplyVideoCrop derives the first from the second, and
 * RecomputeCrop the second from the first. An empty m_area means no picture, and every path that
 * changes the crop returns early on it.
 */
#include "gui/editors/WinCrop.h"

#include "editing/ConversionHook.h"
#include "editing/VideoEffects.h"
#include "engine/PictureSamples.h"
#include "gui/widgets/EditorButtons.h"
#include "gui/widgets/EditorPlayback.h"
#include "gui/widgets/EnterStays.h"
#include "gui/widgets/IntSpinEdit.h"
#include "gui/widgets/RectTracker.h"
#include "gui/widgets/Skin.h"
#include "gui/widgets/VideoSurfaceWidget.h"
#include "jobs/ConversionItem.h"
#include "jobs/OutputPicture.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstring>

namespace {

// Background of both picture boxes, given in the BGR order skin::FromBgr reads; it fills whatever
// the fitted picture leaves uncovered, or the whole box when there is no picture.
constexpr TColor kBoxBack = 15780518;
// Size of the original and output boxes; the crop area m_area is the picture placed inside a
// rectangle of this size.
const QSize kBoxSize(420, 303);

// A change of shape below this goes unsaid (rounding to even pixels alone makes some).
constexpr double kStretchWorthSaying = 0.01;

// Where black bars are looked for: this many pictures spread over the file (a dark
// opening or closing scene on one of them leaves the others to tell).
constexpr int kBarSamples = 7;

// A margin box: steps of two for even crops, and no keyboard tracking, so valueChanged (and with
// it MarginChanged) fires once the typing is finished, not for each digit.
QSpinBox *MarginBox(const char *name, QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(0, 10000);
    box->setSingleStep(2);
    box->setSuffix(TfrmCrop::tr(" px"));
    box->setKeyboardTracking(false);
    KeepEnterInside(box);
    box->setToolTip(TfrmCrop::tr("Pixels of the video cut off at this edge (an even number)"));
    return box;
}

} // namespace

// The item is held by reference and changed only by btnOkClick; both box images are reused for
// every picture drawn.
TfrmCrop::TfrmCrop(TlvFilesRecord &item, QWidget *parent)
    : QDialog(parent)
    , m_item(item)
    , m_previewBox(kBoxSize, QImage::Format_BGR888)
    , m_outputBox(kBoxSize, QImage::Format_BGR888)
{
    setObjectName(QStringLiteral("frmCrop"));
    setWindowTitle(tr("Crop"));
    setModal(true);
    BuildControls();
    m_player.SetHook(true);
    // The hook's picture is only copied here; drawing waits for Timer1Timer, which reads the copy
    // under the same lock.
    m_player.SetOnHook([this](TFFPlayer *, QImage &picture, int64_t) { CopyHookedPicture(picture); });
    connect(&m_timer1, &QTimer::timeout, this, &TfrmCrop::Timer1Timer);
    // The pictures the finished work read are in the vector m_barPictures points to, the one the
    // latest start handed over.
    connect(&m_barsWork, &TBackgroundWork::finished, this, [this] {
        m_btnFindBars->setEnabled(true);
        BarsFound(*m_barPictures);
    });
    m_timer1.start(100);
}

TfrmCrop::~TfrmCrop()
{
    // The timer, the bar search and the hook go first, so no picture arrives or is drawn while the
    // player and the boxes are torn down.
    m_timer1.stop();
    StopFindingBars();
    m_player.SetOnHook({});
    m_player.SetHook(false);
    delete m_playback; // it holds the player's handlers, and the player goes before the children
    m_player.Close(true);
}

void TfrmCrop::BuildControls()
{
    // The playback gets this surface, but it stays hidden: what is seen is the hooked copy drawn
    // into the boxes.
    m_surface = new TVideoSurfaceWidget(this);
    m_surface->setObjectName(QStringLiteral("pan1"));
    m_surface->setFixedSize(65, 65);
    m_surface->hide();

    m_imgPreviewBox = new QWidget(this);
    m_imgPreviewBox->setFixedSize(kBoxSize);
    m_imgPreview = new QLabel(m_imgPreviewBox);
    m_imgPreview->setObjectName(QStringLiteral("imgPreview"));
    m_imgPreview->setGeometry(QRect(QPoint(0, 0), kBoxSize));
    // A child of the preview box, so its geometry shares coordinates with m_area and
    // RectFromMargins.
    m_tracker = new TRectTracker(m_imgPreviewBox);
    m_tracker->setObjectName(QStringLiteral("RectTracker"));
    m_tracker->hide();
    connect(m_tracker, &TRectTracker::trackerPressed, this, &TfrmCrop::TrackerPressed);
    connect(m_tracker, &TRectTracker::trackerMoved, this, &TfrmCrop::TrackerMoved);
    connect(m_tracker, &TRectTracker::trackerReleased, this, &TfrmCrop::TrackerReleased);

    m_imgOutput = new QLabel(this);
    m_imgOutput->setObjectName(QStringLiteral("imgOutput"));
    m_imgOutput->setFixedSize(kBoxSize);
    m_outputSize = new QLabel(this);
    m_outputSize->setObjectName(QStringLiteral("lblOutputSize"));

    m_playback = new TEditorPlayback(CropPlayback(), m_player, this);
    m_playback->SetSurface(m_surface);
    m_playback->SetSource(m_item.SourceFile);

    m_pageEdit = new QTabWidget(this);
    m_pageEdit->setObjectName(QStringLiteral("pageEdit"));
    m_pageEdit->addTab(BuildCropPage(), tr("Crop"));
    m_pageEdit->addTab(BuildEffectPage(), tr("Effect"));
    // The dialog opens on the Effect page; the Crop page (index 0) is enabled by FormShow once a
    // picture is known.
    m_pageEdit->setCurrentIndex(1);

    const TEditorButtons closing = MakeEditorButtons(this);
    // Default resets only the crop; the adjustments have their own Reset on the Effect page.
    connect(closing.defaults, &QPushButton::clicked, this, &TfrmCrop::CropReset);
    connect(closing.ok, &QPushButton::clicked, this, &TfrmCrop::btnOkClick);

    auto *boxes = new QHBoxLayout;
    boxes->setSpacing(12);
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(tr("Original"), this));
    left->addWidget(m_imgPreviewBox);
    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(tr("Output"), this));
    right->addWidget(m_imgOutput);
    boxes->addLayout(left);
    boxes->addLayout(right);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(closing.defaults);
    buttons->addStretch(1);
    buttons->addWidget(closing.ok);
    buttons->addWidget(closing.cancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 12);
    layout->setSpacing(8);
    layout->addLayout(boxes);
    layout->addWidget(m_outputSize, 0, Qt::AlignRight);
    layout->addWidget(m_playback);
    layout->addWidget(m_pageEdit);
    layout->addLayout(buttons);
}

QWidget *TfrmCrop::BuildCropPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("tabCrop"));
    m_spedUp = MarginBox("spedUp", page);
    m_spedLeft = MarginBox("spedLeft", page);
    m_spedRight = MarginBox("spedRight", page);
    m_spedDown = MarginBox("spedDown", page);
    auto *btnCropReset = new QPushButton(tr("Reset"), page);
    btnCropReset->setObjectName(QStringLiteral("btnCropReset"));
    connect(btnCropReset, &QPushButton::clicked, this, &TfrmCrop::CropReset);
    m_cmbRatio = new QComboBox(page);
    m_cmbRatio->setObjectName(QStringLiteral("cmbRatio"));
    // The entries follow TCropRatio: ChosenRatio and CropReset convert between the index and that
    // enum.
    m_cmbRatio->addItems(
        {tr("Free"), tr("As the output"), QStringLiteral("16:9"), QStringLiteral("4:3"), QStringLiteral("1:1")});
    m_cmbRatio->setToolTip(tr("The shape the crop keeps"));
    // A new shape reapplies the current crop at once.
    connect(m_cmbRatio, &QComboBox::currentIndexChanged, this, &TfrmCrop::RatioChosen);
    m_btnFindBars = new QPushButton(tr("Find black bars"), page);
    m_btnFindBars->setObjectName(QStringLiteral("btnFindBars"));
    m_btnFindBars->setToolTip(tr("Look at a few pictures across the file and crop the black bars they share"));
    connect(m_btnFindBars, &QPushButton::clicked, this, &TfrmCrop::btnFindBarsClick);
    m_lblBars = new QLabel(page);
    m_lblBars->setObjectName(QStringLiteral("lblBars"));
    auto *grid = new QGridLayout(page);
    grid->addWidget(new QLabel(tr("Up:"), page), 0, 0);
    grid->addWidget(m_spedUp, 0, 1);
    grid->addWidget(new QLabel(tr("Down:"), page), 0, 2);
    grid->addWidget(m_spedDown, 0, 3);
    grid->addWidget(new QLabel(tr("Left:"), page), 1, 0);
    grid->addWidget(m_spedLeft, 1, 1);
    grid->addWidget(new QLabel(tr("Right:"), page), 1, 2);
    grid->addWidget(m_spedRight, 1, 3);
    grid->addWidget(new QLabel(tr("Ratio:"), page), 0, 4);
    grid->addWidget(m_cmbRatio, 0, 5);
    grid->addWidget(m_btnFindBars, 1, 4, 1, 2);
    grid->addWidget(btnCropReset, 0, 6);
    grid->setColumnStretch(7, 1);
    auto *hint = new QLabel(tr("Drag the rectangle or its handles on the picture, or type the margins."), page);
    hint->setProperty("role", QStringLiteral("caption"));
    grid->addWidget(hint, 2, 0, 1, 8);
    grid->addWidget(m_lblBars, 3, 0, 1, 8);
    // Until a picture is known there is nothing to crop.
    page->setEnabled(false);
    // Every box goes through MarginChanged with its side, which ignores values set by
    // ShowCropBoxes.
    connect(m_spedUp, &QSpinBox::valueChanged, this, [this](int v) { MarginChanged(TCropSide::Up, v); });
    connect(m_spedLeft, &QSpinBox::valueChanged, this, [this](int v) { MarginChanged(TCropSide::Left, v); });
    connect(m_spedRight, &QSpinBox::valueChanged, this, [this](int v) { MarginChanged(TCropSide::Right, v); });
    connect(m_spedDown, &QSpinBox::valueChanged, this, [this](int v) { MarginChanged(TCropSide::Down, v); });
    return page;
}

QWidget *TfrmCrop::BuildEffectPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("tabEffect"));
    auto *grid = new QGridLayout(page);
    grid->setHorizontalSpacing(10);
    // Each row gives an adjustment's range, its control names and the members that receive the
    // slider and box made for it.
    const struct
    {
        const char *label, *slider, *spin;
        int minimum, maximum;
        QSlider **track;
        QSpinBox **edit;
    } rows[] = {
        {QT_TR_NOOP("Brightness:"), "trcBrightness", "spedtBrightness", 0, 512, &m_trcBrightness, &m_spedtBrightness},
        {QT_TR_NOOP("Contrast:"), "trcContrast", "spedtContrast", -100, 100, &m_trcContrast, &m_spedtContrast},
        {QT_TR_NOOP("Saturation:"), "trcSaturation", "spedtSaturation", 0, 512, &m_trcSaturation, &m_spedtSaturation},
        {QT_TR_NOOP("Exposure:"), "trcExposure", "spedtExposure", -255, 512, &m_trcExposure, &m_spedtExposure},
    };
    int r = 0;
    for (const auto &row : rows) {
        auto *track = new QSlider(Qt::Horizontal, page);
        track->setObjectName(QString::fromLatin1(row.slider));
        track->setRange(row.minimum, row.maximum);
        auto *edit = new TIntSpinEdit(page);
        edit->setObjectName(QString::fromLatin1(row.spin));
        edit->setRange(row.minimum, row.maximum);
        edit->setFixedWidth(70);
        // The bar and its box mirror each other.
        connect(track, &QSlider::valueChanged, edit, [edit](int v) {
            if (edit->value() != v)
                edit->setValue(v);
        });
        // A typed value moves the bar, and the bar's own change then reaches the box through the
        // connection above.
        connect(edit, &TIntSpinEdit::integerEdited, track, &QSlider::setValue);
        grid->addWidget(new QLabel(tr(row.label), page), r, 0);
        grid->addWidget(track, r, 1);
        grid->addWidget(edit, r, 2);
        *row.track = track;
        *row.edit = edit;
        ++r;
    }
    // The design positions, until a file's values arrive.
    m_trcBrightness->setValue(256);
    m_trcSaturation->setValue(256);
    auto *btnEffectReset = new QPushButton(tr("Reset"), page);
    btnEffectReset->setObjectName(QStringLiteral("btnEffectReset"));
    connect(btnEffectReset, &QPushButton::clicked, this, &TfrmCrop::EffectReset);
    grid->addWidget(btnEffectReset, 0, 3);
    grid->setColumnStretch(1, 1);
    return page;
}

void TfrmCrop::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The file is opened on the first showing only; later showings keep what the dialog holds.
    if (!m_opened) {
        m_opened = true;
        FormShow();
    }
}

// Repaints the whole box on each call, so a smaller or missing picture leaves nothing of the
// previous one.
void TfrmCrop::FillBox(QImage &box, QLabel *label, const QImage *picture)
{
    box.fill(skin::FromBgr(kBoxBack));
    if (picture) {
        QPainter painter(&box);
        DrawFitted(painter, box.rect(), *picture);
    }
    label->setPixmap(QPixmap::fromImage(box));
}

void TfrmCrop::FormShow()
{
    FillBox(m_previewBox, m_imgPreview, nullptr);
    FillBox(m_outputBox, m_imgOutput, nullptr);
    m_playback->LoadStoredVolume();
    // The record's adjustments show even when the file cannot be previewed, so that Ok
    // keeps them rather than the window's own starting values.
    m_trcBrightness->setValue(m_item.Brightness);
    m_trcContrast->setValue(m_item.Contrast);
    m_trcSaturation->setValue(m_item.Saturation);
    m_trcExposure->setValue(m_item.Exposure);
    m_crop = TCropMargins{m_item.CropTop, m_item.CropLeft, m_item.CropBottom, m_item.CropRight};

    // A file that cannot play leaves m_area empty, so the crop stays as the item had it and Ok
    // writes only the adjustments.
    if (!m_playback->imgbtnPlayClick()) {
        m_playback->PlayButton()->setEnabled(false);
        m_playback->PauseButton()->setEnabled(false);
        m_outputSize->setText(tr("This file cannot be played."));
        return;
    }
    const TVideoStreamInfo video = m_player.Probe().FirstVideoStreamInfo();
    // No video stream: every crop and adjustment control is disabled. Zeroing the margin boxes
    // does not reach the crop, because MarginChanged returns while m_area is empty.
    if (m_player.Probe().VideoStreamCount() == 0 || video.Width <= 0) {
        m_tracker->hide();
        m_tracker->setEnabled(false);
        for (QSpinBox *box : {m_spedUp, m_spedLeft, m_spedRight, m_spedDown}) {
            box->setEnabled(false);
            box->setValue(0);
        }
        for (QSlider *track : {m_trcBrightness, m_trcContrast, m_trcSaturation, m_trcExposure})
            track->setEnabled(false);
        for (QSpinBox *box : {m_spedtBrightness, m_spedtContrast, m_spedtSaturation, m_spedtExposure})
            box->setEnabled(false);
        for (QWidget *control : {static_cast<QWidget *>(m_cmbRatio), static_cast<QWidget *>(m_btnFindBars)})
            control->setEnabled(false);
        m_outputSize->setText(tr("No picture: the file has sound only."));
        return;
    }
    m_video = QSize(video.Width, video.Height);
    // The rectangle the picture takes inside the box; the tracker and the preview margins are
    // measured against it.
    m_area = CropPictureArea(m_video, QRect(QPoint(0, 0), kBoxSize));
    m_pageEdit->widget(0)->setEnabled(true);
    // The stored preview margins place the rectangle, and RecomputeCrop then derives the video
    // crop from them.
    m_margins = TCropMargins{m_item.CropUpView, m_item.CropLeftView, m_item.CropDownView, m_item.CropRightView};
    m_accepted = m_margins;
    m_tracker->setGeometry(RectFromMargins(m_area, m_margins));
    m_pressed = m_tracker->geometry();
    m_tracker->setEnabled(true);
    m_tracker->show();
    m_tracker->raise();
    RecomputeCrop();
    // A crop typed or found earlier is kept to the pixel (the preview's margins only
    // approximate it).
    const TCropMargins stored{m_item.CropTop, m_item.CropLeft, m_item.CropBottom, m_item.CropRight};
    // An all-zero stored crop, or one whose preview margins no longer match the stored ones, gives
    // way to the crop derived from the rectangle.
    if (stored != TCropMargins{} && CropInPreviewPixels(stored, m_video, m_area.size()) == m_margins) {
        m_crop = stored;
        ShowOutputSize();
    }
    ShowCropBoxes();
}

void TfrmCrop::ShowCropBoxes()
{
    // The guard stops MarginChanged from treating these settings as typing, which would run
    // ApplyVideoCrop again.
    m_guard = true;
    m_spedUp->setValue(m_crop.Up);
    m_spedLeft->setValue(m_crop.Left);
    m_spedRight->setValue(m_crop.Right);
    m_spedDown->setValue(m_crop.Down);
    m_guard = false;
}

void TfrmCrop::ApplyVideoCrop(TCropMargins crop, TCropSide typed)
{
    if (m_area.isEmpty())
        return;
    // The typed side is passed to EvenVideoCrop. A ratio lock is evened again, so the boxes still
    // show even values.
    crop = EvenVideoCrop(crop, m_video, typed);
    if (const double ratio = ChosenRatio(); ratio > 0)
        crop = EvenVideoCrop(LockCropRatio(crop, m_video, ratio), m_video, typed);
    m_crop = crop;
    // The video crop leads: the preview margins, the rectangle and the press state all follow from
    // it.
    m_margins = CropInPreviewPixels(m_crop, m_video, m_area.size());
    m_accepted = m_margins;
    const QRect rect = RectFromMargins(m_area, m_margins);
    m_tracker->setGeometry(rect);
    m_pressed = rect;
    ShowCropBoxes();
    ShowOutputSize();
}

double TfrmCrop::ChosenRatio() const
{
    QSize output;
    // Only As the output needs the converted size; if planning throws, an invalid QSize goes to
    // CropRatioValue.
    if (m_cmbRatio->currentIndex() == int(TCropRatio::Output)) {
        try {
            output = ConvertedPictureSize(PlanningCopy(m_item), const_cast<TFFPlayer &>(m_player).Probe());
        } catch (const std::exception &) {
        }
    }
    return CropRatioValue(TCropRatio(m_cmbRatio->currentIndex()), output);
}

void TfrmCrop::RatioChosen()
{
    // The current video crop is reshaped, with Up passed as the typed side.
    ApplyVideoCrop(m_crop, TCropSide::Up);
}

void TfrmCrop::btnFindBarsClick()
{
    // Without a picture, or while a search runs, a click does nothing.
    if (m_area.isEmpty() || m_barsWork.Running())
        return;
    const int64_t duration = std::max<int64_t>(m_playback->Duration(), 0);
    std::vector<int64_t> times;
    // The middle of each of seven equal slices: a duration of 70000 gives 5000, 15000, 25000 …
    // 65000.
    for (int i = 0; i < kBarSamples; ++i)
        times.push_back(duration * (2 * i + 1) / (2 * kBarSamples));
    // The work holds its own share of the vector, so it stays alive whatever the dialog does with
    // m_barPictures; each start makes a new one.
    auto pictures = std::make_shared<std::vector<QImage>>();
    m_barPictures = pictures;
    const QString path = m_item.SourceFile;
    m_barsWork.Start(
        [path, times, pictures](const std::atomic<bool> &stop) { *pictures = SamplePictures(path, times, stop); });
    m_btnFindBars->setEnabled(false);
    m_lblBars->setText(tr("Looking for black bars…"));
}

void TfrmCrop::StopFindingBars()
{
    // Called from done and the destructor; the button is enabled again only if a search was
    // running.
    if (!m_barsWork.Running())
        return;
    m_barsWork.Stop();
    m_btnFindBars->setEnabled(true);
}

void TfrmCrop::BarsFound(const std::vector<QImage> &pictures)
{
    // An empty vector means no sampled picture could be read; all-zero margins mean the pictures
    // share no bars.
    if (pictures.empty()) {
        m_lblBars->setText(tr("No picture of the file could be read to look for black bars."));
        return;
    }
    const TCropMargins bars = DetectBlackBars(pictures);
    if (bars == TCropMargins{}) {
        m_lblBars->setText(tr("No black bars found."));
        return;
    }
    // The message gives the margins as detected. The boxes show them after evening and any ratio
    // lock, so the two can differ.
    ApplyVideoCrop(bars, TCropSide::Up);
    m_lblBars->setText(tr("Black bars found and cropped: %1 px at the top, %2 at the bottom, %3 at the "
                          "left, %4 at the right.")
                           .arg(bars.Up)
                           .arg(bars.Down)
                           .arg(bars.Left)
                           .arg(bars.Right));
}

QString TfrmCrop::BarsText() const
{
    return m_lblBars->text();
}

void TfrmCrop::RecomputeCrop()
{
    if (m_area.isEmpty())
        return;
    // The preview-to-video direction, used by the rectangle's paths; it calls neither
    // EvenVideoCrop nor the ratio lock.
    m_crop = CropInVideoPixels(m_margins, m_video, m_area.size());
    ShowOutputSize();
}

QString TfrmCrop::OutputSizeText() const
{
    return m_outputSize->text();
}

void TfrmCrop::ShowOutputSize()
{
    // The size the crop leaves; below, the size the planned conversion gives a copy of the item
    // carrying this crop.
    const QSize cropped = CroppedSize(m_video, m_crop);
    // What the file will really hold: the chosen format may scale the crop and add bars.
    TlvFilesRecord plan = PlanningCopy(m_item);
    plan.CropTop = m_crop.Up;
    plan.CropLeft = m_crop.Left;
    plan.CropBottom = m_crop.Down;
    plan.CropRight = m_crop.Right;
    QSize converted = cropped;
    try {
        // An invalid planned size leaves the cropped size as the answer.
        const QSize planned = ConvertedPictureSize(plan, m_player.Probe());
        if (planned.isValid())
            converted = planned;
    } catch (const std::exception &) {
        // Settings the batch would refuse: the batch says so when it starts.
    }
    QString text = tr("Output picture: %1 \u00d7 %2").arg(converted.width()).arg(converted.height());
    // m_shownSize stays invalid when the shape is unchanged, and Timer1Timer then draws the output
    // unscaled.
    const double stretch = CropStretch(cropped, converted, m_item.ZoomMode);
    // The output box shows the picture in the shape the file will have.
    m_shownSize = stretch != 1 ? converted : QSize();
    // Stretch 1.25 reads wider by 25 %; stretch 0.8 gives 1/0.8 − 1 = 0.25, taller by 25 %. A
    // stretch within 0.01 of 1 only notes a change of size.
    if (std::abs(stretch - 1) >= kStretchWorthSaying)
        text +=
            (stretch > 1 ? tr(" \u2014 the output format stretches the crop (%1 \u00d7 %2) wider by %3 %: choose the "
                              "ratio \"As the output\" to keep its shape")
                         : tr(" \u2014 the output format stretches the crop (%1 \u00d7 %2) taller by %3 %: choose the "
                              "ratio \"As the output\" to keep its shape"))
                .arg(cropped.width())
                .arg(cropped.height())
                .arg(std::lround(std::abs(stretch > 1 ? stretch - 1 : 1 / stretch - 1) * 100));
    else if (converted != cropped)
        text +=
            tr(" (the crop, %1 \u00d7 %2, fitted in by the output format)").arg(cropped.width()).arg(cropped.height());
    m_outputSize->setText(text);
}

void TfrmCrop::TrackerPressed()
{
    // Where the drag starts: ClampCropRect measures each move against this rectangle, size and
    // mode.
    m_pressed = m_tracker->geometry();
    m_startSize = m_tracker->size();
    m_moveMode = m_tracker->MoveMode();
}

void TfrmCrop::TrackerMoved()
{
    if (m_area.isEmpty())
        return;
    m_guard = true;
    // The dragged rectangle is held inside the picture area, and the margins and video crop follow
    // the clamped one.
    const QRect clamped = ClampCropRect(m_tracker->geometry(), m_area, m_moveMode, m_pressed, m_startSize);
    if (clamped != m_tracker->geometry())
        m_tracker->setGeometry(clamped);
    m_margins = MarginsFromRect(clamped, m_area);
    m_accepted = m_margins;
    m_guard = false;
    RecomputeCrop();
    ShowCropBoxes();
}

void TfrmCrop::TrackerReleased()
{
    // The end position becomes the start of the next drag.
    m_pressed = m_tracker->geometry();
    m_moveMode = false;
    // A ratio to keep is applied when the rectangle is let go, not under the mouse.
    if (ChosenRatio() > 0)
        ApplyVideoCrop(m_crop, TCropSide::Up);
}

void TfrmCrop::MarginChanged(TCropSide side, int value)
{
    // Values set by ShowCropBoxes (m_guard) are ignored, and so is any value while there is no
    // picture.
    if (m_guard || m_area.isEmpty())
        return;
    // Only the edited side changes; the other three come from the current video crop.
    TCropMargins crop = m_crop;
    switch (side) {
    case TCropSide::Up:
        crop.Up = value;
        break;
    case TCropSide::Left:
        crop.Left = value;
        break;
    case TCropSide::Down:
        crop.Down = value;
        break;
    case TCropSide::Right:
        crop.Right = value;
        break;
    }
    ApplyVideoCrop(crop, side);
}

void TfrmCrop::CropReset()
{
    if (m_area.isEmpty())
        return;
    // If another ratio was chosen, this change runs RatioChosen on the old crop just before it is
    // cleared to the full area.
    m_cmbRatio->setCurrentIndex(int(TCropRatio::Free));
    m_margins = TCropMargins{};
    m_accepted = m_margins;
    // No margins: the rectangle covers the whole picture area.
    m_tracker->setGeometry(m_area);
    m_pressed = m_area;
    RecomputeCrop();
    ShowCropBoxes();
}

void TfrmCrop::EffectReset()
{
    // The bars drive their boxes, so setting these is enough.
    m_trcBrightness->setValue(255);
    m_trcContrast->setValue(0);
    m_trcSaturation->setValue(255);
    m_trcExposure->setValue(0);
}

void TfrmCrop::CopyHookedPicture(const QImage &picture)
{
    std::lock_guard lock(m_frameLock);
    // A new image is made only when the size or format changes; otherwise the previous buffer is
    // overwritten.
    if (m_frame.size() != picture.size() || m_frame.format() != picture.format())
        m_frame = QImage(picture.size(), picture.format());
    // Row by row with three bytes per pixel, so each image's row padding is left out of the copy.
    for (int y = 0; y < picture.height(); ++y)
        std::memcpy(m_frame.scanLine(y), picture.constScanLine(y), size_t(picture.width()) * 3);
    m_hasFrame = true;
}

void TfrmCrop::Timer1Timer()
{
    {
        // The lock is held only for the copy; drawing and the adjustments work on m_tickFrame
        // outside it.
        std::lock_guard lock(m_frameLock);
        // Nothing is drawn until the hook has delivered a picture.
        if (!m_hasFrame)
            return;
        if (m_tickFrame.size() != m_frame.size())
            m_tickFrame = QImage(m_frame.size(), QImage::Format_BGR888);
        for (int y = 0; y < m_frame.height(); ++y)
            std::memcpy(m_tickFrame.scanLine(y), m_frame.constScanLine(y), size_t(m_frame.width()) * 3);
    }
    // The original box is drawn before ProcessHookedFrame works on m_tickFrame.
    FillBox(m_previewBox, m_imgPreview, &m_tickFrame);
    // The same work the conversion does on each frame, so the box shows what the file
    // will hold.
    TFrameEdits edits;
    edits.Brightness = m_trcBrightness->value();
    edits.Contrast = m_trcContrast->value();
    edits.Saturation = m_trcSaturation->value();
    edits.Exposure = m_trcExposure->value();
    ProcessHookedFrame(edits, m_tickFrame, 0);
    // A 1920 × 1080 frame with 10 px left and right and 140 px up and down gives x 10, y 140, 1900
    // × 800. Margins that leave no width or height give an empty output box.
    const QRect cut(m_crop.Left, m_crop.Up, m_tickFrame.width() - m_crop.Left - m_crop.Right,
                    m_tickFrame.height() - m_crop.Up - m_crop.Down);
    m_output = cut.isValid() ? m_tickFrame.copy(cut) : QImage();
    // Unscaled when the output keeps the crop's shape; otherwise stretched to m_shownSize, as the
    // file will hold it.
    if (m_output.isNull() || !m_shownSize.isValid()) {
        FillBox(m_outputBox, m_imgOutput, m_output.isNull() ? nullptr : &m_output);
    } else {
        const QImage shaped = m_output.scaled(m_shownSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        FillBox(m_outputBox, m_imgOutput, &shaped);
    }
}

void TfrmCrop::btnOkClick()
{
    // Without a picture there was nothing to crop on: the item keeps its crop.
    if (!m_area.isEmpty()) {
        // The preview margins are stored so the next opening can place the rectangle again.
        m_item.CropUpView = m_margins.Up;
        m_item.CropLeftView = m_margins.Left;
        m_item.CropDownView = m_margins.Down;
        m_item.CropRightView = m_margins.Right;
        // The crop as shown and typed, to the pixel.
        const TCropMargins crop = m_crop;
        m_item.CropTop = crop.Up;
        m_item.CropLeft = crop.Left;
        m_item.CropBottom = crop.Down;
        m_item.CropRight = crop.Right;
    }
    // The adjustments are always written; without a picture they still hold the item's own values
    // from FormShow.
    m_item.Brightness = m_trcBrightness->value();
    m_item.Contrast = m_trcContrast->value();
    m_item.Saturation = m_trcSaturation->value();
    m_item.Exposure = m_trcExposure->value();
    accept();
}

void TfrmCrop::done(int result)
{
    // However the window closes (Ok, Cancel, Escape, the title bar): the file closes and
    // the pictures stop coming.
    m_timer1.stop();
    StopFindingBars();
    m_player.SetOnHook({});
    m_playback->CloseForEditor();
    QDialog::done(result);
}
