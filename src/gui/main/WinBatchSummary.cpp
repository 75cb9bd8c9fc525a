/*
 * Builds a modeless dialog with a heading and a read-only text of the failed and warned files.
 * ShowFiles fills both from a batch's outcomes and brings the dialog forward, and Copy puts the
 * heading and the text on the clipboard together.
 */
#include "gui/main/WinBatchSummary.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

TfrmBatchSummary::TfrmBatchSummary(QWidget *parent)
    : QDialog(parent)
    , m_lblHeading(new QLabel(this))
    , m_memFiles(new QPlainTextEdit(this))
    , m_btnCopy(new QPushButton(tr("Copy"), this))
    , m_btnClose(new QPushButton(tr("Close"), this))
{
    setObjectName(QStringLiteral("frmBatchSummary"));
    setWindowTitle(tr("Conversion finished with problems"));
    setModal(false);
    m_lblHeading->setObjectName(QStringLiteral("lblHeading"));
    m_lblHeading->setWordWrap(true);
    m_lblHeading->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_memFiles->setObjectName(QStringLiteral("memFiles"));
    m_memFiles->setReadOnly(true);
    m_memFiles->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_memFiles->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_btnCopy->setObjectName(QStringLiteral("btnCopy"));
    m_btnClose->setObjectName(QStringLiteral("btnClose"));
    m_btnClose->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnCopy);
    buttons->addWidget(m_btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_lblHeading);
    // With a stretch factor of 1, the file text takes all the height that is left over as the
    // dialog grows.
    layout->addWidget(m_memFiles, 1);
    layout->addLayout(buttons);

    connect(m_btnCopy, &QPushButton::clicked, this, &TfrmBatchSummary::btnCopyClick);
    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::close);
    resize(640, 320);
}

void TfrmBatchSummary::ShowFiles(const std::vector<TFailedFile> &files, int total)
{
    // Rows in the Error state count as failed and every other row as warned: 5 files with 3 errors
    // in a batch of 20 call BatchSummaryHeading(3, 2, 20).
    const int failed = int(std::count_if(files.begin(), files.end(),
                                         [](const TFailedFile &f) { return f.Outcome.State == TRowState::Error; }));
    m_lblHeading->setText(BatchSummaryHeading(failed, int(files.size()) - failed, total));
    m_memFiles->setPlainText(BatchSummaryText(files));
    // A summary already open from an earlier batch is refilled in place, and raise brings it in
    // front of the main window.
    show();
    raise();
}

QString TfrmBatchSummary::Heading() const
{
    return m_lblHeading->text();
}

QString TfrmBatchSummary::Text() const
{
    return m_memFiles->toPlainText();
}

void TfrmBatchSummary::btnCopyClick()
{
    // Joined with a newline, so that the pasted copy reads as the dialog shows it.
    QApplication::clipboard()->setText(m_lblHeading->text() + QLatin1Char('\n') + Text());
}
