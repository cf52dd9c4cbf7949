/*
 * Turns typed lengths into values and back, either as feet and inches by its own parser or as
 * plain numbers through a NumberFormatter. In feet-and-inch mode getObjectValue runs
 * ParseEnglishLength, which pulls marks and numbers from a LengthScanner and fills a
 * QLLengthValue; stringForObjectValue sends such a value through EnglishLengthString. While the
 * user types, isPartialStringValid filters the characters, parses with the same method and leaves
 * the last word to the delegate. The unit mode decides the type in the QVariant, so a value must
 * be formatted in the mode that made it.
 */
#include "ui/controls/QLLengthFormatter.h"

#include "engine/dimensions/MeasurementParsing.h"

#include <QLocale>

namespace {

// Reads the tokens of a feet-and-inch text, skipping blanks between them.
class LengthScanner {
public:
    // Keeps a reference, so the text must outlive the scanner.
    explicit LengthScanner(const QString& text)
        : m_text(text)
    {
    }

    void skipBlanks()
    {
        while (m_at < m_text.size() && m_text[m_at].isSpace())
            ++m_at;
    }
    bool atEnd()
    {
        skipBlanks();
        return m_at >= m_text.size();
    }
    bool match(QChar c)
    {
        skipBlanks();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    // A whole number with an optional "-": none gives Missing, a run too long for 64 bits
    // TooLong.
    enum Result { Read, Missing, Negative, TooLong };
    // Moves on only past a number it has found: after Missing or TooLong the position stays where
    // it was, apart from skipped blanks. "-0" counts as Read with 0, and value is written only for
    // Read.
    Result number(uint64_t* value, int* digits = nullptr)
    {
        skipBlanks();
        qsizetype at = m_at;
        const bool minus = at < m_text.size() && m_text[at] == QLatin1Char('-');
        if (minus)
            ++at;
        int n = 0;
        uint64_t v = 0;
        while (at < m_text.size() && m_text[at] >= QLatin1Char('0')
            && m_text[at] <= QLatin1Char('9')) {
            if (++n > kMaxParsedDigits)
                return TooLong;
            v = v * 10 + uint64_t(m_text[at].unicode() - '0');
            ++at;
        }
        if (n == 0)
            return Missing;
        m_at = at;
        if (minus && v != 0)
            return Negative;
        *value = v;
        if (digits)
            *digits = n;
        return Read;
    }

private:
    const QString& m_text;
    qsizetype m_at = 0;
};

// The denominator of a decimal: 2 digits give 100, none gives 1.
uint64_t PowerOfTen(int count)
{
    uint64_t p = 1;
    while (count-- > 0)
        p *= 10;
    return p;
}

} // namespace

QLLengthFormatter::QLLengthFormatter() = default;
QLLengthFormatter::~QLLengthFormatter() = default;

NumberFormatter& QLLengthFormatter::numberFormatter() const
{
    if (!m_numberFormatter)
        m_numberFormatter = std::make_unique<NumberFormatter>();
    return *m_numberFormatter;
}

bool QLLengthFormatter::ParseEnglishLength(const QString& text, QLLengthValue* length)
{
    LengthScanner s(text);
    // The sign in front holds for the whole length, so it is taken off here and applied at the
    // end. A second "-" before a number other than 0 makes the text fail.
    const bool negative = s.match(QLatin1Char('-'));
    if (negative && s.atEnd())
        return false;
    uint64_t n = 0;
    if (s.number(&n) != LengthScanner::Read)
        return false;
    QLLengthValue v;
    // Each round holds a number n and lets the mark after it decide what n was. For 5'6-1/2" the
    // rounds set feet 5, inches 6, then numerator 1 and denominator 2, giving 60 + 6 + 0.5 = 66.5.
    // A fraction or decimal must end the text, apart from a closing inch mark.
    for (;;) {
        if (s.match(QLatin1Char('\''))) {
            v.feet = n;
        } else if (s.match(QLatin1Char('/'))) {
            v.numerator = n;
            // A missing denominator stays 0, which the sum below counts as no fraction.
            const LengthScanner::Result r = s.number(&v.denominator);
            if (r == LengthScanner::Negative || r == LengthScanner::TooLong)
                return false;
            s.match(QLatin1Char('"'));
            if (!s.atEnd())
                return false;
            break;
        } else if (s.match(QLatin1Char('.'))) {
            v.isDecimal = true;
            v.inches = n;
            int digits = 0;
            const LengthScanner::Result r = s.number(&v.numerator, &digits);
            if (r == LengthScanner::Negative || r == LengthScanner::TooLong)
                return false;
            // The digit count keeps leading zeros: 1.05 gives numerator 5 over 100, not 5 over 10.
            v.denominator = PowerOfTen(digits);
            s.match(QLatin1Char('"'));
            if (!s.atEnd())
                return false;
            break;
        } else if (s.match(QLatin1Char('-')) || s.match(QLatin1Char('"')) || s.atEnd()) {
            v.inches = n;
        }
        // Any other text after n drops it.
        if (s.atEnd())
            break;
        const LengthScanner::Result r = s.number(&n);
        if (r == LengthScanner::Negative || r == LengthScanner::TooLong)
            return false;
        if (r == LengthScanner::Missing)
            break;
    }
    v.sign = negative ? -1 : 1;
    const double fraction = v.denominator > 0 ? double(v.numerator) / double(v.denominator) : 0;
    v.value = (double(v.feet) * 12 + double(v.inches) + fraction) * double(v.sign);
    if (length)
        *length = v;
    return true;
}

QString QLLengthFormatter::EnglishLengthString(const QLLengthValue& v)
{
    QString text;
    if (v.sign < 0)
        text += QLatin1Char('-');
    if (v.feet)
        text += QString::number(v.feet) + QLatin1Char('\'');
    if (v.inches)
        text += QString::number(v.inches);
    if (v.isDecimal) {
        if (v.numerator) {
            int width = 0;
            // Counts the zeros of the denominator to restore leading zeros: 5 over 100 has width 2
            // and prints as .05.
            for (uint64_t d = v.denominator; d >= 10 && d % 10 == 0; d /= 10)
                ++width;
            text += QLatin1Char('.')
                + QStringLiteral("%1").arg(v.numerator, width, 10, QLatin1Char('0'));
        }
    } else {
        // The dash keeps whole inches apart from the fraction: 6-1/2, not 61/2.
        if (v.inches && v.numerator && v.denominator)
            text += QLatin1Char('-');
        if (v.numerator && v.denominator)
            text += QStringLiteral("%1/%2").arg(v.numerator).arg(v.denominator);
    }
    // Feet alone end in their own mark, so 5' gets no inch mark.
    if (!text.endsWith(QLatin1Char('\'')))
        text += QLatin1Char('"');
    return text;
}

QString QLLengthFormatter::stringForObjectValue(const QVariant& value) const
{
    if (!value.isValid() || value.isNull())
        return {};
    if (!m_englishUnits)
        return numberFormatter().stringForObjectValue(value);
    if (value.userType() != qMetaTypeId<QLLengthValue>())
        return {};
    return EnglishLengthString(value.value<QLLengthValue>());
}

bool QLLengthFormatter::getObjectValue(QVariant* value, const QString& text) const
{
    if (!value)
        return true;
    if (text.isEmpty()) {
        *value = QVariant();
        return true;
    }
    if (!m_englishUnits)
        return numberFormatter().getObjectValue(value, text);
    QLLengthValue length;
    // On failure the caller's value is left as it was.
    if (!ParseEnglishLength(text, &length))
        return false;
    *value = QVariant::fromValue(length);
    return true;
}

bool QLLengthFormatter::isPartialStringValid(const QString& text) const
{
    // A lone minus is no length yet but must be allowed as the start of one.
    if (text == QStringLiteral("-"))
        return true;
    const QString allowed
        = m_englishUnits ? QStringLiteral("0123456789'\"/-.") : QStringLiteral("0123456789.-");
    for (QChar c : text) {
        if (!allowed.contains(c))
            return false;
    }
    QVariant value;
    if (!getObjectValue(&value, text))
        return false;
    return m_delegate && m_delegate(*this, value);
}
