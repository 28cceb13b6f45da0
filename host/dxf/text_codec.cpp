/*
 * Converts texts between the bytes of a DXF file and the code page 936 text the host works with:
 * Decode on the way in, Encode on the way out. ASCII text and the identity codec pass straight
 * through; everything else goes by way of UTF-8. A whole string is tried first, and only if that
 * fails is it taken piece by piece, so that one bad character does not spoil the rest. The iconv
 * descriptors are shared by all codecs and carry conversion state, so two threads must not convert
 * at once.
 */
#include "text_codec.h"

#include "standin/codepage.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <memory>

namespace host {

namespace {

bool IsAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// Length of the UTF-8 sequence at text[i] and its code point; 0 when it is not valid UTF-8.
std::size_t Utf8Sequence(std::string_view text, std::size_t i, std::uint32_t& codePoint) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // The leading bits of the first byte give the length: 0xE4 >> 4 is 14, so three bytes. A
    // continuation byte such as 0x80 fits no pattern and gives 0.
    std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > text.size())
        return 0;
    // The mask drops the length bits: for three bytes 0x7F >> 3 is 0x0F, and 0xE4 leaves 4. With
    // the bytes B8 and AD after it the loop arrives at 0x4E2D.
    codePoint = length == 1 ? c : c & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        unsigned char next = static_cast<unsigned char>(text[i + k]);
        if ((next >> 6) != 2)
            return 0;
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    static const std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Refuses code points written longer than needed, such as C0 80 for 0, as well as surrogates
    // and values past the end of Unicode.
    if (codePoint < kSmallest[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

// Writes at least four digits and more when needed: 0xE9 becomes \U+00E9 and 0x1F600 becomes
// \U+1F600.
void AppendEscape(std::uint32_t codePoint, std::string& out) {
    char escape[16];
    std::snprintf(escape, sizeof escape, "\\U+%04X", codePoint);
    out += escape;
}

// One iconv descriptor per pair of encodings, kept for the process.
class Iconv {
public:
    static Iconv& For(const std::string& to, const std::string& from) {
        static std::map<std::pair<std::string, std::string>, std::unique_ptr<Iconv>> open;
        auto& slot = open[{to, from}];
        // A pair that could not be opened stays in the map as well, so iconv_open is not tried
        // again for it and available() goes on answering false.
        if (!slot)
            slot.reset(new Iconv(to, from));
        return *slot;
    }
    ~Iconv() {
        if (available())
            iconv_close(handle_);
    }
    // A copy would close the same descriptor a second time.
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // iconv_open reports failure with -1 and not with null.
    bool available() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
    // The whole input converted, or false when any byte does not convert.
    bool Convert(std::string_view in, std::string& out) {
        if (!available())
            return false;
        // Puts the descriptor back in its starting state, since an earlier conversion may have
        // stopped halfway.
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        // Room for four bytes out of each byte in, with some to spare for a closing sequence;
        // running out of space would count as a failed conversion.
        std::string result(in.size() * 4 + 8, '\0');
        char* source = const_cast<char*>(in.data());
        std::size_t sourceLeft = in.size();
        char* target = result.data();
        std::size_t targetLeft = result.size();
        if (iconv(handle_, &source, &sourceLeft, &target, &targetLeft) == static_cast<std::size_t>(-1))
            return false;
        // The call without input writes out whatever the descriptor still holds back.
        if (iconv(handle_, nullptr, nullptr, &target, &targetLeft) == static_cast<std::size_t>(-1))
            return false;
        result.resize(static_cast<std::size_t>(target - result.data()));
        // out is replaced, not added to, and only on success; after a failure it still has its old
        // content.
        out = std::move(result);
        return true;
    }

private:
    Iconv(const std::string& to, const std::string& from) : handle_(iconv_open(to.c_str(), from.c_str())) {}
    iconv_t handle_;
};

// UTF-8 to code page 936, unrepresentable characters as escapes.
bool Utf8ToHost(std::string_view utf8, std::string& out, std::string* error) {
    std::string whole;
    // The attempt goes into a string of its own, so a failure adds nothing to out before the slow
    // path begins.
    if (standin::Utf8ToCp936(utf8, whole)) {
        out += whole;
        return true;
    }
    for (std::size_t i = 0; i < utf8.size();) {
        std::uint32_t codePoint = 0;
        std::size_t length = Utf8Sequence(utf8, i, codePoint);
        // Invalid UTF-8 ends the conversion, and out keeps what was converted up to that point. A
        // valid character with no place in code page 936 is no error and becomes an escape.
        if (length == 0) {
            if (error) {
                char message[64];
                std::snprintf(message, sizeof message, "invalid UTF-8 byte 0x%02X",
                              static_cast<unsigned char>(utf8[i]));
                *error = message;
            }
            return false;
        }
        std::string piece;
        if (length == 1)
            out += utf8[i];
        else if (standin::Utf8ToCp936(utf8.substr(i, length), piece))
            out += piece;
        else
            AppendEscape(codePoint, out);
        i += length;
    }
    return true;
}

// Code page 936 to UTF-8; bytes that are not code page 936 become "?".
void HostToUtf8(std::string_view cp936, std::string& out) {
    std::string whole;
    if (standin::Cp936ToUtf8(cp936, whole)) {
        out += whole;
        return;
    }
    for (std::size_t i = 0; i < cp936.size();) {
        std::size_t length = standin::CharacterLength(cp936, i);
        std::string piece;
        // Only ASCII is copied directly; a lone high byte still goes through the converter and
        // becomes "?" if that refuses it.
        if (length == 1 && static_cast<unsigned char>(cp936[i]) < 0x80)
            out += cp936[i];
        else if (standin::Cp936ToUtf8(cp936.substr(i, length), piece))
            out += piece;
        else
            out += '?';
        i += length;
    }
}

} // namespace

TextCodec TextCodec::Utf8() {
    TextCodec codec;
    codec.kind_ = Kind::Utf8;
    return codec;
}

// Accepts the name in either case: "ansi_1252" leads to "CP1252" and "DOS850" to "CP850".
TextCodec TextCodec::CodePage(std::string_view dwgCodePage) {
    TextCodec codec;
    std::string name;
    for (char c : dwgCodePage)
        name += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    std::string number;
    if (name.rfind("ANSI_", 0) == 0)
        number = name.substr(5);
    else if (name.rfind("DOS", 0) == 0)
        number = name.substr(3);
    // Code page 936 is what the host already uses, so it needs no conversion. A name without a
    // plain number also gets the codec as it was constructed, as does a code page that iconv does
    // not know.
    if (number.empty() || number == "936" || number.find_first_not_of("0123456789") != std::string::npos)
        return codec;
    std::string iconvName = "CP" + number;
    if (!Iconv::For("UTF-8", iconvName).available())
        return codec;
    codec.kind_ = Kind::CodePage;
    codec.iconvName_ = iconvName;
    return codec;
}

// The result is cleared first, so bytes must not point into cp936. False comes back only when the
// text to convert is not valid UTF-8, with error filled in by Utf8ToHost.
bool TextCodec::Decode(std::string_view bytes, std::string& cp936, std::string* error) const {
    cp936.clear();
    if (kind_ == Kind::Identity || IsAscii(bytes)) {
        cp936.assign(bytes);
        return true;
    }
    if (kind_ == Kind::Utf8)
        return Utf8ToHost(bytes, cp936, error);
    // A code page: byte by byte through UTF-8, since one byte is one character there.
    Iconv& toUtf8 = Iconv::For("UTF-8", iconvName_);
    std::string utf8;
    if (!toUtf8.Convert(bytes, utf8)) {
        utf8.clear();
        for (char c : bytes) {
            std::string piece;
            // Tried one byte at a time, so only the undefined bytes need the substitute below.
            if (toUtf8.Convert(std::string_view(&c, 1), piece))
                utf8 += piece;
            else {
                // A byte the code page leaves undefined keeps its value as the character.
                unsigned char byte = static_cast<unsigned char>(c);
                // Builds the two-byte UTF-8 form by hand: 0x81 becomes C2 81, which is U+0081.
                utf8 += static_cast<char>(0xC0 | (byte >> 6));
                utf8 += static_cast<char>(0x80 | (byte & 0x3F));
            }
        }
    }
    return Utf8ToHost(utf8, cp936, error);
}

// Cannot fail: what the target lacks is replaced. As in Decode, the result is cleared first, so
// cp936 must not point into bytes.
void TextCodec::Encode(std::string_view cp936, std::string& bytes) const {
    bytes.clear();
    if (kind_ == Kind::Identity || IsAscii(cp936)) {
        bytes.assign(cp936);
        return;
    }
    std::string utf8;
    HostToUtf8(cp936, utf8);
    if (kind_ == Kind::Utf8) {
        bytes = std::move(utf8);
        return;
    }
    Iconv& fromUtf8 = Iconv::For(iconvName_, "UTF-8");
    // Convert sets bytes itself when the whole text fits the code page, and nothing more is
    // needed.
    if (fromUtf8.Convert(utf8, bytes))
        return;
    bytes.clear();
    for (std::size_t i = 0; i < utf8.size();) {
        std::uint32_t codePoint = 0;
        std::size_t length = Utf8Sequence(utf8, i, codePoint);
        if (length == 0) {
            length = 1;
            codePoint = '?';
        }
        std::string piece;
        // A character missing from the code page becomes an escape while its neighbours convert
        // normally; under CP1252 the sequence E4 B8 AD turns into \U+4E2D.
        if (fromUtf8.Convert(std::string_view(utf8).substr(i, length), piece))
            bytes += piece;
        else
            AppendEscape(codePoint, bytes);
        i += length;
    }
}

} // namespace host
