/*
 * Fixed texts that name what is posted through the notification centre, and the keys of the
 * information sent along. Layers post under these constants, while some observers, such as those
 * in the layer code, register with the text spelled out. A text changed here must therefore be
 * changed wherever it is spelled out too. Each constant is an inline variable, so the whole
 * program shares one array per name.
 */
#pragma once

// Names the layers, their shapes and the document post under (the shapes, written below the
// document, spell theirs out).
inline constexpr const char kLayerDidChangeName[] = "LayerDidChangeName";
// Layer posts this once its scale and unit ratio both hold the new values. A refused scale posts
// nothing, and neither does a unit ratio that is only recomputed for a new document.
inline constexpr const char kLayerDidChangeScale[] = "LayerDidChangeScale";
// Posted at the end of a snap grid update, even when no grid division was found; a layer without a
// frame returns before posting.
inline constexpr const char kLayerSnapDidChange[] = "LayerSnapDidChange";
// Tells that a selection call ran, not that the selection differs: deselecting a shape that was
// not selected posts it as well. Deselecting all with nothing selected is silent.
inline constexpr const char kLayerSelectionDidChange[] = "LayerSelectionDidChange";
// Batch insertions, removals and merges post this once for the whole batch. Moving a shape within
// its layer leaves the count alone and does not post it.
inline constexpr const char kObjectCountDidChange[] = "ObjectCountDidChange";

inline constexpr const char kDBDocumentDidAddLayer[] = "DBDocumentDidAddLayer";
inline constexpr const char kDBDocumentDidRemoveLayer[] = "DBDocumentDidRemoveLayer";
inline constexpr const char kDBDocumentDidMoveLayer[] = "DBDocumentDidMoveLayer";
inline constexpr const char kDBDocumentActiveLayerWillChange[] = "DBDocumentActiveLayerWillChange";
inline constexpr const char kDBDocumentActiveLayerDidChange[] = "DBDocumentActiveLayerDidChange";
inline constexpr const char kDBDocumentDefUnitsDidChange[] = "DBDocumentDefUnitsDidChange";
inline constexpr const char kDBDocumentDimUnitsDidChange[] = "DBDocumentDimUnitsDidChange";
inline constexpr const char kDBDocumentAngDimUnitsDidChange[] = "DBDocumentAngDimUnitsDidChange";
inline constexpr const char kDBDocumentColorDidAdd[] = "DBDocumentColorDidAdd";
inline constexpr const char kDBDocumentColorWillRemove[] = "DBDocumentColorWillRemove";
inline constexpr const char kDBDocumentColorDidChange[] = "DBDocumentColorDidChange";
inline constexpr const char kDBDocumentPatternDidAdd[] = "DBDocumentPatternDidAdd";
inline constexpr const char kDBDocumentPatternWillRemove[] = "DBDocumentPatternWillRemove";
inline constexpr const char kDBDocumentPatternDidChange[] = "DBDocumentPatternDidChange";

inline constexpr const char kDocumentAngleSnapDidChange[] = "DocumentAngleSnapDidChange";
inline constexpr const char kDocumentDefAngleUnitsDidChange[] = "DocumentDefAngleUnitsDidChange";
inline constexpr const char kDocumentFillModelDidChange[] = "DocumentFillModelDidChange";
inline constexpr const char kDocumentFillOpacityDidChange[] = "DocumentFillOpacityDidChange";
inline constexpr const char kDocumentPenFillModelDidChange[] = "DocumentPenFillModelDidChange";
inline constexpr const char kDocumentPenOpacityDidChange[] = "DocumentPenOpacityDidChange";
inline constexpr const char kDocumentPenAlignmentDidChange[] = "DocumentPenAlignmentDidChange";
inline constexpr const char kDocumentPenEndCap1DidChange[] = "DocumentPenEndCap1DidChange";
inline constexpr const char kDocumentPenEndCap2DidChange[] = "DocumentPenEndCap2DidChange";
inline constexpr const char kDocumentPenEndCap1RatioDidChange[]
    = "DocumentPenEndCap1RatioDidChange";
inline constexpr const char kDocumentPenEndCap2RatioDidChange[]
    = "DocumentPenEndCap2RatioDidChange";
inline constexpr const char kDocumentSnapToObjectsDidChange[] = "DocumentSnapToObjectsDidChange";
inline constexpr const char kDocumentSnapToGuidesDidChange[] = "DocumentSnapToGuidesDidChange";
inline constexpr const char kDocumentSmartSnapDidChange[] = "DocumentSmartSnapDidChange";
inline constexpr const char kDocumentShowGridLinesDidChange[] = "DocumentShowGridLinesDidChange";
inline constexpr const char kDocumentShowPageBreakDidChange[] = "DocumentShowPageBreakDidChange";
inline constexpr const char kDocumentShowGuideLinesDidChange[] = "DocumentShowGuideLinesDidChange";
inline constexpr const char kDocumentHideClippedTextBoundsDidChange[]
    = "DocumentHideClippedTextBoundsDidChange";
inline constexpr const char kDocumentParallelLineFillModelDidChange[]
    = "DocumentParallelLineFillModelDidChange";
inline constexpr const char kDocumentParallelLineOpacityDidChange[]
    = "DocumentParallelLineOpacityDidChange";

// The layer code registers its extents observer with this text as a literal, so the two must stay
// the same, or its indexes would miss the changes.
inline constexpr const char kShapeExtentsDidChange[] = "ShapeExtentsDidChange";
inline constexpr const char kShapeDatumDidChange[] = "ShapeDatumDidChange";
inline constexpr const char kShapeLockStatusDidChange[] = "ShapeLockStatusDidChange";
inline constexpr const char kShapeObjectInfoFieldDidChange[] = "ShapeObjectInfoFieldDidChange";
inline constexpr const char kImageDidResize[] = "ImageDidResize";

// User-information keys.
inline constexpr const char kLayerKey[] = "LayerKey";
inline constexpr const char kPreviousLayerKey[] = "PreviousLayerKey";
// The text lacks the "Key" ending that the other two have, so use the constant rather than
// guessing the string.
inline constexpr const char kIndexKey[] = "Index";
