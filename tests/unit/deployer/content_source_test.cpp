#include "deployer/content_source.h"

#include <gmock/gmock.h>

#include "recording_log.h"
#include "told.h"
#include "xml/xml_document.h"

using namespace zelvo;

namespace {

// Catches: archives that are looked for in the wrong place.
TEST(RepositoryPath, IsTheCommandLinesTheDumpsOrTheSession) {
    struct Row {
        const char *url, *base, *expected;
    };
    for (const Row& row :
         {Row{"ftp://host/x", " base='/a/b.xml'", "ftp://host/x"}, Row{"", "", "/session"},
          Row{"", " base='/var/dumps/info.xml'", "/var/dumps"}, Row{"", " base=''", "/session"},
          Row{"", " base='info.xml'", "/session"}, Row{"", " base='/info.xml'", "/session"}}) {
        tXmlRmkDocument dump("<dump" + std::string(row.base) + "/>");
        dump.initFileDoc("dump");
        EXPECT_EQ(chooseRepositoryPath(row.url, XmlNode(dump.doc(), dump.root()), "/session"),
                  row.expected)
            << row.url << row.base;
    }
}

// Catches: a password in a log, a login that is not used, and a path that is taken for one.
TEST(RepositoryPlace, IsTakenWithoutItsLogin) {
    struct Row {
        const char *path, *login, *place, *user;
    };
    for (const Row& row :
         {Row{"ftp://b%40b:s3c%72et@host/x@y", "", "ftp://host/x@y", "b@b"},
          Row{"ftp://bob:s3cret@host", "option", "ftp://host", "option"},
          Row{"ftp://host:21/bob@x", "", "ftp://host:21/bob@x", ""},
          Row{"/dumps/bob@x", "", "/dumps/bob@x", ""}, Row{"ftp://bob@h", "", "ftp://h", "bob"},
          Row{"ftp://b:p%2fs3c@[::1]:21/", "", "ftp://[::1]:21/", "b"}}) {
        RecordingLog log;
        EXPECT_EQ(openRepository(row.path, row.login, "s3cret")->place(), row.place);
        EXPECT_THAT(log.lines, testing::Contains("Transport: Init credentials for user '" +
                                                 std::string(row.user) + "'"));
        EXPECT_THAT(log.lines, testing::Not(testing::Contains(testing::HasSubstr("s3c"))));
    }
}

// Catches: a login that is cut at a bare "/" and shown with its password, or gone to as a host.
TEST(RepositoryPlace, HasAHost) {
    for (const char* path : {"ftp://bob:s3c/ret@host/x", "ftp://bob@/x", "ftp:///x", "ftp://"}) {
        RecordingLog log;
        EXPECT_THAT(messageOf([&] { openRepository(path, "", ""); }),
                    testing::StartsWith("the URL of the repository has no host"))
            << path;
        EXPECT_THAT(log.lines, testing::IsEmpty());
    }
}

}  // namespace
