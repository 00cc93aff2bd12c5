// The frames between the crawl and its renderers, and the cookie files the
// renderers load.
#include "render/browser/netscape_cookies.h"
#include "render/protocol/render_protocol.h"

#include <gtest/gtest.h>

namespace ks::render {
namespace {

// Two encoded answers are fed to the reader in 1-byte pieces, 5-byte pieces and all at once.
// Next() must give nothing until a frame is complete, and then each complete frame in order.
TEST(RenderProtocol, AnAnswerComesThroughWholeWhateverTheBytesAreCutInto)
{
    TRenderAnswer answer;
    answer.id = 7;
    answer.ok = true;
    answer.settled = false;
    // Non-ASCII letters, quotes and a newline check that the document survives JSON encoding.
    answer.document = QStringLiteral("<!DOCTYPE html><p>ünï \"quoted\"\n</p>");
    answer.resources = { QStringLiteral("http://h/a.png"), QStringLiteral("http://h/b.css") };
    const QByteArray frames = EncodeFrame(AnswerToJson(answer)) + EncodeFrame(AnswerToJson(answer));
    for (const qsizetype piece : { qsizetype(1), qsizetype(5), frames.size() }) {
        SCOPED_TRACE(piece);
        TFrameReader reader;
        int read = 0;
        for (qsizetype at = 0; at < frames.size(); at += piece) {
            reader.Append(frames.mid(at, piece));
            // After each append, every frame that is now complete is drained, so two frames
            // arriving in one piece are both read.
            while (std::optional<QJsonObject> frame = reader.Next()) {
                const TRenderAnswer back = AnswerFromJson(*frame);
                EXPECT_EQ(back.id, 7);
                EXPECT_TRUE(back.ok);
                EXPECT_FALSE(back.settled);
                EXPECT_EQ(back.document, answer.document);
                EXPECT_EQ(back.resources, answer.resources);
                ++read;
            }
        }
        EXPECT_EQ(read, 2);
        EXPECT_FALSE(reader.Broken());
    }
}

TEST(RenderProtocol, AnAskKeepsItsAddressCookiesAndTimes)
{
    // The fields are id, address, cookie file, settle time and limit, in that order, as the checks
    // below read them.
    const TRenderAsk ask { 3, QStringLiteral("http://h/p?q=1"), QStringLiteral("/tmp/c.txt"), 250, 4000 };
    const TRenderAsk back = AskFromJson(AskToJson(ask));
    EXPECT_EQ(back.id, 3);
    EXPECT_EQ(back.address, ask.address);
    EXPECT_EQ(back.cookieFile, ask.cookieFile);
    EXPECT_EQ(back.settleMs, 250);
    EXPECT_EQ(back.limitMs, 4000);
}

TEST(RenderProtocol, BytesThatAreNoFrameBreakTheStream)
{
    // Frames are a decimal length, a line end, then a JSON object of that many bytes. Each case
    // breaks one part, and twenty digits with no line end must break the stream rather than wait
    // for more bytes.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        { "length is no number", "abc\n{}" },
        { "no line end after many digits", "12345678901234567890" },
        { "body is no JSON object", "3\n[1]" },
        { "body is no JSON at all", "3\nxyz" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFrameReader reader;
        reader.Append(c.bytes);
        EXPECT_FALSE(reader.Next());
        // Once broken, the reader gives no frame, so a caller can tell a bad stream from one still
        // waiting for bytes.
        EXPECT_TRUE(reader.Broken());
    }
}

TEST(NetscapeCookies, LinesBecomeCookiesForTheirDomainAndPath)
{
    // Fields are tab-separated: domain, subdomain flag, path, secure flag, expiry, name and value.
    // An expiry of 0 is a session cookie. A #HttpOnly_ prefix marks an HttpOnly cookie, not a
    // comment. Lines without tabs, blank lines and a cookie with no name are dropped.
    const QByteArray text = "# Netscape HTTP Cookie File\n"
                            ".example.com\tTRUE\t/\tFALSE\t0\tsid\tabc\n"
                            "#HttpOnly_members.test\tFALSE\t/club\tTRUE\t2000000000\tkey\tv=1\n"
                            "broken line without tabs\n"
                            "\n"
                            "host.test\tFALSE\t/\tFALSE\t0\t\tnameless\n";
    const QList<QNetworkCookie> cookies = ParseNetscapeCookies(text);
    ASSERT_EQ(cookies.size(), 2);
    EXPECT_EQ(cookies[0].name(), "sid");
    EXPECT_EQ(cookies[0].value(), "abc");
    EXPECT_EQ(cookies[0].domain(), QStringLiteral(".example.com"));
    EXPECT_TRUE(cookies[0].isSessionCookie());
    EXPECT_FALSE(cookies[0].isHttpOnly());
    EXPECT_EQ(cookies[1].name(), "key");
    EXPECT_EQ(cookies[1].value(), "v=1");
    // The #HttpOnly_ prefix is stripped from the domain.
    EXPECT_EQ(cookies[1].domain(), QStringLiteral("members.test"));
    EXPECT_EQ(cookies[1].path(), QStringLiteral("/club"));
    EXPECT_TRUE(cookies[1].isSecure());
    EXPECT_TRUE(cookies[1].isHttpOnly());
    EXPECT_EQ(cookies[1].expirationDate().toSecsSinceEpoch(), 2000000000);
}

} // namespace
} // namespace ks::render
