#pragma once

#include <QDialog>
#include <QLabel>

// A label that shows an address and opens it when clicked: blue, red under the pointer.
class TLinkLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TLinkLabel(QWidget *parent = nullptr);
    void SetAddress(const QString &address);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void Paint(bool hot);
    QString m_address;
};

// The About box: the product, its version, the years and the web site.
class TfrmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *m_icon;
    QLabel *m_lblAppNameVer;
    QLabel *m_lbl1;
    QLabel *m_lbl2;
    TLinkLabel *m_link;
};
