#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "lib/idn.h"
#include "lib/idn_url.h"
#include "lib/liblog.h"

namespace {

using std::string;

// What a plain function returned, which is freed; "null" and the reason for null.
string textOf(char* converted) {
    const std::unique_ptr<char, decltype(&free)> owner(converted, &free);
    return converted != nullptr ? converted : string("null: ") + idn_strerror(idn_errno);
}

TEST(Idn, AgreesWithPublishedNames) {
    const string rows[][2] = {// RFC 3492, section 7.1, as labels: (A), (L).
                              {"ليهمابتكلموشعربي؟", "xn--egbpdaj6bu4bxfgehfvwxn"},
                              {"3年b組金八先生", "xn--3b-ww4c5e180e575a65lsy2b"},
                              // A test domain of the root zone.
                              {"例え.テスト", "xn--r8jz45g.xn--zckzah"},
                              {"www.example.com", "www.example.com"}};
    for (const auto& [name, ascii] : rows) {
        EXPECT_EQ(ascii, zelvo::idn::toAscii(name));
        EXPECT_EQ(name, zelvo::idn::toUtf8(ascii));
        EXPECT_EQ(ascii, textOf(idn_toascii_safe(name.c_str())));
        EXPECT_EQ(name, textOf(idn_toutf8_safe(ascii.c_str())));
    }
    // RFC 3490, section 3.1: these count as dots. Folded by RFC 3491: sharp s, full width.
    EXPECT_EQ("xn--r8jz45g.xn--zckzah.a.b", zelvo::idn::toAscii("例え\u3002テスト\uFF0Ea\uFF61b"));
    EXPECT_EQ("fass.abc", zelvo::idn::toAscii("faß.\uFF21BC"));
    EXPECT_EQ("_az.example.com", zelvo::idn::toAscii("_AZ.Example.COM"));
}

// The tests run in the C locale, on which nothing may depend.
TEST(Idn, RefusesByNullAndReason) {
    const auto codeOf = [](string (*convert)(const string&), const string& name) {
        try {
            return string("none for ") + convert(name);
        } catch (const zelvo::idn::IdnaError& failure) {
            return std::to_string(failure.code()) + " " + failure.what();
        }
    };
    EXPECT_EQ("5 Invalid length", codeOf(zelvo::idn::toAscii, "a..b"));
    EXPECT_EQ("8 ACE prefix found", codeOf(zelvo::idn::toAscii, "xn--\u00E9"));
    EXPECT_EQ("9 Iconv error", codeOf(zelvo::idn::toAscii, "b\xFC"));
    EXPECT_EQ("9 Iconv error", codeOf(zelvo::idn::toUtf8, "b\xFC"));
    EXPECT_STREQ("Unknown error", idn_strerror(10));
    EXPECT_EQ("null: Invalid length", textOf(idn_toascii("a..b")));
    EXPECT_EQ("a", textOf(idn_toascii("A")));
    EXPECT_EQ(0, idn_errno);
    EXPECT_EQ("null: Iconv error", textOf(idn_toutf8("\xFF")));
    // RFC 3492, section 7.1 (H): longer than a label may be.
    EXPECT_EQ("null: Punycode error",
              textOf(idn_toascii("세계의모든사람들이한국어를이해한다면얼마나좋을까")));
    const auto ended = testing::ExitedWithCode(1);
    EXPECT_EXIT(idn_toascii_safe("a..b"), ended, "^idn_toascii\\(\\) failed: Invalid length\n$");
    EXPECT_EXIT(idn_toutf8_safe("\xFF"), ended, "^idn_toutf8\\(\\) failed: Iconv error\n$");
    EXPECT_EXIT(idn_email_toascii_safe("a"), ended, "^idn_email_toascii\\(\\) failed: No \"@\"\n$");
}

TEST(Idn, ConvertsTheDomainOfAMailAddress) {
    const string rows[][2] = {{"Jürgen@Bücher.Example", "Jürgen@xn--bcher-kva.example"},
                              {"%s@a", "%s@a"}};
    for (const auto& [address, ascii] : rows) {
        EXPECT_EQ(ascii, textOf(idn_email_toascii_safe(address.c_str())));
        EXPECT_EQ(ascii, zelvo::idn::emailToAscii(address));
    }
    EXPECT_EQ(nullptr, idn_email_toascii("Bücher"));
    EXPECT_EQ(nullptr, idn_email_toascii("a@b..c"));
    EXPECT_EQ("Bücher", zelvo::idn::emailToAscii("Bücher"));
    EXPECT_THROW(zelvo::idn::emailToAscii("a@b..c"), zelvo::idn::IdnaError);
}

// Catches: a part of the URL lost or converted that is not the host, a URL cut short.
TEST(IdnUrl, ConvertsTheHostAndKeepsTheRest) {
    const string longRest(4096 - sizeof("https://xn--b-bga.example/"), 'r');
    const string rows[][3] = {
        {"ftp://u@host/dir", "ftp://u@host/dir", ""},
        {"http://ü:p%40@Bücher.Example:8080/ü?a=b:c",
         "http://ü:p%40@xn--bcher-kva.example:8080/ü?a=b:c", ""},
        {"例え.テスト", "xn--r8jz45g.xn--zckzah", ""},
        {"u@bé", "u@xn--b-bga", ""},
        {"https://bé.example/" + longRest, "https://xn--b-bga.example/" + longRest, ""},
        {"https://bé.example/" + longRest + "r", "", "URL is too long\n"},
        {"http://a..b/", "", "idn_toascii() failed: Invalid length\n"},
        {"", "", "regexec() failed: No match\n"},
        {"/dir", "", "regexec() failed: No match\n"}};
    zelvo_log_init("console", 7, 0, 0, nullptr);
    for (const auto& [url, expected, log] : rows) {
        testing::internal::CaptureStderr();
        const char* const converted = idn_url_toascii(url.c_str());
        EXPECT_EQ(expected, converted != nullptr ? converted : "");
        EXPECT_EQ(log, testing::internal::GetCapturedStderr());
    }
    zelvo_log_init(nullptr, 0, 0, 0, nullptr);
}

}  // namespace
