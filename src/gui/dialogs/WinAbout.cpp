/*
 * Builds the About box: a modal, fixed-size dialog with an icon, a bold name-and-version line, a
 * year line, a rights line and a clickable address. TLinkLabel is a QLabel that shows an address,
 * switches its style while the pointer is over it, and opens the address through the platform
 * shell on a left click. The constructor only lays out the widgets. showEvent fills in the texts
 * from GlobalObject each time the dialog is shown.
 */
#include "gui/dialogs/WinAbout.h"

#include "core/GlobalUnit.h"
#include "gui/widgets/Skin.h"
#include "platform/Shell.h"
#include "windowlogic/WindowRules.h"

#include <QDate>
#include <QDateTime>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

TLinkLabel::TLinkLabel(QWidget *parent)
    : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
    // Starts in the normal (not hovered) look, before any enter or leave event has arrived.
    Paint(false);
}

void TLinkLabel::SetAddress(const QString &address)
{
    m_address = address;
    setText(address);
}

void TLinkLabel::Paint(bool hot)
{
    setStyleSheet(hot ? QStringLiteral("color: #d00000; text-decoration: underline;")
                      : QStringLiteral("color: #0000ff; text-decoration: underline;"));
}

void TLinkLabel::enterEvent(QEnterEvent *event)
{
    Paint(true);
    QLabel::enterEvent(event);
}

void TLinkLabel::leaveEvent(QEvent *event)
{
    Paint(false);
    QLabel::leaveEvent(event);
}

// A release counts as a click only if the pointer is still inside the label, so pressing and
// dragging off cancels it. An empty address opens nothing.
void TLinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && !m_address.isEmpty())
        platform::CurrentShell().openUrl(m_address);
}

TfrmAbout::TfrmAbout(QWidget *parent)
    : QDialog(parent)
    , m_icon(new QLabel(this))
    , m_lblAppNameVer(new QLabel(this))
    , m_lbl1(new QLabel(this))
    , m_lbl2(new QLabel(tr("All Rights Reserved"), this))
    , m_link(new TLinkLabel(this))
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(tr("About"));
    setModal(true);
    m_icon->setFixedSize(33, 33);
    m_icon->setPixmap(skin::Pixmap(QStringLiteral("vintra"), QSize(33, 33)));
    m_lblAppNameVer->setObjectName(QStringLiteral("lblAppNameVer"));
    m_lblAppNameVer->setFixedWidth(300);
    QFont bold = m_lblAppNameVer->font();
    bold.setBold(true);
    m_lblAppNameVer->setFont(bold);
    m_lbl1->setObjectName(QStringLiteral("lbl1"));
    m_lbl2->setObjectName(QStringLiteral("lbl2"));
    m_lbl2->setFixedWidth(300);
    m_link->setObjectName(QStringLiteral("lblWebsite"));

    auto *btn1 = new QPushButton(tr("&Ok"), this);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn1->setDefault(true);
    connect(btn1, &QPushButton::clicked, this, &QDialog::accept);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(6);
    texts->addWidget(m_lblAppNameVer);
    texts->addWidget(m_lbl1);
    texts->addWidget(m_lbl2);
    texts->addWidget(m_link);
    texts->addStretch(1);
    auto *top = new QHBoxLayout;
    top->addWidget(m_icon, 0, Qt::AlignTop);
    top->addSpacing(10);
    top->addLayout(texts, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btn1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    setFixedSize(340, 187);
}

void TfrmAbout::showEvent(QShowEvent *event)
{
    // Size and title are set again on every showing. The texts are set here rather than in the
    // constructor so that each showing picks up GlobalObject's current values and the current UTC
    // year.
    setFixedSize(340, 187);
    setWindowTitle(tr("About"));
    const QString address = GlobalObject->WebsiteUrl();
    m_lbl1->setText(AboutYearLine(address, QDateTime::currentDateTimeUtc().date().year()));
    // m_lbl1 has no fixed width, so it is resized to fit whatever AboutYearLine returned.
    m_lbl1->adjustSize();
    // The title and version text are joined directly; no separator is added here.
    m_lblAppNameVer->setText(GlobalObject->ProductTitle() + GlobalObject->VersionText());
    m_link->SetAddress(address);
    QDialog::showEvent(event);
}
