#pragma once

#include <QSpinBox>

// A spin box whose text may be typed freely: each whole number typed goes to
// integerEdited at once; text that is no whole number when the typing ends (Enter, or the
// focus leaving) is reported as "'text' is not a valid integer value" through the
// application's error handler, and the box shows its value again.
class TIntSpinEdit : public QSpinBox
{
    Q_OBJECT
public:
    explicit TIntSpinEdit(QWidget *parent = nullptr);

signals:
    void integerEdited(int value);

protected:
    QValidator::State validate(QString &input, int &pos) const override;
    int valueFromText(const QString &text) const override;

private:
    void TextEdited(const QString &text);
    void TypingEnded();

    QString m_invalidText;
    bool m_invalid = false;
    int m_lastValue = 0;
};
