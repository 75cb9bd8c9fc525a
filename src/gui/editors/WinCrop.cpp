#include "gui/editors/WinCrop.h"

#include "editing/ConversionHook.h"
#include "editing/VideoEffects.h"
#include "gui/widgets/EditorPlayback.h"
#include "gui/widgets/IntSpinEdit.h"
#include "gui/widgets/RectTracker.h"
#include "gui/widgets/Skin.h"
#include "gui/widgets/VideoSurfaceWidget.h"
#include "jobs/ConversionItem.h"
#include "jobs/OutputPicture.h"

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

constexpr TColor kBoxBack = 15780518;
const QSize kBoxSize(420, 303);

QSpinBox *MarginBox(const char *name, QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(0, 10000);
    box->setReadOnly(true); // the rectangle sets the margins
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return box;
}

} // namespace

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
    m_player.SetOnHook([this](TFFPlayer *, QImage &picture, int64_t) { CopyHookedPicture(picture); });
    connect(&m_timer1, &QTimer::timeout, this, &TfrmCrop::Timer1Timer);
    m_timer1.start(100);
}

TfrmCrop::~TfrmCrop()
{
    m_timer1.stop();
    m_player.SetOnHook({});
    m_player.SetHook(false);
    delete m_playback; // it holds the player's handlers, and the player goes before the children
    m_player.Close(true);
}

void TfrmCrop::BuildControls()
{
    m_pan1 = new TVideoSurfaceWidget(this);
    m_pan1->setObjectName(QStringLiteral("pan1"));
    m_pan1->setFixedSize(65, 65);
    m_pan1->hide();

    m_imgPreviewBox = new QWidget(this);
    m_imgPreviewBox->setFixedSize(kBoxSize);
    m_imgPreview = new QLabel(m_imgPreviewBox);
    m_imgPreview->setObjectName(QStringLiteral("imgPreview"));
    m_imgPreview->setGeometry(QRect(QPoint(0, 0), kBoxSize));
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
    m_playback->SetSurface(m_pan1);
    m_playback->SetSource(m_item.SourceFile);

    m_pageEdit = new QTabWidget(this);
    m_pageEdit->setObjectName(QStringLiteral("pageEdit"));
    m_pageEdit->addTab(BuildCropPage(), tr("Crop"));
    m_pageEdit->addTab(BuildEffectPage(), tr("Effect"));
    m_pageEdit->setCurrentIndex(1);

    auto *btnDefault = new QPushButton(tr("&Default"), this);
    btnDefault->setObjectName(QStringLiteral("btnDefault"));
    auto *btnOk = new QPushButton(tr("Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    auto *btnCancel = new QPushButton(tr("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnDefault, &QPushButton::clicked, this, &TfrmCrop::CropReset);
    connect(btnOk, &QPushButton::clicked, this, &TfrmCrop::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::close);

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
    buttons->addWidget(btnDefault);
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);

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
    auto *grid = new QGridLayout(page);
    grid->addWidget(new QLabel(tr("Up:"), page), 0, 0);
    grid->addWidget(m_spedUp, 0, 1);
    grid->addWidget(new QLabel(tr("Down:"), page), 0, 2);
    grid->addWidget(m_spedDown, 0, 3);
    grid->addWidget(new QLabel(tr("Left:"), page), 1, 0);
    grid->addWidget(m_spedLeft, 1, 1);
    grid->addWidget(new QLabel(tr("Right:"), page), 1, 2);
    grid->addWidget(m_spedRight, 1, 3);
    grid->addWidget(btnCropReset, 0, 4);
    grid->setColumnStretch(5, 1);
    auto *hint = new QLabel(tr("Drag the rectangle or its handles on the picture to crop."), page);
    hint->setProperty("role", QStringLiteral("caption"));
    grid->addWidget(hint, 2, 0, 1, 6);
    // The margins follow the rectangle; the page shows them but takes no input.
    page->setEnabled(false);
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
    if (!m_opened) {
        m_opened = true;
        FormShow();
    }
}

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

    if (!m_playback->imgbtnPlayClick()) {
        m_playback->PlayButton()->setEnabled(false);
        m_playback->PauseButton()->setEnabled(false);
        m_outputSize->setText(tr("This file cannot be played."));
        return;
    }
    const TVideoStreamInfo video = m_player.Probe().FirstVideoStreamInfo();
    if (m_player.Probe().VideoStreamCount() == 0 || video.Width <= 0) {
        m_tracker->hide();
        m_tracker->setEnabled(false);
        for (QSpinBox *box : {m_spedUp, m_spedLeft, m_spedRight, m_spedDown}) {
            box->setEnabled(false);
            box->setValue(0);
        }
        for (QSlider *track : {m_trcBrightness, m_trcContrast, m_trcSaturation, m_trcExposure})
            track->setEnabled(false);
        m_outputSize->setText(tr("No picture: the file has sound only."));
        return;
    }
    m_video = QSize(video.Width, video.Height);
    m_area = CropPictureArea(m_video, QRect(QPoint(0, 0), kBoxSize));
    m_guard = true; // the boxes take the record's margins without moving anything yet
    m_spedUp->setValue(m_item.CropUpView);
    m_spedLeft->setValue(m_item.CropLeftView);
    m_spedRight->setValue(m_item.CropRightView);
    m_spedDown->setValue(m_item.CropDownView);
    m_guard = false;
    m_margins = TCropMargins{m_item.CropUpView, m_item.CropLeftView, m_item.CropDownView, m_item.CropRightView};
    m_accepted = m_margins;
    m_tracker->setGeometry(RectFromMargins(m_area, m_margins));
    m_pressed = m_tracker->geometry();
    m_tracker->setEnabled(true);
    m_tracker->show();
    m_tracker->raise();
    RecomputeCrop();
}

void TfrmCrop::RecomputeCrop()
{
    if (m_area.isEmpty())
        return;
    m_crop = CropInVideoPixels(m_margins, m_video, m_area.size());
    ShowOutputSize();
}

QString TfrmCrop::OutputSizeText() const
{
    return m_outputSize->text();
}

void TfrmCrop::ShowOutputSize()
{
    const QSize cropped = CroppedSize(m_video, m_crop);
    // What the file will really hold: the chosen format may scale the crop and add bars.
    TlvFilesRecord plan = PlanningCopy(m_item);
    plan.CropTop = m_crop.Up;
    plan.CropLeft = m_crop.Left;
    plan.CropBottom = m_crop.Down;
    plan.CropRight = m_crop.Right;
    QSize converted = cropped;
    try {
        const QSize planned = ConvertedPictureSize(plan, m_player.Probe());
        if (planned.isValid())
            converted = planned;
    } catch (const std::exception &) {
        // Settings the batch would refuse: the batch says so when it starts.
    }
    QString text = tr("Output picture: %1 × %2").arg(converted.width()).arg(converted.height());
    if (converted != cropped)
        text += tr(" (the crop, %1 × %2, fitted in by the output format)").arg(cropped.width()).arg(cropped.height());
    m_outputSize->setText(text);
}

void TfrmCrop::TrackerPressed()
{
    m_pressed = m_tracker->geometry();
    m_startSize = m_tracker->size();
    m_moveMode = m_tracker->MoveMode();
}

void TfrmCrop::TrackerMoved()
{
    if (m_area.isEmpty())
        return;
    m_guard = true;
    const QRect clamped = ClampCropRect(m_tracker->geometry(), m_area, m_moveMode, m_pressed, m_startSize);
    if (clamped != m_tracker->geometry())
        m_tracker->setGeometry(clamped);
    m_margins = MarginsFromRect(clamped, m_area);
    m_accepted = m_margins;
    m_spedUp->setValue(m_margins.Up);
    m_spedLeft->setValue(m_margins.Left);
    m_spedRight->setValue(m_margins.Right);
    m_spedDown->setValue(m_margins.Down);
    m_guard = false;
    RecomputeCrop();
}

void TfrmCrop::TrackerReleased()
{
    m_pressed = m_tracker->geometry();
    m_moveMode = false;
}

void TfrmCrop::MarginChanged(TCropSide side, int value)
{
    if (m_guard || m_area.isEmpty())
        return;
    switch (side) {
    case TCropSide::Up:
        m_margins.Up = value;
        break;
    case TCropSide::Left:
        m_margins.Left = value;
        break;
    case TCropSide::Down:
        m_margins.Down = value;
        break;
    case TCropSide::Right:
        m_margins.Right = value;
        break;
    }
    const TMarginEdit edit = EditCropMargin(side, m_margins, m_accepted, m_tracker->geometry(), m_area);
    if (edit.Refused) {
        m_guard = true;
        SetMargin(side, side == TCropSide::Up     ? m_margins.Up
                        : side == TCropSide::Left ? m_margins.Left
                        : side == TCropSide::Down ? m_margins.Down
                                                  : m_margins.Right);
        m_guard = false;
        return;
    }
    m_tracker->setGeometry(edit.Rect);
    m_pressed = edit.Rect;
    RecomputeCrop();
}

void TfrmCrop::SetMargin(TCropSide side, int value)
{
    QSpinBox *box = side == TCropSide::Up     ? m_spedUp
                    : side == TCropSide::Left ? m_spedLeft
                    : side == TCropSide::Down ? m_spedDown
                                              : m_spedRight;
    box->setValue(value);
}

void TfrmCrop::CropReset()
{
    if (m_area.isEmpty())
        return;
    for (const TCropSide side : {TCropSide::Up, TCropSide::Left, TCropSide::Right, TCropSide::Down})
        SetMargin(side, 0);
    m_margins = TCropMargins{};
    m_accepted = m_margins;
    m_tracker->setGeometry(m_area);
    m_pressed = m_area;
    RecomputeCrop();
}

void TfrmCrop::EffectReset()
{
    m_trcBrightness->setValue(255);
    m_trcContrast->setValue(0);
    m_trcSaturation->setValue(255);
    m_trcExposure->setValue(0);
}

void TfrmCrop::CopyHookedPicture(const QImage &picture)
{
    std::lock_guard lock(m_frameLock);
    if (m_frame.size() != picture.size() || m_frame.format() != picture.format())
        m_frame = QImage(picture.size(), picture.format());
    for (int y = 0; y < picture.height(); ++y)
        std::memcpy(m_frame.scanLine(y), picture.constScanLine(y), size_t(picture.width()) * 3);
    m_hasFrame = true;
}

void TfrmCrop::Timer1Timer()
{
    {
        std::lock_guard lock(m_frameLock);
        if (!m_hasFrame)
            return;
        if (m_tickFrame.size() != m_frame.size())
            m_tickFrame = QImage(m_frame.size(), QImage::Format_BGR888);
        for (int y = 0; y < m_frame.height(); ++y)
            std::memcpy(m_tickFrame.scanLine(y), m_frame.constScanLine(y), size_t(m_frame.width()) * 3);
    }
    FillBox(m_previewBox, m_imgPreview, &m_tickFrame);
    // The same work the conversion does on each frame, so the box shows what the file
    // will hold.
    TFrameEdits edits;
    edits.Brightness = m_trcBrightness->value();
    edits.Contrast = m_trcContrast->value();
    edits.Saturation = m_trcSaturation->value();
    edits.Exposure = m_trcExposure->value();
    ProcessHookedFrame(edits, m_tickFrame, 0);
    const QRect cut(m_crop.Left, m_crop.Up, m_tickFrame.width() - m_crop.Left - m_crop.Right,
                    m_tickFrame.height() - m_crop.Up - m_crop.Down);
    m_output = cut.isValid() ? m_tickFrame.copy(cut) : QImage();
    FillBox(m_outputBox, m_imgOutput, m_output.isNull() ? nullptr : &m_output);
}

void TfrmCrop::btnOkClick()
{
    // Without a picture there was nothing to crop on: the item keeps its crop.
    if (!m_area.isEmpty()) {
        m_item.CropUpView = m_margins.Up;
        m_item.CropLeftView = m_margins.Left;
        m_item.CropDownView = m_margins.Down;
        m_item.CropRightView = m_margins.Right;
        const TCropMargins crop = CropInVideoPixels(m_margins, m_video, m_area.size());
        m_item.CropTop = crop.Up;
        m_item.CropLeft = crop.Left;
        m_item.CropBottom = crop.Down;
        m_item.CropRight = crop.Right;
    }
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
    m_player.SetOnHook({});
    m_playback->CloseForEditor();
    QDialog::done(result);
}
