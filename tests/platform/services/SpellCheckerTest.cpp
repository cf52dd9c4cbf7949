/*
 * Checks the search for misspelled words, first against a scripted word list and then against a
 * small Hunspell dictionary written to a temporary folder. A search takes a text and a start index
 * and returns the range of the first unknown word, so a caller walks through a text by starting
 * again from the range it was given.
 */
#include "platform/services/HunspellSpellChecker.h"
#include "platform/services/ScriptedSpellChecker.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(SpellChecker, FindsTheFirstMisspelledWordFromTheStart)
{
    ScriptedSpellChecker checker({"the", "cat", "sat", "don't"});
    // The capital in "The" passes although the list has only "the".
    const QString text = QStringLiteral("The cat sta, don't 'sat' 42 teh.");
    SpellChecker::Range r = checker.CheckSpelling(text, 0);
    ASSERT_TRUE(r.Found());
    EXPECT_EQ(text.mid(r.location, r.length), QStringLiteral("sta"));
    // From inside that word the search goes on after it; quotes and numbers pass.
    r = checker.CheckSpelling(text, r.location + 1);
    ASSERT_TRUE(r.Found());
    EXPECT_EQ(text.mid(r.location, r.length), QStringLiteral("teh"));
    EXPECT_FALSE(checker.CheckSpelling(text, r.location + r.length).Found());
    EXPECT_FALSE(checker.CheckSpelling(QString(), 0).Found());
    EXPECT_FALSE(checker.CheckSpelling(text, 999).Found());
}

TEST(SpellChecker, HunspellReadsAFixedDictionaryFromItsFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile aff(dir.filePath("xx_TEST.aff"));
    ASSERT_TRUE(aff.open(QIODevice::WriteOnly));
    aff.write("SET UTF-8\n");
    aff.close();
    QFile dic(dir.filePath("xx_TEST.dic"));
    ASSERT_TRUE(dic.open(QIODevice::WriteOnly));
    // The first line of a Hunspell word list is the number of words that follow.
    dic.write("3\nalpha\nbeta\ngamma\n");
    dic.close();

    auto checker = HunspellSpellChecker::Create(dir.path(), QStringLiteral("xx_TEST"));
    ASSERT_TRUE(checker);
    EXPECT_EQ(checker->Language(), QStringLiteral("xx_TEST"));
    EXPECT_TRUE(checker->IsCorrect(QStringLiteral("beta")));
    EXPECT_FALSE(checker->IsCorrect(QStringLiteral("delta")));
    const QString text = QStringLiteral("alpha delta gamma");
    const SpellChecker::Range r = checker->CheckSpelling(text, 0);
    EXPECT_EQ(text.mid(r.location, r.length), QStringLiteral("delta"));

    // A missing dictionary gives null, so callers must test the result.
    EXPECT_EQ(HunspellSpellChecker::Create(dir.path(), QStringLiteral("none")), nullptr);
}

} // namespace
