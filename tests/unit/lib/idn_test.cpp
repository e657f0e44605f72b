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
    const string rows[][2] = {
        // RFC 3492, section 7.1, as labels: (A), (B), (D), (G), (J), (K), (L).
        {"\u0644\u064A\u0647\u0645\u0627\u0628\u062A\u0643\u0644\u0645\u0648\u0634\u0639\u0631"
         "\u0628\u064A\u061F",
         "xn--egbpdaj6bu4bxfgehfvwxn"},
        {"\u4ED6\u4EEC\u4E3A\u4EC0\u4E48\u4E0D\u8BF4\u4E2D\u6587", "xn--ihqwcrb4cv8a8dqg056pqjye"},
        {"pro\u010Dprost\u011Bnemluv\u00ED\u010Desky", "xn--proprostnemluvesky-uyb24dma41a"},
        {"\u306A\u305C\u307F\u3093\u306A\u65E5\u672C\u8A9E\u3092\u8A71\u3057\u3066\u304F\u308C"
         "\u306A\u3044\u306E\u304B",
         "xn--n8jok5ay5dzabd5bym9f0cm5685rrjetr6pdxa"},
        {"porqu\u00E9nopuedensimplementehablarenespa\u00F1ol",
         "xn--porqunopuedensimplementehablarenespaol-fmd56a"},
        {"t\u1EA1isaoh\u1ECDkh\u00F4ngth\u1EC3ch\u1EC9n\u00F3iti\u1EBFngvi\u1EC7t",
         "xn--tisaohkhngthchnitingvit-kjcr8268qyxafd2f1b9g"},
        {"3\u5E74b\u7D44\u91D1\u516B\u5148\u751F", "xn--3b-ww4c5e180e575a65lsy2b"},
        // The test domains of the root zone.
        {"\u043F\u0440\u0438\u043C\u0435\u0440.\u0438\u0441\u043F\u044B\u0442\u0430\u043D\u0438"
         "\u0435",
         "xn--e1afmkfd.xn--80akhbyknj4f"},
        {"\u4F8B\u3048.\u30C6\u30B9\u30C8", "xn--r8jz45g.xn--zckzah"},
        {"\uC2E4\uB840.\uD14C\uC2A4\uD2B8", "xn--9n2bp8q.xn--9t4b11yi5a"},
        {"\u0645\u062B\u0627\u0644.\u0625\u062E\u062A\u0628\u0627\u0631",
         "xn--mgbh0fb.xn--kgbechtv"},
        {"\u03C0\u03B1\u03C1\u03AC\u03B4\u03B5\u03B9\u03B3\u03BC\u03B1.\u03B4\u03BF\u03BA\u03B9"
         "\u03BC\u03AE",
         "xn--hxajbheg2az3al.xn--jxalpdlp"},
        {"\u0909\u0926\u093E\u0939\u0930\u0923.\u092A\u0930\u0940\u0915\u094D\u0937\u093E",
         "xn--p1b6ci4b4b3a.xn--11b5bs3a9aj6g"},
        {"www.example.com", "www.example.com"}};
    for (const auto& [name, ascii] : rows) {
        EXPECT_EQ(ascii, zelvo::idn::toAscii(name));
        EXPECT_EQ(name, zelvo::idn::toUtf8(ascii));
        EXPECT_EQ(ascii, textOf(idn_toascii_safe(name.c_str())));
        EXPECT_EQ(name, textOf(idn_toutf8_safe(ascii.c_str())));
    }
    // RFC 3490, section 3.1: these count as dots. Folded by RFC 3491: sharp s, full width.
    EXPECT_EQ("xn--r8jz45g.xn--zckzah.a.b",
              zelvo::idn::toAscii("\u4F8B\u3048\u3002\u30C6\u30B9\u30C8\uFF0Ea\uFF61b"));
    EXPECT_EQ("fass.abc", zelvo::idn::toAscii("fa\u00DF.\uFF21BC"));
}

TEST(Idn, RefusesByNullAndReason) {
    EXPECT_EQ("null: Invalid length", textOf(idn_toascii("a..b")));
    EXPECT_EQ("a", textOf(idn_toascii("A")));
    EXPECT_EQ(0, idn_errno);
    EXPECT_EQ("null: Iconv error", textOf(idn_toutf8("\xFF")));
    // RFC 3492, section 7.1 (H): longer than a label may be.
    EXPECT_EQ("null: Punycode error",
              textOf(idn_toascii("\uC138\uACC4\uC758\uBAA8\uB4E0\uC0AC\uB78C\uB4E4\uC774\uD55C"
                                 "\uAD6D\uC5B4\uB97C\uC774\uD574\uD55C\uB2E4\uBA74\uC5BC\uB9C8"
                                 "\uB098\uC88B\uC744\uAE4C")));
    const auto ended = testing::ExitedWithCode(1);
    EXPECT_EXIT(idn_toascii_safe("a..b"), ended, "^idn_toascii\\(\\) failed: Invalid length\n$");
    EXPECT_EXIT(idn_toutf8_safe("\xFF"), ended, "^idn_toutf8\\(\\) failed: Iconv error\n$");
    EXPECT_EXIT(idn_email_toascii_safe("a"), ended, "^idn_email_toascii\\(\\) failed: No \"@\"\n$");
}

TEST(Idn, ConvertsTheDomainOfAMailAddress) {
    const string rows[][2] = {
        {"J\u00FCrgen@B\u00FCcher.Example", "J\u00FCrgen@xn--bcher-kva.example"}, {"%s@a", "%s@a"}};
    for (const auto& [address, ascii] : rows) {
        EXPECT_EQ(ascii, textOf(idn_email_toascii_safe(address.c_str())));
        EXPECT_EQ(ascii, zelvo::idn::emailToAscii(address));
    }
    EXPECT_EQ(nullptr, idn_email_toascii("B\u00FCcher"));
    EXPECT_EQ(nullptr, idn_email_toascii("a@b..c"));
    EXPECT_EQ("B\u00FCcher", zelvo::idn::emailToAscii("B\u00FCcher"));
    EXPECT_THROW(zelvo::idn::emailToAscii("a@b..c"), zelvo::idn::IdnaError);
}

// Catches: a part of the URL lost or converted that is not the host, a URL cut short.
TEST(IdnUrl, ConvertsTheHostAndKeepsTheRest) {
    const string longRest(4096 - sizeof("https://xn--b-bga.example/"), 'r');
    const string rows[][3] = {
        {"ftp://u@host/dir", "ftp://u@host/dir", ""},
        {"http://\u00FC:p%40@B\u00FCcher.Example:8080/\u00FC?a=b:c",
         "http://\u00FC:p%40@xn--bcher-kva.example:8080/\u00FC?a=b:c", ""},
        {"\u4F8B\u3048.\u30C6\u30B9\u30C8", "xn--r8jz45g.xn--zckzah", ""},
        {"u@b\u00E9", "u@xn--b-bga", ""},
        {"https://b\u00E9.example/" + longRest, "https://xn--b-bga.example/" + longRest, ""},
        {"https://b\u00E9.example/" + longRest + "r", "", "URL is too long\n"},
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
