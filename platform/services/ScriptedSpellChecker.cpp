#include "platform/services/ScriptedSpellChecker.h"

ScriptedSpellChecker::ScriptedSpellChecker(const QStringList& words)
{
    for (const QString& w : words)
        fWords.insert(w.toLower());
}

bool ScriptedSpellChecker::IsCorrect(const QString& word)
{
    ++fChecks;
    return fWords.contains(word.toLower());
}
