#pragma once

#include <QLocale>
#include <QTranslator>
#include <memory>
#include <vector>

// The program's texts in the user's language: its own catalogue, built into the program,
// and Qt's for the standard buttons and dialogs (from Qt's translations folder, when the
// system has them). Texts for which no translation exists stay English.
class TTranslations
{
public:
    // Installs, for the first of the locale's languages that the program has a
    // catalogue for, that catalogue and Qt's; nothing for English or an unknown language.
    explicit TTranslations(const QLocale &locale = QLocale());
    // Removes them again: the texts made afterwards are English.
    ~TTranslations();
    TTranslations(const TTranslations &) = delete;
    TTranslations &operator=(const TTranslations &) = delete;

    // The language installed ("de"), empty when none.
    const QString &Language() const { return m_language; }

private:
    std::vector<std::unique_ptr<QTranslator>> m_installed;
    QString m_language;
};
