#pragma once

#include <cstdint>

// The bytes that the fixed records of LStream take on a stream.
inline constexpr int32_t kCoordPointRecordBytes = 8;
inline constexpr int32_t kCoordRectRecordBytes = 16;
inline constexpr int32_t kDCoordPointRecordBytes = 24;
inline constexpr int32_t kDCoordRectRecordBytes = 32;
inline constexpr int32_t kRGBColorRecordBytes = 6;
inline constexpr int32_t kFillModelRecordBytes = 28;
inline constexpr int32_t kPenModelRecordBytes = 62;
inline constexpr int32_t kParallelAttrRecordBytes = 44;
inline constexpr int32_t kDDBPointRecordBytes = 32;
