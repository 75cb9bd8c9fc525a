#include "gui/dialogs/WinFileInfo.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr QSize kDialogSize(420, 460);

QLineEdit *ValueBox(const char *name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    box->setProperty("role", QStringLiteral("info"));
    return box;
}

// The labels of all three parts share one width, so that the boxes line up.
QLabel *RowLabel(const char *text, QWidget *parent)
{
    auto *label = new QLabel(QCoreApplication::translate("TfrmFileInfo", text), parent);
    const QFontMetrics metrics(label->font());
    int width = 0;
    for (const char *longest :
         {QT_TRANSLATE_NOOP("TfrmFileInfo", "Sample Rate:"), QT_TRANSLATE_NOOP("TfrmFileInfo", "Total Frame:"),
          QT_TRANSLATE_NOOP("TfrmFileInfo", "Resloution:")})
        width = std::max(width, metrics.horizontalAdvance(QCoreApplication::translate("TfrmFileInfo", longest)));
    label->setFixedWidth(width + 4);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QFormLayout *Form(QWidget *parent)
{
    auto *form = new QFormLayout(parent);
    form->setContentsMargins(10, 12, 10, 10);
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(8);
    return form;
}

} // namespace

TfrmFileInfo::TfrmFileInfo(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFileInfo"));
    setWindowTitle(tr("File infomation"));
    setModal(true);
    m_engine.LoadAVLib(QStringLiteral("LibAV"));

    m_lblSourceName = new QLabel(this);
    m_lblSourceName->setObjectName(QStringLiteral("lblSourceName"));
    // At least the 270 pixels the row always had, and all the room the dialog has: the shortened
    // name ends in its extension, which must not be cut off.
    m_lblSourceName->setMinimumWidth(270);
    m_lblSourceName->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_lblFileLength = new QLabel(this);
    m_lblFileLength->setObjectName(QStringLiteral("lblFileLength"));

    // Each group: a label and a read-only box per value.
    struct Row
    {
        QLineEdit **box;
        const char *name;
        const char *label;
    };
    auto group = [this](const char *title, std::initializer_list<Row> rows) {
        auto *box = new QGroupBox(tr(title), this);
        QFormLayout *form = Form(box);
        for (const Row &row : rows) {
            *row.box = ValueBox(row.name, box);
            form->addRow(RowLabel(row.label, box), *row.box);
        }
        return box;
    };
    QGroupBox *video = group(QT_TRANSLATE_NOOP("TfrmFileInfo", "Video "),
                             {{&m_edtFormat, "edtFormat", QT_TRANSLATE_NOOP("TfrmFileInfo", "Format:")},
                              {&m_edtResloution, "edtResloution", QT_TRANSLATE_NOOP("TfrmFileInfo", "Resloution:")},
                              {&m_edtBitRate, "edtBitRate", QT_TRANSLATE_NOOP("TfrmFileInfo", "Bit Rate:")},
                              {&m_edtFrameRate, "edtFrameRate", QT_TRANSLATE_NOOP("TfrmFileInfo", "Frame Rate:")},
                              {&m_edtTotalFrame, "edtTotalFrame", QT_TRANSLATE_NOOP("TfrmFileInfo", "Total Frame:")}});
    QGroupBox *audio = group(QT_TRANSLATE_NOOP("TfrmFileInfo", "Audio"),
                             {{&m_edtAudioForamt, "edtAudioForamt", QT_TRANSLATE_NOOP("TfrmFileInfo", "Format:")},
                              {&m_edtAudioBitRate, "edtAudioBitRate", QT_TRANSLATE_NOOP("TfrmFileInfo", "Bit Rate:")},
                              {&m_edtSampleRate, "edtSampleRate", QT_TRANSLATE_NOOP("TfrmFileInfo", "Sample Rate:")},
                              {&m_edtChannel, "edtChannel", QT_TRANSLATE_NOOP("TfrmFileInfo", "Channel:")}});

    // The file's rows take the whole width: the shortened name needs it more than it
    // needs to line up with the boxes below.
    auto *file = new QFormLayout;
    file->setContentsMargins(0, 0, 0, 0);
    file->setHorizontalSpacing(8);
    file->setVerticalSpacing(6);
    file->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    file->addRow(tr("File Name:"), m_lblSourceName);
    file->addRow(tr("Duration:"), m_lblFileLength);

    auto *btn1 = new QPushButton(tr("&Ok"), this);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn1->setDefault(true);
    connect(btn1, &QPushButton::clicked, this, &QDialog::accept);
    m_btn1 = btn1;
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btn1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 12);
    layout->setSpacing(10);
    layout->addLayout(file);
    layout->addWidget(video);
    layout->addWidget(audio);
    layout->addStretch(1);
    layout->addLayout(buttons);
    setFixedSize(kDialogSize);
}

void TfrmFileInfo::showEvent(QShowEvent *event)
{
    setFixedSize(kDialogSize);
    m_lblSourceName->clear();
    m_lblFileLength->clear();
    m_lblSourceName->setToolTip(QString());
    // Boxes left from the file shown before would read as this file's: a file that
    // cannot be read, and an empty list, show empty boxes.
    ShowView(m_sourceFile.isEmpty() ? TFileInfoView() : ReadFileInfo(m_sourceFile, m_engine));
    QDialog::showEvent(event);
    m_btn1->setFocus(Qt::OtherFocusReason);
}

void TfrmFileInfo::ShowView(const TFileInfoView &view)
{
    m_lblSourceName->setText(view.FileName);
    if (view.Opened)
        m_lblSourceName->setToolTip(m_sourceFile); // the whole path, which the label may shorten
    m_lblFileLength->setText(view.Duration);
    m_edtFormat->setText(view.Format);
    m_edtResloution->setText(view.Resolution);
    m_edtBitRate->setText(view.BitRate);
    m_edtFrameRate->setText(view.FrameRate);
    m_edtTotalFrame->setText(view.TotalFrame);
    m_edtAudioForamt->setText(view.AudioFormat);
    m_edtAudioBitRate->setText(view.AudioBitRate);
    m_edtSampleRate->setText(view.SampleRate);
    m_edtChannel->setText(view.Channel);
    for (QLineEdit *box : {m_edtFormat, m_edtResloution, m_edtBitRate, m_edtFrameRate, m_edtTotalFrame,
                           m_edtAudioForamt, m_edtAudioBitRate, m_edtSampleRate, m_edtChannel})
        box->setCursorPosition(0);
}

void TfrmFileInfo::done(int result)
{
    // However the dialog closes, its engine lets go of the file.
    m_engine.ClearTasks();
    QDialog::done(result);
}
