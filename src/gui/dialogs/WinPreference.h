#pragma once

#include "windowlogic/Preferences.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;

// Where and how snapshots are saved, the priority of the conversion work and how many
// files a batch converts at once. OK writes
// them all at once; Cancel writes nothing, except that a folder chosen with Browse is
// stored at once. Created once and shown modally; every showing reloads the settings.
class TfrmPreference : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmPreference(QWidget *parent = nullptr);

    // What the controls hold now.
    TPreferenceValues Values() const;

    void btnOkClick();
    void btnCancelClick();
    void btnDefaultClick();
    void btnBrowsClick();
    void btnOpenClick();
    void ckFullSizeClick();
    void ckSmallSizeClick();
    void ckBmpClick();
    void ckJpgClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ShowValues(const TPreferenceValues &values);

    QLineEdit *m_edtSnapDirectory;
    QPushButton *m_btnBrows;
    QPushButton *m_btnOpen;
    QCheckBox *m_ckSmallSize;
    QCheckBox *m_ckFullSize;
    QCheckBox *m_ckBmp;
    QCheckBox *m_ckJpg;
    QLabel *m_lblCmp;
    QSpinBox *m_spedCmp;
    QSlider *m_trcCmp;
    QButtonGroup *m_rdGrpPriority;
    QComboBox *m_filesAtOnceBox;
    QPushButton *m_btnDefault;
    QPushButton *m_btnOk;
    QPushButton *m_btnCancel;
};
