/*
 * A modal progress dialog for one batch: showEvent resets its controls and starts the engine, and
 * the main window feeds it ShowTaskProgress and TaskEnded for each task. Running tasks are listed
 * by task index; one of them is the shown task, whose figures fill the labels and the file
 * progress bar, and a click on another row switches to it. A 100 ms timer repaints the preview
 * when the shared picture changes and refreshes the batch line from m_estimate. Closing while the
 * engine works only asks it to stop and keeps the window open until the main window closes it.
 * BeginBatch must be called before the window is shown.
 */
#include "gui/main/WinProgress.h"

#include "editing/VideoEffects.h"
#include "engine/TFFmpegVCL.h"
#include "gui/widgets/Skin.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The preview's backdrop colour, given as a BGR value and converted with skin::FromBgr when
// painted.
constexpr TColor kPreviewBack = 15780518;
const QSize kPreviewSize(372, 210);
const QSize kWindowSize(420, 600);

QLabel *Caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setProperty("role", QStringLiteral("caption"));
    return label;
}

QLabel *Value(const char *name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

TfrmProgress::TfrmProgress(TFFmpegVCL &engine, const QImage &previewBitmap, QWidget *parent)
    : QDialog(parent)
    , m_engine(engine)
    , m_previewBitmap(previewBitmap)
    , m_previewImage(kPreviewSize, QImage::Format_BGR888)
    , m_imgPreview(new QLabel(this))
    , m_lblTime(Value("lblTime", this))
    , m_lblLength(Value("lblLength", this))
    , m_lblSize(Value("lblSize", this))
    , m_lblProgress(Value("lblProgress", this))
    , m_lblOutput(Value("lblOutput", this))
    , m_lblBatch(Value("lblBatch", this))
    , m_progbarFile(new QProgressBar(this))
    , m_lvRunning(new QTreeWidget(this))
    , m_progbarBatch(new QProgressBar(this))
    , m_ckShutDown(new QCheckBox(tr("Shut down computer after conversion"), this))
    , m_ckOpen(new QCheckBox(tr("Open the output folder after conversion"), this))
    , m_btnPause(new QPushButton(tr("Pause"), this))
    , m_btnResume(new QPushButton(tr("Resume"), this))
    , m_btnCancel(new QPushButton(tr("Cancel"), this))
    , m_imgbtnSnap(new QToolButton(this))
{
    setObjectName(QStringLiteral("frmProgress"));
    setWindowTitle(tr("Progress"));
    setModal(true);

    m_imgPreview->setObjectName(QStringLiteral("imgPreview"));
    m_imgPreview->setFixedSize(kPreviewSize);
    m_lblOutput->setFixedWidth(283);
    m_progbarFile->setObjectName(QStringLiteral("progbarFile"));
    m_progbarFile->setTextVisible(true);
    m_progbarBatch->setObjectName(QStringLiteral("progbarBatch"));
    m_progbarBatch->setTextVisible(true);
    m_progbarBatch->setRange(0, 100);
    m_lvRunning->setObjectName(QStringLiteral("lvRunning"));
    m_lvRunning->setColumnCount(2);
    m_lvRunning->setHeaderLabels({tr("Converting now"), tr("Progress")});
    m_lvRunning->setRootIsDecorated(false);
    m_lvRunning->setUniformRowHeights(true);
    // Seven font heights fit the header and about six files.
    m_lvRunning->setMinimumHeight(m_lvRunning->fontMetrics().height() * 7); // a header and about six files
    m_lvRunning->setToolTip(tr("Click a file to see its picture"));
    m_lvRunning->header()->setStretchLastSection(false);
    m_lvRunning->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_lvRunning->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_ckShutDown->setObjectName(QStringLiteral("ckShutDown"));
    m_ckOpen->setObjectName(QStringLiteral("ckOpen"));
    m_btnPause->setObjectName(QStringLiteral("btnPause"));
    m_btnResume->setObjectName(QStringLiteral("btnResume"));
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    m_imgbtnSnap->setObjectName(QStringLiteral("imgbtnSnap"));
    skin::SetupImageButton(m_imgbtnSnap, QStringLiteral("snapshot"), tr("Save snapshot picture"), 24);
    // With no auto-default button, Enter presses none of Pause, Resume or Cancel.
    for (QPushButton *button : {m_btnPause, m_btnResume, m_btnCancel})
        button->setAutoDefault(false);

    auto *facts = new QGridLayout;
    facts->setHorizontalSpacing(6);
    facts->setVerticalSpacing(4);
    facts->addWidget(Caption(tr("Current Time:"), this), 0, 0);
    facts->addWidget(m_lblTime, 0, 1);
    facts->addWidget(Caption(tr("Length:"), this), 0, 2);
    facts->addWidget(m_lblLength, 0, 3);
    facts->addWidget(Caption(tr("File Size:"), this), 1, 0);
    facts->addWidget(m_lblSize, 1, 1);
    facts->addWidget(Caption(tr("Progress:"), this), 1, 2);
    facts->addWidget(m_lblProgress, 1, 3);
    facts->addWidget(Caption(tr("File:"), this), 2, 0);
    facts->addWidget(m_lblOutput, 2, 1, 1, 3);
    facts->setColumnStretch(1, 1);
    facts->setColumnStretch(3, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_imgbtnSnap);
    buttons->addStretch(1);
    buttons->addWidget(m_btnPause);
    buttons->addWidget(m_btnResume);
    buttons->addWidget(m_btnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 14, 24, 12);
    layout->setSpacing(8);
    layout->addWidget(m_imgPreview, 0, Qt::AlignHCenter);
    layout->addLayout(facts);
    layout->addWidget(m_progbarFile);
    layout->addWidget(m_lvRunning, 1);
    layout->addWidget(m_lblBatch);
    layout->addWidget(m_progbarBatch);
    layout->addSpacing(2);
    layout->addWidget(m_ckShutDown);
    layout->addWidget(m_ckOpen);
    layout->addLayout(buttons);

    connect(m_btnPause, &QPushButton::clicked, this, &TfrmProgress::btnPauseClick);
    connect(m_btnResume, &QPushButton::clicked, this, &TfrmProgress::btnResumeClick);
    connect(m_btnCancel, &QPushButton::clicked, this, &TfrmProgress::btnCancelClick);
    connect(m_imgbtnSnap, &QToolButton::clicked, this, &TfrmProgress::snapshotClicked);
    connect(m_lvRunning, &QTreeWidget::itemClicked, this, &TfrmProgress::RunningItemClicked);
    connect(&m_timer1, &QTimer::timeout, this, &TfrmProgress::Timer1Timer);
    // The timer refreshes the preview and the batch line every 100 ms while the window is open.
    m_timer1.setInterval(100);
    setFixedSize(kWindowSize);
}

void TfrmProgress::BeginBatch(std::vector<int64_t> lengths, int filesAtOnce)
{
    // A count of zero or below is raised to 1.
    m_filesAtOnce = std::max(1, filesAtOnce);
    m_clock.start();
    m_estimate.Begin(std::move(lengths), Now());
}

// The window is reused from batch to batch, so every show clears the running list, the figures and
// the cancel flag. The engine is started last, after QDialog::showEvent.
void TfrmProgress::showEvent(QShowEvent *event)
{
    setFixedSize(kWindowSize);
    m_lvRunning->clear();
    m_shownTask = -1;
    for (QLabel *label : {m_lblTime, m_lblSize, m_lblLength, m_lblProgress, m_lblOutput})
        label->clear();
    m_cancelled = false;
    // The open-folder box is checked again each batch, while the shut-down box keeps its last
    // state.
    m_ckOpen->setChecked(true);
    m_btnPause->setEnabled(true);
    m_btnResume->setEnabled(false);
    m_btnCancel->setEnabled(true);
    PaintPreview(false);
    m_timer1.start();
    m_progbarFile->setRange(0, 100);
    m_progbarFile->setValue(0);
    ShowBatch();
    QDialog::showEvent(event);
    m_engine.Start(m_filesAtOnce);
}

void TfrmProgress::closeEvent(QCloseEvent *event)
{
    // A run under way is told to end, and the window stays until its end arrives (the
    // main window closes it then), so that nothing here waits for the tasks: a frame
    // being encoded finishes first. Tasks not started yet never run.
    if (m_engine.Working()) {
        // The flag is set before Stop, so task ends arriving from here on are judged as cancelled.
        m_cancelled = true;
        m_engine.Stop(false);
        for (QPushButton *button : {m_btnPause, m_btnResume, m_btnCancel})
            button->setEnabled(false);
        // Ignoring the event keeps the window open; the buttons stay disabled until the next
        // showEvent.
        event->ignore();
        return;
    }
    // The timer stops only on a real close.
    m_timer1.stop();
    event->accept();
    QDialog::closeEvent(event);
}

void TfrmProgress::keyPressEvent(QKeyEvent *event)
{
    // Escape cancels through the same close as the Cancel button.
    if (event->key() == Qt::Key_Escape) {
        // QDialog's own Escape handling would reject the dialog, which hides it without passing
        // through closeEvent.
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmProgress::btnPauseClick()
{
    m_engine.Pause();
    // The estimate is paused with the engine, so time spent paused is not counted as work.
    m_estimate.Pause(Now());
    m_btnPause->setEnabled(false);
    m_btnResume->setEnabled(true);
}

void TfrmProgress::btnResumeClick()
{
    m_engine.Resume();
    m_estimate.Resume(Now());
    m_btnPause->setEnabled(true);
    m_btnResume->setEnabled(false);
}

void TfrmProgress::btnCancelClick()
{
    close();
}

void TfrmProgress::Timer1Timer()
{
    // Repainting happens only for a non-empty picture whose cacheKey differs from the last one
    // painted. PaintPreview(false) sets that key to 0, so the next tick paints again.
    if (m_previewBitmap.width() > 0 && m_previewBitmap.height() > 0 && m_previewBitmap.cacheKey() != m_paintedBitmap)
        PaintPreview(true);
    ShowBatch();
}

void TfrmProgress::PaintPreview(bool withBitmap)
{
    // The backdrop is filled every time; the picture, when there is one, is drawn fitted over it.
    m_previewImage.fill(skin::FromBgr(kPreviewBack));
    m_paintedBitmap = 0;
    if (withBitmap) {
        QPainter painter(&m_previewImage);
        DrawFitted(painter, m_previewImage.rect(), m_previewBitmap);
        m_paintedBitmap = m_previewBitmap.cacheKey();
    }
    m_imgPreview->setPixmap(QPixmap::fromImage(m_previewImage));
}

void TfrmProgress::ShowTaskProgress(const TProgressInfo &info, const TProgressTexts &texts, const QString &fileName)
{
    // The estimate takes progress from every task, whether it is shown or not.
    m_estimate.Progress(info.TaskIndex, info.CurrentDuration, Now());
    QTreeWidgetItem *item = RunningItem(info.TaskIndex);
    if (!item) {
        // A task's row is made on its first report, with the task index stored in UserRole for the
        // lookups that follow.
        item = new QTreeWidgetItem(m_lvRunning);
        item->setData(0, Qt::UserRole, info.TaskIndex);
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Without a file name, the output text names the row.
    const QString name = fileName.isEmpty() ? texts.Output : fileName;
    item->setText(0, name);
    item->setToolTip(0, name);
    item->setText(1, QString::number(texts.Percent) + QLatin1Char('%'));
    // The first report after a reset makes that task the shown one.
    if (m_shownTask < 0)
        ShowTask(info.TaskIndex);
    // A report for any other task updates only its row and the batch line.
    if (info.TaskIndex != m_shownTask) {
        ShowBatch();
        return;
    }
    m_progbarFile->setValue(texts.Percent);
    m_lblTime->setText(texts.Time);
    m_lblLength->setText(texts.Length);
    m_lblSize->setText(texts.Size);
    m_lblProgress->setText(texts.Progress);
    // The label keeps its width: a name still too wide for this font loses its middle,
    // never its extension.
    m_lblOutput->setText(m_lblOutput->fontMetrics().elidedText(texts.Output, Qt::ElideMiddle, m_lblOutput->width()));
    m_lblOutput->setToolTip(texts.Output);
    ShowBatch();
}

void TfrmProgress::TaskEnded(int task, bool finished)
{
    // The bar is set to 100 only for a finished task; a failed one keeps its last value.
    if (finished && task == m_shownTask)
        m_progbarFile->setValue(100);
    // The row is removed from the tree; when no row exists, deleting a null pointer does nothing.
    delete RunningItem(task);
    // The picture moves on to a file still running; with none, the last one stays.
    if (task == m_shownTask && m_lvRunning->topLevelItemCount() > 0)
        ShowTask(m_lvRunning->topLevelItem(0)->data(0, Qt::UserRole).toInt());
    m_estimate.TaskEnded(task, Now());
    ShowBatch();
}

void TfrmProgress::ShowTask(int task)
{
    // The shown task's row is bold in both columns, and every other row is plain.
    for (int i = 0; i < m_lvRunning->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_lvRunning->topLevelItem(i);
        QFont font = item->font(0);
        font.setBold(item->data(0, Qt::UserRole).toInt() == task);
        item->setFont(0, font);
        item->setFont(1, font);
    }
    // For the task already shown, only the fonts are refreshed, without clearing the preview or
    // emitting the signal again.
    if (task == m_shownTask)
        return;
    m_shownTask = task;
    // The preview drops to the backdrop, and the signal has the main window discard its picture,
    // so only the new task's pictures are painted.
    PaintPreview(false);
    emit shownTaskChanged(task);
}

void TfrmProgress::RunningItemClicked(QTreeWidgetItem *item)
{
    if (item)
        ShowTask(item->data(0, Qt::UserRole).toInt());
}

QTreeWidgetItem *TfrmProgress::RunningItem(int task) const
{
    // The search is linear, matching the task index stored in UserRole.
    for (int i = 0; i < m_lvRunning->topLevelItemCount(); ++i)
        if (m_lvRunning->topLevelItem(i)->data(0, Qt::UserRole).toInt() == task)
            return m_lvRunning->topLevelItem(i);
    return nullptr;
}

QList<QPair<QString, QString>> TfrmProgress::RunningFiles() const
{
    // Each running file is returned as its name and its percent text, in list order.
    QList<QPair<QString, QString>> files;
    for (int i = 0; i < m_lvRunning->topLevelItemCount(); ++i)
        files.append({m_lvRunning->topLevelItem(i)->text(0), m_lvRunning->topLevelItem(i)->text(1)});
    return files;
}

int TfrmProgress::BatchPercent() const
{
    // The batch percent is read back from the bar, so it is the value last set by ShowBatch.
    return m_progbarBatch->value();
}

bool TfrmProgress::OpenFolderWhenDone() const
{
    return m_ckOpen->isChecked();
}

bool TfrmProgress::ShutDownWhenDone() const
{
    return m_ckShutDown->isChecked();
}

QString TfrmProgress::BatchText() const
{
    return m_lblBatch->text();
}

void TfrmProgress::ShowBatch()
{
    // The batch text stays empty until the estimate holds tasks.
    m_lblBatch->setText(m_estimate.Count() > 0 ? m_estimate.Text(Now()) : QString());
    m_progbarBatch->setValue(m_estimate.Percent());
}
