#pragma once

#include "engine/TFFmpegVCL.h"
#include "windowlogic/FileInfoText.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The container and stream properties of one file of the list, read through an engine
// of the dialog's own each time it is shown. Nothing is written anywhere. Created once
// and shown modally.
class TfrmFileInfo : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmFileInfo(QWidget *parent = nullptr);

    // The file the next showing describes; empty when the list has no file to describe.
    void SetSourceFile(const QString &path) { m_sourceFile = path; }
    TFFmpegVCL &Engine() { return m_engine; }

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void ShowView(const TFileInfoView &view);

    TFFmpegVCL m_engine; // its probe reads the file
    QString m_sourceFile;
    QLabel *m_lblSourceName;
    QLabel *m_lblFileLength;
    QLineEdit *m_edtFormat;
    QLineEdit *m_edtResloution;
    QLineEdit *m_edtBitRate;
    QLineEdit *m_edtFrameRate;
    QLineEdit *m_edtTotalFrame;
    QLineEdit *m_edtAudioForamt;
    QLineEdit *m_edtAudioBitRate;
    QLineEdit *m_edtSampleRate;
    QLineEdit *m_edtChannel;
    QPushButton *m_btn1;
};
