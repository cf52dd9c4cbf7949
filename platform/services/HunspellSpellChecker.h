#pragma once

#include "platform/services/SpellChecker.h"

#include <memory>

class Hunspell;

// Hunspell over the .aff and .dic files of a language in a dictionary folder.
class HunspellSpellChecker : public SpellChecker {
public:
    static QString DefaultFolder() { return QStringLiteral("/usr/share/hunspell"); }

    // Null when the folder holds no dictionary for the language.
    static std::unique_ptr<HunspellSpellChecker> Create(
        const QString& folder = DefaultFolder(), const QString& language = QStringLiteral("en_US"));
    ~HunspellSpellChecker() override;

    bool IsCorrect(const QString& word) override;
    QString Language() const override { return fLanguage; }

private:
    HunspellSpellChecker(std::unique_ptr<Hunspell> engine, const QString& language);

    std::unique_ptr<Hunspell> fEngine;
    QString fLanguage;
};
