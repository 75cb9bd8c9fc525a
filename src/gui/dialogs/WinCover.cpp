/*
 * Loads the splash picture and shows it in a frameless, always-on-top window that is sized to the
 * picture and centred on the primary screen. A JPEG beside the program is preferred over the
 * built-in resource. A timer started in the constructor fires every 2000 ms and closes the window
 * once the main window it was given is visible.
 */
#include "gui/dialogs/WinCover.h"

#include "platform/Jpeg.h"

#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>

namespace {

QImage ReadJpegFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened yields a null image, which LoadCoverPicture takes as the cue to
    // try the next source.
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    return platform::ReadJpeg(file.readAll());
}

} // namespace

QImage LoadCoverPicture(const QString &programDir)
{
    const QImage own = ReadJpegFile(programDir + QStringLiteral("/skin/vintracover.jpg"));
    if (!own.isNull())
        return own;
    // The ':' prefix names a Qt resource built into the program; if that cannot be read either,
    // the result is null.
    return ReadJpegFile(QStringLiteral(":/skin/vintracover.jpg"));
}

TfrmCover::TfrmCover(QWidget *mainWindow)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_mainWindow(mainWindow)
    , m_picture(LoadCoverPicture(QCoreApplication::applicationDirPath()))
    , m_imgCover(new QLabel(this))
{
    setObjectName(QStringLiteral("frmCover"));
    // Closing only hides the window, so the object and Picture() outlive close().
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_imgCover->setObjectName(QStringLiteral("imgCover"));
    m_imgCover->setPixmap(QPixmap::fromImage(m_picture));
    m_imgCover->setScaledContents(true);
    connect(&m_tmr1, &QTimer::timeout, this, &TfrmCover::tmr1Timer);
    m_tmr1.start(2000);
}

void TfrmCover::showEvent(QShowEvent *event)
{
    // With no picture the label stays empty and the window takes 480 by 300.
    const QSize size = m_picture.isNull() ? QSize(480, 300) : m_picture.size();
    setFixedSize(size);
    m_imgCover->setGeometry(rect());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    QWidget::showEvent(event);
}

void TfrmCover::tmr1Timer()
{
    // While m_mainWindow is null or hidden the timer keeps firing and the splash stays.
    if (m_mainWindow && m_mainWindow->isVisible()) {
        m_tmr1.stop();
        close();
    }
}
