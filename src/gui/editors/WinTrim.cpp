#include "gui/editors/WinTrim.h"

#include "gui/widgets/EditorPlayback.h"
#include "gui/widgets/FileListModel.h"
#include "gui/widgets/SeekOnRelease.h"
#include "gui/widgets/Skin.h"
#include "gui/widgets/TrackBar2.h"
#include "gui/widgets/VideoSurfaceWidget.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {
constexpr TColor kThumbBand = 9128736; // $8B4B20
constexpr TColor kRange = 39423;       // $0099FF
} // namespace

TfrmTrim::TfrmTrim(QWidget *parent)
    : QDialog(parent)
    , m_imgPreview(new TVideoSurfaceWidget(this))
    , m_playback(new TEditorPlayback(TrimPlayback(), m_player, this))
    , m_trcPosition(new TTrackBar2(this))
    , m_edtStart(new QLineEdit(this))
    , m_edtTrimLength(new QLineEdit(this))
{
    setObjectName(QStringLiteral("frmTrim"));
    setWindowTitle(tr("Trim"));
    setModal(true);

    m_imgPreview->setObjectName(QStringLiteral("imgPreview"));
    m_imgPreview->setFixedSize(845, 387);
    m_playback->SetSurface(m_imgPreview);
    m_playback->SetFileOpenHandler([this](int64_t duration, int, int, int &, int &) { FileOpened(duration); });

    m_trcPosition->setObjectName(QStringLiteral("trcPosition"));
    m_trcPosition->setFixedSize(m_slider.Width, 20);
    m_trcPosition->SetTwoThumbs(true);
    m_trcPosition->SetThumbPicture(skin::Pixmap(QStringLiteral("trim-start"), QSize(16, 16)));
    m_trcPosition->SetSecondThumbPicture(skin::Pixmap(QStringLiteral("trim-end"), QSize(16, 16)));
    m_trcPosition->SetColors(skin::FromBgr(kRange), skin::FromBgr(kThumbBand));
    m_trcPosition->setFocusPolicy(Qt::StrongFocus);
    m_trcPosition->setToolTip(QStringLiteral("Drag the thumbs to mark the part to convert; the arrow keys step the "
                                             "last thumb moved by a second (with Shift, the picture by a frame)"));
    m_playback->SeekDrag().Watch(m_trcPosition);
    connect(m_trcPosition, &TTrackBar2::mousePressed, this, [this](int x) { RangeMouse(TTrimMouse::Press, x); });
    connect(m_trcPosition, &TTrackBar2::mouseMoved, this, [this](int x) { RangeMouse(TTrimMouse::Move, x); });
    connect(m_trcPosition, &TTrackBar2::mouseReleased, this, [this](int x) { RangeMouse(TTrimMouse::Release, x); });

    for (QLineEdit *edit : {m_edtStart, m_edtTrimLength}) {
        edit->setEnabled(false);
        edit->setFixedWidth(120);
        edit->setAlignment(Qt::AlignCenter);
    }
    m_edtStart->setObjectName(QStringLiteral("edtStart"));
    m_edtTrimLength->setObjectName(QStringLiteral("edtTrimLength"));

    auto *btnDefault = new QPushButton(tr("&Default"), this);
    btnDefault->setObjectName(QStringLiteral("btnDefault"));
    auto *btnOk = new QPushButton(tr("Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    auto *btnCancel = new QPushButton(tr("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnDefault, &QPushButton::clicked, this, &TfrmTrim::btnDefaultClick);
    connect(btnOk, &QPushButton::clicked, this, &TfrmTrim::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *marks = new QHBoxLayout;
    marks->addWidget(new QLabel(tr("Trim Start: "), this));
    marks->addWidget(m_edtStart);
    marks->addSpacing(24);
    marks->addWidget(new QLabel(tr("Trim End: "), this));
    marks->addWidget(m_edtTrimLength);
    marks->addStretch(1);
    marks->addWidget(btnDefault);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 12);
    layout->setSpacing(8);
    layout->addWidget(m_imgPreview, 0, Qt::AlignHCenter);
    layout->addWidget(m_playback);
    layout->addSpacing(6);
    layout->addWidget(m_trcPosition, 0, Qt::AlignHCenter);
    layout->addLayout(marks);
    layout->addLayout(buttons);
}

TfrmTrim::~TfrmTrim()
{
    delete m_playback; // it holds the player's handlers, and the player goes before the children
    m_player.Close(true);
}

void TfrmTrim::SetRow(TFileListModel &model, int row)
{
    m_model = &model;
    m_row = row;
}

int TfrmTrim::EditRow(TFileListModel &model, int row)
{
    SetRow(model, row);
    return exec();
}

void TfrmTrim::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfrmTrim::FormShow()
{
    m_playback->TimeLabel()->clear();
    m_playback->DurationLabel()->clear();
    if (!m_model || m_row < 0 || m_row >= m_model->List().count())
        return;
    const TlvFilesRecord &item = *m_model->List().row(m_row).Record;
    m_playback->SetSource(item.SourceFile);
    if (!m_playback->imgbtnPlayClick())
        return; // the marks and thumbs keep what they showed last
    const int64_t durationSec = m_slider.DurationSec();
    m_marks.Start = item.TrimStart / 1000000;
    m_marks.End = item.TrimLength <= 0 ? durationSec : (item.TrimStart + item.TrimLength) / 1000000;
    m_marks.L = TrimThumbFor(m_marks.Start, m_slider);
    m_marks.R = TrimThumbFor(m_marks.End, m_slider);
    m_endSelected = false;
    ShowMarks();
}

void TfrmTrim::FileOpened(int64_t duration)
{
    m_slider.Duration = duration;
    const int maximum = int(m_slider.DurationSec());
    m_trcPosition->SetRange(0, maximum);
    m_trcPosition->SetPosition(0);
    m_slider.Usable = m_trcPosition->width() - 16;
    m_playback->SeekDrag().Clear();
}

void TfrmTrim::ShowMarks()
{
    m_trcPosition->SetThumbPixels(m_marks.L, m_marks.R);
    // The times of the pictures that will really come first and last: the cut is exact.
    const TVideoStreamInfo video = m_player.Probe().FirstVideoStreamInfo();
    const int64_t start = m_marks.Start * 1000000;
    const int64_t end = m_marks.End * 1000000;
    m_edtStart->setText(TrimTimeText(FirstFrameAt(start, video.FrameRateNum, video.FrameRateDen)));
    m_edtTrimLength->setText(TrimTimeText(std::min(LastFrameBefore(end, video.FrameRateNum, video.FrameRateDen),
                                                   std::max<int64_t>(m_slider.Duration, 0))));
}

QString TfrmTrim::StartText() const
{
    return m_edtStart->text();
}

QString TfrmTrim::EndText() const
{
    return m_edtTrimLength->text();
}

void TfrmTrim::RangeMouse(TTrimMouse kind, int x)
{
    const TTrimMarks before = m_marks;
    const TTrimMouseResult result = TrimMouse(m_marks, kind, x, m_slider);
    if (result.LowerPosition)
        m_trcPosition->SetPosition(*result.LowerPosition);
    if (!result.Moved)
        return;
    // The arrow keys go on with the thumb that moved last.
    if (m_marks.R != before.R)
        m_endSelected = true;
    else if (m_marks.L != before.L)
        m_endSelected = false;
    if (result.Preview)
        m_playback->Slider()->SetPosition(int(*result.Preview));
    if (result.RaiseSeek)
        m_playback->SeekDrag().Raise();
    ShowMarks();
}

void TfrmTrim::StepMark(int direction, bool frame)
{
    const int64_t durationSec = m_slider.DurationSec();
    if (durationSec <= 0)
        return;
    int64_t &mark = m_endSelected ? m_marks.End : m_marks.Start;
    int64_t seekTo = 0;
    if (frame) {
        // A picture further: the mark becomes the whole second the cut that keeps this
        // picture falls on.
        const TVideoStreamInfo video = m_player.Probe().FirstVideoStreamInfo();
        const int64_t step = video.FrameRateNum > 0 ? int64_t(1e6 * video.FrameRateDen / video.FrameRateNum) : 1000000;
        seekTo = std::clamp<int64_t>(m_player.Position() + direction * step, 0, m_slider.Duration);
        mark = std::clamp<int64_t>(seekTo / 1000000 + (m_endSelected ? 1 : 0), 0, durationSec);
    } else {
        mark = std::clamp<int64_t>(mark + direction, 0, durationSec);
        seekTo = mark * 1000000;
    }
    m_marks.L = TrimThumbFor(m_marks.Start, m_slider);
    m_marks.R = TrimThumbFor(m_marks.End, m_slider);
    m_playback->Slider()->SetPosition(int(seekTo / 1000000));
    m_player.Seek(0, false, seekTo);
    ShowMarks();
}

void TfrmTrim::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        StepMark(event->key() == Qt::Key_Left ? -1 : 1, event->modifiers() & Qt::ShiftModifier);
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmTrim::btnDefaultClick()
{
    m_marks.Start = 0;
    m_marks.End = m_slider.DurationSec();
    m_marks.L = 0;
    m_marks.R = TrimThumbFor(m_marks.End, m_slider);
    ShowMarks();
}

void TfrmTrim::btnOkClick()
{
    if (m_model && m_row >= 0 && m_row < m_model->List().count()) {
        TlvFilesRecord &item = *m_model->List().row(m_row).Record;
        const TTrimResult result = TrimOk(m_marks.Start, m_marks.End, m_slider.DurationSec());
        item.TrimStart = result.TrimStart;
        item.TrimLength = result.TrimLength;
        m_model->SetSubItem(m_row, TFileListModel::TrimmedLength, result.Column);
    }
    accept();
}

void TfrmTrim::done(int result)
{
    // The window is shown again for the next row: the file closes without waiting.
    m_playback->CloseForEditor();
    QDialog::done(result);
}
