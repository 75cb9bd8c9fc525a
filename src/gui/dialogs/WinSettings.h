#pragma once

#include "engine/TAVProbe.h"
#include "jobs/FormatChoices.h"

#include <QDialog>
#include <array>

class QGroupBox;
class QLabel;
class QPushButton;
class TChoiceCombo;
class TFormatPicker;
struct TlvFilesRecord;

// The output settings of one format: its own format picker, the video and audio boxes
// filled from the profile file and the user's section of the settings file, and a line
// saying what the chosen values would make of the selected file. OK writes the format's
// section, the picker's categories and the chosen format, all at once or not at all;
// Cancel writes nothing. Created once and shown modally; every showing starts again
// from the files.
class TfrmSettings : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSettings(QWidget *parent = nullptr);
    ~TfrmSettings() override;

    // The file the summary line describes during the next showings; nullptr for none.
    // The item must stay alive while the dialog shows.
    void SetPreviewItem(const TlvFilesRecord *item);

    const QString &CurrentFormatName() const { return m_currentFormatName; }
    const QString &CurrentFormatCode() const { return m_currentFormatCode; }
    TFormatPicker *Picker() const { return m_picker; }
    // What the boxes hold now.
    TFormatChoices Choices() const;

    void btnOkClick();
    void btnDefaultClick();
    void btnCancelClick();
    // The picker's memo shows another format: the boxes follow it.
    void edt1Change();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QSize DialogSize() const;
    void ShowChoices(const TFormatChoices &choices);
    void EnableBoxes(const TFormatChoices &choices);
    void UpdateSummary();
    bool TypedBoxKeyPress(TChoiceCombo *box, const QKeyEvent &key);
    void TypedBoxExit(TChoiceCombo *box);

    TFormatPicker *m_picker;
    TChoiceCombo *m_cmbVideoSize;
    TChoiceCombo *m_cmbVideoBitRate;
    TChoiceCombo *m_cmbVideoEncoder;
    TChoiceCombo *m_cmbFrameRate;
    TChoiceCombo *m_cmbZoom;
    TChoiceCombo *m_cmbSamplerate;
    TChoiceCombo *m_cmbAudioBitRate;
    TChoiceCombo *m_cmbAudioEncoder;
    TChoiceCombo *m_cmbChannel;
    TChoiceCombo *m_cmbVolume;
    std::array<QLabel *, 5> m_videoLabels{};
    std::array<QLabel *, 5> m_audioLabels{};
    QLabel *m_lblSummary;
    QPushButton *m_btnDefault;
    QPushButton *m_btnOk;
    QPushButton *m_btnCancel;

    QString m_currentFormatName;
    QString m_currentFormatCode;
    bool m_loading = false;
    const TlvFilesRecord *m_previewItem = nullptr;
    TAVProbe m_previewProbe; // open on the preview item's file while the dialog shows
};
