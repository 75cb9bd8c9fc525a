#pragma once

#include "TestEnv.h"

#include "Launcher.h"

#include <QStringList>

struct ToolRun
{
    int exitCode = -1;
    QString out, err;
    // The destination of "OK <source> -> <destination>", empty when the source failed.
    QString destinationOf(const QString &source) const
    {
        const QString prefix = QStringLiteral("OK ") + source + QStringLiteral(" -> ");
        for (const QString &line : out.split(QLatin1Char('\n')))
            if (line.startsWith(prefix))
                return line.mid(prefix.size());
        return QString();
    }
};

// vintra-convert as a user runs it, with a home and data folder of the test's own.
class ConvertTool : public TestEnv
{
protected:
    // The test's environment for the programs it starts (through the tests' helper).
    std::map<QString, QString> toolEnvironment() const
    {
        return {{"HOME", home()}, {"XDG_CONFIG_HOME", tempPath("config")}};
    }
    static QString toolPath() { return QStringLiteral(VINTRA_BIN_DIR) + "/vintra-convert"; }
    ToolRun convert(const QStringList &args, const QByteArray &input = QByteArray())
    {
        const launcher::Result r = launcher::Run(toolPath(), args, toolEnvironment(), 300000, input);
        EXPECT_TRUE(r.finished);
        return ToolRun{r.exitCode, QString::fromLocal8Bit(r.out), QString::fromLocal8Bit(r.err)};
    }
    QString outDir() const { return tempPath("out"); }
};
