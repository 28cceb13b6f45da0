// Texts of a DXF file and the host's code page 936: files from release 2007 on hold UTF-8, older
// ones the code page their $DWGCODEPAGE names. A character that code page 936 (or the file's code
// page) cannot hold travels as the drawing format's escape "\U+XXXX".
#pragma once

#include <string>
#include <string_view>

namespace host {

class TextCodec {
public:
    // For a UTF-8 file, or for one in the code page named like "ANSI_1252" (936, or an unknown
    // name, keeps the bytes as they are).
    static TextCodec Utf8();
    static TextCodec CodePage(std::string_view dwgCodePage);

    // File bytes to code page 936. false with *error set for bytes that are not valid in the
    // file's encoding (only UTF-8 is checked; a code page gives every byte a meaning).
    bool Decode(std::string_view bytes, std::string& cp936, std::string* error) const;
    // Code page 936 to file bytes; a byte that is not code page 936 is written as "?".
    void Encode(std::string_view cp936, std::string& bytes) const;

    bool identity() const { return kind_ == Kind::Identity; }

private:
    enum class Kind { Identity, Utf8, CodePage };
    Kind kind_ = Kind::Identity;
    std::string iconvName_; // "CP1252" for Kind::CodePage
};

} // namespace host
