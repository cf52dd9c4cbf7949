#include "platform/services/HunspellSpellChecker.h"

#include <QDir>
#include <QFileInfo>

#include <hunspell/hunspell.hxx>

HunspellSpellChecker::HunspellSpellChecker(
    std::unique_ptr<Hunspell> engine, const QString& language)
    : fEngine(std::move(engine))
    , fLanguage(language)
{
}

HunspellSpellChecker::~HunspellSpellChecker() = default;

std::unique_ptr<HunspellSpellChecker> HunspellSpellChecker::Create(
    const QString& folder, const QString& language)
{
    const QDir dir(folder);
    const QString aff = dir.filePath(language + QStringLiteral(".aff"));
    const QString dic = dir.filePath(language + QStringLiteral(".dic"));
    if (!QFileInfo(aff).isReadable() || !QFileInfo(dic).isReadable())
        return nullptr;
    auto engine = std::make_unique<Hunspell>(
        QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData());
    return std::unique_ptr<HunspellSpellChecker>(
        new HunspellSpellChecker(std::move(engine), language));
}

bool HunspellSpellChecker::IsCorrect(const QString& word)
{
    // The dictionaries of the folder are UTF-8 (en_US is ASCII), as is what we hand over.
    return fEngine->spell(word.toStdString());
}
