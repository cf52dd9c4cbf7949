#pragma once

#include "platform/services/SpellChecker.h"

#include <QSet>

// A checker for tests: a fixed word list, compared without case.
class ScriptedSpellChecker : public SpellChecker {
public:
    explicit ScriptedSpellChecker(const QStringList& words);

    bool IsCorrect(const QString& word) override;
    QString Language() const override { return QStringLiteral("scripted"); }

    int fChecks = 0;

private:
    QSet<QString> fWords;
};
