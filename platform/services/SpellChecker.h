#pragma once

#include <QString>

#include <memory>

// Finds misspelled words in plain text. One checker is shared by the application; without
// one nothing counts as misspelled.
class SpellChecker {
public:
    struct Range {
        qsizetype location = -1; // -1: none found
        qsizetype length = 0;
        bool Found() const { return location >= 0; }
    };

    virtual ~SpellChecker() = default;
    // Whether the word (no spaces) is spelled right in the current language.
    virtual bool IsCorrect(const QString& word) = 0;
    virtual QString Language() const = 0;

    // The first misspelled word that starts at or after start, without wrapping.
    Range CheckSpelling(const QString& text, qsizetype start);

    // The shared checker, or null; the caller keeps ownership of what it sets.
    static SpellChecker* Shared();
    static void SetShared(SpellChecker* checker);
};
