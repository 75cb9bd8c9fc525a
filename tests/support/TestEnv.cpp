/*
 * Isolates each test's environment and gives it file helpers. setEnv and unsetEnv record a
 * variable's earlier state before changing it, and TearDown puts back every recorded variable.
 * SetUp points HOME and XDG_CONFIG_HOME into the temporary folder. GlobalEnv creates the global
 * object only after that redirection and frees it before the restore, so the object only ever sees
 * the test's folders.
 */
#include "TestEnv.h"

#include "core/GlobalUnit.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cstdlib>

bool WaitFor(const std::function<bool()> &condition, int ms)
{
    QElapsedTimer t;
    t.start();
    // The condition is checked before the timeout, so a condition that already holds returns true
    // even when ms is zero.
    while (!condition()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

void TestEnv::SetUp()
{
    ASSERT_TRUE(m_tmp.isValid());
    QDir(m_tmp.path()).mkpath("home");
    setEnv("HOME", home());
    setEnv("XDG_CONFIG_HOME", tempPath("config"));
    unsetEnv("USERPROFILE");
}

void TestEnv::TearDown()
{
    for (auto &[name, value] : m_saved) {
        if (value)
            qputenv(name.c_str(), *value);
        else
            qunsetenv(name.c_str());
    }
    m_saved.clear();
}

QString TestEnv::tempPath(const QString &relative) const
{
    return relative.isEmpty() ? m_tmp.path() : m_tmp.path() + QLatin1Char('/') + relative;
}

void TestEnv::remember(const char *name)
{
    // Only the first change is recorded, so a variable set twice is still restored to its value
    // from before the test.
    if (m_saved.count(name))
        return;
    if (qEnvironmentVariableIsSet(name))
        m_saved[name] = qgetenv(name);
    else
        m_saved[name] = std::nullopt;
}

void TestEnv::setEnv(const char *name, const QString &value)
{
    remember(name);
    qputenv(name, value.toLocal8Bit());
}

void TestEnv::unsetEnv(const char *name)
{
    remember(name);
    qunsetenv(name);
}

QByteArray TestEnv::readAll(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as an empty array, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void TestEnv::writeAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

void GlobalEnv::SetUp()
{
    TestEnv::SetUp();
    CreateGlobalObject();
}

void GlobalEnv::TearDown()
{
    FreeGlobalObject();
    TestEnv::TearDown();
}
