/*
 * Turns XML and binary property lists into QVariant trees, and QVariant trees into XML, with
 * libplist parsing and writing. Reading runs in a fixed order: fromData checks the raw bytes
 * (BinaryCheck for binary, the NUL scan and XmlDepthCheck otherwise), lets libplist build its
 * tree, then copies that tree with toVariant. Writing builds a libplist tree with toNode and has
 * it printed. An invalid QVariant, a null node or an empty array means failure throughout, with
 * the reason in the optional error string, so no tree can hold an invalid value as content.
 */
#include "platform/foundation/PropertyList.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QFile>
#include <QStringDecoder>
#include <QStringList>
#include <QTimeZone>
#include <QVariantHash>
#include <QVariantList>
#include <QVariantMap>

#include <plist/plist.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include <locale.h>

namespace PropertyList {

namespace {

// Containers nested deeper than this are refused, on reading and on writing: libplist
// recurses over the tree.
constexpr int kMaxDepth = 256;

// Seconds from 1970-01-01 to 2001-01-01, the reference date of property-list dates.
constexpr qint64 kReferenceDateSeconds = 978307200;

// plist_free releases a node with everything below it. A PlistPtr may therefore hold only a root,
// or a node not yet attached to a parent.
struct PlistDeleter {
    void operator()(plist_t node) const
    {
        if (node)
            plist_free(node);
    }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// libplist reads reals with atof, which follows LC_NUMERIC; the C numeric locale is put in
// place on this thread for the duration of each call.
class CNumericLocale {
public:
    CNumericLocale()
    {
        // The locale object is made once and kept for the life of the program. If it cannot be
        // made, m_previous stays null and the calls run under the locale already in force.
        static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr));
        if (cLocale)
            m_previous = uselocale(cLocale);
    }
    // uselocale acts on the calling thread alone, so the object must be destroyed on the thread
    // that made it.
    ~CNumericLocale()
    {
        if (m_previous)
            uselocale(m_previous);
    }
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

private:
    locale_t m_previous = nullptr;
};

// --- Checks made before libplist sees the bytes ---------------------------------------------

// The nesting depth of an XML property list as libplist's reader meets it: the same scan
// (processing instructions, comments and DOCTYPE skipped with its quote rules, text elements
// read to their closing tag), so that nothing it skips can close a container here. False when
// a container path it would follow is deeper than kMaxDepth; input it refuses or stops at ends
// the scan with true.
class XmlDepthCheck {
public:
    // Only a pointer to the bytes is kept, so the array must outlive the check and stay unchanged.
    explicit XmlDepthCheck(const QByteArray& data)
        : m_p(data.constData())
        , m_n(data.size())
    {
    }

    // Each round of the loop starts at a "<" and consumes one construct: an instruction, a
    // comment, a DOCTYPE, a container tag or a whole text element. Returning true is no verdict
    // that the list is well formed; it only leaves the rest to libplist.
    bool run()
    {
        int depth = 0;
        bool first = true;
        while (m_at < m_n) {
            skipSpace();
            if (m_at >= m_n || m_p[m_at] != '<')
                return true;
            if (++m_at >= m_n)
                return true;
            if (m_p[m_at] == '?') {
                // findText also returns true when it ran out of input, so startsWith has to
                // confirm the match before the two characters are passed.
                if (!findText("?>", true) || !startsWith("?>"))
                    return true;
                m_at += 2;
                continue;
            }
            if (m_p[m_at] == '!') {
                if (m_n - m_at > 3 && startsWith("!--")) {
                    m_at += 3;
                    if (!findText("-->", false) || !startsWith("-->"))
                        return true;
                    m_at += 3;
                } else if (m_n - m_at > 8 && startsWith("!DOCTYPE")) {
                    if (!skipDoctype())
                        return true;
                } else {
                    return true;
                }
                continue;
            }
            const qsizetype nameAt = m_at;
            findAny(" \r\n\t<>", false);
            if (m_at >= m_n)
                return true;
            QByteArray tag(m_p + nameAt, m_at - nameAt);
            // The name ended at a blank or a "<", so attributes may follow. Quoted runs are passed
            // over, or the ">" in <dict a=">"> would end the tag too soon.
            if (m_p[m_at] != '>')
                findAny("<>", true);
            if (m_at >= m_n || m_p[m_at] != '>')
                return true;
            const bool empty = m_p[m_at - 1] == '/';
            // In <dict/> the name was read as "dict/", five characters, and is cut to four. In
            // <dict a="1"/> the slash lies beyond the name, which stays as it is.
            if (empty && m_at - nameAt - 1 < tag.size())
                tag.truncate(m_at - nameAt - 1);
            ++m_at;
            tag.truncate(qsizetype(std::strlen(tag.constData())));
            if (tag == "plist" || tag == "/plist")
                continue;
            if (tag == "dict" || tag == "array") {
                // 256 open containers pass and the 257th is refused. A self-closed one opens
                // nothing and is not counted.
                if (!empty && ++depth > kMaxDepth)
                    return false;
                first = false;
                continue;
            }
            if (tag.startsWith('/')) {
                // Closing tags of text elements are consumed by skipText, so one met here is taken
                // to close a container, whatever its name.
                if (--depth <= 0)
                    return true; // the top container is closed: the reader stops
                continue;
            }
            static const char* const kTextTags[]
                = {"string", "key", "integer", "real", "true", "false", "data", "date"};
            // An element of an unknown name ends the scan, leaving the refusal to libplist.
            if (std::find_if(std::begin(kTextTags), std::end(kTextTags),
                    [&](const char* t) { return tag == t; })
                == std::end(kTextTags))
                return true;
            if (first)
                return true; // a lone value: nothing nests
            // The content has to be skipped as a unit, since it may hold markup-like text that
            // must not change the depth. A self-closed element such as <true/> has no content.
            if (!empty && !skipText(tag))
                return true;
        }
        return true;
    }

private:
    bool startsWith(const char* text) const
    {
        const qsizetype len = qsizetype(std::strlen(text));
        return m_at + len <= m_n && std::memcmp(m_p + m_at, text, size_t(len)) == 0;
    }
    void skipSpace()
    {
        while (m_at < m_n
            && (m_p[m_at] == ' ' || m_p[m_at] == '\t' || m_p[m_at] == '\r' || m_p[m_at] == '\n'))
            ++m_at;
    }
    // To the next quote; false at the end.
    bool skipQuoted()
    {
        // Starts on the opening quote and stops on the closing one, not past it; the loops of
        // findAny and findText then step over it.
        ++m_at;
        while (m_at < m_n && m_p[m_at] != '"')
            ++m_at;
        return m_at < m_n;
    }
    // To the first of chars; with quotes, quoted runs are passed over. False at the end or at
    // an unmatched quote.
    bool findAny(const char* chars, bool quotes)
    {
        while (m_at < m_n) {
            if (quotes && m_p[m_at] == '"' && !skipQuoted())
                return false;
            // strchr also finds the terminator of chars, so without the second test a zero byte
            // would count as a match.
            if (std::strchr(chars, m_p[m_at]) && m_p[m_at] != '\0')
                return true;
            ++m_at;
        }
        return false;
    }
    // To the text (searched below the last len bytes, as the reader does); false when a quote
    // is not matched.
    bool findText(const char* text, bool quotes)
    {
        const qsizetype len = qsizetype(std::strlen(text));
        // The loop leaves the last len bytes untested, and running out still returns true. With
        // "?>" in 10 bytes it tries positions 0 to 7 and stops at 8, where the caller's own
        // startsWith can still match bytes 8 and 9. That is why callers must repeat the test.
        while (m_at < m_n - len) {
            if (startsWith(text))
                return true;
            if (quotes && m_p[m_at] == '"' && !skipQuoted())
                return false;
            ++m_at;
        }
        return true;
    }
    bool skipDoctype()
    {
        // The length of "!DOCTYPE", which run() has already matched.
        m_at += 8;
        bool embedded = false;
        while (m_at < m_n) {
            // Stops at a blank, at "[" (an internal subset follows) or at ">" (the declaration
            // ends). Blanks are skipped and the search goes on, while quoted identifiers are
            // passed over whole.
            if (!findAny(" \t\r\n[>", true))
                return false;
            if (m_p[m_at] == '[') {
                embedded = true;
                break;
            }
            if (m_p[m_at] == '>') {
                ++m_at;
                break;
            }
            skipSpace();
        }
        if (!embedded)
            return true;
        // The subset holds declarations with a ">" of their own, so only "]>" ends it.
        if (!findText("]>", true) || !startsWith("]>"))
            return false;
        m_at += 2;
        return true;
    }
    // The content of a text element up to and past its closing tag; false where the reader
    // fails.
    bool skipText(const QByteArray& tag)
    {
        // Each round passes plain text and then one comment or CDATA section, until a "</" is met.
        // In <string><![CDATA[</dict>]]></string> the inner "</dict>" is text; read as a tag it
        // would lower the depth and hide later nesting.
        for (;;) {
            while (m_at < m_n && m_p[m_at] != '<')
                ++m_at;
            if (m_at >= m_n || ++m_at >= m_n)
                return false;
            if (m_p[m_at] == '/')
                break;
            if (m_p[m_at] != '!' || ++m_at >= m_n - 1)
                return false;
            if (startsWith("--")) {
                m_at += 2;
                if (!findText("-->", false) || !startsWith("-->"))
                    return false;
                m_at += 3;
            } else if (m_p[m_at] == '[' && ++m_at < m_n - 8 && startsWith("CDATA[")) {
                m_at += 6;
                if (!findText("]]>", false) || !startsWith("]]>"))
                    return false;
                m_at += 3;
            } else {
                return false;
            }
        }
        ++m_at;
        // The size test keeps the comparison inside the buffer and leaves at least one byte for
        // the ">". The name must be that of the opening tag; blanks may follow it.
        if (m_at >= m_n - tag.size()
            || std::memcmp(m_p + m_at, tag.constData(), size_t(tag.size())) != 0)
            return false;
        m_at += tag.size();
        skipSpace();
        if (m_at >= m_n || m_p[m_at] != '>')
            return false;
        ++m_at;
        return true;
    }

    const char* m_p;
    qsizetype m_n;
    qsizetype m_at = 0;
};

// libplist keeps strings NUL-terminated: an XML list holding a NUL byte (other than as
// padding at its end) would read back cut short.
bool xmlHoldsNul(const QByteArray& data)
{
    // Trailing zero bytes are trimmed before the search. Text in UTF-16 is refused by this test as
    // well, since its ASCII characters each bring a zero byte.
    qsizetype end = data.size();
    while (end > 0 && data.at(end - 1) == '\0')
        --end;
    return std::memchr(data.constData(), 0, size_t(end)) != nullptr;
}

// A structural check of a binary property list: trailer, offset table, object bounds and
// references. It also measures the tree that libplist would build, which copies an object
// once for every reference to it, so that shared references cannot make it grow without
// bound, and refuses reference cycles and excessive nesting.
class BinaryCheck {
public:
    explicit BinaryCheck(const QByteArray& data)
        : m_data(reinterpret_cast<const uchar*>(data.constData()))
        , m_size(quint64(data.size()))
    {
    }

    bool run(QString* error)
    {
        // This must come first: it sets the counts and widths that everything below relies on. It
        // also bounds the object count by the size of the offset table, so the four vectors cannot
        // grow out of proportion to the data.
        if (!readTrailer())
            return fail(error, QStringLiteral("The binary property list has a damaged trailer."));
        m_state.assign(size_t(m_objectCount), kUnvisited);
        m_depth.assign(size_t(m_objectCount), 0);
        m_nodes.assign(size_t(m_objectCount), 0);
        m_bytes.assign(size_t(m_objectCount), 0);
        // Both limits grow with the input, so that large honest lists pass. Sharing is what they
        // stop: 30 arrays, each holding two references to the next and the last two to one number,
        // are 31 objects but over a thousand million nodes, against a limit of 4,000,124.
        const quint64 nodeLimit = 4'000'000 + 4 * m_objectCount;
        const quint64 byteLimit = 64ull * 1024 * 1024 + 2 * m_size;
        if (!walk(error))
            return false;
        // The stack limit in walk() does not cover this, because a finished object is not entered
        // again. A chain 200 deep, measured once and then referred to from the end of a chain 100
        // deep, never makes the stack exceed the limit, yet the tree is about 300 deep.
        if (m_depth[size_t(m_top)] > kMaxDepth)
            return fail(error, QStringLiteral("The property list is nested too deeply."));
        if (m_nodes[size_t(m_top)] > nodeLimit || m_bytes[size_t(m_top)] > byteLimit)
            return fail(
                error, QStringLiteral("The binary property list expands beyond a sound size."));
        return true;
    }

private:
    // An open object is on the walk's stack, so meeting it again means a cycle. A done one has its
    // totals stored and may be shared freely.
    enum : uchar { kUnvisited, kOpen, kDone };

    struct Object {
        quint64 refsAt = 0; // where the references start
        quint64 refCount = 0; // references held (keys and values of a dictionary)
        quint64 payload = 0; // bytes of string or data content
        quint64 payloadAt = 0;
        // Set only for data and strings; other objects keep 0, which lets stringIsWhole pass them.
        unsigned type = 0;
    };

    static bool fail(QString* error, const QString& text)
    {
        setError(error, text);
        return false;
    }

    // Reads a big-endian number, so the bytes 01 2C with width 2 give 300. Nothing is checked
    // here: callers must have made sure that the bytes lie inside the data and that the width is
    // at most 8.
    quint64 readUInt(quint64 at, unsigned width) const
    {
        quint64 value = 0;
        for (unsigned i = 0; i < width; ++i)
            value = (value << 8) | m_data[at + i];
        return value;
    }

    bool readTrailer()
    {
        // Room for the 8-byte header and the 32-byte trailer; with less, the subtraction below
        // could wrap round.
        if (m_size < 8 + 32)
            return false;
        const quint64 t = m_size - 32;
        m_offsetSize = m_data[t + 6];
        m_refSize = m_data[t + 7];
        m_objectCount = readUInt(t + 8, 8);
        m_top = readUInt(t + 16, 8);
        m_tableAt = readUInt(t + 24, 8);
        if (m_offsetSize < 1 || m_offsetSize > 8 || m_refSize < 1 || m_refSize > 8)
            return false;
        if (m_objectCount == 0 || m_top >= m_objectCount)
            return false;
        // The table cannot start before byte 9, as the header takes 8 bytes and at least one
        // object byte must follow. Nor can it start inside the trailer.
        if (m_tableAt < 9 || m_tableAt > t)
            return false;
        // Dividing avoids the overflow that a huge count times the width could cause. With 20
        // bytes of table and 2-byte offsets, at most 10 objects are accepted.
        if (m_objectCount > (t - m_tableAt) / m_offsetSize)
            return false;
        return true;
    }

    // Bounds of one object; false when it does not lie inside the object area.
    bool describe(quint64 index, Object& object) const
    {
        // The index must be below m_objectCount; readTrailer has then ensured that its table entry
        // is inside the data. The offset read from it is still unchecked.
        const quint64 at = readUInt(m_tableAt + index * m_offsetSize, m_offsetSize);
        if (at < 8 || at >= m_tableAt)
            return false;
        const uchar marker = m_data[at];
        const unsigned type = marker >> 4;
        const unsigned low = marker & 0x0F;
        // Cannot wrap, because the offset was just found to lie below the table.
        const quint64 room = m_tableAt - at - 1; // bytes after the marker
        switch (type) {
        case 0x0: // null, false, true, fill
            return low == 0x0 || low == 0x8 || low == 0x9 || low == 0xF;
        case 0x1: // integer of 1, 2, 4, 8 or 16 bytes
            // The low half of the marker is a power of two: 3 means 1 << 3, or 8 bytes.
            return low <= 4 && (quint64(1) << low) <= room;
        case 0x2: // real of 4 or 8 bytes
            return (low == 2 || low == 3) && (quint64(1) << low) <= room;
        case 0x3: { // date; libplist hands its seconds back as an int32
            if (low != 3 || room < 8)
                return false;
            const double seconds = std::bit_cast<double>(readUInt(at + 1, 8));
            // The bounds lie one beyond the int32 limits and are exclusive, because the fraction
            // is cut off: 2147483647.9 still becomes 2147483647. NaN and infinities are refused
            // first.
            return std::isfinite(seconds) && seconds > -2147483649.0 && seconds < 2147483648.0;
        }
        case 0x8: // keyed-archive reference
            return quint64(low) + 1 <= room;
        case 0x4: // data
        case 0x5: // ASCII string
        case 0x6: // UTF-16 string
        case 0xA: // array
        case 0xC: // set
        case 0xD: { // dictionary
            quint64 count = low;
            quint64 header = 0;
            // A low half of 15 says that the count follows as an integer object. In 5F 10 14 the
            // marker 10 announces one byte, so the string has 0x14 = 20 characters and the extra
            // header is 2 bytes.
            if (low == 0xF) {
                if (room < 1)
                    return false;
                const uchar intMarker = m_data[at + 1];
                const unsigned width = 1u << (intMarker & 0x0F);
                // Widths above 8 bytes are refused, so the count fits in 64 bits, and the header
                // must fit the room or the subtraction below would wrap.
                if ((intMarker >> 4) != 0x1 || (intMarker & 0x0F) > 3 || room < 1 + quint64(width))
                    return false;
                count = readUInt(at + 2, width);
                header = 1 + width;
            }
            const quint64 left = room - header;
            quint64 unit = 1;
            if (type == 0x6)
                unit = 2;
            else if (type == 0xA || type == 0xC)
                unit = m_refSize;
            else if (type == 0xD)
                unit = 2 * quint64(m_refSize);
            // Compared by division so that a huge count cannot overflow. A dictionary with 2-byte
            // references needs 4 bytes an entry, so 100 bytes left allow at most 25 entries.
            if (count > left / unit)
                return false;
            if (type >= 0xA) {
                object.refsAt = at + 1 + header;
                // A dictionary stores its key references and then its value references in one run,
                // so counting both lets walk() treat it like an array.
                object.refCount = type == 0xD ? 2 * count : count;
            } else {
                object.payload = count * unit;
                object.payloadAt = at + 1 + header;
                object.type = type;
            }
            return true;
        }
        default:
            return false;
        }
    }

    // libplist hands a string back NUL-terminated and drops unpaired surrogates: a string
    // holding U+0000 or invalid UTF-16 would not come back whole (and a UTF-16 key holding
    // U+0000 fails an assertion inside libplist).
    bool stringIsWhole(const Object& object, QString* error) const
    {
        // describe() must have accepted the object before this, since it is what proves that the
        // payload lies inside the data.
        const uchar* p = m_data + object.payloadAt;
        if (object.type == 0x5) {
            if (std::memchr(p, 0, size_t(object.payload)))
                return fail(error,
                    QStringLiteral("The binary property list holds a string with the character "
                                   "U+0000."));
            return true;
        }
        if (object.type != 0x6)
            return true;
        bool lead = false;
        for (quint64 i = 0; i < object.payload; i += 2) {
            const unsigned unit = (unsigned(p[i]) << 8) | p[i + 1];
            const bool isLead = unit >= 0xD800 && unit <= 0xDBFF;
            const bool isTrail = unit >= 0xDC00 && unit <= 0xDFFF;
            if (unit == 0)
                return fail(error,
                    QStringLiteral("The binary property list holds a string with the character "
                                   "U+0000."));
            // One comparison covers both errors: a lead not followed by a trail (D83D 0041) and a
            // trail with no lead before it (DE00 alone). The pair D83D DE00 passes.
            if (lead != isTrail)
                return fail(error,
                    QStringLiteral("The binary property list holds a string that is not valid "
                                   "UTF-16."));
            lead = isLead;
        }
        // A lead in the last unit has no later unit to expose it in the loop.
        if (lead)
            return fail(error,
                QStringLiteral("The binary property list holds a string that is not valid "
                               "UTF-16."));
        return true;
    }

    // Sums stick at the maximum instead of wrapping. Repeated doubling through shared references
    // could otherwise wrap to a small total that passes the limits.
    static quint64 saturatingAdd(quint64 a, quint64 b)
    {
        const quint64 sum = a + b;
        return sum < a ? std::numeric_limits<quint64>::max() : sum;
    }

    // Depth-first over the references from the top object, without recursion; each object
    // is measured once.
    bool walk(QString* error)
    {
        struct Frame {
            quint64 index;
            Object object;
            quint64 next;
        };
        std::vector<Frame> stack;
        // Checks an object before it is put on the stack, so frames hold only objects whose
        // references are known to lie inside the data.
        auto open = [&](quint64 index) -> bool {
            Object object;
            if (!describe(index, object))
                return fail(
                    error, QStringLiteral("The binary property list has a damaged object."));
            if (!stringIsWhole(object, error))
                return false;
            m_state[size_t(index)] = kOpen;
            stack.push_back({index, object, 0});
            // Allows the top object at depth 0 and 256 levels below it, the same range that
            // toVariant accepts.
            if (stack.size() > size_t(kMaxDepth) + 1)
                return fail(error, QStringLiteral("The property list is nested too deeply."));
            return true;
        };
        if (!open(m_top))
            return false;
        while (!stack.empty()) {
            Frame& frame = stack.back();
            if (frame.next < frame.object.refCount) {
                const quint64 child
                    = readUInt(frame.object.refsAt + frame.next * m_refSize, m_refSize);
                // Advanced before open() is called, because its push_back may move the frames and
                // leave this reference dangling. For the same reason the loop starts afresh after
                // it.
                ++frame.next;
                if (child >= m_objectCount)
                    return fail(
                        error, QStringLiteral("The binary property list has a damaged reference."));
                if (m_state[size_t(child)] == kOpen)
                    return fail(
                        error, QStringLiteral("The binary property list refers to itself."));
                // A child already done is not entered again, which keeps the walk's work in line
                // with the number of references, not with the size of the expanded tree.
                if (m_state[size_t(child)] == kUnvisited && !open(child))
                    return false;
                continue;
            }
            // All children measured: sum them up.
            const size_t self = size_t(frame.index);
            // The object itself counts as one node, and each reference adds the child's full
            // totals again. An array with two references to one 10-byte string comes to 3 nodes
            // and 20 bytes.
            quint64 nodes = 1;
            quint64 bytes = frame.object.payload;
            int depth = 0;
            for (quint64 r = 0; r < frame.object.refCount; ++r) {
                // These indexes were range-checked when the references were followed above, so
                // they can be used directly.
                const size_t child
                    = size_t(readUInt(frame.object.refsAt + r * m_refSize, m_refSize));
                nodes = saturatingAdd(nodes, m_nodes[child]);
                bytes = saturatingAdd(bytes, m_bytes[child]);
                depth = std::max(depth, m_depth[child]);
            }
            m_nodes[self] = nodes;
            m_bytes[self] = bytes;
            m_depth[self] = frame.object.refCount ? depth + 1 : 0;
            m_state[self] = kDone;
            stack.pop_back();
        }
        return true;
    }

    const uchar* m_data;
    quint64 m_size;
    unsigned m_offsetSize = 0;
    unsigned m_refSize = 0;
    quint64 m_objectCount = 0;
    quint64 m_top = 0;
    quint64 m_tableAt = 0;
    std::vector<uchar> m_state;
    std::vector<int> m_depth;
    std::vector<quint64> m_nodes;
    std::vector<quint64> m_bytes;
};

// --- libplist tree to QVariant ----------------------------------------------------------------

QDateTime dateFromNode(plist_t node)
{
    int32_t sec = 0;
    int32_t usec = 0;
    plist_get_date_val(node, &sec, &usec);
    // libplist splits a negative time into its truncated seconds and the magnitude of the
    // fraction. (A time between -1 and 0 seconds reads as positive: the sign is lost there.)
    const double seconds = double(sec) + (sec < 0 ? -double(usec) : double(usec)) / 1e6;
    // A time of -1.5 seconds arrives as -1 and 500000, becomes -1.5 again, and gives 978307198500
    // ms, or 23:59:58.5 on 31 December 2000 in UTC. Rounding keeps floating-point error from
    // costing a millisecond.
    const qint64 msecs = qint64(std::llround((seconds + double(kReferenceDateSeconds)) * 1000.0));
    return QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone::utc());
}

// The text of a string libplist hands back with its length: false (with the error) when the
// bytes stop early at a NUL or are not UTF-8 (as character references to surrogates make).
bool textFromUtf8(const char* text, uint64_t length, QString* out, QString* error)
{
    // The text must be NUL-terminated for strlen. A result shorter than the length libplist
    // reports means a NUL inside the string.
    if (length > uint64_t(std::numeric_limits<qsizetype>::max()) || std::strlen(text) != length) {
        setError(
            error, QStringLiteral("The property list holds a string with the character U+0000."));
        return false;
    }
    const QByteArrayView bytes(text, qsizetype(length));
    if (!bytes.isValidUtf8()) {
        setError(
            error, QStringLiteral("The property list holds a string that is not valid UTF-8."));
        return false;
    }
    // Every character is kept, a leading U+FEFF too.
    QStringDecoder decode(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    *out = decode(bytes);
    return true;
}

// Copies a node and everything below it; the libplist tree keeps its ownership. One failing
// descendant makes the whole result invalid, so a caller never receives a partial tree. The root
// is at depth 0, so a value inside 256 nested containers still passes.
QVariant toVariant(plist_t node, int depth, QString* error)
{
    if (depth > kMaxDepth) {
        setError(error, QStringLiteral("The property list is nested too deeply."));
        return {};
    }
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return QVariant(value != 0);
    }
    case PLIST_UINT: {
        // libplist keeps integers unsigned; property-list integers are signed 64-bit.
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        // The cast brings back the sign: a node holding 18446744073709551615 gives -1.
        return QVariant(qlonglong(value));
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return QVariant(value);
    }
    case PLIST_STRING:
    case PLIST_KEY: {
        uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        QString value;
        if (text && !textFromUtf8(text, length, &value, error))
            return {};
        // An empty string still makes a valid variant, so it is not mistaken for a failure.
        return QVariant(value);
    }
    case PLIST_DATA: {
        uint64_t length = 0;
        const char* bytes = plist_get_data_ptr(node, &length);
        if (length > uint64_t(std::numeric_limits<qsizetype>::max())) {
            setError(error, QStringLiteral("The property list holds data too large to read."));
            return {};
        }
        return QVariant(bytes ? QByteArray(bytes, qsizetype(length)) : QByteArray(""));
    }
    case PLIST_DATE:
        return QVariant(dateFromNode(node));
    case PLIST_UID: {
        uint64_t value = 0;
        plist_get_uid_val(node, &value);
        // QVariant has no type for a keyed-archive reference, so it becomes a dictionary with one
        // key. toNode gives it no special treatment and writes it as an ordinary dictionary.
        return QVariantMap {{QStringLiteral("CF$UID"), qlonglong(value)}};
    }
    case PLIST_ARRAY: {
        const uint32_t count = plist_array_get_size(node);
        QVariantList list;
        list.reserve(qsizetype(count));
        for (uint32_t i = 0; i < count; ++i) {
            QVariant item = toVariant(plist_array_get_item(node, i), depth + 1, error);
            if (!item.isValid())
                return {};
            list.append(std::move(item));
        }
        return list;
    }
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(node, &iter);
        bool ok = true;
        while (iter && ok) {
            char* key = nullptr;
            plist_t value = nullptr;
            // The key is a copy that must be freed here on each path, while the value stays part
            // of the tree and must not be. A null key marks the end.
            plist_dict_next_item(node, iter, &key, &value);
            if (!key)
                break;
            QString name;
            if (!textFromUtf8(key, std::strlen(key), &name, error)) {
                ok = false;
            } else if (value) {
                QVariant item = toVariant(value, depth + 1, error);
                if (item.isValid())
                    map.insert(name, std::move(item));
                else
                    ok = false;
            }
            std::free(key);
        }
        // The iterator is a separate allocation, so it is released before either return.
        std::free(iter);
        if (!ok)
            return {};
        return map;
    }
    default:
        setError(error, QStringLiteral("The property list holds a value of an unknown kind."));
        return {};
    }
}

// --- QVariant to libplist tree ----------------------------------------------------------------

bool isSignedIntegerType(int id)
{
    switch (id) {
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
        return true;
    default:
        return false;
    }
}

bool isUnsignedIntegerType(int id)
{
    switch (id) {
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

QString typeName(const QVariant& value)
{
    const char* name = value.typeName();
    return name ? QString::fromLatin1(name) : QStringLiteral("an invalid value");
}

// Builds a libplist tree the caller owns, or returns null with the error set. A node changes owner
// once it is attached to an array or dictionary, so it is never freed separately after that.
plist_t toNode(const QVariant& value, int depth, QString* error)
{
    if (depth > kMaxDepth) {
        setError(error, QStringLiteral("The property list is nested too deeply."));
        return nullptr;
    }
    const int id = value.typeId();
    if (id == QMetaType::Bool)
        return plist_new_bool(value.toBool() ? 1 : 0);
    if (isSignedIntegerType(id))
        return plist_new_uint(uint64_t(value.toLongLong()));
    if (isUnsignedIntegerType(id)) {
        const qulonglong v = value.toULongLong();
        // A larger value would come back negative: 9223372036854775808 has the bit pattern of the
        // lowest signed number.
        if (v > qulonglong(std::numeric_limits<qint64>::max())) {
            setError(
                error, QStringLiteral("The integer %1 is too large for a property list.").arg(v));
            return nullptr;
        }
        return plist_new_uint(uint64_t(v));
    }
    if (id == QMetaType::Double || id == QMetaType::Float)
        return plist_new_real(value.toDouble());
    if (id == QMetaType::QString) {
        const QString text = value.toString();
        // plist_new_string takes a C string, so a NUL would silently cut the text short.
        if (text.contains(QChar(u'\0'))) {
            setError(
                error, QStringLiteral("A property-list string cannot hold the character U+0000."));
            return nullptr;
        }
        return plist_new_string(text.toUtf8().constData());
    }
    if (id == QMetaType::QByteArray) {
        const QByteArray bytes = value.toByteArray();
        return plist_new_data(bytes.constData(), uint64_t(bytes.size()));
    }
    if (id == QMetaType::QDateTime) {
        const QDateTime date = value.toDateTime();
        if (!date.isValid()) {
            setError(error, QStringLiteral("An invalid date cannot be stored in a property list."));
            return nullptr;
        }
        // Whole seconds, as XML holds them; floor so that times before 2001 keep their second.
        const qint64 msecs = date.toMSecsSinceEpoch() - kReferenceDateSeconds * 1000;
        // Adding 999 before dividing rounds away from zero, as division alone would round towards
        // it: -1 ms gives -1, -1000 gives -1 and -1001 gives -2.
        const qint64 seconds = msecs >= 0 ? msecs / 1000 : -((-msecs + 999) / 1000);
        // The node takes an int32 of seconds from 2001, which spans late 1932 to early 2069.
        if (seconds < std::numeric_limits<int32_t>::min()
            || seconds > std::numeric_limits<int32_t>::max()) {
            setError(error,
                QStringLiteral("The date %1 lies outside the range of property-list dates.")
                    .arg(date.toString(Qt::ISODate)));
            return nullptr;
        }
        return plist_new_date(int32_t(seconds), 0);
    }
    if (id == QMetaType::QVariantList || id == QMetaType::QStringList) {
        const QVariantList list = value.toList();
        // The smart pointer owns the half-built array, so a failing item frees it with the items
        // already added. Only a complete array is released to the caller.
        PlistPtr array(plist_new_array());
        for (const QVariant& item : list) {
            plist_t node = toNode(item, depth + 1, error);
            if (!node)
                return nullptr;
            plist_array_append_item(array.get(), node);
        }
        return array.release();
    }
    if (id == QMetaType::QVariantMap || id == QMetaType::QVariantHash) {
        PlistPtr dict(plist_new_dict());
        // Shared by the map and hash branches below, so that both apply the same key check and
        // stop at the first failure.
        auto add = [&](const QString& key, const QVariant& item) {
            if (key.contains(QChar(u'\0'))) {
                setError(
                    error, QStringLiteral("A property-list key cannot hold the character U+0000."));
                return false;
            }
            plist_t node = toNode(item, depth + 1, error);
            if (!node)
                return false;
            plist_dict_set_item(dict.get(), key.toUtf8().constData(), node);
            return true;
        };
        if (id == QMetaType::QVariantMap) {
            const QVariantMap map = value.toMap();
            for (auto it = map.cbegin(); it != map.cend(); ++it) {
                if (!add(it.key(), it.value()))
                    return nullptr;
            }
        } else {
            const QVariantHash hash = value.toHash();
            for (auto it = hash.cbegin(); it != hash.cend(); ++it) {
                if (!add(it.key(), it.value()))
                    return nullptr;
            }
        }
        return dict.release();
    }
    setError(error,
        QStringLiteral("A value of type %1 cannot be stored in a property list.")
            .arg(typeName(value)));
    return nullptr;
}

// Gives a value the types that reading produces: integers become qlonglong, floats double, string
// lists QVariantList and hashes QVariantMap. Types that toNode refuses give an invalid variant,
// without a reason, and one of them makes the whole container invalid.
QVariant normalizedAt(const QVariant& value, int depth)
{
    if (depth > kMaxDepth)
        return {};
    const int id = value.typeId();
    if (id == QMetaType::Bool)
        return QVariant(value.toBool());
    if (isSignedIntegerType(id))
        return QVariant(value.toLongLong());
    if (isUnsignedIntegerType(id)) {
        const qulonglong v = value.toULongLong();
        if (v > qulonglong(std::numeric_limits<qint64>::max()))
            return {};
        return QVariant(qlonglong(v));
    }
    if (id == QMetaType::Double || id == QMetaType::Float)
        return QVariant(value.toDouble());
    if (id == QMetaType::QString) {
        if (value.toString().contains(QChar(u'\0')))
            return {};
        return value;
    }
    if (id == QMetaType::QByteArray)
        return value;
    if (id == QMetaType::QDateTime) {
        const QDateTime date = value.toDateTime();
        if (!date.isValid())
            return {};
        // Only the time zone changes here: milliseconds stay, while toNode cuts them off, and the
        // int32 range is not tested.
        return QVariant(date.toUTC());
    }
    if (id == QMetaType::QVariantList || id == QMetaType::QStringList) {
        QVariantList list;
        const QVariantList source = value.toList();
        list.reserve(source.size());
        for (const QVariant& item : source) {
            QVariant n = normalizedAt(item, depth + 1);
            if (!n.isValid())
                return {};
            list.append(std::move(n));
        }
        return list;
    }
    if (id == QMetaType::QVariantMap || id == QMetaType::QVariantHash) {
        QVariantMap map;
        const QVariantMap source = value.toMap();
        for (auto it = source.cbegin(); it != source.cend(); ++it) {
            QVariant n = normalizedAt(it.value(), depth + 1);
            if (!n.isValid() || it.key().contains(QChar(u'\0')))
                return {};
            map.insert(it.key(), std::move(n));
        }
        return map;
    }
    return {};
}

} // namespace

// Parses a list of either kind. The format is written only on success; on failure the result is
// invalid and the format keeps the caller's value.
QVariant fromData(const QByteArray& data, QString* error, Format* format)
{
    if (data.isEmpty()) {
        setError(error, QStringLiteral("The property list is empty."));
        return {};
    }
    // libplist takes a 32-bit size. Without this test the casts below would shorten it and only
    // part of the data would be parsed.
    if (quint64(data.size()) > std::numeric_limits<uint32_t>::max()) {
        setError(error, QStringLiteral("The property list is too large to read."));
        return {};
    }
    // Anything without this header is treated as XML, so data of another kind is turned down on
    // that path.
    const bool binary = data.startsWith("bplist00");
    if (binary) {
        // Has to finish before libplist parses the data, because the tree it guards against is
        // built during parsing. It sets the error itself.
        if (!BinaryCheck(data).run(error))
            return {};
    } else if (xmlHoldsNul(data)) {
        setError(error, QStringLiteral("The property list holds the character U+0000."));
        return {};
    } else if (!XmlDepthCheck(data).run()) {
        setError(error, QStringLiteral("The property list is nested too deeply."));
        return {};
    }
    plist_t raw = nullptr;
    {
        // The braces end the locale change as soon as parsing is done.
        CNumericLocale cNumbers;
        if (binary)
            plist_from_bin(data.constData(), uint32_t(data.size()), &raw);
        else
            plist_from_xml(data.constData(), uint32_t(data.size()), &raw);
    }
    PlistPtr root(raw);
    // The parser's return value is not used; a null root is what signals failure.
    if (!root) {
        setError(error,
            binary ? QStringLiteral("The binary property list cannot be read.")
                   : QStringLiteral("The data is not a property list."));
        return {};
    }
    QVariant result = toVariant(root.get(), 0, error);
    if (result.isValid() && format)
        *format = binary ? Format::Binary : Format::Xml;
    return result;
}

QVariant fromFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(
            error, QStringLiteral("The file %1 cannot be read: %2").arg(path, file.errorString()));
        return {};
    }
    // Errors from here on describe the content and do not name the file.
    return fromData(file.readAll(), error);
}

QByteArray toXml(const QVariant& root, QString* error)
{
    PlistPtr node(toNode(root, 0, error));
    // toNode has already set the reason.
    if (!node)
        return {};
    char* xml = nullptr;
    uint32_t length = 0;
    {
        // Needed for writing too: a locale with a decimal comma could otherwise affect how reals
        // are printed.
        CNumericLocale cNumbers;
        plist_to_xml(node.get(), &xml, &length);
    }
    if (!xml || length == 0) {
        setError(error, QStringLiteral("The property list cannot be written as XML."));
        if (xml)
            plist_to_xml_free(xml);
        return {};
    }
    // The bytes are copied, so libplist's buffer can be freed at once with its own function.
    QByteArray result(xml, qsizetype(length));
    plist_to_xml_free(xml);
    return result;
}

QVariant normalized(const QVariant& value)
{
    return normalizedAt(value, 0);
}

// Bool counts as a number, but a string of digits does not.
bool isNumber(const QVariant& value)
{
    const int id = value.typeId();
    return id == QMetaType::Bool || isSignedIntegerType(id) || isUnsignedIntegerType(id)
        || id == QMetaType::Double || id == QMetaType::Float;
}

bool boolValue(const QVariant& value)
{
    const int id = value.typeId();
    // Tested apart because integerValue cuts off fractions: 0.5 would become 0 and read as false.
    // NaN differs from 0.0 and so counts as true.
    if (id == QMetaType::Double || id == QMetaType::Float)
        return value.toDouble() != 0.0;
    return isNumber(value) && integerValue(value) != 0;
}

// Never fails: values out of range are held at the nearest limit, and what is not a number gives
// 0.
qint64 integerValue(const QVariant& value)
{
    const int id = value.typeId();
    if (id == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    if (isSignedIntegerType(id))
        return value.toLongLong();
    if (isUnsignedIntegerType(id)) {
        const qulonglong v = value.toULongLong();
        return v > qulonglong(std::numeric_limits<qint64>::max())
            ? std::numeric_limits<qint64>::max()
            : qint64(v);
    }
    if (id == QMetaType::Double || id == QMetaType::Float) {
        const double d = value.toDouble();
        // NaN must be caught first, as it fails both comparisons below and would reach the cast,
        // whose result would be undefined.
        if (std::isnan(d))
            return 0;
        // As a double this literal is 9223372036854775808, one above the largest qint64, so the
        // test needs ">=". The largest double below it fits the cast.
        if (d >= 9223372036854775807.0)
            return std::numeric_limits<qint64>::max();
        if (d <= -9223372036854775808.0)
            return std::numeric_limits<qint64>::min();
        // The cast cuts towards zero, so -2.7 gives -2.
        return qint64(d);
    }
    return 0;
}

double doubleValue(const QVariant& value)
{
    const int id = value.typeId();
    if (id == QMetaType::Bool)
        return value.toBool() ? 1.0 : 0.0;
    // The isNumber test stops QVariant from converting text: the string "3.5" gives 0.0. Integers
    // beyond 2 to the 53rd may be rounded.
    if (isNumber(value))
        return value.toDouble();
    return 0.0;
}

} // namespace PropertyList
