/*
 * Works out the current opacity, line, dash and end-cap values of the selection and tells a
 * delegate when they need showing again. startObserving subscribes to the document, its active
 * layer and the selected shapes; processNotification turns each name into an action, and the
 * update methods recompute the value and pass it on. For two or more selected shapes a value comes
 * from Walk with a cache per getter, or from the counts in SelectionLockSummary during a run of
 * lock changes. Both rest on remembered facts, so code that handles a new kind of change has to
 * end them through shapesChanged or a reset of fSummary. The setters only forward to the Apply
 * functions with the active layer.
 */
#include "ui/panels/attributes/QLPGeneralAttributeUtils.h"

#include "engine/core/CQLPCocoaObserver.h"
#include "engine/core/CQLPNotificationCenter.h"
#include "engine/document/CDocument.h"
#include "engine/document/CGradientPattern.h"
#include "engine/document/CPixelPattern.h"
#include "engine/document/DocumentNotifications.h"
#include "engine/document/Layer.h"
#include "engine/document/PatternList.h"
#include "engine/shapes/CParallelMixIn.h"
#include "engine/shapes/CQLShape.h"
#include "ui/panels/attributes/AttributeSetters.h"
#include "ui/panels/attributes/QLPColorManager.h"

#include <QHash>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <type_traits>
#include <unordered_map>

namespace {

// Names subscribed with the document as sender. startObserving and endObserving both loop over
// this array, which keeps the two in step. A name added here also needs an entry in Routes, or
// processNotification drops it.
const char* const kDocumentNames[] = {kDBDocumentActiveLayerWillChange,
    kDBDocumentActiveLayerDidChange, kDocumentFillModelDidChange, kDocumentFillOpacityDidChange,
    kDocumentPenFillModelDidChange, kDocumentPenOpacityDidChange,
    kDocumentParallelLineFillModelDidChange, kDocumentParallelLineOpacityDidChange,
    kDBDocumentPatternDidAdd, kDBDocumentPatternWillRemove, kDBDocumentPatternDidChange,
    kDocumentPenEndCap1DidChange, kDocumentPenEndCap2DidChange, kDocumentPenEndCap1RatioDidChange,
    kDocumentPenEndCap2RatioDidChange};

// Names posted by shapes, subscribed for any sender. They need entries in Routes with fFromShape
// set, because that flag is what filters out shapes outside the selection.
const char* const kShapeNames[]
    = {"FillModelDidChange", "FillOpacityDidChange", "WallFillModelDidChange",
        "WallOpacityDidChange", "PenModelDidChange", "PenFillModelDidChange", "PenOpacityDidChange",
        "PenWidthDidChange", "PenDashDidChange", "PenEndCap1DidChange", "PenEndCap2DidChange",
        "PenEndCap1RatioDidChange", "PenEndCap2RatioDidChange", "ShapeLockStatusDidChange"};

// What a notification leads to. Several names can share one action: the document's fill change and
// a shape's fill change both end in kFill.
enum class Action {
    kEndLayer,
    kStartLayer,
    kFill,
    kFillOpacity,
    kPen,
    kPenOpacity,
    kParallelLine,
    kParallelLineOpacity,
    kPatterns,
    kEndCap1,
    kEndCap2,
    kEndCap1Ratio,
    kEndCap2Ratio,
    kLineWidth,
    kLineStyle,
    kSelection,
    kLockStatus,
};

struct Route {
    Action fAction;
    // When set, the sender is taken to be a CQLShape and checked against the selection. It must
    // stay false for names sent by the document or a layer.
    bool fFromShape; // comes from a selected shape
};

// Built on the first call and only read afterwards.
const QHash<QString, Route>& Routes()
{
    static const QHash<QString, Route> routes = {
        {kDBDocumentActiveLayerWillChange, {Action::kEndLayer, false}},
        {kDBDocumentActiveLayerDidChange, {Action::kStartLayer, false}},
        {kDocumentFillModelDidChange, {Action::kFill, false}},
        {"FillModelDidChange", {Action::kFill, true}},
        {kDocumentFillOpacityDidChange, {Action::kFillOpacity, false}},
        {"FillOpacityDidChange", {Action::kFillOpacity, true}},
        {kDocumentPenFillModelDidChange, {Action::kPen, false}},
        {"PenModelDidChange", {Action::kPen, true}},
        {"PenFillModelDidChange", {Action::kPen, true}},
        {kDocumentPenOpacityDidChange, {Action::kPenOpacity, false}},
        {"PenOpacityDidChange", {Action::kPenOpacity, true}},
        {kDocumentParallelLineFillModelDidChange, {Action::kParallelLine, false}},
        {"WallFillModelDidChange", {Action::kParallelLine, true}},
        {kDocumentParallelLineOpacityDidChange, {Action::kParallelLineOpacity, false}},
        {"WallOpacityDidChange", {Action::kParallelLineOpacity, true}},
        {kDBDocumentPatternDidAdd, {Action::kPatterns, false}},
        {kDBDocumentPatternWillRemove, {Action::kPatterns, false}},
        {kDBDocumentPatternDidChange, {Action::kPatterns, false}},
        {kDocumentPenEndCap1DidChange, {Action::kEndCap1, false}},
        {"PenEndCap1DidChange", {Action::kEndCap1, true}},
        {kDocumentPenEndCap2DidChange, {Action::kEndCap2, false}},
        {"PenEndCap2DidChange", {Action::kEndCap2, true}},
        {kDocumentPenEndCap1RatioDidChange, {Action::kEndCap1Ratio, false}},
        {"PenEndCap1RatioDidChange", {Action::kEndCap1Ratio, true}},
        {kDocumentPenEndCap2RatioDidChange, {Action::kEndCap2Ratio, false}},
        {"PenEndCap2RatioDidChange", {Action::kEndCap2Ratio, true}},
        {"PenWidthDidChange", {Action::kLineWidth, true}},
        {"PenDashDidChange", {Action::kLineStyle, true}},
        {kLayerSelectionDidChange, {Action::kSelection, false}},
        {"ShapeLockStatusDidChange", {Action::kLockStatus, true}},
    };
    return routes;
}

// The number of entries searched in the document's dash table, and the highest index
// setLineStyleIndex lets through.
constexpr int kDashCount = 16;
constexpr int kMaxDashSegments = 15;

int DashCount(const DashStyle& dash)
{
    // seg[0] holds the number of dash bytes that follow. The cap keeps readers within seg[1] to
    // seg[15] even if the count is larger: 20 is taken as 15.
    return std::min<int>(dash.seg[0], kMaxDashSegments);
}

// The count byte and as many dash bytes as the first style's count.
bool SameDash(const DashStyle& style, const DashStyle& other)
{
    // The raw counts must agree first, so the length taken from one style holds for both. Bytes
    // after the counted ones are ignored.
    if (style.seg[0] != other.seg[0])
        return false;
    const int n = DashCount(style);
    return std::equal(style.seg + 1, style.seg + 1 + n, other.seg + 1);
}

// The answer for one attribute over a selection. kNone means that no shape counted for it, which
// callers treat differently from kMixed; fValue has a meaning only with kValue.
template <typename T> struct Outcome {
    enum State { kNone, kValue, kMixed } fState = kNone;
    T fValue {};
    static Outcome Value(const T& v) { return {kValue, v}; }
    static Outcome Mixed() { return {kMixed, T {}}; }
};

// The common value of the selected shapes that have an attribute (Has): the unlocked ones
// decide, a difference among them is mixed; locked ones count only when no unlocked one has
// the attribute. With firstWins the first unlocked shape decides whatever the others hold.
//
// A change over many shapes asks again after every shape, so the walk keeps two shapes that
// differed and starts where it found them: while they still differ the answer stands, and
// otherwise the search goes on from there. What lock states and the selection say is kept
// only for an epoch, which the observation ends on every selection or lock change.
template <typename T, typename Has, typename Read, typename Equal>
Outcome<T> Walk(Layer& layer, QLPGeneralAttributeUtils::WalkCache& cache, uint64_t epoch, Has has,
    Read read, Equal equal, bool countLocked, bool firstWins)
{
    const ShapeArray& selection = layer.GetSelection();
    const uint64_t n = selection.GetCount();
    // Tests whether a remembered shape can still be used. Membership in the selection is checked
    // before the shape is asked anything, since a cached pointer may be to a shape that has since
    // left the selection.
    auto stands = [&](CQLShape* s, bool locked) {
        return s && layer.IsInSelection(s) && has(s) && s->IsLocked() == locked;
    };
    // Finds the first unlocked shape in selection order and remembers its place. An epoch of 0
    // means that nothing about the selection may be kept, so nothing is stored then.
    auto firstUnlocked = [&]() -> CQLShape* {
        for (uint64_t i = 0; i < n; ++i) {
            CQLShape* s = selection[i];
            if (has(s) && !s->IsLocked()) {
                if (epoch) {
                    cache.fFirst = s;
                    cache.fFirstIndex = i;
                    cache.fFirstEpoch = epoch;
                }
                return s;
            }
        }
        return nullptr;
    };

    // The test for a nonzero epoch comes first, so that a cache holding 0 does not count as a
    // match.
    bool noUnlocked = epoch && cache.fNoUnlockedEpoch == epoch;
    if (firstWins) {
        CQLShape* first = cache.fFirst;
        // The remembered shape is taken only if it still sits at the same index and still
        // qualifies. Its value is read anew, so a changed ratio is seen even when the shape is
        // reused.
        if (epoch && cache.fFirstEpoch == epoch && cache.fFirstIndex < n
            && selection[cache.fFirstIndex] == first && has(first) && !first->IsLocked())
            return Outcome<T>::Value(read(first));
        if (!noUnlocked) {
            if (CQLShape* s = firstUnlocked())
                return Outcome<T>::Value(read(s));
            if (epoch)
                cache.fNoUnlockedEpoch = epoch;
            noUnlocked = epoch != 0;
        }
    } else if (!cache.fLockedPair && stands(cache.fA, false) && stands(cache.fB, false)
        && !equal(read(cache.fA), read(cache.fB))) {
        // Two unlocked shapes that still differ prove a mixed result whatever the others hold, so
        // no walk is needed.
        return Outcome<T>::Mixed();
    }
    // A differing locked pair settles the answer only when it is known that no unlocked shape has
    // the attribute, as an unlocked one would decide instead.
    if (noUnlocked && countLocked && cache.fLockedPair && stands(cache.fA, true)
        && stands(cache.fB, true) && !equal(read(cache.fA), read(cache.fB)))
        return Outcome<T>::Mixed();

    // The walk starts where the last difference was found and wraps round, so every shape is still
    // visited once: with 5 shapes and a resume index of 3 the order is 3, 4, 0, 1, 2. The start
    // does not alter a common value, and the attributes where order matters go through
    // firstUnlocked.
    const uint64_t start = cache.fResume < n ? cache.fResume : 0;
    bool haveUnlocked = false, haveLocked = false, lockedMixed = false;
    T unlockedValue {}, lockedValue {};
    CQLShape* unlockedShape = nullptr;
    CQLShape* lockedShape = nullptr;
    for (uint64_t j = 0; j < n; ++j) {
        uint64_t i = start + j;
        if (i >= n)
            i -= n;
        CQLShape* s = selection[i];
        if (!has(s))
            continue;
        if (!s->IsLocked()) {
            if (firstWins) {
                // Lock states moved unseen: ask again in selection order.
                cache.fNoUnlockedEpoch = 0;
                // The result cannot be null, because s itself has the attribute and is unlocked.
                return Outcome<T>::Value(read(firstUnlocked()));
            }
            const T v = read(s);
            if (!haveUnlocked) {
                haveUnlocked = true;
                unlockedValue = v;
                unlockedShape = s;
            } else if (!equal(v, unlockedValue)) {
                // This pair is tested first at the next call, and the next walk starts at the
                // later of the two.
                cache.fA = unlockedShape;
                cache.fB = s;
                cache.fLockedPair = false;
                cache.fResume = i;
                return Outcome<T>::Mixed();
            }
        } else if (countLocked && !haveUnlocked) {
            // Locked values are gathered only until an unlocked shape turns up; from then on they
            // cannot affect the result.
            const T v = read(s);
            if (!haveLocked) {
                haveLocked = true;
                lockedValue = v;
                lockedShape = s;
            } else if (!lockedMixed && !equal(v, lockedValue)) {
                // Not final unless noUnlocked is set, since an unlocked shape may still follow:
                // locked 1, locked 2 and unlocked 3 give the value 3, not mixed. The flag also
                // stops further comparisons of locked shapes.
                lockedMixed = true;
                cache.fA = lockedShape;
                cache.fB = s;
                cache.fLockedPair = true;
                cache.fResume = i;
                if (noUnlocked)
                    return Outcome<T>::Mixed();
            }
        }
    }
    // The whole selection was seen without an unlocked shape, so later calls in this epoch can use
    // the locked shortcut.
    if (epoch && !haveUnlocked)
        cache.fNoUnlockedEpoch = epoch;
    // Unlocked shapes come first here. An early return has already dealt with those that differ,
    // so only their common value is left.
    if (haveUnlocked)
        return Outcome<T>::Value(unlockedValue);
    if (haveLocked)
        return lockedMixed ? Outcome<T>::Mixed() : Outcome<T>::Value(lockedValue);
    return Outcome<T>();
}

bool Exactly(float a, float b)
{
    // No tolerance is applied. A value that is not a number differs even from itself, which is why
    // KeyOf refuses to make a key for it.
    return a == b;
}

using Utils = QLPGeneralAttributeUtils;

bool Has(int getter, CQLShape* s)
{
    switch (getter) {
    case Utils::kFillOpacityGetter:
        return s->SupportsAttribute(CQLShape::kFillAttribute);
    case Utils::kParallelOpacityGetter:
        // The cast first: it fails at once for a group, whose own answer asks all its members.
        return dynamic_cast<CParallelMixIn*>(s)
            && s->SupportsAttribute(CQLShape::kParallelFillAttribute);
    case Utils::kPenOpacityGetter:
        return s->SupportsAttribute(CQLShape::kPenColorAttribute);
    case Utils::kLineWeightGetter:
    case Utils::kLineStyleGetter:
        return s->SupportsAttribute(CQLShape::kStrokeAttribute);
    // End-cap kinds and ratios at both ends come here and share one attribute.
    default:
        return s->SupportsAttribute(CQLShape::kEndMarkAttribute);
    }
}

// Reads a float attribute without checking that the shape has it. For the parallel getter the
// shape must be a CParallelMixIn, as the cast result is used directly. A getter without a case of
// its own is read as the second end cap's ratio, so dash and end-cap kinds must not be passed.
float ReadFloat(int getter, CQLShape* s)
{
    switch (getter) {
    case Utils::kFillOpacityGetter:
        return s->GetFillOpacity();
    case Utils::kParallelOpacityGetter:
        return dynamic_cast<CParallelMixIn*>(s)->fParallelAttr.fFillModel.fOpacity;
    case Utils::kPenOpacityGetter:
        return s->GetPenOpacity();
    case Utils::kLineWeightGetter:
        return s->GetPenWidth();
    case Utils::kEndCap1RatioGetter:
        return s->GetPenEndCap1Ratio();
    default:
        return s->GetPenEndCap2Ratio();
    }
}

int8_t ReadEndCap(int getter, CQLShape* s)
{
    return int8_t(getter == Utils::kEndCap1Getter ? s->GetPenEndCap1() : s->GetPenEndCap2());
}

bool CountsLocked(int getter)
{
    // Locked shapes do not count for the parallel opacity. If all shapes that have it are locked,
    // the outcome is kNone and parallelLineOpacity falls back to the document's value.
    return getter != Utils::kParallelOpacityGetter;
}

bool FirstWins(int getter)
{
    // For the ratios the first unlocked shape decides, so these come out mixed only when no
    // unlocked shape has end marks and the locked ones differ.
    return getter == Utils::kEndCap1RatioGetter || getter == Utils::kEndCap2RatioGetter;
}

// A value as bytes that are equal exactly when the values are; false for a value that equals
// nothing (not a number).
bool KeyOf(int getter, CQLShape* s, std::string& key)
{
    key.clear();
    if (getter == Utils::kEndCap1Getter || getter == Utils::kEndCap2Getter) {
        key.push_back(char(ReadEndCap(getter, s)));
        return true;
    }
    if (getter == Utils::kLineStyleGetter) {
        const DashStyle dash = s->GetPenDash();
        // The count byte is part of the key, so the same rule applies as in SameDash: a count of 2
        // gives a key of 3 bytes, and styles with different counts never share a key.
        key.assign(reinterpret_cast<const char*>(dash.seg), size_t(1 + DashCount(dash)));
        return true;
    }
    float v = ReadFloat(getter, s);
    // True only for a value that is not a number.
    if (v != v)
        return false;
    // Negative and positive zero compare equal but differ in their bytes, so both are stored as
    // positive zero.
    if (v == 0)
        v = 0; // one zero
    key.assign(reinterpret_cast<const char*>(&v), sizeof v);
    return true;
}

// Turns a key made by KeyOf back into a value of the getter's type, so T has to match the getter
// the key came from.
template <typename T> T FromKey(const std::string& key)
{
    if constexpr (std::is_same_v<T, DashStyle>) {
        DashStyle dash;
        // A dash key is at most 16 bytes long, because DashCount limits what KeyOf puts in. Bytes
        // of seg after the key keep their DashStyle defaults.
        std::copy(key.begin(), key.end(), reinterpret_cast<char*>(dash.seg));
        return dash;
    } else {
        T v {};
        // The smaller size is used so that a short or empty key is not read past its end; an empty
        // one gives zero.
        std::memcpy(&v, key.data(), std::min(sizeof v, key.size()));
        return v;
    }
}

} // namespace

// What the selection holds, counted per lock state, so that a run of lock changes (a lock
// command over the selection refreshes everything after every shape) is answered without a
// walk. Built at the first lock change and dropped by any other change.
class SelectionLockSummary {
public:
    // The values held by shapes of one lock state. Entries are erased when they reach zero, so the
    // size of fCounts is the number of distinct values: three shapes of width 2 and one of width 5
    // make two entries and a total of 4.
    struct Values {
        std::unordered_map<std::string, int64_t> fCounts; // value key -> occurrences
        int64_t fTotal = 0;
    };
    // The counts for one getter. Once fUsable is false the getter is neither counted nor answered
    // here again, and Current uses Walk for it until a new summary is built.
    struct PerGetter {
        Values fUnlocked, fLocked;
        // Ordered, so that begin() is the earliest unlocked position in the selection.
        std::set<uint64_t> fUnlockedPositions; // for the getters where the first one wins
        bool fUsable = true;
    };

    explicit SelectionLockSummary(const ShapeArray& selection)
    {
        for (uint64_t i = 0; i < selection.GetCount(); ++i) {
            CQLShape* s = selection[i];
            Occurrences& o = fShapes[s];
            o.fLocked = s->IsLocked();
            // A shape that occurs more than once in the selection gets all its positions here, and
            // each is counted.
            o.fPositions.push_back(i);
            Count(s, i, o.fLocked, +1);
        }
    }

    void Flip(CQLShape* s)
    {
        auto it = fShapes.find(s);
        // Shapes outside the summary are ignored, and so is a notification that leaves the lock
        // state as recorded; counting that one would move the shape to the wrong side.
        if (it == fShapes.end() || s->IsLocked() == it->second.fLocked)
            return;
        // Each occurrence moves from one side to the other. With two unlocked shapes of width 2,
        // locking one leaves a count of 1 under unlocked and adds 1 under locked. The recorded
        // state is turned over last, because both calls are derived from the old one.
        for (uint64_t i : it->second.fPositions) {
            Count(s, i, it->second.fLocked, -1);
            Count(s, i, !it->second.fLocked, +1);
        }
        it->second.fLocked = !it->second.fLocked;
    }

    template <typename T>
    std::optional<Outcome<T>> OutcomeFor(int getter, const ShapeArray& selection) const
    {
        const PerGetter& g = fGetters[getter];
        // An empty optional means that the summary cannot answer and the caller has to walk. That
        // differs from an Outcome in state kNone, which is an answer.
        if (!g.fUsable)
            return std::nullopt;
        if (FirstWins(getter) && !g.fUnlockedPositions.empty()) {
            // The set gives only the position; the value is read from the shape now in that place.
            // The position is checked first in case the selection has become shorter.
            const uint64_t first = *g.fUnlockedPositions.begin();
            if (first >= selection.GetCount())
                return std::nullopt;
            return Outcome<T>::Value(FromKey<T>(KeyFor(getter, selection[first])));
        }
        auto decide = [](const Values& v) {
            // One distinct key means that all counted shapes agree.
            return v.fCounts.size() == 1 ? Outcome<T>::Value(FromKey<T>(v.fCounts.begin()->first))
                                         : Outcome<T>::Mixed();
        };
        // The same precedence as in Walk: locked shapes decide only when no unlocked one was
        // counted.
        if (g.fUnlocked.fTotal > 0)
            return decide(g.fUnlocked);
        if (g.fLocked.fTotal > 0)
            return decide(g.fLocked);
        return Outcome<T>();
    }

    void Availability(QLPGeneralAttributeAvailability& a) const
    {
        // An attribute shows when any selected shape supports it and is enabled when an unlocked
        // one does. Three supporting shapes that are all locked give show without enabled.
        auto set = [&](int kind, bool& enabled, bool& show) {
            show = fSupport[kind] > 0;
            enabled = fUnlockedSupport[kind] > 0;
        };
        set(CQLShape::kFillAttribute, a.fillIsEnabled, a.fillShow);
        set(CQLShape::kParallelFillAttribute, a.parallelIsEnabled, a.parallelShow);
        set(CQLShape::kPenColorAttribute, a.penIsEnabled, a.penShow);
        set(CQLShape::kStrokeAttribute, a.strokeEnabled, a.strokeShow);
        set(CQLShape::kEndMarkAttribute, a.endMarkEnabled, a.endMarkShow);
    }

private:
    struct Occurrences {
        std::vector<uint64_t> fPositions;
        bool fLocked = false;
    };
    // Attribute kinds serve as indices into the support arrays, and Count asks for kinds 0 to 4.
    // Each kind constant used in Availability must be below this number.
    static constexpr int kKinds = 5;

    static std::string KeyFor(int getter, CQLShape* s)
    {
        std::string key;
        KeyOf(getter, s, key);
        return key;
    }

    // Adds one occurrence of a shape with sign +1 or takes it away with -1. The key is made from
    // the shape's present value both times, so a removal matches its addition only if the value
    // has not changed in between.
    void Count(CQLShape* s, uint64_t position, bool locked, int sign)
    {
        for (int kind = 0; kind < kKinds; ++kind) {
            if (s->SupportsAttribute(kind)) {
                fSupport[kind] += sign;
                if (!locked)
                    fUnlockedSupport[kind] += sign;
            }
        }
        std::string key;
        for (int getter = 0; getter < Utils::kGetterCount; ++getter) {
            PerGetter& g = fGetters[getter];
            if (!g.fUsable || !Has(getter, s) || (locked && !CountsLocked(getter)))
                continue;
            if (!KeyOf(getter, s, key)) {
                // Such a value equals nothing, so counting keys cannot tell whether the selection
                // agrees; the getter is left to Walk.
                g.fUsable = false;
                continue;
            }
            Values& values = locked ? g.fLocked : g.fUnlocked;
            if (sign > 0) {
                ++values.fCounts[key];
            } else {
                auto it = values.fCounts.find(key);
                // The shape was counted under another value, so the counts no longer describe the
                // selection and this getter is given up.
                if (it == values.fCounts.end()) {
                    g.fUsable = false; // changed unseen
                    continue;
                }
                // Dropped at zero, because OutcomeFor takes the number of entries as the number of
                // distinct values.
                if (--it->second == 0)
                    values.fCounts.erase(it);
            }
            values.fTotal += sign;
            if (!locked && FirstWins(getter)) {
                if (sign > 0)
                    g.fUnlockedPositions.insert(position);
                else
                    g.fUnlockedPositions.erase(position);
            }
        }
    }

    std::unordered_map<CQLShape*, Occurrences> fShapes;
    PerGetter fGetters[Utils::kGetterCount];
    int64_t fSupport[kKinds] = {};
    int64_t fUnlockedSupport[kKinds] = {};
};

namespace {

// The current value of a getter over a selection of two or more shapes.
template <typename T, typename Read, typename Equal>
Outcome<T> Current(Layer& layer, Utils::WalkCache& cache, uint64_t epoch,
    const SelectionLockSummary* summary, int getter, Read read, Equal equal)
{
    // The summary answers first when there is one; a getter it gave up on goes on to the walk.
    if (summary) {
        if (auto outcome = summary->OutcomeFor<T>(getter, layer.GetSelection()))
            return *outcome;
    }
    return Walk<T>(
        layer, cache, epoch, [getter](CQLShape* s) { return Has(getter, s); }, read, equal,
        CountsLocked(getter), FirstWins(getter));
}

// A getter's value: none without a document, the document's own with nothing selected, the
// shape's with one shape selected, and over more what many finds.
template <typename T, typename Own, typename One, typename Many>
T BySelection(CDocument* doc, T none, Own own, One one, Many many)
{
    if (!doc)
        return none;
    Layer* layer = doc->GetActiveLayer();
    const uint64_t count = layer ? layer->GetSelectionCount() : 0;
    if (count == 0)
        return own(*doc);
    if (count == 1)
        return one(layer->GetSelection()[0]);
    // Reached only with a document, an active layer and at least two selected shapes, so the
    // functions passed as many may use activeLayer() without a test.
    return many();
}

// The document's patterns of one kind, in list order, as the panels show them.
template <typename Kind, typename Shown>
void AppendPatterns(
    CDocument* doc, std::vector<Shown>& into, std::unique_ptr<Shown> (*show)(const Kind&))
{
    if (!doc)
        return;
    const auto& list = *doc->GetPatternList();
    // The result holds only one kind, so a position in it is not a position in the document's
    // list: with gradient, pixel, gradient the second gradient has index 1 here and 2 in the list.
    // gradientIndex converts from the list's numbering.
    for (uint64_t i = 0; i < list.GetCount(); ++i)
        if (const auto* pattern = dynamic_cast<const Kind*>(list[i]))
            into.push_back(*show(*pattern));
}

} // namespace

void QLPGeneralAttributeAvailability::setAll(bool on)
{
    QLColorAttributeAvailability::setAll(on);
    // A pair of flags added to the struct has to be added both here and in allOn.
    strokeEnabled = strokeShow = on;
    endMarkEnabled = endMarkShow = on;
}

bool QLPGeneralAttributeAvailability::allOn() const
{
    return QLColorAttributeAvailability::allOn() && strokeEnabled && strokeShow && endMarkEnabled
        && endMarkShow;
}

QLPGeneralAttributeUtils::QLPGeneralAttributeUtils(CDocument* document, QObject* parent)
    : QObject(parent)
    , QLColorAttributeUtils(document)
{
    setupColorManager();
}

QLPGeneralAttributeUtils::~QLPGeneralAttributeUtils()
{
    // The callback registered in processNotification captures this object, so it has to be
    // withdrawn before the object goes away.
    NotificationBurst::Forget(this);
    CQLPCocoaObserver::Release(fObserver);
    fObserver = nullptr;
}

QLPGeneralAttributeUtilsDelegete* QLPGeneralAttributeUtils::delegate() const
{
    // The delegate is not owned. The weak pointer follows its fAlive flag, so a delegate that has
    // been destroyed is seen as null instead of being called.
    return fDelegateAlive.expired() ? nullptr : fDelegate;
}

void QLPGeneralAttributeUtils::setDelegate(QLPGeneralAttributeUtilsDelegete* delegate)
{
    fDelegate = delegate;
    fDelegateAlive = delegate ? std::weak_ptr<bool>(delegate->fAlive) : std::weak_ptr<bool>();
}

template <typename Send> void QLPGeneralAttributeUtils::tell(Send send)
{
    // The values are computed inside send, so without a live delegate no selection is read.
    if (QLPGeneralAttributeUtilsDelegete* d = delegate())
        send(d);
}

// --- Colour manager and the cached arrays

void QLPGeneralAttributeUtils::setupColorManager()
{
    // The cached lists come from the current document and manager, so they are dropped before a
    // new manager is made.
    fColors.reset();
    fGradients.reset();
    fPatterns.reset();
    fColorManager = std::make_unique<QLPColorManager>(document());
}

const std::vector<QColor>& QLPGeneralAttributeUtils::documentColors()
{
    // Filled on the first request after a reset. The returned reference is valid only until
    // setupColorManager drops the list.
    if (!fColors)
        fColors = fColorManager->documentColors();
    return *fColors;
}

// The gradients and pixel patterns are read from the document's list itself: a refresh that
// runs while a pattern notification is delivered may come before the colour manager's own.
const std::vector<QLPGradient>& QLPGeneralAttributeUtils::documentGradients()
{
    if (!fGradients) {
        fGradients.emplace();
        AppendPatterns(document(), *fGradients, &QLPGradient::gradientFromGradientPattern);
    }
    return *fGradients;
}

const std::vector<QLPPixelPattern>& QLPGeneralAttributeUtils::documentPatterns()
{
    if (!fPatterns) {
        fPatterns.emplace();
        AppendPatterns(document(), *fPatterns, &QLPPixelPattern::patternFromPixelPattern);
    }
    return *fPatterns;
}

// --- Observation

void QLPGeneralAttributeUtils::startObserving()
{
    // A second call does nothing, so names are not subscribed twice.
    if (fObserver)
        return;
    fObserver = CreateCocoaObserver(this, nullptr, nullptr);
    CDocument* doc = document();
    if (!fObserver || !doc)
        return;
    shapesChanged();
    for (const char* name : kDocumentNames)
        SubscribeToNotification(fObserver, name, doc);
    startObservingLayer(doc->GetActiveLayer());
}

void QLPGeneralAttributeUtils::endObserving()
{
    if (!fObserver)
        return;
    if (CDocument* doc = document()) {
        for (const char* name : kDocumentNames)
            UnsubscribeFromNotification(fObserver, name, doc);
        endObservingLayer(doc->GetActiveLayer());
    }
    // Has to come before the observer is released, since the unsubscribing inside it needs the
    // observer.
    endObservingShapes();
    CQLPCocoaObserver::Release(fObserver);
    fObserver = nullptr;
    shapesChanged();
}

void QLPGeneralAttributeUtils::startObservingLayer(Layer* layer)
{
    if (!fObserver || !layer)
        return;
    // Bound to this one layer as sender, so it has to be ended with the same layer in
    // endObservingLayer.
    SubscribeToNotification(fObserver, kLayerSelectionDidChange, layer);
    startObservingLayerShapes(layer);
}

void QLPGeneralAttributeUtils::endObservingLayer(Layer* layer)
{
    if (fObserver && layer)
        UnsubscribeFromNotification(fObserver, kLayerSelectionDidChange, layer);
}

// The per-shape names are subscribed once for any sender and the notifications of shapes
// outside the active layer's selection are dropped: the centre then hands each post to one
// registration instead of one per selected shape, and nothing walks the selection here.
void QLPGeneralAttributeUtils::startObservingLayerShapes(Layer* layer)
{
    if (!fObserver || !layer)
        return;
    shapesChanged();
    // The summary counted the previous selection; the next lock change builds a new one.
    fSummary.reset();
    // With nothing selected the values come from the document, so no shape needs to be heard.
    if (!layer->HasSelection())
        return;
    fObservingShapes = true;
    for (const char* name : kShapeNames)
        SubscribeToNotification(fObserver, name, nullptr);
}

// The filter for the subscriptions to any sender. It asks the active layer at the time of the
// notification, so there is no list of observed shapes to keep up to date.
bool QLPGeneralAttributeUtils::isObservingShape(const CQLShape* shape) const
{
    CDocument* doc = document();
    Layer* layer = doc ? doc->GetActiveLayer() : nullptr;
    return fObservingShapes && layer && layer->IsInSelection(shape);
}

void QLPGeneralAttributeUtils::endObservingShapes()
{
    shapesChanged();
    fSummary.reset();
    fObservingShapes = false;
    // Tested only after the state above has been cleared, so that is done even when the
    // notification centre is already gone.
    if (!fObserver || !CQLPNotificationCenter::IsAlive())
        return;
    for (const char* name : kShapeNames)
        UnsubscribeFromNotification(fObserver, name, nullptr);
}

// Looks the name up, drops what concerns no selected shape, puts off shape changes during a burst,
// and runs the action for the rest. Unknown names are ignored. runPendingRefreshes comes back in
// here with the names put off and a null sender.
void QLPGeneralAttributeUtils::processNotification(
    const QString& name, void* fromObject, const QVariantMap*)
{
    const auto& routes = Routes();
    const auto it = routes.constFind(name);
    if (it == routes.constEnd())
        return;
    // Replayed names carry no sender; they passed this test when they first arrived.
    if (it->fFromShape && !fReplaying && !isObservingShape(static_cast<const CQLShape*>(fromObject)))
        return;
    // A change over many shapes: the panel hears once, when it is over.
    if (it->fFromShape && it->fAction != Action::kLockStatus && NotificationBurst::Active()) {
        // Done at once rather than at the replay, because the shape's value has already changed
        // and the counts are out of date.
        fSummary.reset();
        // Each name is queued once, so a width change on 500 selected shapes leads to one width
        // refresh.
        if (std::find(fPendingRefreshes.begin(), fPendingRefreshes.end(), name)
            == fPendingRefreshes.end())
            fPendingRefreshes.push_back(name);
        NotificationBurst::WhenOver(this, [this] { runPendingRefreshes(); });
        return;
    }
    CDocument* doc = document();
    // A lock change is the only change the summary can follow. Any other may alter the values or
    // the selection it has counted, so it is dropped before the action reads anything.
    if (it->fAction != Action::kLockStatus)
        fSummary.reset();
    switch (it->fAction) {
    case Action::kEndLayer:
        shapesChanged();
        // The layer is about to change, so the active layer is still the one that was subscribed.
        endObservingLayer(doc ? doc->GetActiveLayer() : nullptr);
        break;
    case Action::kStartLayer:
        shapesChanged();
        startObservingLayer(doc ? doc->GetActiveLayer() : nullptr);
        break;
    case Action::kFill:
        updateFill();
        break;
    case Action::kFillOpacity:
        updateFillOpacity();
        break;
    case Action::kPen:
        updatePen();
        break;
    case Action::kPenOpacity:
        updatePenOpacity();
        break;
    case Action::kParallelLine:
        updateParallelLine();
        break;
    case Action::kParallelLineOpacity:
        updateParallelLineOpacity();
        break;
    case Action::kPatterns:
        patternsDidChange();
        break;
    case Action::kEndCap1:
        updateEndCap1();
        break;
    case Action::kEndCap2:
        updateEndCap2();
        break;
    case Action::kEndCap1Ratio:
        updateEndCap1Ratio();
        break;
    case Action::kEndCap2Ratio:
        updateEndCap2Ratio();
        break;
    case Action::kLineWidth:
        updateLineWidth();
        break;
    case Action::kLineStyle:
        updateLineStyle();
        break;
    case Action::kSelection:
        // The old subscriptions end and new ones start before updateAll, so that the refresh reads
        // the new selection without leftover shortcuts.
        endObservingShapes();
        startObservingLayerShapes(doc ? doc->GetActiveLayer() : nullptr);
        updateAll();
        break;
    case Action::kLockStatus:
        shapesChanged();
        // The first lock change builds the summary from shapes that already have their new state,
        // so only later changes are flipped in. It has to be current before updateAll reads from
        // it.
        if (fSummary)
            fSummary->Flip(static_cast<CQLShape*>(fromObject));
        else if (Layer* layer = activeLayer())
            fSummary = std::make_unique<SelectionLockSummary>(layer->GetSelection());
        updateAll();
        break;
    }
}

void QLPGeneralAttributeUtils::runPendingRefreshes()
{
    // Taken out of the member first, so a name queued during the replay lands in a fresh list
    // instead of changing the one being walked. The clear gives the moved-from vector a known
    // state.
    const std::vector<QString> pending = std::move(fPendingRefreshes);
    fPendingRefreshes.clear();
    fReplaying = true;
    for (const QString& name : pending)
        processNotification(name, nullptr, nullptr);
    fReplaying = false;
}

// --- Current values

float QLPGeneralAttributeUtils::currentFloat(int getter, float none)
{
    // Used without a null test: callers come here only with two or more shapes selected.
    Layer* layer = activeLayer();
    const auto r = Current<float>(
        *layer, fCaches[getter], trustedEpoch(), trustedSummary(), getter,
        [getter](CQLShape* s) { return ReadFloat(getter, s); }, Exactly);
    // Differing values are reported as -1 for opacities and line weight and as 0 for end-cap
    // ratios. The argument none is returned only when no shape counted for the attribute.
    const float mixed = FirstWins(getter) ? 0 : -1;
    return r.fState == r.kValue ? r.fValue : r.fState == r.kMixed ? mixed : none;
}

// The usual path of a float value: none without a document, the document's own through own, a
// single shape read directly without asking whether it supports the attribute, and currentFloat
// for more.
float QLPGeneralAttributeUtils::selectedFloat(int getter, float none, float (*own)(CDocument&))
{
    return BySelection<float>(
        document(), none, own, [getter](CQLShape* s) { return ReadFloat(getter, s); },
        [this, getter, none] { return currentFloat(getter, none); });
}

float QLPGeneralAttributeUtils::fillOpacity()
{
    return selectedFloat(kFillOpacityGetter, 0, [](CDocument& d) { return d.GetFillOpacity(); });
}

float QLPGeneralAttributeUtils::penOpacity()
{
    return selectedFloat(kPenOpacityGetter, 0, [](CDocument& d) { return d.GetPenOpacity(); });
}

float QLPGeneralAttributeUtils::parallelLineOpacity()
{
    CDocument* doc = document();
    if (!doc)
        return 0;
    Layer* layer = doc->GetActiveLayer();
    const uint64_t count = layer ? layer->GetSelectionCount() : 0;
    // BySelection would read a single shape unconditionally. Here a shape without CParallelMixIn
    // has to be left out and the document's value shown instead.
    if (count == 1) {
        CQLShape* only = layer->GetSelection()[0];
        if (dynamic_cast<CParallelMixIn*>(only))
            return ReadFloat(kParallelOpacityGetter, only);
    }
    if (count < 2)
        return doc->GetParallelLineOpacity();
    return currentFloat(kParallelOpacityGetter, doc->GetParallelLineOpacity());
}

float QLPGeneralAttributeUtils::lineWeight()
{
    // The result -1 stands for no document, no shape with a stroke, or differing widths.
    return selectedFloat(
        kLineWeightGetter, -1, [](CDocument& d) { return float(d.GetPenModel()->GetWidth()); });
}

int QLPGeneralAttributeUtils::lineWidthIndex()
{
    const float weight = lineWeight();
    // -1 is passed on as it is rather than being looked up as a width.
    return weight == -1 ? -1 : LineWidthIndexForWidth(weight);
}

// Empty without a document, when the selected shapes differ and when none has a stroke;
// lineStyleIndex reports all three as -1.
std::optional<DashStyle> QLPGeneralAttributeUtils::currentDash()
{
    return BySelection<std::optional<DashStyle>>(
        document(), std::nullopt, [](CDocument& d) { return d.GetPenModel()->fDash; },
        [](CQLShape* s) { return s->GetPenDash(); },
        [this]() -> std::optional<DashStyle> {
            const auto r = Current<DashStyle>(
                *activeLayer(), fCaches[kLineStyleGetter], trustedEpoch(), trustedSummary(),
                kLineStyleGetter, [](CQLShape* s) { return s->GetPenDash(); }, SameDash);
            if (r.fState != r.kValue)
                return std::nullopt;
            return r.fValue;
        });
}

int QLPGeneralAttributeUtils::lineStyleIndex()
{
    CDocument* doc = document();
    if (!doc || !doc->fDashTable)
        return -1;
    const std::optional<DashStyle> dash = currentDash();
    if (!dash)
        return -1;
    // Positions 0 to 15 are returned, and the first match wins if the table repeats a style. A
    // dash that is not in the table gives -1.
    for (int i = 0; i < kDashCount; ++i) {
        if (SameDash(doc->fDashTable[i], *dash))
            return i;
    }
    return -1;
}

int8_t QLPGeneralAttributeUtils::currentEndCap(int getter)
{
    const auto r = Current<int8_t>(
        *activeLayer(), fCaches[getter], trustedEpoch(), trustedSummary(), getter,
        [getter](CQLShape* s) { return ReadEndCap(getter, s); },
        [](int8_t a, int8_t b) { return a == b; });
    // Mixed kinds and a selection without end marks both come out as -1.
    return r.fState == r.kValue ? r.fValue : int8_t(-1);
}

int8_t QLPGeneralAttributeUtils::selectedEndCap(int getter, int (*own)(CDocument&))
{
    return BySelection<int8_t>(
        document(), -1, [own](CDocument& d) { return int8_t(own(d)); },
        [getter](CQLShape* s) { return ReadEndCap(getter, s); },
        [this, getter] { return currentEndCap(getter); });
}

int8_t QLPGeneralAttributeUtils::endcap1()
{
    return selectedEndCap(kEndCap1Getter, [](CDocument& d) { return d.GetPenEndCap1(); });
}

int8_t QLPGeneralAttributeUtils::endcap2()
{
    return selectedEndCap(kEndCap2Getter, [](CDocument& d) { return d.GetPenEndCap2(); });
}

float QLPGeneralAttributeUtils::endcap1Ratio()
{
    return selectedFloat(
        kEndCap1RatioGetter, 0, [](CDocument& d) { return d.GetPenEndCap1Ratio(); });
}

float QLPGeneralAttributeUtils::endcap2Ratio()
{
    return selectedFloat(
        kEndCap2RatioGetter, 0, [](CDocument& d) { return d.GetPenEndCap2Ratio(); });
}

// --- Setters

void QLPGeneralAttributeUtils::setFillOpacity(float percent)
{
    // The setters call no update method themselves; the delegate is told when a notification
    // reaches processNotification.
    ApplyFillOpacity(activeLayer(), percent);
}

void QLPGeneralAttributeUtils::setParallelLineOpacity(float percent)
{
    ApplyParallelLineOpacity(activeLayer(), percent);
}

void QLPGeneralAttributeUtils::setPenOpacity(float percent)
{
    ApplyPenOpacity(activeLayer(), percent);
}

void QLPGeneralAttributeUtils::setLineWeight(float points)
{
    ApplyPenWidth(activeLayer(), points);
}

void QLPGeneralAttributeUtils::setLineWidthIndex(int index)
{
    ApplyLineWidthIndex(activeLayer(), index);
}

void QLPGeneralAttributeUtils::setLineStyleIndex(int index)
{
    // Accepts 1 to 16 and ignores anything else, while lineStyleIndex reports positions from 0.
    if (index >= 1 && index <= kDashCount)
        ApplyLineStyleIndex(activeLayer(), index);
}

void QLPGeneralAttributeUtils::setEndcap1(int8_t kind)
{
    ApplyPenEndCap1(activeLayer(), kind);
}

void QLPGeneralAttributeUtils::setEndcap2(int8_t kind)
{
    ApplyPenEndCap2(activeLayer(), kind);
}

void QLPGeneralAttributeUtils::setEndcap1Ratio(float ratio)
{
    ApplyPenEndCap1Ratio(activeLayer(), ratio);
}

void QLPGeneralAttributeUtils::setEndcap2Ratio(float ratio)
{
    ApplyPenEndCap2Ratio(activeLayer(), ratio);
}

// --- Availability

void QLPGeneralAttributeUtils::updateAttribureAvailability(
    QLColorAttributeAvailability& availability, CQLShape* forShape) const
{
    // Called shape by shape on the same struct. The code below only turns flags on, so the caller
    // has to start from cleared ones.
    QLColorAttributeUtils::updateAttribureAvailability(availability, forShape);
    auto* general = dynamic_cast<QLPGeneralAttributeAvailability*>(&availability);
    // The base class's plain availability can also be passed; it has no stroke or end-mark flags
    // to set.
    if (!general || !forShape)
        return;
    const bool unlocked = !forShape->IsLocked();
    if (forShape->SupportsAttribute(CQLShape::kStrokeAttribute)) {
        general->strokeShow = true;
        // One unlocked supporting shape is enough, and a locked one that follows does not take the
        // flag back.
        general->strokeEnabled = general->strokeEnabled || unlocked;
    }
    if (forShape->SupportsAttribute(CQLShape::kEndMarkAttribute)) {
        general->endMarkShow = true;
        general->endMarkEnabled = general->endMarkEnabled || unlocked;
    }
}

QLPGeneralAttributeAvailability QLPGeneralAttributeUtils::attributeAvailablity() const
{
    QLPGeneralAttributeAvailability availability;
    Layer* layer = activeLayer();
    // The summary is kept current by notifications, so it is used only while observing. Otherwise
    // the flags are gathered from the shapes.
    if (fObserver && fSummary && layer && layer->HasSelection())
        fSummary->Availability(availability);
    else
        fillAvailability(availability);
    return availability;
}

// --- Refreshes

void QLPGeneralAttributeUtils::updateAll()
{
    // Nine values are worked out anew below, and this happens after every single lock change
    // outside a replay or not. The summary and the caches keep each of those runs from walking the
    // whole selection for every value.
    updateFill();
    updateFillOpacity();
    updateParallelLine();
    updateParallelLineOpacity();
    updatePen();
    updatePenOpacity();
    updateLineWidth();
    updateLineStyle();
    updateEndCap1();
    updateEndCap2();
    updateEndCap1Ratio();
    updateEndCap2Ratio();
    updateAvailability();
}

void QLPGeneralAttributeUtils::updateFill()
{
    // Only the fact of a change is passed on, unlike the opacity updates, which send the new
    // value.
    tell([](auto* d) { d->updateFill(); });
}

void QLPGeneralAttributeUtils::updateFillOpacity()
{
    tell([this](auto* d) { d->updateFillOpacity(fillOpacity()); });
}

void QLPGeneralAttributeUtils::updateParallelLine()
{
    tell([](auto* d) { d->updateParallelLine(); });
}

void QLPGeneralAttributeUtils::updateParallelLineOpacity()
{
    tell([this](auto* d) { d->updateParallelLineOpacity(parallelLineOpacity()); });
}

void QLPGeneralAttributeUtils::updatePen()
{
    tell([](auto* d) { d->updatePen(); });
}

void QLPGeneralAttributeUtils::updatePenOpacity()
{
    tell([this](auto* d) { d->updatePenOpacity(penOpacity()); });
}

void QLPGeneralAttributeUtils::updateLineWidth()
{
    tell([this](auto* d) { d->updateLineWidth(lineWidthIndex()); });
}

void QLPGeneralAttributeUtils::updateLineStyle()
{
    tell([this](auto* d) { d->updateLineStyle(lineStyleIndex()); });
}

void QLPGeneralAttributeUtils::updateEndCap1()
{
    tell([this](auto* d) { d->updateEndCap1(endcap1()); });
}

void QLPGeneralAttributeUtils::updateEndCap2()
{
    tell([this](auto* d) { d->updateEndCap2(endcap2()); });
}

void QLPGeneralAttributeUtils::updateEndCap1Ratio()
{
    tell([this](auto* d) { d->updateEndCap1Ratio(endcap1Ratio()); });
}

void QLPGeneralAttributeUtils::updateEndCap2Ratio()
{
    tell([this](auto* d) { d->updateEndCap2Ratio(endcap2Ratio()); });
}

void QLPGeneralAttributeUtils::updateAvailability()
{
    tell([this](auto* d) { d->updateAvailability(attributeAvailablity()); });
}

void QLPGeneralAttributeUtils::patternsDidChange()
{
    // Dropped before the delegate is told, so that a delegate asking for the lists from within the
    // call gets them rebuilt. The colour list is not affected by patterns and stays.
    fGradients.reset();
    fPatterns.reset();
    tell([](auto* d) { d->patternsDidChange(); });
}

// --- Colours and pattern ordinals

std::optional<QColor> QLPGeneralAttributeUtils::colorForPenColorIndex(int64_t index) const
{
    CDocument* doc = document();
    if (!doc)
        return std::nullopt;
    const auto& colors = doc->GetColors();
    // Indices count from 1, so 1 names the first colour. One outside the list gives opaque black;
    // an empty result means only that there is no document.
    if (index < 1 || uint64_t(index) > colors.size())
        return QColor::fromRgbF(0, 0, 0, 1);
    const ColorInfo& c = colors[size_t(index - 1)];
    return QColor::fromRgbF(c.fRed, c.fGreen, c.fBlue, 1);
}

void QLPGeneralAttributeUtils::gradientIndex(
    int64_t* gradientIndex, int64_t* patternIndex, int64_t forGlobalIndex) const
{
    CDocument* doc = document();
    // Without a document or with a negative index both results are -1, and either pointer may be
    // null here. The test also has to come before the cast to unsigned below, which would turn a
    // negative index into a huge one.
    if (!doc || forGlobalIndex < 0) {
        if (gradientIndex)
            *gradientIndex = -1;
        if (patternIndex)
            *patternIndex = -1;
        return;
    }
    GetPatternKindOrdinal(
        uint64_t(forGlobalIndex), gradientIndex, patternIndex, *doc->GetPatternList());
}
