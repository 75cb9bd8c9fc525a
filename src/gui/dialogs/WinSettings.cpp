#include "gui/dialogs/WinSettings.h"

#include "core/AppSettings.h"
#include "core/GlobalUnit.h"
#include "core/SettingsKeys.h"
#include "gui/widgets/ChoiceCombo.h"
#include "gui/widgets/ErrorBox.h"
#include "gui/widgets/FormatPicker.h"
#include "platform/Shell.h"
#include "windowlogic/SettingsDialogRules.h"
#include "windowlogic/SettingsPreview.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr QSize kDialogSize(475, 370);
// The boxes' room in characters. The sound boxes hold the longest entry whole ("stereo
// 2 channels"): the dialog grows past its 475 pixels by what that needs. A box that is
// still too narrow (a translation) cuts its text; its list shows every entry whole.
constexpr int kVideoBoxChars = 7;
constexpr int kAudioBoxChars = 12;

QLabel *BoxLabel(const char *text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(QCoreApplication::translate("TfrmSettings", text), parent);
    label->setBuddy(buddy);
    return label;
}

TChoiceCombo *Combo(const char *name, bool typed, int chars, QWidget *parent)
{
    auto *box = new TChoiceCombo(typed, parent);
    box->setObjectName(QString::fromLatin1(name));
    // The same width whichever format's entries the box holds.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(chars);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return box;
}

QPushButton *Button(const char *name, const char *text, QWidget *parent)
{
    auto *button = new QPushButton(QCoreApplication::translate("TfrmSettings", text), parent);
    button->setObjectName(QString::fromLatin1(name));
    // A click leaves the focus where it was, so that pressing a button does not count as
    // leaving a box (whose check would then get in the way of Cancel).
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

void ShowMessage(const QString &text, const QString &caption)
{
    platform::MessageBox(text, caption, platform::MsgButtons::Ok, platform::MsgIcon::None);
}

} // namespace

TfrmSettings::TfrmSettings(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSettings"));
    setWindowTitle(tr("Settings"));
    setModal(true);

    // The dialog's picker: a narrower memo, a list opening downwards over the boxes.
    const TPickerConfig config{
        .MemoWidth = 331, .ButtonWidth = 17, .OpensUpwards = false, .HeightCap = 247, .MainWindow = false};
    m_picker = new TFormatPicker(config, this, this);
    m_picker->SetCurrentNameSource([this] { return m_currentFormatName; });

    m_cmbVideoSize = Combo("cmbVideoSize", true, kVideoBoxChars, this);
    m_cmbVideoBitRate = Combo("cmbVideoBitRate", true, kVideoBoxChars, this);
    m_cmbVideoEncoder = Combo("cmbVideoEncoder", false, kVideoBoxChars, this);
    m_cmbFrameRate = Combo("cmbFrameRate", false, kVideoBoxChars, this);
    m_cmbZoom = Combo("cmbZoom", false, kVideoBoxChars, this);
    m_cmbSamplerate = Combo("cmbSamplerate", true, kAudioBoxChars, this);
    m_cmbAudioBitRate = Combo("cmbAudioBitRate", true, kAudioBoxChars, this);
    m_cmbAudioEncoder = Combo("cmbAudioEncoder", false, kAudioBoxChars, this);
    m_cmbChannel = Combo("cmbChannel", false, kAudioBoxChars, this);
    m_cmbVolume = Combo("cmbVolume", false, kAudioBoxChars, this);

    auto *video = new QGroupBox(tr("Video Options"), this);
    video->setObjectName(QStringLiteral("grpVideo"));
    m_videoLabels = {BoxLabel(QT_TRANSLATE_NOOP("TfrmSettings", "Frame Size:"), m_cmbVideoSize, video),
                     BoxLabel(QT_TRANSLATE_NOOP("TfrmSettings", "BitRate (Kbps):"), m_cmbVideoBitRate, video),
                     BoxLabel(QT_TRANSLATE_NOOP("TfrmSettings", "Encoder:"), m_cmbVideoEncoder, video),
                     BoxLabel(QT_TRANSLATE_NOOP("TfrmSettings", "FrameRate (Fps):"), m_cmbFrameRate, video),
                     BoxLabel(QT_TRANSLATE_NOOP("TfrmSettings", "Zoom:"), m_cmbZoom, video)};
    const std::array<TChoiceCombo *, 5> videoBoxes = {m_cmbVideoSize, m_cmbVideoBitRate, m_cmbVideoEncoder,
                                                      m_cmbFrameRate, m_cmbZoom};
    auto *audio = new QGroupBox(tr("Audio Options"), this);
    audio->setObjectName(QStringLiteral("grpAudio"));
    m_audioLabels = {BoxLabel(QT_TRANSLATE_NOOP("TfrmSettings", "SampleRate (Hz):"), m_cmbSamplerate, audio),
                     BoxLabel(QT_TRANSLATE_NOOP("TfrmSettings", "BitRate (Kbps):"), m_cmbAudioBitRate, audio),
                     BoxLabel(QT_TRANSLATE_NOOP("TfrmSettings", "Encoder:"), m_cmbAudioEncoder, audio),
                     BoxLabel(QT_TRANSLATE_NOOP("TfrmSettings", "Channel:"), m_cmbChannel, audio),
                     BoxLabel(QT_TRANSLATE_NOOP("TfrmSettings", "Volume:"), m_cmbVolume, audio)};
    const std::array<TChoiceCombo *, 5> audioBoxes = {m_cmbSamplerate, m_cmbAudioBitRate, m_cmbAudioEncoder,
                                                      m_cmbChannel, m_cmbVolume};
    auto fill = [](QGroupBox *group, const std::array<QLabel *, 5> &labels,
                   const std::array<TChoiceCombo *, 5> &boxes) {
        auto *grid = new QGridLayout(group);
        grid->setContentsMargins(3, 10, 3, 8);
        grid->setHorizontalSpacing(3);
        grid->setVerticalSpacing(6);
        for (int i = 0; i < 5; ++i) {
            grid->addWidget(labels[size_t(i)], i, 0);
            grid->addWidget(boxes[size_t(i)], i, 1);
        }
        grid->setColumnStretch(1, 1);
    };
    fill(video, m_videoLabels, videoBoxes);
    fill(audio, m_audioLabels, audioBoxes);

    m_lblSummary = new QLabel(this);
    m_lblSummary->setObjectName(QStringLiteral("lblSummary"));
    m_lblSummary->setWordWrap(true);
    m_lblSummary->setProperty("role", QStringLiteral("caption"));
    m_lblSummary->setMinimumHeight(2 * m_lblSummary->fontMetrics().lineSpacing());
    m_lblSummary->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_btnDefault = Button("btnDefault", QT_TRANSLATE_NOOP("TfrmSettings", "&Default"), this);
    m_btnOk = Button("btnOk", QT_TRANSLATE_NOOP("TfrmSettings", "&Ok"), this);
    m_btnCancel = Button("btnCancel", QT_TRANSLATE_NOOP("TfrmSettings", "&Cancel"), this);
    m_btnOk->setDefault(true);

    auto *format = new QHBoxLayout;
    format->setSpacing(8);
    format->addWidget(new QLabel(tr("Output Format:"), this));
    format->addWidget(m_picker);
    format->addStretch(1);
    auto *groups = new QHBoxLayout;
    // The sound entries ("stereo 2 channels") are the longer ones.
    groups->setSpacing(6);
    groups->addWidget(video, 9);
    groups->addWidget(audio, 11);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_btnDefault);
    buttons->addStretch(1);
    buttons->addWidget(m_btnOk);
    buttons->addWidget(m_btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 12, 8, 12);
    layout->setSpacing(10);
    layout->addLayout(format);
    // The groups take the height the dialog has beyond its rows: no empty band.
    layout->addLayout(groups, 1);
    layout->addWidget(m_lblSummary);
    layout->addLayout(buttons);

    // The eye goes down the video boxes, then down the sound boxes, then to the buttons.
    QWidget *order[] = {m_cmbVideoSize,  m_cmbVideoBitRate, m_cmbVideoEncoder, m_cmbFrameRate, m_cmbZoom,
                        m_cmbSamplerate, m_cmbAudioBitRate, m_cmbAudioEncoder, m_cmbChannel,   m_cmbVolume,
                        m_btnDefault,    m_btnOk,           m_btnCancel};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    for (TChoiceCombo *box : {m_cmbVideoSize, m_cmbVideoBitRate, m_cmbSamplerate, m_cmbAudioBitRate})
        box->installEventFilter(this);
    for (TChoiceCombo *box : videoBoxes)
        connect(box, &TChoiceCombo::valueChanged, this, &TfrmSettings::UpdateSummary);
    for (TChoiceCombo *box : audioBoxes)
        connect(box, &TChoiceCombo::valueChanged, this, &TfrmSettings::UpdateSummary);

    connect(m_picker, &TFormatPicker::formatPicked, this, [this](const QString &name, int code) {
        m_currentFormatName = name;
        m_currentFormatCode = QString::number(code);
    });
    connect(m_picker, &TFormatPicker::memoTextChanged, this, &TfrmSettings::edt1Change);
    for (TChoiceCombo *encoder : {m_cmbVideoEncoder, m_cmbAudioEncoder})
        connect(encoder, &TChoiceCombo::valueChanged, this, [this] { EnableBoxes(Choices()); });
    connect(m_btnOk, &QPushButton::clicked, this, &TfrmSettings::btnOkClick);
    connect(m_btnDefault, &QPushButton::clicked, this, &TfrmSettings::btnDefaultClick);
    connect(m_btnCancel, &QPushButton::clicked, this, &TfrmSettings::btnCancelClick);

    ShowChoices(TFormatChoices());
    setFixedSize(DialogSize());
}

void TfrmSettings::SetPreviewItem(const TlvFilesRecord *item)
{
    m_previewItem = item;
}

TFormatChoices TfrmSettings::Choices() const
{
    TFormatChoices c;
    c.VideoSize = m_cmbVideoSize->Box();
    c.VideoBitRate = m_cmbVideoBitRate->Box();
    c.VideoEncoder = m_cmbVideoEncoder->Box();
    c.FrameRate = m_cmbFrameRate->Box();
    c.Zoom = m_cmbZoom->Box();
    c.SampleRate = m_cmbSamplerate->Box();
    c.AudioBitRate = m_cmbAudioBitRate->Box();
    c.AudioEncoder = m_cmbAudioEncoder->Box();
    c.Channel = m_cmbChannel->Box();
    c.Volume = m_cmbVolume->Box();
    return c;
}

void TfrmSettings::ShowChoices(const TFormatChoices &c)
{
    m_cmbVideoSize->ShowBox(c.VideoSize);
    m_cmbVideoBitRate->ShowBox(c.VideoBitRate);
    m_cmbVideoEncoder->ShowBox(c.VideoEncoder);
    m_cmbFrameRate->ShowBox(c.FrameRate);
    m_cmbZoom->ShowBox(c.Zoom);
    m_cmbSamplerate->ShowBox(c.SampleRate);
    m_cmbAudioBitRate->ShowBox(c.AudioBitRate);
    m_cmbAudioEncoder->ShowBox(c.AudioEncoder);
    m_cmbChannel->ShowBox(c.Channel);
    m_cmbVolume->ShowBox(c.Volume);
    EnableBoxes(c);
}

void TfrmSettings::EnableBoxes(const TFormatChoices &c)
{
    const bool videoOn = c.VideoGroupEnabled();
    const bool audioOn = c.AudioGroupEnabled();
    for (QWidget *w : {m_cmbVideoSize, m_cmbVideoBitRate, m_cmbVideoEncoder, m_cmbFrameRate, m_cmbZoom})
        w->setEnabled(videoOn);
    for (QLabel *l : m_videoLabels)
        l->setEnabled(videoOn);
    for (QWidget *w : {m_cmbSamplerate, m_cmbAudioBitRate, m_cmbAudioEncoder, m_cmbChannel, m_cmbVolume})
        w->setEnabled(audioOn);
    for (QLabel *l : m_audioLabels)
        l->setEnabled(audioOn);
    m_cmbAudioBitRate->setEnabled(c.AudioBitRateEnabled());
    m_audioLabels[1]->setEnabled(c.AudioBitRateEnabled());
    // Bit rate and frame rate (boxes 1 and 3), sample rate, bit rate and channels (0, 1
    // and 3) are the stream's own when it is copied.
    for (size_t i : {size_t(1), size_t(3)}) {
        if (videoOn && c.VideoCopied()) {
            m_videoLabels[i]->setEnabled(false);
            m_videoLabels[i]->buddy()->setEnabled(false);
        }
    }
    for (size_t i : {size_t(0), size_t(1), size_t(3)}) {
        if (audioOn && c.AudioCopied()) {
            m_audioLabels[i]->setEnabled(false);
            m_audioLabels[i]->buddy()->setEnabled(false);
        }
    }
}

QSize TfrmSettings::DialogSize() const
{
    // Its designed size, unless the font needs more to show every label and box whole.
    return kDialogSize.expandedTo(layout()->minimumSize());
}

void TfrmSettings::showEvent(QShowEvent *event)
{
    setFixedSize(DialogSize());
    m_loading = true;
    // Building the picker shows the stored format in the memo; the boxes are loaded for
    // it below, with the stored values of the typed boxes.
    m_picker->BuildList();
    const IniFile settings = GlobalObject->Settings();
    m_currentFormatCode = ReadSettingText(settings, Setting::FormatCode);
    m_currentFormatName = ReadSetting(settings, Setting::FormatNameInDialog);
    TFormatChoices choices = Choices();
    LoadFormatChoices(choices, m_currentFormatCode, TLoadRule::Showing);
    ShowChoices(choices);
    m_loading = false;

    m_previewProbe.Close();
    if (m_previewItem)
        m_previewProbe.Open(m_previewItem->SourceFile);
    UpdateSummary();
    QDialog::showEvent(event);
    if (m_cmbVideoSize->isEnabled())
        m_cmbVideoSize->setFocus(Qt::OtherFocusReason);
    else
        m_btnOk->setFocus(Qt::OtherFocusReason);
}

void TfrmSettings::hideEvent(QHideEvent *event)
{
    m_picker->Close();
    m_previewProbe.Close();
    QDialog::hideEvent(event);
}

void TfrmSettings::edt1Change()
{
    if (m_loading)
        return;
    TFormatChoices choices = Choices();
    LoadFormatChoices(choices, m_currentFormatCode, TLoadRule::FormatChange);
    ShowChoices(choices);
    UpdateSummary();
}

TfrmSettings::~TfrmSettings()
{
    // A dialog destroyed while shown hides on its way out, which takes the focus from a
    // typed box; its combo box then reports a value, and this window is no longer there
    // to show it.
    for (TChoiceCombo *box : findChildren<TChoiceCombo *>())
        disconnect(box, nullptr, this, nullptr);
    disconnect(m_picker, nullptr, this, nullptr);
}

void TfrmSettings::btnDefaultClick()
{
    TFormatChoices choices = Choices();
    ChooseProfileDefaults(choices, m_currentFormatCode);
    ShowChoices(choices);
    UpdateSummary();
}

void TfrmSettings::btnOkClick()
{
    // Either everything reaches the file or nothing does. A value that cannot be stored
    // (a volume or a profile tuning value that is no number) and a file that cannot be
    // written go to the application's error box, and the dialog stays open as it is.
    ReportErrors([this] {
        GlobalObject->Settings().writeValues(
            SettingsOkValues(Choices(), m_currentFormatCode, m_currentFormatName, m_picker->Rows()));
        accept();
    });
}

void TfrmSettings::btnCancelClick()
{
    reject();
}

void TfrmSettings::UpdateSummary()
{
    if (m_loading)
        return;
    m_lblSummary->setText(
        m_previewItem && m_previewProbe.IsOpen()
            ? SettingsPreviewText(*m_previewItem, m_previewProbe, Choices(), m_currentFormatCode, m_currentFormatName)
            : QString());
}

bool TfrmSettings::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<TChoiceCombo *>(watched);
    if (!box)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress)
        return TypedBoxKeyPress(box, *static_cast<QKeyEvent *>(event));
    if (event->type() == QEvent::FocusOut) {
        // Leaving the box for another control of the dialog; not a box of our own popping
        // up, the box's list opening, or the dialog closing.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (isVisible() && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            TypedBoxExit(box);
    }
    return false;
}

bool TfrmSettings::TypedBoxKeyPress(TChoiceCombo *box, const QKeyEvent &key)
{
    // Only typed characters are filtered; keys that move, edit or close pass.
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    QChar typed;
    if (key.key() == Qt::Key_Backspace)
        typed = QChar(8);
    else if (!key.text().isEmpty() && key.text().front().isPrint())
        typed = key.text().front();
    else
        return false;

    if (box == m_cmbVideoSize) {
        if (FrameSizeKeyAccepted(typed, box->currentText()))
            return false;
        platform::Beep();
        return true;
    }
    if (NumericKeyAccepted(typed))
        return false;
    ShowMessage(tr("Please enter numerical."), QApplication::applicationName());
    platform::Beep();
    return true;
}

void TfrmSettings::TypedBoxExit(TChoiceCombo *box)
{
    const QString text = box->currentText();
    QString problem;
    if (box == m_cmbVideoSize) {
        const TFrameSizeCheck check = CheckFrameSize(text);
        if (check.Result == TFrameSizeCheck::Evened) {
            ShowMessage(check.Message, tr("Input Error!"));
            box->SetTypedText(check.Corrected);
            UpdateSummary();
            return;
        }
        problem = check.Message;
    } else {
        const TTypedBox kind = box == m_cmbVideoBitRate ? TTypedBox::VideoBitRate
                               : box == m_cmbSamplerate ? TTypedBox::SampleRate
                                                        : TTypedBox::AudioBitRate;
        problem = TypedValueProblem(kind, text);
    }
    if (problem.isEmpty())
        return;
    ShowMessage(problem, QApplication::applicationName());
    if (box->count() > 1) {
        box->Choose(1);
        UpdateSummary();
    }
}
