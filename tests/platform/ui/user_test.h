// Every user-stream test starts and ends with an empty stream, an empty transcript and no mirror.
#pragma once

#include "standin/transcript.h"
#include "standin/user_stream.h"

#include <gtest/gtest.h>

#include <string>

namespace uitest {

// A u8"..." literal as the UTF-8 bytes it holds (the other literals are code page 936).
inline std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

inline void ResetUser() {
    standin::UserStream::Get().Reset();
    standin::Transcript::Get().Clear();
    standin::Transcript::Get().SetMirror({});
}

class UserTest : public ::testing::Test {
protected:
    void SetUp() override { ResetUser(); }
    void TearDown() override { ResetUser(); }

    static standin::UserStream& Stream() { return standin::UserStream::Get(); }
    static const std::string& Shown() { return standin::Transcript::Get().Text(); }
};

} // namespace uitest
