#pragma once

#include <cstdint>
#include <exception>

// Engine error codes, in the classic operating-system style.
enum : int32_t {
    kErrReadError = -19, // read error or end of data
    kErrWriteError = -20, // no place to write
    kErrParam = -50, // bad parameter, header or index
    kErrMemFull = -108, // out of memory
    kErrNestedTooDeep = -998, // a drawing's groups nest deeper than the program reads
};

// The engine's exception. It carries a numeric code; its message is always empty, so handlers
// decide on the code alone.
class LException : public std::exception {
public:
    explicit LException(int code = 0, const unsigned char* text = nullptr);
    LException(const LException& other);
    LException& operator=(const LException& other);
    ~LException() override;

    int GetErrorCode() const { return fErrorCode; }
    void SetErrorCode(int code) { fErrorCode = code; }
    void SetErrorString(const unsigned char* text);

    const char* what() const noexcept override;

    [[noreturn]] static void Throw(int code);
    [[noreturn]] static void Throw(int code, const unsigned char* text);

    int32_t fErrorCode;
    // Length byte followed by up to 255 characters; what() writes its terminator here.
    mutable unsigned char fErrorString[256];
};
