/*
 * Builds the modal Preference dialog for the snapshot folder, sizes, formats and JPEG quality, the
 * work priority and how many files convert at once. Each showing loads the stored values through
 * LoadPreferenceValues into the controls with ShowValues. Default fills the controls with
 * DefaultPreferenceValues without saving. OK gathers the controls with Values, passes them through
 * PreferenceOkValues and writes them in one call before accepting. The size pair and the format
 * pair each keep at least one box checked, and the quality spin box and slider mirror each other.
 */
#include "gui/dialogs/WinPreference.h"

#include "core/AppSettings.h"
#include "core/GlobalUnit.h"
#include "core/SettingsKeys.h"
#include "gui/widgets/ErrorBox.h"
#include "platform/Paths.h"
#include "platform/Shell.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QThread>
#include <QVBoxLayout>

namespace {

constexpr QSize kDialogSize(480, 430);

// Text is translated in the TfrmPreference context, which matches the QT_TRANSLATE_NOOP marks at
// the call sites.
QPushButton *Button(const char *name, const char *text, QWidget *parent)
{
    auto *button = new QPushButton(QCoreApplication::translate("TfrmPreference", text), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QCheckBox *Check(const char *name, const char *text, QWidget *parent)
{
    auto *box = new QCheckBox(QCoreApplication::translate("TfrmPreference", text), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace

TfrmPreference::TfrmPreference(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPreference"));
    setWindowTitle(tr("Preference"));
    setModal(true);

    auto *snapshot = new QGroupBox(tr("Snapshot"), this);
    m_edtSnapDirectory = new QLineEdit(snapshot);
    m_edtSnapDirectory->setObjectName(QStringLiteral("edtSnapDirectory"));
    m_edtSnapDirectory->setReadOnly(true);
    m_edtSnapDirectory->setProperty("role", QStringLiteral("folder"));
    m_edtSnapDirectory->setFocusPolicy(Qt::ClickFocus); // changed through Browse only
    m_btnBrows = Button("btnBrows", QT_TRANSLATE_NOOP("TfrmPreference", "&Brows"), snapshot);
    m_btnOpen = Button("btnOpen", QT_TRANSLATE_NOOP("TfrmPreference", "&Open"), snapshot);
    m_ckSmallSize = Check("ckSmallSize", QT_TRANSLATE_NOOP("TfrmPreference", "Small Size"), snapshot);
    m_ckFullSize = Check("ckFullSize", QT_TRANSLATE_NOOP("TfrmPreference", "Full Size"), snapshot);
    m_ckBmp = Check("ckBmp", QT_TRANSLATE_NOOP("TfrmPreference", "BMP"), snapshot);
    m_ckJpg = Check("ckJpg", QT_TRANSLATE_NOOP("TfrmPreference", "JPG"), snapshot);

    const QString qualityHint = tr("The higher the quality, the better the picture and the larger the JPG file.");
    m_lblCmp = new QLabel(tr("Jpg Compression Quality:"), snapshot);
    m_spedCmp = new QSpinBox(snapshot);
    m_spedCmp->setObjectName(QStringLiteral("spedCmp"));
    // 0 cannot be chosen; the lowest quality is 1.
    m_spedCmp->setRange(1, 100);
    m_spedCmp->setSingleStep(1);
    // Set with its arrows or the track bar only: its text cannot be typed into.
    m_spedCmp->findChild<QLineEdit *>()->setReadOnly(true);
    m_spedCmp->setToolTip(qualityHint);
    m_spedCmp->setMinimumWidth(60);
    m_trcCmp = new QSlider(Qt::Horizontal, snapshot);
    m_trcCmp->setObjectName(QStringLiteral("trcCmp"));
    m_trcCmp->setRange(1, 100);
    m_trcCmp->setTickPosition(QSlider::TicksBelow);
    m_trcCmp->setTickInterval(10);
    // Clicking the groove or Page Up/Down moves the quality by 2, the arrow keys by 1.
    m_trcCmp->setPageStep(2);
    m_trcCmp->setSingleStep(1);
    m_trcCmp->setToolTip(qualityHint);
    // Greyed like the other controls when JPG is off, where the style would keep its blue.
    QPalette greyed = m_trcCmp->palette();
    // Only the Disabled highlight changes, so the enabled slider keeps the style's colours.
    greyed.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0xc3, 0xca, 0xd5));
    m_trcCmp->setPalette(greyed);
    auto *note = new QLabel(tr("(The higher the value, the better the image quality.)"), snapshot);
    note->setProperty("role", QStringLiteral("caption"));
    note->setWordWrap(true);

    auto *folderRow = new QHBoxLayout;
    folderRow->setSpacing(6);
    folderRow->addWidget(m_edtSnapDirectory, 1);
    folderRow->addWidget(m_btnBrows);
    folderRow->addWidget(m_btnOpen);
    auto *qualityRow = new QHBoxLayout;
    qualityRow->setSpacing(10);
    qualityRow->addWidget(m_spedCmp);
    qualityRow->addWidget(m_trcCmp, 1);

    auto *grid = new QGridLayout(snapshot);
    grid->setContentsMargins(10, 12, 10, 10);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    grid->addWidget(new QLabel(tr("Snapshot folder:"), snapshot), 0, 0, 1, 3);
    grid->addLayout(folderRow, 1, 0, 1, 3);
    grid->addWidget(new QLabel(tr("Snapshot size:"), snapshot), 2, 0);
    grid->addWidget(m_ckSmallSize, 2, 1);
    grid->addWidget(m_ckFullSize, 2, 2);
    grid->addWidget(new QLabel(tr("Snapshot format:"), snapshot), 3, 0);
    grid->addWidget(m_ckBmp, 3, 1);
    grid->addWidget(m_ckJpg, 3, 2);
    grid->addWidget(m_lblCmp, 4, 0);
    grid->addLayout(qualityRow, 4, 1, 1, 2);
    grid->addWidget(note, 5, 0, 1, 3);
    grid->setColumnStretch(2, 1);

    auto *priority = new QGroupBox(tr("Work priority"), this);
    priority->setObjectName(QStringLiteral("rdGrpPriority"));
    m_rdGrpPriority = new QButtonGroup(this);
    auto *priorityRow = new QHBoxLayout(priority);
    priorityRow->setContentsMargins(10, 10, 10, 8);
    // The ids 0 to 3 given below follow this order and are stored as Priority, so reordering the
    // names changes what saved values mean.
    const char *const names[] = {QT_TR_NOOP("Idle"), QT_TR_NOOP("Normal"), QT_TR_NOOP("Lower"), QT_TR_NOOP("Lowest")};
    for (int i = 0; i < 4; ++i) {
        auto *radio = new QRadioButton(tr(names[i]), priority);
        // Built from the untranslated names, e.g. "rdPriorityIdle", so object names are the same
        // in every language.
        radio->setObjectName(QStringLiteral("rdPriority") + QString::fromLatin1(names[i]));
        m_rdGrpPriority->addButton(radio, i);
        priorityRow->addWidget(radio, 1);
    }

    // "Automatic" (0), then 1 to the number of cores.
    m_filesAtOnceBox = new QComboBox(this);
    m_filesAtOnceBox->setObjectName(QStringLiteral("cboFilesAtOnce"));
    m_filesAtOnceBox->addItem(tr("Automatic"), 0);
    // Item data is the number itself; with 8 cores the list is Automatic (0) then 1 to 8. The max
    // keeps at least "1" when the reported count is below 1.
    for (int n = 1; n <= std::max(1, QThread::idealThreadCount()); ++n)
        m_filesAtOnceBox->addItem(QString::number(n), n);
    auto *filesAtOnceLabel = new QLabel(tr("Files converted at once:"), this);
    filesAtOnceLabel->setBuddy(m_filesAtOnceBox);
    auto *filesAtOnceRow = new QHBoxLayout;
    filesAtOnceRow->setContentsMargins(10, 0, 10, 0);
    filesAtOnceRow->addWidget(filesAtOnceLabel);
    filesAtOnceRow->addWidget(m_filesAtOnceBox);
    filesAtOnceRow->addStretch(1);

    m_btnDefault = Button("btnDefault", QT_TRANSLATE_NOOP("TfrmPreference", "&Default"), this);
    m_btnOk = Button("btnOk", QT_TRANSLATE_NOOP("TfrmPreference", "&Ok"), this);
    m_btnCancel = Button("btnCancel", QT_TRANSLATE_NOOP("TfrmPreference", "&Cancel"), this);
    m_btnOk->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_btnDefault);
    buttons->addStretch(1);
    buttons->addWidget(m_btnOk);
    buttons->addWidget(m_btnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    layout->addWidget(snapshot);
    layout->addWidget(priority);
    layout->addLayout(filesAtOnceRow);
    layout->addStretch(1);
    layout->addLayout(buttons);

    connect(m_btnBrows, &QPushButton::clicked, this, &TfrmPreference::btnBrowsClick);
    connect(m_btnOpen, &QPushButton::clicked, this, &TfrmPreference::btnOpenClick);
    // clicked fires only for the user's clicks, not for setChecked, so ShowValues does not run the
    // pairing rules.
    connect(m_ckFullSize, &QCheckBox::clicked, this, &TfrmPreference::ckFullSizeClick);
    connect(m_ckSmallSize, &QCheckBox::clicked, this, &TfrmPreference::ckSmallSizeClick);
    connect(m_ckBmp, &QCheckBox::clicked, this, &TfrmPreference::ckBmpClick);
    connect(m_ckJpg, &QCheckBox::clicked, this, &TfrmPreference::ckJpgClick);
    // Both quality controls cover 1 to 100, so each can always follow the other.
    connect(m_trcCmp, &QSlider::valueChanged, m_spedCmp, &QSpinBox::setValue);
    connect(m_spedCmp, &QSpinBox::valueChanged, m_trcCmp, &QSlider::setValue);
    connect(m_btnDefault, &QPushButton::clicked, this, &TfrmPreference::btnDefaultClick);
    connect(m_btnOk, &QPushButton::clicked, this, &TfrmPreference::btnOkClick);
    connect(m_btnCancel, &QPushButton::clicked, this, &TfrmPreference::btnCancelClick);

    setFixedSize(kDialogSize);
}

TPreferenceValues TfrmPreference::Values() const
{
    TPreferenceValues v;
    // Read straight from the controls, so the result includes edits not yet saved.
    v.SnapDir = m_edtSnapDirectory->text();
    v.SmallSize = m_ckSmallSize->isChecked();
    v.FullSize = m_ckFullSize->isChecked();
    v.Bmp = m_ckBmp->isChecked();
    v.Jpg = m_ckJpg->isChecked();
    v.Quality = m_spedCmp->value();
    // -1 when no button is checked, which ShowValues allows for a Priority outside 0 to 3.
    v.Priority = m_rdGrpPriority->checkedId();
    // 0 stands for Automatic.
    v.FilesAtOnce = m_filesAtOnceBox->currentData().toInt();
    return v;
}

void TfrmPreference::ShowValues(const TPreferenceValues &v)
{
    m_edtSnapDirectory->setText(v.SnapDir);
    m_ckSmallSize->setChecked(v.SmallSize);
    m_ckFullSize->setChecked(v.FullSize);
    m_ckBmp->setChecked(v.Bmp);
    m_ckJpg->setChecked(v.Jpg);
    // The quality controls follow JPG here as well, since setChecked does not run ckJpgClick.
    m_lblCmp->setEnabled(v.Jpg);
    m_spedCmp->setEnabled(v.Jpg);
    m_trcCmp->setEnabled(v.Jpg);
    // The spin box clamps to 1 to 100, and valueChanged carries the result to the slider.
    m_spedCmp->setValue(v.Quality);
    // An exclusive group cannot show "none chosen" until it lets go of its choice.
    m_rdGrpPriority->setExclusive(false);
    for (QAbstractButton *b : m_rdGrpPriority->buttons())
        b->setChecked(m_rdGrpPriority->id(b) == v.Priority);
    m_rdGrpPriority->setExclusive(true);
    // A number beyond this machine's cores that the settings hold stays choosable.
    if (v.FilesAtOnce > 0 && m_filesAtOnceBox->findData(v.FilesAtOnce) < 0)
        m_filesAtOnceBox->addItem(QString::number(v.FilesAtOnce), v.FilesAtOnce);
    // For example, 12 on an 8-core machine was added above and is selected; -1 is not found, and
    // max turns the -1 from findData into index 0, Automatic.
    m_filesAtOnceBox->setCurrentIndex(std::max(0, m_filesAtOnceBox->findData(v.FilesAtOnce)));
}

void TfrmPreference::showEvent(QShowEvent *event)
{
    setFixedSize(kDialogSize);
    // The stored values are reloaded on every showing, so edits left by Cancel or the close button
    // do not carry over.
    ShowValues(LoadPreferenceValues());
    QDialog::showEvent(event);
    m_btnBrows->setFocus(Qt::OtherFocusReason);
}

// clicked has already toggled the box; if that left both sizes unchecked, Full Size is checked
// again, so unticking the last size does nothing.
void TfrmPreference::ckFullSizeClick()
{
    if (!m_ckSmallSize->isChecked())
        m_ckFullSize->setChecked(true);
}

void TfrmPreference::ckSmallSizeClick()
{
    if (!m_ckFullSize->isChecked())
        m_ckSmallSize->setChecked(true);
}

void TfrmPreference::ckBmpClick()
{
    // The same rule for formats: BMP is rechecked when it would leave neither format chosen.
    if (!m_ckJpg->isChecked())
        m_ckBmp->setChecked(true);
}

void TfrmPreference::ckJpgClick()
{
    // The same rule again, after which the quality controls follow whatever state JPG ends in.
    if (!m_ckBmp->isChecked())
        m_ckJpg->setChecked(true);
    const bool jpg = m_ckJpg->isChecked();
    m_lblCmp->setEnabled(jpg);
    m_spedCmp->setEnabled(jpg);
    m_trcCmp->setEnabled(jpg);
}

void TfrmPreference::btnBrowsClick()
{
    ReportErrors([this] {
        // Only a returned folder replaces the field; otherwise the field keeps its text.
        if (const auto dir = BrowseForFolder(m_edtSnapDirectory->text(), Setting::SnapshotDir))
            m_edtSnapDirectory->setText(*dir);
    });
}

void TfrmPreference::btnOpenClick()
{
    // The folder opened is the stored setting; the field's text only gates the call, so "/tmp"
    // lets it open, while "" or "C:" opens nothing.
    const QString dir = ReadSetting(GlobalObject->Settings(), Setting::SnapshotDir);
    if (m_edtSnapDirectory->text().size() > 2)
        platform::CurrentShell().openFolder(dir);
}

void TfrmPreference::btnDefaultClick()
{
    // This fills the controls only; nothing is written until OK.
    ShowValues(DefaultPreferenceValues());
}

void TfrmPreference::btnOkClick()
{
    // All values at once: a settings file that cannot be written stays as it was, the
    // application's error box names it, and the dialog stays open as it is.
    ReportErrors([this] {
        // accept is reached only when writeValues returns without an error, so a failed write
        // leaves the dialog open with its values.
        GlobalObject->Settings().writeValues(PreferenceOkValues(Values()));
        accept();
    });
}

void TfrmPreference::btnCancelClick()
{
    // Nothing is written, and the next showing reloads the stored values.
    reject();
}
