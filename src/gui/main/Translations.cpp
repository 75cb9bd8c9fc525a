/*
 * Picks the first of the locale's UI languages that has a built-in catalogue, installs that
 * catalogue and then Qt's own for the same language, and keeps both translators owned so that the
 * destructor removes exactly the ones it installed.
 */
#include "gui/main/Translations.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>

TTranslations::TTranslations(const QLocale &locale)
{
    // The user's languages in order of preference ("de-AT", "de", "en", …): the first
    // that the program speaks wins, and English, its own, ends the search.
    QString language;
    for (const QString &ui : locale.uiLanguages()) {
        // Locale names use hyphens and the catalogue files use underscores: "de-AT" becomes
        // "de_AT" with the base "de", and both are tried, the full name first.
        const QString name = QString(ui).replace(QLatin1Char('-'), QLatin1Char('_'));
        const QString base = name.section(QLatin1Char('_'), 0, 0);
        if (base == QLatin1String("en") || base == QLatin1String("C"))
            return;
        for (const QString &candidate : {name, base})
            if (QFileInfo::exists(QStringLiteral(":/i18n/vintra_%1.qm").arg(candidate))) {
                language = candidate;
                break;
            }
        if (!language.isEmpty())
            break;
    }
    auto own = std::make_unique<QTranslator>();
    // If the program's own catalogue fails to load, nothing is installed and Language() stays
    // empty, so Qt's catalogue is only tried after the program's own.
    if (language.isEmpty() || !own->load(QStringLiteral(":/i18n/vintra_%1.qm").arg(language)))
        return;
    m_language = language;
    QCoreApplication::installTranslator(own.get());
    m_installed.push_back(std::move(own));

    auto qt = std::make_unique<QTranslator>();
    if (qt->load(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt.get());
        m_installed.push_back(std::move(qt));
    }
}

TTranslations::~TTranslations()
{
    for (const auto &translator : m_installed)
        QCoreApplication::removeTranslator(translator.get());
}
