#pragma once

#include "TestEnv.h"

#include <QProcess>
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
    QProcessEnvironment toolEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home());
        env.insert("XDG_CONFIG_HOME", tempPath("config"));
        return env;
    }
    static QString toolPath() { return QStringLiteral(VINTRA_BIN_DIR) + "/vintra-convert"; }
    ToolRun convert(const QStringList &args, const QByteArray &input = QByteArray())
    {
        QProcess p;
        p.setProcessEnvironment(toolEnvironment());
        p.start(toolPath(), args);
        p.write(input);
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(300000));
        return ToolRun{p.exitCode(), QString::fromLocal8Bit(p.readAllStandardOutput()),
                       QString::fromLocal8Bit(p.readAllStandardError())};
    }
    QString outDir() const { return tempPath("out"); }
};
