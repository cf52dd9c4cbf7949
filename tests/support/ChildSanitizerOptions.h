#pragma once

#include <QProcessEnvironment>
#include <QString>

// A program a test starts runs with the sanitizer options of the test, its leak check off.
inline void SetChildSanitizerOptions(QProcessEnvironment& environment)
{
    const QString key = QStringLiteral("ASAN_OPTIONS");
    const QString inherited = environment.value(key);
    const QString noLeaks = QStringLiteral("detect_leaks=0");
    environment.insert(key, inherited.isEmpty() ? noLeaks : inherited + QLatin1Char(':') + noLeaks);
}
