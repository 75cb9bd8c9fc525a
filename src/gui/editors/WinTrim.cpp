/*
 * The trim editor for one row of a file list. It plays the row's source file and shows two thumbs
 * on a track bar and two typed time boxes: one for the first kept picture, one for where the last
 * kept picture ends. On Ok it writes the result back to the row. The marks live in microseconds in
 * m_startUs and m_endUs, and are mirrored into m_marks as whole seconds and thumb pixels. Each
 * setter recomputes both, then ShowMarks pushes them to the thumbs, the boxes, the play range and
 * the caption. SetRow or EditRow must come first, because FormShow reads the row on every show,
 * and done closes the file so the window can serve the next row.
 */
#include "gui/editors/WinTrim.h"

#include "editing/PlaybackRules.h"
#include "editing/TimeText.h"
#include "gui/editors/CopyTrimNote.h"
#include "gui/widgets/EditorButtons.h"
#include "gui/widgets/EditorPlayback.h"
#include "gui/widgets/EnterStays.h"
#include "gui/widgets/FileListModel.h"
#include "gui/widgets/SeekOnRelease.h"
#include "gui/widgets/Skin.h"
#include "gui/widgets/TrackBar2.h"
#include "gui/widgets/VideoSurfaceWidget.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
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
    , m_lblKept(new QLabel(this))
    , m_chkLoop(new QCheckBox(tr("&Loop"), this))
{
    setObjectName(QStringLiteral("frmTrim"));
    setWindowTitle(tr("Trim"));
    setModal(true);

    m_imgPreview->setObjectName(QStringLiteral("imgPreview"));
    m_imgPreview->setFixedSize(845, 387);
    m_playback->SetSurface(m_imgPreview);
    // Only the duration is used; the other values the handler receives are ignored.
    // m_slider.Duration, which FormShow and every setter clamp against, is written only here,
    // through FileOpened.
    m_playback->SetFileOpenHandler([this](int64_t duration, int, int, int &, int &) { FileOpened(duration); });

    m_trcPosition->setObjectName(QStringLiteral("trcPosition"));
    // The bar's width comes from m_slider.Width, so the pixel positions TrimThumbForTime computes
    // from m_slider match the drawn bar.
    m_trcPosition->setFixedSize(m_slider.Width, 20);
    m_trcPosition->SetTwoThumbs(true);
    m_trcPosition->SetThumbPicture(skin::Pixmap(QStringLiteral("trim-start"), QSize(16, 16)));
    m_trcPosition->SetSecondThumbPicture(skin::Pixmap(QStringLiteral("trim-end"), QSize(16, 16)));
    m_trcPosition->SetColors(skin::FromBgr(kRange), skin::FromBgr(kThumbBand));
    m_trcPosition->setFocusPolicy(Qt::StrongFocus);
    m_trcPosition->setToolTip(tr("Drag the thumbs to mark the part to convert. Click a thumb to mark "
                                 "it: the arrow keys then move it one picture (with Shift, one second)"));
    // Press, move and release on the bar all go through RangeMouse, which works out which thumb
    // moved and by how much.
    m_playback->SeekDrag().Watch(m_trcPosition);
    connect(m_trcPosition, &TTrackBar2::mousePressed, this, [this](int x) { RangeMouse(TTrimMouse::Press, x); });
    connect(m_trcPosition, &TTrackBar2::mouseMoved, this, [this](int x) { RangeMouse(TTrimMouse::Move, x); });
    connect(m_trcPosition, &TTrackBar2::mouseReleased, this, [this](int x) { RangeMouse(TTrimMouse::Release, x); });

    for (QLineEdit *edit : {m_edtStart, m_edtTrimLength}) {
        edit->setFixedWidth(120);
        edit->setAlignment(Qt::AlignCenter);
    }
    m_edtStart->setObjectName(QStringLiteral("edtStart"));
    KeepEnterInside(m_edtStart);
    KeepEnterInside(m_edtTrimLength);
    m_edtStart->setToolTip(tr("The time of the first picture kept: type h:mm:ss.mmm or seconds"));
    m_edtTrimLength->setObjectName(QStringLiteral("edtTrimLength"));
    m_edtTrimLength->setToolTip(tr("Where the last picture kept ends: type h:mm:ss.mmm or seconds"));
    // editingFinished also fires when a box loses the focus, not only on Enter; that is why the
    // destructor hides the window first.
    connect(m_edtStart, &QLineEdit::editingFinished, this, &TfrmTrim::StartTyped);
    connect(m_edtTrimLength, &QLineEdit::editingFinished, this, &TfrmTrim::EndTyped);
    m_lblKept->setObjectName(QStringLiteral("lblKept"));
    m_lblKept->setProperty("role", QStringLiteral("caption"));
    m_chkLoop->setObjectName(QStringLiteral("chkLoop"));
    m_chkLoop->setToolTip(tr("Play the marked part again and again instead of pausing at its end"));
    connect(m_chkLoop, &QCheckBox::toggled, this, [this](bool on) { m_playback->SetLoop(on); });
    auto *btnSetStart = new QPushButton(tr("Set start"), this);
    btnSetStart->setObjectName(QStringLiteral("btnSetStart"));
    btnSetStart->setToolTip(tr("Start at the picture shown (I)"));
    // With autoDefault off, Enter in the dialog does not press these buttons.
    btnSetStart->setAutoDefault(false);
    auto *btnSetEnd = new QPushButton(tr("Set end"), this);
    btnSetEnd->setObjectName(QStringLiteral("btnSetEnd"));
    btnSetEnd->setToolTip(tr("End after the picture shown (O)"));
    btnSetEnd->setAutoDefault(false);
    connect(btnSetStart, &QPushButton::clicked, this, &TfrmTrim::btnSetStartClick);
    connect(btnSetEnd, &QPushButton::clicked, this, &TfrmTrim::btnSetEndClick);
    // The handler takes the arrow only when the bar has the focus and StepMark actually moved a
    // mark; otherwise it returns false.
    m_playback->SetArrowHandler([this](int direction) {
        return m_trcPosition->hasFocus() &&
               StepMark(direction, QGuiApplication::keyboardModifiers() & Qt::ShiftModifier);
    });
    // Once the picture times are known, the second-based marks move onto picture boundaries and
    // are drawn again.
    connect(m_playback, &TEditorPlayback::picturesKnown, this, [this] {
        SnapMarks();
        ShowMarks();
    });
    MakeKeys();

    const TEditorButtons closing = MakeEditorButtons(this);
    connect(closing.defaults, &QPushButton::clicked, this, &TfrmTrim::btnDefaultClick);
    connect(closing.ok, &QPushButton::clicked, this, &TfrmTrim::btnOkClick);

    auto *marks = new QHBoxLayout;
    marks->addWidget(new QLabel(tr("Trim Start: "), this));
    marks->addWidget(m_edtStart);
    marks->addWidget(btnSetStart);
    marks->addSpacing(24);
    marks->addWidget(new QLabel(tr("Trim End: "), this));
    marks->addWidget(m_edtTrimLength);
    marks->addWidget(btnSetEnd);
    marks->addSpacing(24);
    marks->addWidget(m_chkLoop);
    marks->addStretch(1);
    marks->addWidget(closing.defaults);

    auto *keys = new QLabel(tr("Space: play or pause · comma, full stop: one picture back, forward "
                               "· I, O: set start, end at the picture shown"),
                            this);
    keys->setProperty("role", QStringLiteral("caption"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(closing.ok);
    buttons->addWidget(closing.cancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 12);
    layout->setSpacing(8);
    layout->addWidget(m_imgPreview, 0, Qt::AlignHCenter);
    layout->addWidget(m_playback);
    layout->addSpacing(6);
    layout->addWidget(m_trcPosition, 0, Qt::AlignHCenter);
    layout->addLayout(marks);
    layout->addWidget(m_lblKept);
    layout->addWidget(new TCopyTrimNote(this));
    layout->addWidget(keys);
    layout->addLayout(buttons);
}

TfrmTrim::~TfrmTrim()
{
    // Hidden first, while everything is alive: hiding moves the focus, and a typed time box
    // that loses it reports its value to the playback row.
    hide();
    delete m_playback; // it holds the player's handlers, and the player goes before the children
    m_player.Close(true);
}

// Nothing is checked here: FormShow and btnOkClick test the pointer and the row bounds before
// touching the record.
void TfrmTrim::SetRow(TFileListModel &model, int row)
{
    m_model = &model;
    m_row = row;
}

// Returns exec()'s result, Accepted only through btnOkClick.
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
    // Cleared on each show so times from the previous row never remain.
    m_playback->TimeLabel()->clear();
    m_playback->DurationLabel()->clear();
    if (!m_model || m_row < 0 || m_row >= m_model->List().count())
        return;
    const TlvFilesRecord &item = *m_model->List().row(m_row).Record;
    m_playback->SetSource(item.SourceFile);
    // The result of starting playback gates the controls, StepMark and the write in btnOkClick.
    m_playable = m_playback->imgbtnPlayClick();
    for (QWidget *control : {static_cast<QWidget *>(m_trcPosition), static_cast<QWidget *>(m_edtStart),
                             static_cast<QWidget *>(m_edtTrimLength)})
        control->setEnabled(m_playable);
    if (!m_playable) {
        // Nothing of another row may show or be written here: no picture, no marks,
        // and Ok keeps the row's own trim.
        m_imgPreview->showMessage(tr("Cannot play this file: ") + CannotPlayReason(item.SourceFile));
        m_slider.Duration = 0;
        m_marks = TTrimMarks{};
        m_startUs = m_endUs = 0;
        m_trcPosition->SetRange(0, 0);
        m_trcPosition->SetThumbPixels(0, 0);
        // The boxes show the row's stored trim; the end box shows start plus length, or stays
        // empty when the length is zero or less.
        m_edtStart->setText(TimeText(item.TrimStart));
        m_edtTrimLength->setText(item.TrimLength > 0 ? TimeText(item.TrimStart + item.TrimLength) : QString());
        return;
    }
    // A length of zero or less means up to the end. For example, TrimStart 5 s and TrimLength 10 s
    // in a 12 s file give a start of 5,000,000 µs and an end clamped to 12,000,000 µs.
    const int64_t duration = std::max<int64_t>(m_slider.Duration, 0);
    m_startUs = std::clamp<int64_t>(item.TrimStart, 0, duration);
    m_endUs = item.TrimLength <= 0 ? duration : std::clamp<int64_t>(item.TrimStart + item.TrimLength, 0, duration);
    // Integer division truncates: 12,500,000 µs gives 12 seconds here, while the exact value stays
    // in m_endUs.
    m_marks.Start = m_startUs / 1000000;
    m_marks.End = m_endUs / 1000000;
    m_marks.L = TrimThumbForTime(m_startUs, m_slider);
    m_marks.R = TrimThumbForTime(m_endUs, m_slider);
    // Every show starts with the start thumb marked.
    SelectEnd(false);
    ShowMarks();
    if (m_startUs > 0)
        m_playback->ShowTime(m_startUs); // playback starts at the start mark
}

// The start moves onto a picture start. The end is snapped only when it lies before the file's
// end, and never below the end of the start's own picture, so at least one picture stays kept.
void TfrmTrim::SnapMarks()
{
    const TPictureTimes &pictures = m_playback->Pictures();
    if (pictures.empty())
        return;
    const int64_t duration = std::max<int64_t>(m_slider.Duration, 0);
    m_startUs = StartMarkAt(pictures, m_startUs);
    if (m_endUs < duration)
        m_endUs =
            std::max(PictureEndBefore(pictures, m_endUs), PictureEnd(pictures, PictureIndexAt(pictures, m_startUs)));
}

// The time is clamped to the file, then snapped. If the end is not after it, the end moves to the
// end of the start's picture, or to the duration when no picture times are known.
void TfrmTrim::SetStart(int64_t us)
{
    const TPictureTimes &pictures = m_playback->Pictures();
    const int64_t duration = std::max<int64_t>(m_slider.Duration, 0);
    m_startUs = StartMarkAt(pictures, std::clamp<int64_t>(us, 0, duration));
    // The end stays after the start: at least the start's own picture is kept.
    if (m_endUs <= m_startUs)
        m_endUs = pictures.empty() ? duration : PictureEnd(pictures, PictureIndexAt(pictures, m_startUs));
    m_marks.Start = m_startUs / 1000000;
    m_marks.End = m_endUs / 1000000;
    m_marks.L = TrimThumbForTime(m_startUs, m_slider);
    m_marks.R = TrimThumbForTime(m_endUs, m_slider);
    ShowMarks();
}

// A time at or past the duration stays there; any other is snapped back to a picture end. If that
// leaves the end at or before the start, the start moves to the picture holding the microsecond
// before the end, or to 0 without picture times.
void TfrmTrim::SetEnd(int64_t us)
{
    const TPictureTimes &pictures = m_playback->Pictures();
    const int64_t duration = std::max<int64_t>(m_slider.Duration, 0);
    us = std::clamp<int64_t>(us, 0, duration);
    m_endUs = pictures.empty() || us >= duration ? us : PictureEndBefore(pictures, us);
    if (m_endUs <= m_startUs)
        m_startUs = pictures.empty() ? 0 : StartMarkAt(pictures, m_endUs - 1);
    m_endUs = std::min(m_endUs, duration);
    m_marks.Start = m_startUs / 1000000;
    m_marks.End = m_endUs / 1000000;
    m_marks.L = TrimThumbForTime(m_startUs, m_slider);
    m_marks.R = TrimThumbForTime(m_endUs, m_slider);
    ShowMarks();
}

void TfrmTrim::StartTyped()
{
    // On a parse failure, ShowMarks must come first: it rewrites the box and the caption, and only
    // then does the error message replace the caption.
    if (const auto us = ParseTimeText(m_edtStart->text())) {
        SelectEnd(false);
        SetStart(*us);
        m_playback->ShowTime(m_startUs);
    } else {
        ShowMarks(); // the box goes back to the mark
        m_lblKept->setText(tr("Not a time: type h:mm:ss.mmm or seconds, such as 0:01:30.5 or 90.5."));
    }
}

void TfrmTrim::EndTyped()
{
    if (const auto us = ParseTimeText(m_edtTrimLength->text())) {
        SelectEnd(true);
        SetEnd(*us);
        // Zero steps from the microsecond before the end lands on the start time of the last kept
        // picture, so that picture is what the player shows.
        m_playback->ShowTime(StepPicture(m_playback->Pictures(), m_endUs - 1, 0));
    } else {
        ShowMarks();
        m_lblKept->setText(tr("Not a time: type h:mm:ss.mmm or seconds, such as 0:01:30.5 or 90.5."));
    }
}

void TfrmTrim::btnSetStartClick()
{
    SelectEnd(false);
    SetStart(m_playback->Playhead());
}

void TfrmTrim::btnSetEndClick()
{
    SelectEnd(true);
    const TPictureTimes &pictures = m_playback->Pictures();
    // The picture shown is the last one kept.
    SetEnd(pictures.empty() ? m_playback->Playhead()
                            : PictureEnd(pictures, PictureIndexAt(pictures, m_playback->Playhead())));
}

// Thumb 1 is the end thumb. The selected time box gets a bold copy of the window's font, the other
// the plain font.
void TfrmTrim::SelectEnd(bool end)
{
    m_endSelected = end;
    m_trcPosition->SetMarkedThumb(end ? 1 : 0);
    QFont bold = font();
    bold.setBold(true);
    m_edtStart->setFont(end ? font() : bold);
    m_edtTrimLength->setFont(end ? bold : font());
}

void TfrmTrim::MakeKeys()
{
    for (const auto &[key, handler] :
         {std::pair{Qt::Key_I, &TfrmTrim::btnSetStartClick}, std::pair{Qt::Key_O, &TfrmTrim::btnSetEndClick}}) {
        auto *shortcut = new QShortcut(QKeySequence(key), this);
        connect(shortcut, &QShortcut::activated, this, handler);
    }
}

QString TfrmTrim::KeptText() const
{
    return m_lblKept->text();
}

void TfrmTrim::FileOpened(int64_t duration)
{
    m_slider.Duration = duration;
    // The bar's range is in whole seconds. Usable takes off 16 pixels, the width of the thumb
    // pictures set in the constructor.
    const int maximum = int(m_slider.DurationSec());
    m_trcPosition->SetRange(0, maximum);
    m_trcPosition->SetPosition(0);
    m_slider.Usable = m_trcPosition->width() - 16;
    m_playback->SeekDrag().Clear();
}

void TfrmTrim::ShowMarks()
{
    m_trcPosition->SetThumbPixels(m_marks.L, m_marks.R);
    m_edtStart->setText(TimeText(m_startUs));
    m_edtTrimLength->setText(TimeText(m_endUs));
    // The play range keeps playback inside the marks.
    m_playback->SetPlayRange(m_startUs, m_endUs);
    const TPictureTimes &pictures = m_playback->Pictures();
    // The picture count runs from the picture holding the start to the one holding the microsecond
    // before the end. %n picks the plural form.
    QString kept = tr("Keeps %1").arg(TimeText(m_endUs - m_startUs));
    if (!pictures.empty()) {
        const int first = PictureIndexAt(pictures, m_startUs);
        const int last = PictureIndexAt(pictures, m_endUs - 1);
        kept += tr(": pictures %1 to %2 (%n pictures)", nullptr, last - first + 1)
                    .arg(TimeText(pictures.Times[size_t(first)]), TimeText(pictures.Times[size_t(last)]));
    }
    m_lblKept->setText(kept);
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
    // A press marks the thumb nearer to it, also one pressed where it stands.
    if (kind == TTrimMouse::Press)
        SelectEnd(std::abs(x - (m_marks.R + m_slider.HalfThumb)) < std::abs(x - (m_marks.L + m_slider.HalfThumb)));
    // m_marks is compared with the copy in before, so a changed R or L shows which thumb TrimMouse
    // moved.
    const TTrimMouseResult result = TrimMouse(m_marks, kind, x, m_slider);
    if (result.LowerPosition)
        m_trcPosition->SetPosition(*result.LowerPosition);
    if (!result.Moved)
        return;
    const TPictureTimes &pictures = m_playback->Pictures();
    if (m_marks.R != before.R) {
        SelectEnd(true);
        // The thumb gives whole seconds. Before the file's end they are snapped back to a picture
        // end; at or past it they are capped at the duration.
        const int64_t end = m_marks.End * 1000000;
        m_endUs = pictures.empty() || end >= m_slider.Duration ? std::min(end, m_slider.Duration)
                                                               : PictureEndBefore(pictures, end);
    } else if (m_marks.L != before.L) {
        SelectEnd(false);
        m_startUs = StartMarkAt(pictures, m_marks.Start * 1000000);
    }
    if (result.Preview)
        m_playback->Slider()->SetPosition(int(*result.Preview));
    if (result.RaiseSeek)
        m_playback->SeekDrag().Raise();
    ShowMarks();
}

// Returns false when nothing can step, so the key is not taken.
bool TfrmTrim::StepMark(int direction, bool second)
{
    if (!m_playable || m_slider.Duration <= 0)
        return false;
    const TPictureTimes &pictures = m_playback->Pictures();
    if (m_endSelected) {
        // The last picture kept moves; the playhead shows it.
        const int64_t last = StepPicture(pictures, m_endUs - 1, 0);
        const int64_t to =
            second || pictures.empty() ? last + direction * 1000000 : StepPicture(pictures, last, direction);
        // The target is floored at 0 only for the picture lookup, so a step before the first
        // picture keeps the first one.
        SetEnd(pictures.empty() ? to : PictureEnd(pictures, PictureIndexAt(pictures, std::max<int64_t>(to, 0))));
        m_playback->ShowTime(StepPicture(pictures, m_endUs - 1, 0));
    } else {
        // The start steps by a picture, or by one second with Shift or without picture times;
        // SetStart then clamps it to the file.
        SetStart(second || pictures.empty() ? m_startUs + direction * 1000000
                                            : StepPicture(pictures, m_startUs, direction));
        m_playback->ShowTime(m_startUs);
    }
    return true;
}

void TfrmTrim::keyPressEvent(QKeyEvent *event)
{
    // Shift with an arrow is no shortcut of the playback row: it reaches the window.
    if ((event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) && m_trcPosition->hasFocus()) {
        StepMark(event->key() == Qt::Key_Left ? -1 : 1, event->modifiers() & Qt::ShiftModifier);
        return;
    }
    QDialog::keyPressEvent(event);
}

// The marks cover the whole file. The row itself changes only on Ok.
void TfrmTrim::btnDefaultClick()
{
    m_startUs = 0;
    m_endUs = std::max<int64_t>(m_slider.Duration, 0);
    m_marks.Start = 0;
    m_marks.End = m_slider.DurationSec();
    m_marks.L = 0;
    m_marks.R = TrimThumbForTime(m_endUs, m_slider);
    ShowMarks();
}

void TfrmTrim::btnOkClick()
{
    // An unplayable file or a bad row writes nothing, but the window is still accepted. ExactTrim
    // turns the marks into the stored start, length and column text.
    if (m_playable && m_model && m_row >= 0 && m_row < m_model->List().count()) {
        TlvFilesRecord &item = *m_model->List().row(m_row).Record;
        const TExactTrim result = ExactTrim(m_startUs, m_endUs, m_slider.Duration);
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
