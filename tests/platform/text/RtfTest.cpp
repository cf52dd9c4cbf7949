// RTF written and read back, RTF as other programs write it, and damaged or hostile input,
// which must give text and never more than the data holds.
#include <gtest/gtest.h>

#include "platform/text/RtfReader.h"
#include "platform/text/RtfWriter.h"
#include "platform/text/TextExport.h"

namespace {

// Builds the attributes that the tests compare against. An argument left out stays unset, which is
// not equal to a value that happens to match the default.
TextAttributes With(const std::optional<Font>& font, const std::optional<TextColor>& color = {},
    int underline = 0, const std::optional<ParagraphStyle>& style = {})
{
    TextAttributes a;
    a.font = font;
    a.foregroundColor = color;
    a.underlineStyle = underline;
    a.paragraphStyle = style;
    return a;
}

const ParagraphStyle kCentre {TextAlignment::Center, 0};
const ParagraphStyle kRightOneAndAHalf {TextAlignment::Right, 1.5};
// Natural alignment set explicitly is different from having no paragraph style, and the round trip
// must keep the two apart.
const ParagraphStyle kNatural {TextAlignment::Natural, 0};

// Neighbouring pieces differ in at least one attribute, so they stay six separate runs. Within a
// paragraph the style is the same throughout, because RTF sets alignment and line height for whole
// paragraphs.
AttributedString Styled()
{
    AttributedString s;
    const Font bold(QStringLiteral("DejaVu Sans"), 12, true, false);
    // RTF's \fs counts half points, so 10.25 would need 20.5 of them. The size tests that the
    // writer and reader keep what \fs alone can't hold.
    const Font grande(QStringLiteral("Lucida Grande"), 10.25, false, true);
    // Braces and the backslash are RTF syntax and come back as text only if the writer escapes
    // them.
    s.Append(QStringLiteral("Bold {braces} \\ "), With(bold, TextColor {1, 0, 0, 1}, 0, kCentre));
    // These colour parts are whole bytes (0.2 * 255 = 51, then 102 and 153), so they survive a
    // colour table of 0 to 255 without rounding.
    s.Append(QStringLiteral("caf\u00e9 \u20ac\n"),
        With(grande, TextColor {0.2, 0.4, 0.6, 1}, 1, kCentre));
    s.Append(QStringLiteral("plain\ttab\u2028line "),
        With(std::nullopt, std::nullopt, 0, kRightOneAndAHalf));
    s.Append(QString::fromUtf8("\xF0\x9F\x98\x80 smile\n"),
        With(bold, std::nullopt, 1, kRightOneAndAHalf));
    // The missing style follows a right-aligned paragraph, so the earlier alignment must not carry
    // over into this one.
    s.Append(QStringLiteral("no style\n"), With(grande));
    s.Append(QStringLiteral("natural"), With(std::nullopt, std::nullopt, 0, kNatural));
    return s;
}

// One input with the text that can be saved from it. In the cases below, truncated means that the
// data ran out before the outermost group was closed.
struct Damaged {
    const char* name;
    QByteArray data;
    QString text;
    bool isRtf;
    bool truncated;
};

} // namespace

TEST(Rtf, WrittenTextReadsBackTheSame)
{
    const AttributedString s = Styled();
    const QByteArray rtf = RtfWriter::Write(s);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi"));
    const RtfReader::Result back = RtfReader::Read(rtf);
    EXPECT_TRUE(back.isRtf);
    EXPECT_FALSE(back.truncated);
    EXPECT_EQ(back.text.String(), s.String());
    // The counts must agree before the loop indexes both lists.
    ASSERT_EQ(back.text.Runs().size(), s.Runs().size());
    for (std::size_t i = 0; i < s.Runs().size(); ++i) {
        EXPECT_EQ(back.text.Runs()[i].range, s.Runs()[i].range) << i;
        EXPECT_EQ(back.text.Runs()[i].attributes, s.Runs()[i].attributes) << i;
    }
    // A part of it, and nothing.
    EXPECT_EQ(RtfReader::ReadString(RtfWriter::Write(s, {5, 8})), s.Substring({5, 8}));
    // Empty text still gives a complete RTF document, not empty data, which would read back as not
    // RTF.
    const RtfReader::Result empty = RtfReader::Read(RtfWriter::Write(AttributedString()));
    EXPECT_TRUE(empty.isRtf);
    EXPECT_TRUE(empty.text.IsEmpty());
}

TEST(Rtf, ReadsWhatOtherWritersWrite)
{
    const QByteArray rtf
        = "{\\rtf1\\ansi\\ansicpg1252\\cocoartf2580\n"
          "{\\fonttbl\\f0\\fswiss\\fcharset0 Helvetica;\\f1\\fnil\\fcharset0 LucidaGrande-Bold;}\n"
          "{\\colortbl;\\red255\\green255\\blue255;\\red0\\green0\\blue255;}\n"
          "{\\*\\expandedcolortbl;;\\csgenericrgb\\c0\\c0\\c100000;}\n"
          "\\pard\\tx560\\pardirnatural\\qc\\partightenfactor0\n"
          "\n"
          "\\f0\\fs24 \\cf2 Hello \\f1 w\\'f6rld\\\n"
          "\\fs20 \\ul second\\ulnone  line}";
    const AttributedString s = RtfReader::ReadString(rtf);
    EXPECT_EQ(s.String(), QStringLiteral("Hello w\u00f6rld\nsecond line"));
    const TextColor blue {0, 0, 1, 1};
    EXPECT_EQ(s.AttributesAt(0), With(Font(QStringLiteral("Helvetica"), 12), blue, 0, kCentre));
    // A face name in the table gives its family with the trait.
    EXPECT_EQ(
        s.AttributesAt(6), With(Font(QStringLiteral("LucidaGrande"), 12, true), blue, 0, kCentre));
    EXPECT_EQ(s.AttributesAt(11), s.AttributesAt(6)); // the line break
    // No \pard comes in between, so the centring still holds. \fs20 gives 10 points, and bold
    // comes from the face name alone, as there is no \b.
    EXPECT_EQ(
        s.AttributesAt(12), With(Font(QStringLiteral("LucidaGrande"), 10, true), blue, 1, kCentre));
    EXPECT_EQ(s.AttributesAt(19).underlineStyle, 0);
}

TEST(Rtf, DamagedAndHostileInputGivesTextAndNothingMore)
{
    // The group holding "b" lies beyond the nesting limit and is dropped, but its braces are still
    // matched, so "c" after it is read.
    const QByteArray deep
        = "{\\rtf1 a" + QByteArray(1000, '{') + "b" + QByteArray(1000, '}') + "c}";
    // With the outer group this makes 256 open groups, which must still be read in full.
    const QByteArray justDeepEnough
        = "{\\rtf1 a" + QByteArray(255, '{') + "b" + QByteArray(255, '}') + "c}";
    const Damaged cases[] = {
        {"empty", "", {}, false, false},
        {"not RTF", "plain text {\\rtf1 x}", {}, false, false},
        {"binary", QByteArray("\x00\xff{\\rtf", 7), {}, false, false},
        {"leading blanks", "\n  {\\rtf1 ok}", QStringLiteral("ok"), true, false},
        {"truncated", "{\\rtf1 abc{\\b def", QStringLiteral("abcdef"), true, true},
        {"ends in a backslash", "{\\rtf1 abc\\", QStringLiteral("abc"), true, true},
        {"too deep", deep, QStringLiteral("ac"), true, false},
        {"deep enough", justDeepEnough, QStringLiteral("abc"), true, false},
        {"long word", "{\\rtf1 \\" + QByteArray(100, 'a') + " x}", QStringLiteral("x"), true,
            false},
        {"word of 32", "{\\rtf1 \\" + QByteArray(31, 'a') + "b x}", QStringLiteral("x"), true,
            false},
        {"bin past the end", "{\\rtf1 a\\bin999999999999 xyz}", QStringLiteral("a"), true, true},
        {"bin with braces", "{\\rtf1 a\\bin4 }}}{b}", QStringLiteral("ab"), true, false},
        {"negative bin", "{\\rtf1 a\\bin-5 b}", QStringLiteral("ab"), true, false},
        {"bin in a skipped group", "{\\rtf1 a{\\*\\x\\bin2 }}}b}", QStringLiteral("ab"), true,
            false},
        {"pictures and objects", "{\\rtf1 a{\\pict\\pngblip 8950}b{\\object{\\*\\objdata 01}}c}",
            QStringLiteral("abc"), true, false},
        {"field result only",
            "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt link}}}",
            QStringLiteral("link"), true, false},
        {"include field", "{\\rtf1 {\\field{\\fldinst INCLUDETEXT \"/etc/passwd\"}{\\fldrslt }}x}",
            QStringLiteral("x"), true, false},
        {"unicode", "{\\rtf1 \\u8364?\\uc0\\u8364 x\\uc2\\u233 ab c}",
            QStringLiteral("\u20ac\u20acx\u00e9 c"), true, false},
        {"bad unicode", "{\\rtf1 \\u70000?\\u-40000?\\u0?\\u-10240?x\\u-9216?}",
            QStringLiteral("\ufffd\ufffd\ufffd\ufffdx\ufffd"), true, false},
        {"surrogate pair", "{\\rtf1 \\u-10179?\\u-8704?}", QString::fromUtf8("\xF0\x9F\x98\x80"),
            true, false},
        {"code pages", "{\\rtf1\\ansi \\'e9\\'80{\\ansicpg10000 }}", QStringLiteral("\u00e9\u20ac"),
            true, false},
        {"mac roman", "{\\rtf1\\mac \\'8e}", QStringLiteral("\u00e9"), true, false},
        {"unmatched close", "{\\rtf1 a}}}b", QStringLiteral("a"), true, false},
    };
    for (const Damaged& c : cases) {
        const RtfReader::Result r = RtfReader::Read(c.data);
        EXPECT_EQ(r.text.String(), c.text) << c.name;
        EXPECT_EQ(r.isRtf, c.isRtf) << c.name;
        EXPECT_EQ(r.truncated, c.truncated) << c.name;
    }
}

TEST(Rtf, BadTableIndexesAndHugeParametersGiveDefaultsAndClampedValues)
{
    // Each letter tests one thing: "a" has indexes beyond both tables, "b" valid ones, "c" a huge
    // size and "d" a huge negative font index.
    const AttributedString s = RtfReader::ReadString(
        "{\\rtf1{\\fonttbl\\f0 Helvetica;}{\\colortbl;\\red300\\green-5\\blue9;}"
        "\\f7\\cf9 a\\f0\\cf1 b\\fs99999999999999999999 c\\f-99999999999999 d}");
    ASSERT_EQ(s.Length(), 4);
    EXPECT_EQ(s.AttributesAt(0), TextAttributes {});
    // No \fs has been read yet, so the size is RTF's default of 24 half points.
    EXPECT_EQ(s.AttributesAt(1).font, Font(QStringLiteral("Helvetica"), 12));
    // Colour values are clamped to 0 to 255 before the division: 300 becomes 1 and -5 becomes 0.
    EXPECT_EQ(s.AttributesAt(1).foregroundColor, (TextColor {1, 0, 9 / 255.0, 1}));
    // The parameter stops at the largest 32-bit integer and is then halved like any other \fs.
    EXPECT_EQ(s.AttributesAt(2).font->PointSize(), 2147483647 / 2.0);
    // An index out of the table keeps only the size that was set.
    EXPECT_EQ(
        s.AttributesAt(3).font, Font(TextAttributes::DefaultFont().Family(), 2147483647 / 2.0));
}

TEST(TextExport, HtmlAndPlainText)
{
    AttributedString s;
    s.Append(QStringLiteral("a<b>&"),
        With(Font(QStringLiteral("Lucida Grande"), 12, true), TextColor {1, 0, 0, 1}));
    // The line break opens this run but ends the first paragraph, so the HTML has two paragraphs,
    // counted at the end.
    s.Append(QStringLiteral("\nright"), With(std::nullopt, std::nullopt, 1, kRightOneAndAHalf));
    EXPECT_EQ(TextExport::Data(s, TextDocumentType::PlainText), s.String().toUtf8());
    // The range is a start and a length: two characters from index 2 of "a<b>&" are "b>", left
    // unescaped in plain text.
    EXPECT_EQ(TextExport::Data(s, {2, 2}, TextDocumentType::PlainText), QByteArray("b>"));
    EXPECT_EQ(TextExport::Data(s, TextDocumentType::Rtf), RtfWriter::Write(s));
    const QString html = QString::fromUtf8(TextExport::Data(s, TextDocumentType::Html));
    EXPECT_TRUE(html.contains(QStringLiteral("a&lt;b&gt;&amp;"))) << html.toStdString();
    // The HTML names the family that was asked for, not the installed substitute that draws it.
    EXPECT_TRUE(html.contains(
        QStringLiteral("font-family: 'Lucida Grande'; font-size: 12pt; font-weight: bold")));
    EXPECT_TRUE(html.contains(QStringLiteral("color: rgba(255, 0, 0, 1)")));
    EXPECT_TRUE(html.contains(QStringLiteral("text-align: right; line-height: 1.5")));
    EXPECT_TRUE(html.contains(QStringLiteral("text-decoration: underline")));
    EXPECT_EQ(html.count(QStringLiteral("<p ")), 2);
}
