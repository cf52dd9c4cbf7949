#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// A 16-byte identifier of a plug-in factory, type or interface, in its byte order.
struct PlugInUUID {
    uint8_t bytes[16] = {};

    // From the text form "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" (hexadecimal, either case).
    static std::optional<PlugInUUID> FromString(std::string_view text);
    bool IsNull() const;

    friend bool operator==(const PlugInUUID&, const PlugInUUID&) = default;
    friend auto operator<=>(const PlugInUUID&, const PlugInUUID&) = default;
};
