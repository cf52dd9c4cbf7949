#include "platform/services/SpellChecker.h"

namespace {
SpellChecker* gShared = nullptr;

bool IsWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QChar('\'') || c == QChar(0x2019);
}
} // namespace

SpellChecker* SpellChecker::Shared()
{
    return gShared;
}

void SpellChecker::SetShared(SpellChecker* checker)
{
    gShared = checker;
}

SpellChecker::Range SpellChecker::CheckSpelling(const QString& text, qsizetype start)
{
    Range none;
    if (start < 0)
        start = 0;
    qsizetype i = start;
    // A start inside a word skips the rest of that word.
    while (i > 0 && i < text.size() && IsWordCharacter(text[i - 1]) && IsWordCharacter(text[i]))
        ++i;
    while (i < text.size()) {
        while (i < text.size() && !IsWordCharacter(text[i]))
            ++i;
        const qsizetype begin = i;
        while (i < text.size() && IsWordCharacter(text[i]))
            ++i;
        if (i == begin)
            break;
        QString word = text.mid(begin, i - begin);
        // Apostrophes at the ends are quotation marks.
        qsizetype lead = 0;
        while (lead < word.size() && !word[lead].isLetterOrNumber())
            ++lead;
        qsizetype trail = word.size();
        while (trail > lead && !word[trail - 1].isLetterOrNumber())
            --trail;
        if (trail <= lead)
            continue;
        word = word.mid(lead, trail - lead);
        bool hasLetter = false;
        for (QChar c : word)
            hasLetter = hasLetter || c.isLetter();
        if (hasLetter && !IsCorrect(word))
            return Range {begin + lead, trail - lead};
    }
    return none;
}
