#pragma once

#include "jobs/BatchOutcome.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// After a batch: every file that failed or converted with a warning, each with its
// reason, in one text the user can select and copy. Not modal: the list stays usable
// beside it.
class TfrmBatchSummary : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmBatchSummary(QWidget *parent = nullptr);

    void ShowFiles(const std::vector<TFailedFile> &files, int total);
    QString Heading() const;
    QString Text() const;

public slots:
    void btnCopyClick();

private:
    QLabel *m_lblHeading;
    QPlainTextEdit *m_memFiles;
    QPushButton *m_btnCopy;
    QPushButton *m_btnClose;
};
