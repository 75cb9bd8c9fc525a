#include "gui/widgets/IntSpinEdit.h"

#include "gui/widgets/ErrorBox.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTimer>
#include <stdexcept>

TIntSpinEdit::TIntSpinEdit(QWidget *parent)
    : QSpinBox(parent)
{
    setKeyboardTracking(true);
    connect(lineEdit(), &QLineEdit::textEdited, this, &TIntSpinEdit::TextEdited);
    connect(this, &QSpinBox::valueChanged, this, [this](int value) {
        // The box reports its value again when the typing ends; only a new value is news
        // (and makes an earlier bad text stale).
        if (value == m_lastValue)
            return;
        m_lastValue = value;
        m_invalid = false;
        emit integerEdited(value);
    });
    connect(this, &QAbstractSpinBox::editingFinished, this, &TIntSpinEdit::TypingEnded);
}

QValidator::State TIntSpinEdit::validate(QString &, int &) const
{
    // Anything may be typed; what is no number is reported when the typing ends.
    return QValidator::Acceptable;
}

int TIntSpinEdit::valueFromText(const QString &text) const
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::clamp(value, minimum(), maximum()) : this->value();
}

void TIntSpinEdit::TextEdited(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    m_invalid = !ok;
    if (!ok) {
        m_invalidText = text;
        return;
    }
    setValue(std::clamp(value, minimum(), maximum()));
}

void TIntSpinEdit::TypingEnded()
{
    if (!m_invalid)
        return;
    m_invalid = false;
    const QString text = m_invalidText;
    setValue(value());
    lineEdit()->setText(textFromValue(value()));
    // Shown once the focus change is over, in the error handler's box.
    QTimer::singleShot(0, this, [text] {
        ShowApplicationError(std::make_exception_ptr(std::invalid_argument(
            QCoreApplication::translate("JobBuilder", "'%1' is not a valid integer value").arg(text).toStdString())));
    });
}
