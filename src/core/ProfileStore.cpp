#include "core/ProfileStore.h"

#include "core/FormatCatalog.h"
#include "core/GlobalUnit.h"

IniFile BuiltInFormatProfile()
{
    return IniFile(QStringLiteral(":/vintra/vintraformat.ini"));
}

IniFile FormatProfile(const QString &section)
{
    IniFile user = GlobalObject->Formats();
    // The first version's formats read their sections as the text of the user's file
    // has them, missing ones as the readers' defaults.
    int code = -1;
    const QString prefix = FormatSection(QString());
    const bool modern = section.startsWith(prefix, Qt::CaseInsensitive) &&
                        ParseIniInteger(section.mid(prefix.size()), code) && IsModernFormat(code);
    if (!modern || user.sectionExists(section))
        return user;
    IniFile builtIn = BuiltInFormatProfile();
    return builtIn.sectionExists(section) ? builtIn : user;
}

IniFile FormatProfile(int code)
{
    return FormatProfile(FormatSection(code));
}
